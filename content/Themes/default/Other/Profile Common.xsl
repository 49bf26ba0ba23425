<?xml version="1.0" encoding="UTF-8"?>
<!-- The page and the pieces that Stats.xsl and Catalog.xsl share. Each supplies a template of mode "body". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" doctype-system="about:legacy-compat"/>

  <xsl:template name="page">
    <xsl:param name="title"/>
    <html lang="en">
      <head>
        <title><xsl:value-of select="$title"/></title>
        <style>
          body { margin: 0 auto; max-width: 60em; padding: 1em 2em 3em; background: #0B0A1F; color: #F4F2FF;
                 font: 15px/1.5 Inter, sans-serif; }
          h1, h2 { font-family: Play, sans-serif; letter-spacing: 0.05em; text-transform: uppercase; }
          h1 { border-bottom: 2px solid; border-image: linear-gradient(90deg, #2DE2E6, #FF4FA3) 1; }
          h2 { margin-top: 1.6em; color: #FFC857; font-size: 1.1em; }
          table { width: 100%; border-collapse: collapse; background: #1A1740; }
          th, td { padding: 0.35em 0.8em; border: 1px solid #39336F; text-align: left; }
          th, footer, small { color: #A39DD1; font-weight: 500; }
          a { color: #2DE2E6; }
          footer { margin-top: 2em; }
          .Beginner { color: #A68BFF; } .Easy { color: #4BE38B; } .Medium, .Regular { color: #FFC857; }
          .Hard, .Difficult { color: #FF5D6C; } .Challenge { color: #4FA8FF; }
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="$title"/></h1>
        <xsl:apply-templates select="." mode="body"/>
      </body>
    </html>
  </xsl:template>

  <!-- "single Hard", for a Steps or Trail element. -->
  <xsl:template match="Steps | Trail" mode="name">
    <xsl:variable name="difficulty" select="@Difficulty | @CourseDifficulty"/>
    <xsl:value-of select="concat(substring-after(@StepsType, '-'), ' ')"/>
    <span class="{$difficulty}"><xsl:value-of select="$difficulty"/></span>
    <xsl:value-of select="concat(' ', @Description)"/>
  </xsl:template>
</xsl:stylesheet>
