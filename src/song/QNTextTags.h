#pragma once

#include "song/Song.h"

// The tags of a QN file that hold one text of the song, in the order they are written.
struct QNTextTag
{
    const char* szName;
    CStdStr Song::*pText;
};

inline constexpr QNTextTag QN_TEXT_TAGS[] = {
    {"TITLE", &Song::m_sMainTitle},
    {"SUBTITLE", &Song::m_sSubTitle},
    {"ARTIST", &Song::m_sArtist},
    {"TITLETRANSLIT", &Song::m_sMainTitleTranslit},
    {"SUBTITLETRANSLIT", &Song::m_sSubTitleTranslit},
    {"ARTISTTRANSLIT", &Song::m_sArtistTranslit},
    {"CREDIT", &Song::m_sCredit},
    {"BANNER", &Song::m_sBannerFile},
    {"BACKGROUND", &Song::m_sBackgroundFile},
    {"LYRICSPATH", &Song::m_sLyricsFile},
    {"CDTITLE", &Song::m_sCDTitleFile},
    {"MUSIC", &Song::m_sMusicFile},
};

// The words of #SELECTABLE, by Song::SelectableState.
inline constexpr const char* QN_SELECTABLE_WORDS[] = {"YES", "ROULETTE", "NO"};
