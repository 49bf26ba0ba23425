#include "actor/Sprite.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/DeferredLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "image/CoreSurface_Load.h"
#include "song/BannerCache.h"
#include "song/NotesLoader.h"
#include "song/Song.h"
#include "sound/CoreSoundReader_FileReader.h"

// Fills in what a chart file leaves out, from the other files of the song's folder.

namespace
{
constexpr float GUESSED_MUSIC_SECONDS = 100;
constexpr float DEFAULT_BPM = 60;
constexpr float DEFAULT_SAMPLE_BEAT = 100;
constexpr float MIN_SAMPLE_SECONDS = 3;
constexpr float MAX_SAMPLE_SECONDS = 30;

using Names = std::vector<CStdStr>;

// The files of each mask in turn; one that matches two masks is listed twice.
Names ListNames(const CStdStr& sPrefix, std::initializer_list<const char*> masks)
{
    Names all;
    for (const char* szMask : masks)
    {
        Names matches;
        ListDirectory(sPrefix + szMask, matches);
        all.insert(all.end(), matches.begin(), matches.end());
    }
    return all;
}

Names GetImageDirListing(const CStdStr& sMask)
{
    return ListNames(sMask, {".png", ".jpg", ".bmp", ".gif"});
}

void FixupPath(CStdStr& sPath)
{
    ConvertBackslashes(sPath);
    TrimChars(sPath);
}

void FindMusic(Song& song)
{
    constexpr std::string_view INTRO = "intro";

    if (song.HasMusic())
        return;
    const Names names = ListNames(song.m_sSongDir, {"*.mp3", "*.ogg", "*.wav"});
    if (names.empty())
        return;
    const bool bSkipIntro = names.size() > 1 && names[0].Left(INTRO.size()).EqualsNoCase(INTRO);
    song.m_sMusicFile = names[bSkipIntro ? 1 : 0];
}

// Music that cannot be opened counts as none.
void MeasureMusic(Song& song)
{
    if (!song.HasMusic())
    {
        song.m_fMusicLengthSeconds = GUESSED_MUSIC_SECONDS;
        return LOG->Warn("Song \"%s\" has no music file; guessing at %f seconds", song.m_sSongDir.c_str(),
                         song.m_fMusicLengthSeconds);
    }

    const CStdStr sPath = song.GetMusicPath();
    CStdStr sError;
    const std::unique_ptr<CoreSoundReader> pReader = CoreSoundReader_FileReader::OpenFile(sPath, sError);
    if (!pReader)
    {
        song.m_sMusicFile.clear();
        return LOG->Warn("Error opening sound \"%s\": %s", sPath.c_str(), sError.c_str());
    }

    const int iMilliseconds = pReader->GetLength();
    song.m_fMusicLengthSeconds = iMilliseconds < 0 ? GUESSED_MUSIC_SECONDS : static_cast<float>(iMilliseconds) * 0.001f;
    if (iMilliseconds == 0)
        LOG->Warn("File %s is empty?", sPath.c_str());
}

void TidyTitles(Song& song)
{
    for (CStdStr* pText : {&song.m_sMainTitle, &song.m_sSubTitle, &song.m_sArtist})
        TrimChars(*pText);
    if (song.m_sMainTitle.empty())
        NotesLoader::GetMainAndSubTitlesFromFullTitle(GetPathBaseName(song.m_sSongDir), song.m_sMainTitle,
                                                      song.m_sSubTitle);
    if (song.m_sArtist.empty())
        song.m_sArtist = "Unknown artist";
    song.TranslateTitles();
}

void TidyTempo(Song& song)
{
    if (song.m_Timing.m_BPMSegments.empty())
    {
        LOG->Warn("No BPM segments specified in '%s%s', default provided.", song.m_sSongDir.c_str(),
                  song.m_sSongFileName.c_str());
        song.m_Timing.AddBPMSegment({0, DEFAULT_BPM});
    }
    song.m_Timing.m_BPMSegments[0].m_fStartBeat = 0;
}

void TidyMusicSample(Song& song)
{
    float& fStart = song.m_fMusicSampleStartSeconds;
    float& fLength = song.m_fMusicSampleLengthSeconds;
    const auto overruns = [&] { return fStart + fLength > song.m_fMusicLengthSeconds; };

    if (fStart == -1 || fStart == 0 || overruns())
    {
        fStart = song.GetElapsedTimeFromBeat(DEFAULT_SAMPLE_BEAT);
        if (overruns())
        {
            const int iMiddleBeat = static_cast<int>(song.m_fLastBeat / 2);
            fStart = song.GetElapsedTimeFromBeat(static_cast<float>(iMiddleBeat - iMiddleBeat % 10));
        }
    }
    if (fLength < MIN_SAMPLE_SECONDS || fLength > MAX_SAMPLE_SECONDS)
        fLength = Song::DEFAULT_SAMPLE_SECONDS;
}

bool TakeFirst(const Names& names, CStdStr& sFile)
{
    if (!names.empty())
        sFile = names.front();
    return !names.empty();
}

void FindImageByName(const Song& song, std::initializer_list<const char*> masks, CStdStr& sFile)
{
    for (const char* szMask : masks)
        if (TakeFirst(GetImageDirListing(song.m_sSongDir + szMask), sFile))
            return;
}

void FindAssetsByName(Song& song)
{
    CHECKPOINT_M("Looking for images...");
    if (!song.HasBanner())
        FindImageByName(song, {"*banner*", "* BN"}, song.m_sBannerFile);
    if (!song.HasBackground())
        FindImageByName(song, {"*bg*", "*background*"}, song.m_sBackgroundFile);
    if (!song.HasCDTitle())
        FindImageByName(song, {"*cdtitle*"}, song.m_sCDTitleFile);
    if (!song.HasLyrics())
        TakeFirst(ListNames(song.m_sSongDir, {"*.lrc"}), song.m_sLyricsFile);
}

bool LooksLikeBackground(int w, int h)
{
    return w >= 320 && h >= 240;
}

bool LooksLikeBanner(int w, int h)
{
    const bool bUsualSize = w >= 100 && w <= 320 && h >= 50 && h <= 240;
    const bool bWide = w > 200 && w > 2 * h;
    return IsDiagonalBanner(w, h) || bUsualSize || bWide;
}

bool LooksLikeCDTitle(int w, int h)
{
    return w <= 100 && h <= 48;
}

void AssignImageBySize(Song& song, const CStdStr& sName)
{
    const CStdStr sPath = song.m_sSongDir + sName;
    CStdStr sError;
    const std::unique_ptr<CoreSurface> pHeader = CoreSurface_Load::LoadFile(sPath, sError, true);
    if (!pHeader)
        return LOG->Warn("Couldn't load '%s': %s", sPath.c_str(), sError.c_str());

    if (!song.HasBackground() && LooksLikeBackground(pHeader->w, pHeader->h))
        song.m_sBackgroundFile = sName;
    else if (!song.HasBanner() && LooksLikeBanner(pHeader->w, pHeader->h))
        song.m_sBannerFile = sName;
    else if (!song.HasCDTitle() && LooksLikeCDTitle(pHeader->w, pHeader->h))
        song.m_sCDTitleFile = sName;
}

void FindImagesBySize(Song& song, const std::set<CStdStr>& imagesNotToUse)
{
    for (const CStdStr& sName : GetImageDirListing(song.m_sSongDir + "*"))
    {
        if (song.HasBanner() && song.HasCDTitle() && song.HasBackground())
            return;
        const bool bTaken = sName.EqualsNoCase(song.m_sBannerFile) || sName.EqualsNoCase(song.m_sBackgroundFile) ||
                            sName.EqualsNoCase(song.m_sCDTitleFile);
        if (!bTaken && !imagesNotToUse.contains(sName))
            AssignImageBySize(song, sName);
    }
}

void FindMovie(Song& song)
{
    if (song.HasBackgroundChanges())
        return;
    const Names names =
        ListNames(song.m_sSongDir, {"*movie*.avi", "*movie*.mpg", "*movie*.mpeg", "*.avi", "*.mpg", "*.mpeg"});
    if (names.size() == 1)
        song.AddBackgroundChange(
            {.m_fStartBeat = 0, .m_sBGName = names[0], .m_bFadeLast = true, .m_bRewindMovie = true, .m_bLoop = false});
}

// Ahead of the song's turn, only the reading and reducing of the image.
void CacheBanner(const CStdStr& sPath)
{
    if (!DeferredLog::ForThisThread())
        return BANNERCACHE->CacheBannerIfNeeded(sPath);
    DeferredLog::TakeInTurn([sPath, pReduced = BannerCache::ReduceAhead(sPath)]
                            { BANNERCACHE->CacheBannerIfNeeded(sPath, pReduced); });
}

// The QN file that a save writes.
CStdStr ChooseSongFileName(const CStdStr& sDir)
{
    CStdStr sName;
    if (TakeFirst(ListNames(sDir, {"*.vk"}), sName))
        return sName;
    if (TakeFirst(ListNames(sDir, {"*.dwi"}), sName))
        return ReplaceExtension(sName, "vk");
    return GetPathBaseName(sDir) + ".vk";
}
} // namespace

void Song::TidyUpData(const std::set<CStdStr>& imagesNotToUse)
{
    ASSERT_M(!m_sSongDir.starts_with("../"), m_sSongDir);
    for (CStdStr* pPath :
         {&m_sSongDir, &m_sMusicFile, &m_sBannerFile, &m_sLyricsFile, &m_sBackgroundFile, &m_sCDTitleFile})
        FixupPath(*pPath);

    FindMusic(*this);
    MeasureMusic(*this);
    ReCalculateRadarValuesAndLastBeat();
    TidyTitles(*this);
    TidyTempo(*this);
    TidyMusicSample(*this);
    FindAssetsByName(*this);
    FindImagesBySize(*this, imagesNotToUse);

    m_bHasMusic = HasMusic();
    m_bHasBanner = HasBanner();
    if (m_bHasBanner)
        CacheBanner(GetBannerPath());

    FindMovie(*this);
    AdjustDuplicateSteps();
    m_sSongFileName = m_sSongDir + ChooseSongFileName(m_sSongDir);
}
