#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"

class Song;

// A song's title, subtitle and artist, laid out as two lines or, with a subtitle, as three.
// Its name is its metrics group, and must be set before the first text.
class TextBanner : public ActorFrame
{
public:
    // The setters load it when they need to.
    void Load();

    // A transliteration is shown when the font can't show its text.
    void SetFromString(const CStdStr& sTitle, const CStdStr& sTranslitTitle, const CStdStr& sSubtitle,
                       const CStdStr& sTranslitSubtitle, const CStdStr& sArtist, const CStdStr& sTranslitArtist);
    // Null shows nothing.
    void SetFromSong(const Song* pSong);

private:
    struct Line
    {
        BitmapText text;
        CStdStr sTwoLinesCommand;
        CStdStr sThreeLinesCommand;
    };

    void LoadLine(Line& line, const CStdStr& sName);

    bool m_bInitted = false;
    Line m_Title;
    Line m_Subtitle;
    Line m_Artist;
    CStdStr m_sArtistPrepend;
};
