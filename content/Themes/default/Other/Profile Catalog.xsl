<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows Catalog.xml as a page: every song and course with its charts. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="Common.xsl"/>

  <xsl:template match="/Catalog">
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="concat(ProductTitle, ' catalog')"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="Catalog" mode="body">
    <xsl:for-each select="Songs[*] | Courses[*]">
      <h2><xsl:value-of select="concat(name(), ' (', count(*), ')')"/></h2>
      <table>
        <tr><th>Title</th><th>Chart</th><th>Meter</th><th>Steps</th><th>Jumps</th><th>Holds</th><th>Mines</th></tr>
        <xsl:apply-templates select="*/Steps | */Trail"/>
      </table>
    </xsl:for-each>
    <footer><xsl:value-of select="FooterText"/></footer>
  </xsl:template>

  <xsl:template match="Steps | Trail">
    <tr>
      <xsl:if test="not(preceding-sibling::Steps | preceding-sibling::Trail)">
        <td rowspan="{count(../Steps | ../Trail)}">
          <xsl:value-of select="concat(../MainTitle, ' ')"/><small><xsl:value-of select="../SubTitle"/></small>
        </td>
      </xsl:if>
      <td><xsl:apply-templates select="." mode="name"/></td>
      <td><xsl:value-of select="Meter"/></td>
      <td><xsl:value-of select="RadarValues/Taps"/></td>
      <td><xsl:value-of select="RadarValues/Jumps"/></td>
      <td><xsl:value-of select="RadarValues/Holds"/></td>
      <td><xsl:value-of select="RadarValues/Mines"/></td>
    </tr>
  </xsl:template>
</xsl:stylesheet>
