<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows a profile's Stats.xml as a page: totals, records, recent results, screenshots, calories and coins. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="Common.xsl"/>

  <xsl:template match="/Stats">
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="GeneralData/DisplayName"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="Stats" mode="body">
    <xsl:apply-templates select="GeneralData"/>
    <xsl:call-template name="scores">
      <xsl:with-param name="heading">Song records</xsl:with-param>
      <xsl:with-param name="scores" select="SongScores//HighScore"/>
    </xsl:call-template>
    <xsl:call-template name="scores">
      <xsl:with-param name="heading">Course records</xsl:with-param>
      <xsl:with-param name="scores" select="CourseScores//HighScore"/>
    </xsl:call-template>
    <xsl:call-template name="scores">
      <xsl:with-param name="heading">Recent results</xsl:with-param>
      <xsl:with-param name="scores" select="RecentSongScores/*/HighScore | RecentCourseScores/*/HighScore"/>
    </xsl:call-template>
    <xsl:apply-templates select="ScreenshotData[*] | CalorieData[*] | CoinData"/>
  </xsl:template>

  <xsl:template match="GeneralData">
    <table>
      <tr><th>Games</th><th>Minutes danced</th><th>Steps</th><th>Jumps</th><th>Holds</th><th>Calories</th><th>Last played</th></tr>
      <tr>
        <td><xsl:value-of select="TotalPlays"/></td>
        <td><xsl:value-of select="round(TotalGameplaySeconds div 60)"/></td>
        <td><xsl:value-of select="TotalTapsAndHolds"/></td>
        <td><xsl:value-of select="TotalJumps"/></td>
        <td><xsl:value-of select="TotalHolds"/></td>
        <td><xsl:value-of select="round(TotalCaloriesBurned)"/></td>
        <td><xsl:value-of select="LastPlayedDate"/></td>
      </tr>
    </table>
  </xsl:template>

  <xsl:template name="scores">
    <xsl:param name="heading"/>
    <xsl:param name="scores"/>
    <xsl:if test="$scores">
      <h2><xsl:value-of select="$heading"/></h2>
      <table>
        <tr><th>Title</th><th>Chart</th><th>Name</th><th>Grade</th><th>Percent</th><th>Score</th><th>Date</th></tr>
        <xsl:apply-templates select="$scores"/>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- A record lies inside its song and chart; a recent result stands beside them. -->
  <xsl:template match="HighScore">
    <tr>
      <td><xsl:apply-templates select="ancestor::Song | ancestor::Course | ../Song | ../Course" mode="name"/></td>
      <td><xsl:apply-templates select="ancestor::Steps | ancestor::Trail | ../Steps | ../Trail" mode="name"/></td>
      <td><xsl:value-of select="Name"/></td>
      <td><xsl:apply-templates select="Grade"/></td>
      <td><xsl:value-of select="format-number(PercentDP, '0.00%')"/></td>
      <td><xsl:value-of select="format-number(Score, '#,##0')"/></td>
      <td><xsl:value-of select="DateTime"/></td>
    </tr>
  </xsl:template>

  <xsl:template match="Song" mode="name">
    <xsl:value-of select="substring-before(substring-after(substring-after(@Dir, '/'), '/'), '/')"/>
  </xsl:template>

  <xsl:template match="Course" mode="name">
    <xsl:value-of select="concat(@FullTitle, substring-before(substring-after(@Path, '/'), '.crs'))"/>
  </xsl:template>

  <xsl:template match="Grade[starts-with(., 'Tier0')]">
    <xsl:value-of select="substring('AAAAAAA AA  A   B   C   D   ', substring(., 5) * 4 - 3, 4)"/>
  </xsl:template>

  <xsl:template match="ScreenshotData">
    <h2>Screenshots</h2>
    <xsl:for-each select="Screenshot">
      <a href="Screenshots/{FileName}"><img src="Screenshots/{FileName}" alt="{FileName}" width="240"/></a>
      <xsl:text> </xsl:text>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="CalorieData">
    <h2>Calories</h2>
    <table>
      <xsl:for-each select="CaloriesBurned">
        <tr><th><xsl:value-of select="@Date"/></th><td><xsl:value-of select="round(.)"/></td></tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="CoinData">
    <h2>Coins</h2>
    <xsl:for-each select="LastDays | DayOfWeek">
      <table>
        <tr><xsl:for-each select="*"><th><xsl:value-of select="name()"/></th></xsl:for-each></tr>
        <tr><xsl:for-each select="*"><td><xsl:value-of select="."/></td></xsl:for-each></tr>
      </table>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
