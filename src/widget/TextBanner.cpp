/*
 * Shows a song's title, subtitle and artist, loading the fonts and metrics on first use and
 * picking each line's layout command by whether the subtitle is empty.
 */
#include "widget/TextBanner.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"

void TextBanner::Load()
{
    if (m_bInitted)
        return;
    // The name is the group of every metric read below, so it has to be set by the first load;
    // later calls have already returned.
    ASSERT(!m_sName.empty());
    m_bInitted = true;

    m_sArtistPrepend = THEME->GetMetric(m_sName, "ArtistPrependString");
    LoadLine(m_Title, "Title");
    LoadLine(m_Subtitle, "Subtitle");
    LoadLine(m_Artist, "Artist");
}

void TextBanner::LoadLine(Line& line, const CStdStr& sName)
{
    line.sTwoLinesCommand = THEME->GetMetric(m_sName, "TwoLines" + sName + "Command");
    line.sThreeLinesCommand = THEME->GetMetric(m_sName, "ThreeLines" + sName + "Command");
    line.text.LoadFromFont(THEME->GetPathF("TextBanner"));
    ActorUtil::SetXYAndOnCommand(line.text, m_sName, sName);
    AddChild(&line.text);
}

void TextBanner::SetFromString(const CStdStr& sTitle, const CStdStr& sTranslitTitle, const CStdStr& sSubtitle,
                               const CStdStr& sTranslitSubtitle, const CStdStr& sArtist, const CStdStr& sTranslitArtist)
{
    Load();
    for (Line* pLine : {&m_Title, &m_Subtitle, &m_Artist})
        pLine->text.RunCommands(sSubtitle.empty() ? pLine->sTwoLinesCommand : pLine->sThreeLinesCommand);

    m_Title.text.SetText(sTitle, sTranslitTitle);
    m_Subtitle.text.SetText(sSubtitle, sTranslitSubtitle);
    m_Artist.text.SetText(sArtist, sTranslitArtist);
}

void TextBanner::SetFromSong(const Song* pSong)
{
    // Blank strings replace the last song's text, and skip the artist prefix.
    if (!pSong)
        return SetFromString("", "", "", "", "", "");

    // SetFromString would load too late here: m_sArtistPrepend is read while its arguments are
    // built, so the first song would lack the prefix.
    Load();
    SetFromString(pSong->GetDisplayMainTitle(), pSong->GetTranslitMainTitle(), pSong->GetDisplaySubTitle(),
                  pSong->GetTranslitSubTitle(), m_sArtistPrepend + pSong->GetDisplayArtist(),
                  m_sArtistPrepend + pSong->GetTranslitArtist());
}
