#include "actor/Sprite.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/DeferredLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/FilenameDB.h"
#include "image/CoreSurface_Load.h"
#include "song/BannerCache.h"
#include "song/ChartTags.h"
#include "song/NotesLoader.h"
#include "song/Song.h"
#include "sound/CoreSoundReader_FileReader.h"

#include <algorithm>

// Fills in what a chart file leaves out, from the other files of the song's folder.

namespace
{
constexpr float GUESSED_MUSIC_SECONDS = 100;
constexpr float DEFAULT_BPM = 60;
constexpr float DEFAULT_SAMPLE_BEAT = 100;

using Names = std::vector<CStdStr>;

// The song's folder, listed once: each mask is matched here as a listing of its own would match it, and a listing
// is already in caseless order without repeats, so the names of a mask come out as that listing gives them.
class FolderNames
{
public:
    explicit FolderNames(const CStdStr& sDir) : m_sDir(sDir)
    {
        if (m_sDir.ends_with('/'))
            ListDirectory(m_sDir + "*", m_asAll);
    }

    // The files of each mask in turn; one that matches two masks is listed twice.
    Names List(std::initializer_list<const char*> masks, const CStdStr& sStem = "") const
    {
        Names all;
        for (const char* szMask : masks)
        {
            const CStdStr sMask = sStem + szMask;
            if (!m_sDir.ends_with('/'))
            {
                ListDirectory(m_sDir + sMask, all);
                continue;
            }
            std::ranges::copy_if(m_asAll, std::back_inserter(all),
                                 [&](const CStdStr& sName) { return MatchesFileMask(sName, sMask); });
        }
        return all;
    }

private:
    CStdStr m_sDir;
    Names m_asAll;
};

Names GetImageDirListing(const FolderNames& folder, const CStdStr& sStem)
{
    return folder.List({".png", ".jpg", ".bmp", ".gif"}, sStem);
}

void FixupPath(CStdStr& sPath)
{
    ConvertBackslashes(sPath);
    TrimChars(sPath);
}

void FindMusic(Song& song, const FolderNames& folder)
{
    constexpr std::string_view INTRO = "intro";

    if (song.HasMusic())
        return;
    const Names names = folder.List({"*.mp3", "*.ogg", "*.wav"});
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
        // The song is left out, with a warning that says so.
        return LOG->Trace("Song \"%s\" has no music file; guessing at %f seconds", song.m_sSongDir.c_str(),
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

// A file's preview that can't play as it stands is told of, with what plays in its place.
void TidyMusicSample(Song& song)
{
    const float fStart = song.m_fMusicSampleStartSeconds, fLength = song.m_fMusicSampleLengthSeconds;
    if (!song.FitPreviewInsideMusic())
        return;
    using ChartTags::FormatDecimal;
    const CStdStr sAsked =
        fStart == -1 || fStart == 0
            ? FormatString("of %g seconds", static_cast<double>(fLength))
            : FormatString("from %g for %g seconds", static_cast<double>(fStart), static_cast<double>(fLength));
    LOG->Warn("The song \"%s\" asks for a preview %s; a preview lasts %g to %g seconds and ends with the music (%s "
              "seconds), so it plays from %s for %s seconds.",
              song.m_sSongDir.c_str(), sAsked.c_str(), static_cast<double>(Song::MIN_SAMPLE_SECONDS),
              static_cast<double>(Song::MAX_SAMPLE_SECONDS), FormatDecimal(song.m_fMusicLengthSeconds).c_str(),
              FormatDecimal(song.m_fMusicSampleStartSeconds).c_str(),
              FormatDecimal(song.m_fMusicSampleLengthSeconds).c_str());
}

bool TakeFirst(const Names& names, CStdStr& sFile)
{
    if (!names.empty())
        sFile = names.front();
    return !names.empty();
}

void FindImageByName(const FolderNames& folder, std::initializer_list<const char*> masks, CStdStr& sFile)
{
    for (const char* szMask : masks)
        if (TakeFirst(GetImageDirListing(folder, szMask), sFile))
            return;
}

void FindAssetsByName(Song& song, const FolderNames& folder)
{
    CHECKPOINT_M("Looking for images...");
    if (!song.HasAsset(song.m_sBannerFile))
        FindImageByName(folder, {"*banner*", "* BN"}, song.m_sBannerFile);
    if (!song.HasBackground())
        FindImageByName(folder, {"*bg*", "*background*"}, song.m_sBackgroundFile);
    if (!song.HasCDTitle())
        FindImageByName(folder, {"*cdtitle*"}, song.m_sCDTitleFile);
    if (!song.HasLyrics())
        TakeFirst(folder.List({"*.lrc"}), song.m_sLyricsFile);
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
    else if (!song.HasAsset(song.m_sBannerFile) && LooksLikeBanner(pHeader->w, pHeader->h))
        song.m_sBannerFile = sName;
    else if (!song.HasCDTitle() && LooksLikeCDTitle(pHeader->w, pHeader->h))
        song.m_sCDTitleFile = sName;
}

void FindImagesBySize(Song& song, const FolderNames& folder, const std::set<CStdStr>& imagesNotToUse)
{
    for (const CStdStr& sName : GetImageDirListing(folder, "*"))
    {
        if (song.HasAsset(song.m_sBannerFile) && song.HasCDTitle() && song.HasBackground())
            return;
        const bool bTaken = sName.EqualsNoCase(song.m_sBannerFile) || sName.EqualsNoCase(song.m_sBackgroundFile) ||
                            sName.EqualsNoCase(song.m_sCDTitleFile);
        if (!bTaken && !imagesNotToUse.contains(sName))
            AssignImageBySize(song, sName);
    }
}

void FindMovie(Song& song, const FolderNames& folder)
{
    if (song.HasBackgroundChanges())
        return;
    const Names names = folder.List({"*movie*.avi", "*movie*.mpg", "*movie*.mpeg", "*.avi", "*.mpg", "*.mpeg"});
    if (names.size() == 1)
        song.AddBackgroundChange(
            {.m_fStartBeat = 0, .m_sBGName = names[0], .m_bFadeLast = true, .m_bRewindMovie = true, .m_bLoop = false});
}

// A banner that is not, as a text saved under a picture's name, would show as a blank.
bool IsPicture(const CStdStr& sPath)
{
    CStdStr sError;
    if (CoreSurface_Load::LoadFile(sPath, sError, true))
        return true;
    LOG->Warn("The banner \"%s\" is not a picture that can be read (%s); the song is shown without one.", sPath.c_str(),
              sError.c_str());
    return false;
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
CStdStr ChooseSongFileName(const CStdStr& sDir, const FolderNames& folder)
{
    CStdStr sName;
    if (TakeFirst(folder.List({"*.vk"}), sName))
        return sName;
    if (TakeFirst(folder.List({"*.dwi"}), sName))
        return ReplaceExtension(sName, "vk");
    return GetPathBaseName(sDir) + ".vk";
}
} // namespace

bool Song::FitPreviewInsideMusic()
{
    using ChartTags::ToWholeMilliseconds;
    float& fStart = m_fMusicSampleStartSeconds;
    float& fLength = m_fMusicSampleLengthSeconds;
    // -1 and 0 both say that the file leaves the start to the game.
    const bool bStartGiven = fStart != -1 && fStart != 0;
    const float fGivenStart = ToWholeMilliseconds(fStart), fGivenLength = ToWholeMilliseconds(fLength);
    fStart = fGivenStart;
    fLength = fGivenLength;

    const auto overruns = [&] { return fStart > GetMusicSecondsBeyond(fLength); };
    // Below 0 it would play silence first, and a start of 0 would be read back as none.
    if (fStart <= 0 || overruns())
    {
        fStart = ToWholeMilliseconds(GetElapsedTimeFromBeat(DEFAULT_SAMPLE_BEAT));
        if (overruns())
        {
            const int iMiddleBeat = static_cast<int>(m_fLastBeat / 2);
            fStart = ToWholeMilliseconds(GetElapsedTimeFromBeat(static_cast<float>(iMiddleBeat - iMiddleBeat % 10)));
        }
    }
    if (fLength < MIN_SAMPLE_SECONDS || fLength > MAX_SAMPLE_SECONDS)
        fLength = DEFAULT_SAMPLE_SECONDS;
    const float fMusicSeconds = ToWholeMilliseconds(m_fMusicLengthSeconds);
    if (fMusicSeconds > 0 && fLength > fMusicSeconds)
        fLength = fMusicSeconds;
    // Beat 0 may lie before the music, stops may turn time back, and the chart may run on long after the music:
    // however the start was found, the preview ends with the music at the latest.
    fStart = std::clamp(fStart, 0.f, std::max(0.f, GetMusicSecondsBeyond(fLength)));

    const bool bLengthGiven = fGivenLength != DEFAULT_SAMPLE_SECONDS;
    return (bStartGiven && fStart != fGivenStart) || (bLengthGiven && fLength != fGivenLength);
}

void Song::TidyUpData(const std::set<CStdStr>& imagesNotToUse)
{
    ASSERT_M(!m_sSongDir.starts_with("../"), m_sSongDir);
    for (CStdStr* pPath :
         {&m_sSongDir, &m_sMusicFile, &m_sBannerFile, &m_sLyricsFile, &m_sBackgroundFile, &m_sCDTitleFile})
        FixupPath(*pPath);

    // Nothing below adds to the folder or takes from it.
    const FolderNames folder(m_sSongDir);
    FindMusic(*this, folder);
    MeasureMusic(*this);
    ReCalculateRadarValuesAndLastBeat();
    TidyTitles(*this);
    TidyTempo(*this);
    TidyMusicSample(*this);
    FindAssetsByName(*this, folder);
    FindImagesBySize(*this, folder, imagesNotToUse);

    m_bHasMusic = HasMusic();
    m_bHasBanner = HasAsset(m_sBannerFile) && IsPicture(GetBannerPath());
    if (m_bHasBanner)
        CacheBanner(GetBannerPath());

    FindMovie(*this, folder);
    AdjustDuplicateSteps();
    m_sSongFileName = m_sSongDir + ChooseSongFileName(m_sSongDir, folder);
}
