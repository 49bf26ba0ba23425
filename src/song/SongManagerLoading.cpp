// The song manager's work on the disk: loading, reloading and freeing the library.

#include "song/SongManager.h"

#include "actor/Sprite.h"
#include "arch/LoadingWindow/LoadingWindow.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "course/CourseID.h"
#include "course/TrailID.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "file/MsdFile.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/BannerCache.h"
#include "song/CatalogXml.h"
#include "song/ChartTags.h"
#include "song/FindFiles.h"
#include "song/QNLoader.h"
#include "song/Song.h"
#include "song/SongCacheIndex.h"
#include "song/SongLookup.h"
#include "song/SongReader.h"
#include "song/SongUtil.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "song/UnlockSystem.h"

#include <algorithm>
#include <map>
#include <ranges>
#include <utility>

namespace
{
constexpr const char* SONGS_DIR = "Songs/";
constexpr const char* COURSES_DIR = "Courses/";
constexpr const char* UNKNOWN_ARTIST = "Unknown artist";
// Counted for each displayed artist by InitArtistCourses: two songs give no course, three do.
constexpr int MIN_SONGS_FOR_ARTIST_COURSE = 3;

// These bound the work that a memory card can cause.
constexpr size_t MAX_EDITS_PER_PROFILE = 200;
// LoadAllEdits refuses only what is larger, so a file of exactly 30 * 1024 = 30720 bytes still
// loads.
constexpr int MAX_EDIT_BYTES = 30 * 1024;

// While it lives, song folders are compared with their cache files instead of being trusted.
class WithoutFastLoad
{
public:
    // The old value is kept and put back by the destructor, so the preference returns to what it
    // was on every way out of the scope, an exception included. Instances may nest: the inner one
    // finds false and restores false, and the outer one brings back the player's setting.
    WithoutFastLoad() : m_bWasOn(std::exchange(PREFSMAN->m_bFastLoad, false)) {}
    ~WithoutFastLoad() { PREFSMAN->m_bFastLoad = m_bWasOn; }

private:
    bool m_bWasOn;
};

void ShowProgress(LoadingWindow* pWindow, const char* szWhat, const CStdStr& sFolder, const CStdStr& sItem)
{
    if (!pWindow)
        return;
    pWindow->SetText(
        FormatString("%s\n%s\n%s", szWhat, GetPathBaseName(sFolder).c_str(), GetPathBaseName(sItem).c_str()));
    pWindow->Paint();
}

// The names of a folder's subfolders, in caseless order, without those of a version control system.
std::vector<CStdStr> ListSubfolders(const CStdStr& sDir)
{
    std::vector<CStdStr> asNames;
    ListDirectory(sDir + "*", asNames, true);
    std::erase_if(asNames, [](const CStdStr& sName) { return sName.EqualsNoCase("cvs"); });
    return asNames;
}

// Of folders whose names differ only in case, the first in byte order is the one that paths reach; each other one is
// told of. The names reached are in caseless order. Gives their number.
int TellOfCaseTwins(const CStdStr& sDir, const std::vector<CStdStr>& asReached, const char* szKind)
{
    std::vector<CStdStr> asTwins;
    FILEMAN->GetCaseTwins(sDir, asTwins, true);
    std::erase_if(asTwins, [](const CStdStr& sName) { return sName.EqualsNoCase("cvs"); });
    for (const CStdStr& sTwin : asTwins)
    {
        // The binary search works because asReached is sorted by the same caseless rule. If it
        // finds no counterpart, the warning repeats the twin's own name instead of reading past
        // the end of the list.
        const auto itReached = std::ranges::lower_bound(asReached, sTwin, LessNoCase());
        LOG->Warn("The %s folder '%s%s' is left out: its name differs only in case from '%s%s', and the game does not "
                  "tell names apart by case. Renaming one of them brings it in.",
                  szKind, sDir.c_str(), sTwin.c_str(), sDir.c_str(),
                  (itReached != asReached.end() && itReached->EqualsNoCase(sTwin) ? *itReached : sTwin).c_str());
    }
    return static_cast<int>(asTwins.size());
}

// Every path takes a backslash for a separator, so nothing inside such a group could be found. Gives their number.
int LeaveOutGroupsWithBackslashes(const CStdStr& sDir, std::vector<CStdStr>& asGroups)
{
    // The predicate both warns and decides. erase_if asks it once for each element, so each group
    // is warned about once and the number erased is the number left out.
    const auto tellOf = [&](const CStdStr& sGroup)
    {
        const bool bHoldsOne = sGroup.find('\\') != CStdStr::npos;
        if (bHoldsOne)
            LOG->Warn("The group folder '%s%s' is left out: its name holds a backslash, which the game reads as a "
                      "folder separator. Renaming it without one brings it in.",
                      sDir.c_str(), sGroup.c_str());
        return bHoldsOne;
    };
    return static_cast<int>(std::erase_if(asGroups, tellOf));
}

// Music directly in a group folder belongs to no song; most often a song folder was unpacked one level too high.
// Those files are left out, and the group's song folders load as ever. Gives the number of such files.
int SanityCheckGroupDir(const CStdStr& sGroupDir)
{
    size_t iFiles = 0;
    // The group folder comes without a slash at its end, so the masks bring their own.
    for (const char* szMask : {"/*.mp3", "/*.ogg", "/*.wav"})
        iFiles += ListFiles(sGroupDir + szMask).size();
    if (iFiles == 0)
        return 0;
    LOG->Warn("The folder '%s' contains music files.\n\n"
              "This means that you have a music outside of a song folder.\n"
              "All song folders must reside in a group folder.  For example, 'Songs/My Group/My Song'.\n"
              "See docs/library.md for more info.",
              sGroupDir.c_str());
    return static_cast<int>(iFiles);
}

// One song's fault, such as a chart that a damaged package can't give, costs only that song.
template <typename LoadSong>
std::unique_ptr<Song> LoadOrWarn(LoadSong load)
{
    // Only a CoreException becomes a warning. Other exceptions, such as std::bad_alloc, pass
    // through and end the whole load.
    try
    {
        return load();
    }
    catch (const CoreException& e)
    {
        LOG->Warn("%s", e.what());
        return nullptr;
    }
}

CStdStr FindGroupBanner(const CStdStr& sGroupDir)
{
    const CStdStr sInside = FindFirstFile(sGroupDir + "/*", {".png", ".jpg", ".gif", ".bmp"});
    // An image inside the folder wins. Failing that, one beside the folder with the folder's name
    // is taken: for "Songs/Pack", that could be "Songs/Pack.jpg".
    return sInside.empty() ? FindFirstFile(sGroupDir, {".img", ".jpg", ".gif", ".bmp"}) : sInside;
}

// A song's folder lies in a group's, which lies in another one, all within the game's root.
bool IsSongDirPath(const CStdStr& sPath)
{
    // "Songs/Group/Song" has three pieces and passes, "Songs/Song" has two and fails. The double
    // slash is looked for in the text itself, so the answer does not depend on what SplitString
    // does with empty pieces.
    const std::vector<CStdStr> asFolders = SplitString(sPath, "/");
    return asFolders.size() >= 3 && asFolders.front() != ".." && sPath.Find("//") == -1;
}

void MakeIncluded(Song& song, const CStdStr& sGroup)
{
    // An included song lends its details to another group, without its charts and background
    // changes. This must come after loading, which would fill them in again.
    song.RemoveAllSteps();
    song.m_BackgroundChanges.clear();
    song.m_sGroupName = sGroup;
    song.m_bIsIncluded = true;
}

bool DeservesArtistCourse(const Song& song, ptrdiff_t iNumSongs)
{
    // Both spellings of the artist are compared with the placeholder, so that songs without a
    // known artist don't get a course together.
    return iNumSongs >= MIN_SONGS_FOR_ARTIST_COURSE && !song.GetDisplayArtist().empty() &&
           !song.GetDisplayArtist().EqualsNoCase(UNKNOWN_ARTIST) &&
           !song.GetTranslitArtist().EqualsNoCase(UNKNOWN_ARTIST);
}

// Every place in which the game state refers to a chart.
std::vector<Steps**> GetStepsReferences()
{
    // The result holds addresses inside the game state's and the stage statistics' own lists, so
    // it must be used before any of those lists grows or shrinks.
    std::vector<Steps**> vpReferences;
    const auto addStage = [&](StageStats& stage)
    {
        for (std::vector<Steps*>& vpPlayed : stage.vpSteps)
        {
            for (Steps*& pSteps : vpPlayed)
                vpReferences.push_back(&pSteps);
        }
    };

    for (Steps*& pSteps : GAMESTATE->m_pCurSteps)
        vpReferences.push_back(&pSteps);
    // Stages already played keep pointers to their charts as well, so they need the same care as
    // the current one.
    addStage(g_CurStageStats);
    std::ranges::for_each(g_vPlayedStageStats, addStage);
    return vpReferences;
}

// The game state's choice of course and trails, in a form that outlives the courses.
class CourseChoices
{
public:
    // Must be made while the old courses still exist, because each of them is asked whether it
    // owns the current trail. Restore belongs after the new courses have been loaded.
    explicit CourseChoices(const std::vector<std::unique_ptr<Course>>& courses)
    {
        m_Current.FromCourse(GAMESTATE->m_pCurCourse);
        m_Chosen.FromCourse(GAMESTATE->m_pChosenCourse);
        for (PlayerNumber pn : ALL_PLAYERS)
        {
            const Trail* pTrail = GAMESTATE->m_pCurTrail[pn];
            if (!pTrail)
                continue;
            // A TrailID can be turned back into a trail only with the help of its course, so the
            // owner is noted along with it. It is searched for among all courses and not assumed
            // to be m_pCurCourse. A current trail that no course owns trips the assertion.
            const auto owner = std::ranges::find_if(courses, [&](const auto& p) { return p->OwnsTrail(pTrail); });
            ASSERT_M(owner != courses.end(), FormatString("%p", static_cast<const void*>(pTrail)));
            m_TrailOwners[pn].FromCourse(owner->get());
            m_Trails[pn].FromTrail(pTrail);
        }
    }

    // What has gone in the meantime becomes null.
    void Restore() const
    {
        GAMESTATE->m_pCurCourse = m_Current.ToCourse();
        GAMESTATE->m_pChosenCourse = m_Chosen.ToCourse();
        for (PlayerNumber pn : ALL_PLAYERS)
        {
            const Course* pOwner = m_TrailOwners[pn].ToCourse();
            GAMESTATE->m_pCurTrail[pn] = pOwner ? m_Trails[pn].ToTrail(pOwner, true) : nullptr;
        }
    }

private:
    CourseID m_Current;
    CourseID m_Chosen;
    PerPlayer<CourseID> m_TrailOwners;
    PerPlayer<TrailID> m_Trails;
};

void ForgetChosenSongsAndCourses()
{
    // These pointers own nothing, so they have to be cleared before FreeSongs and FreeCourses
    // delete what they point to.
    GAMESTATE->m_pCurSong = GAMESTATE->m_pChosenSong = nullptr;
    GAMESTATE->m_pCurCourse = GAMESTATE->m_pChosenCourse = nullptr;
    GAMESTATE->m_pCurSteps = {};
    GAMESTATE->m_pCurTrail = {};
}
} // namespace

// Defaulted here and not in the header, because the unique_ptr members need the full types of
// Song, Course and SongLookup, which the header only declares.
SongManager::SongManager() = default;

SongManager::~SongManager()
{
    // The members would free their contents by themselves, but FreeSongs also clears the StepsID
    // cache, which lives outside this object and could still refer to the deleted charts.
    FreeCourses();
    FreeSongs();
}

void SongManager::InitAll(LoadingWindow* pWindow)
{
    {
        // Both batches stay open over all songs and courses and close with this block, before the
        // automatic courses are made.
        const SongCacheIndex::Batch songBatch(*SONGINDEX);
        const BannerCache::Batch bannerBatch(*BANNERCACHE);
        InitSongsFromDisk(pWindow);
        InitCoursesFromDisk(pWindow);
    }
    // Works from the groups and songs in memory, so the songs must have been loaded by now.
    InitAutogenCourses();

    if (pWindow)
        pWindow->SetText("Saving Catalog.xml ...");
    // Comes last, when the songs and all kinds of courses are in place.
    CatalogXml::Save();
}

bool SongManager::Reload(LoadingWindow* pWindow)
{
    // Without this, the folder listings below could come from the cache and miss what has changed
    // on the disk.
    FlushAllDirCaches();
    if (pWindow)
        pWindow->SetText("Reloading ...");
    // Saved before anything is freed, while the songs and courses are still loaded. The result is
    // kept because it decides below whether the file may be read back.
    const bool bSavedMachineStats = PROFILEMAN->SaveMachineProfile();

    ForgetChosenSongsAndCourses();
    FreeSongs();
    FreeCourses();

    // Has to be in place before InitAll reads the song folders. It lasts until the return.
    const WithoutFastLoad checkFolders;
    InitAll(pWindow);
    // Reading back a file that the save left old would lose what was played since.
    if (bSavedMachineStats)
        PROFILEMAN->LoadMachineProfile();
    return bSavedMachineStats;
}

void SongManager::InitSongsFromDisk(LoadingWindow* pWindow)
{
    // The load adds to these counts group by group, so a reload would otherwise add to the old
    // ones.
    m_LeftOut = {};
    // Each reading of the library tells of what it finds.
    ChartTags::ForgetNumberWarnings();
    const CoreTimer timer;
    LoadSongDir(SONGS_DIR, pWindow);
    LOG->Trace("Found %d songs in %f seconds.", GetNumSongs(), timer.SecondsSince());
}

void SongManager::LoadSongDir(CStdStr sDir, LoadingWindow* pWindow)
{
    if (!sDir.ends_with('/'))
        sDir += '/';

    // Every song folder is known from the start, so that the folders of later groups can be read ahead.
    std::vector<CStdStr> asGroups = ListSubfolders(sDir);
    m_LeftOut.iGroups += TellOfCaseTwins(sDir, asGroups, "group") + LeaveOutGroupsWithBackslashes(sDir, asGroups);
    // Entry i holds the subfolders of asGroups[i], so groups must not be added or removed from
    // here on. asSongDirs has the same folders in one flat list: group A with x and y and group B
    // with z give A/x, A/y, B/z.
    std::vector<std::vector<CStdStr>> asFoldersOfGroups;
    std::vector<CStdStr> asSongDirs;
    for (const CStdStr& sGroup : asGroups)
    {
        asFoldersOfGroups.push_back(ListSubfolders(sDir + sGroup + "/"));
        for (const CStdStr& sFolder : asFoldersOfGroups.back())
            asSongDirs.push_back(sDir + sGroup + "/" + sFolder);
    }

    // LoadNext takes no folder, so the songs come in the order of this list. The loop below must
    // go through the groups and their folders in that same order, with one LoadNext for each, or
    // songs and folders get out of step.
    SongReader reader(std::move(asSongDirs), SongReader::GetNumThreads());
    for (size_t i = 0; i < asGroups.size(); ++i)
    {
        const CStdStr& sGroup = asGroups[i];
        m_LeftOut.iStrayMusicFiles += SanityCheckGroupDir(sDir + sGroup);
        // A group that gives no song of its own is not added, and its include files are not read
        // either.
        if (LoadGroupSongs(sDir + sGroup, asFoldersOfGroups[i], reader, pWindow) == 0)
            continue;
        // The order matters: AddGroup finds the banner path that the next line reads back, and the
        // includes come after the group's own songs so that GroupHoldsSongDir can spot a song that
        // is already there.
        AddGroup(sDir, sGroup);
        BANNERCACHE->CacheBannerIfNeeded(GetGroupBannerPath(sGroup));
        LoadGroupIncludes(sDir, sGroup, reader);
    }
}

int SongManager::LoadGroupSongs(const CStdStr& sGroupDir, const std::vector<CStdStr>& asFolders, SongReader& reader,
                                LoadingWindow* pWindow)
{
    LOG->Trace("Attempting to load %i songs from \"%s\"", static_cast<int>(asFolders.size()), sGroupDir.c_str());
    // The twins are not in asFolders, so they are counted here, apart from the folders that fail
    // in the loop below.
    m_LeftOut.iSongs += TellOfCaseTwins(sGroupDir + "/", asFolders, "song");

    int iLoaded = 0;
    for (const CStdStr& sFolder : asFolders)
    {
        ShowProgress(pWindow, "Loading songs...", sGroupDir, sFolder);
        // Called for every folder, whatever comes of it. sFolder itself serves only the progress
        // text; the reader already has the path.
        std::unique_ptr<Song> pSong = LoadOrWarn([&] { return reader.LoadNext(); });
        if (!pSong)
        {
            ++m_LeftOut.iSongs;
            continue;
        }
        AddSong(std::move(pSong));
        ++iLoaded;
    }
    LOG->Trace("Loaded %i songs from \"%s\"", iLoaded, sGroupDir.c_str());
    return iLoaded;
}

void SongManager::AddGroup(const CStdStr& sDir, const CStdStr& sGroup)
{
    // One call both tests for the name and enters it. The index is the size before the push_back
    // below, so the third group gets 2, which is where its entry will lie. A name already known
    // keeps its entry and its banner.
    if (!m_GroupIndexByName.try_emplace(sGroup, m_Groups.size()).second)
        return;
    const CStdStr sBannerPath = FindGroupBanner(sDir + sGroup);
    LOG->Trace("Group banner for '%s' is '%s'.", sGroup.c_str(), sBannerPath.empty() ? "(none)" : sBannerPath.c_str());
    m_Groups.push_back({sGroup, sBannerPath});
}

void SongManager::LoadGroupIncludes(const CStdStr& sDir, const CStdStr& sGroup, SongReader& reader)
{
    for (const CStdStr& sPath : ListFiles(sDir + sGroup + "/*.include"))
    {
        MsdFile file;
        file.ReadFile(sPath);
        // Just one parameter of the file's first value is used, so an include file brings in one
        // song at most. An empty name fails the path test below and is warned about.
        const CStdStr& sNamed = file.GetParam(0, 1);
        // However it is spelled, a folder is loaded by one path, so that it is known to be the same song.
        CStdStr sSongDir = ConvertBackslashesCopy(sNamed);
        CollapsePathDots(sSongDir, true);
        // Both forms are tested, since collapsing can change the answer. "Songs/Group/../Song" has
        // four pieces as written, but collapses to "Songs/Song", which is no song folder. A double
        // slash or a leading ".." is refused as written, whatever collapsing would make of it.
        if (!IsSongDirPath(sNamed) || !IsSongDirPath(sSongDir))
        {
            LOG->Warn("The include file '%s' names \"%s\", which is not of the form 'Songs/Group/Song'. It is ignored.",
                      sPath.c_str(), sNamed.c_str());
            continue;
        }
        // Otherwise the group would list the song twice, the second time without charts.
        if (GroupHoldsSongDir(sGroup, sSongDir))
        {
            LOG->Warn("The include file '%s' names \"%s\", which the group '%s' already holds. It is ignored.",
                      sPath.c_str(), sNamed.c_str(), sGroup.c_str());
            continue;
        }

        std::unique_ptr<Song> pSong = LoadOrWarn(
            [&]
            {
                // The reader's list has only the folders that the listing found, in their own
                // order, so an included song is loaded directly and not by LoadNext. The reader is
                // told of it even if the load gave false, but not if it threw.
                auto pRead = std::make_unique<Song>();
                const bool bLoaded = pRead->LoadFromSongDir(sSongDir);
                reader.NoteLoaded(*pRead);
                return bLoaded ? std::move(pRead) : nullptr;
            });
        // A failed include is not added to m_LeftOut, which counts song folders inside group
        // folders.
        if (!pSong)
            continue;
        // Comes before AddSong, so that the song enters the library under this group's name.
        // GroupHoldsSongDir goes by that name when the next include file is checked.
        MakeIncluded(*pSong, sGroup);
        AddSong(std::move(pSong));
    }
}

// Folders are compared as a song keeps its own: caseless, with forward slashes and a slash at the end.
bool SongManager::GroupHoldsSongDir(const CStdStr& sGroup, CStdStr sSongDir) const
{
    ConvertBackslashes(sSongDir);
    if (!sSongDir.ends_with('/'))
        sSongDir += '/';
    // The list is searched directly for two reasons. AddSong drops the lookup, so asking it here
    // would build it anew after each included song. And FindByDir gives only the first song with a
    // folder, which may be the original in its home group, while the question is about this group.
    return std::ranges::any_of(m_pSongs, [&](const Song* pSong)
                               { return pSong->m_sGroupName == sGroup && pSong->m_sSongDir.EqualsNoCase(sSongDir); });
}

void SongManager::AddSong(std::unique_ptr<Song> pSong)
{
    // The plain pointer has to be taken before the move empties pSong. m_pSongs gives the order
    // and may be sorted; m_pOwnedSongs keeps the songs alive.
    m_pSongs.push_back(pSong.get());
    m_pOwnedSongs.push_back(std::move(pSong));
    m_pLookup.reset();
}

void SongManager::FreeSongs()
{
    // The lists that point to songs are emptied before m_pOwnedSongs deletes them. The StepsID
    // cache goes as well, since it could still refer to the charts that were deleted along with
    // their songs.
    m_Groups.clear();
    m_GroupIndexByName.clear();
    m_pLookup.reset();
    m_pSongs.clear();
    m_pBestSongs = {};
    m_pShuffledSongs.clear();
    m_pOwnedSongs.clear();
    StepsID::ClearCache();
}

void SongManager::InitCoursesFromDisk(LoadingWindow* pWindow)
{
    LOG->Trace("Loading courses.");
    // Courses lying directly in the folder come first, then those one level down. Deeper folders
    // are not searched.
    std::vector<CStdStr> asDirs{COURSES_DIR};
    for (const CStdStr& sFolder : ListSubfolders(COURSES_DIR))
        asDirs.push_back(COURSES_DIR + sFolder + "/");

    for (const CStdStr& sDir : asDirs)
    {
        for (const CStdStr& sPath : ListFiles(sDir + "*.crs"))
        {
            ShowProgress(pWindow, "Loading courses...", sDir, sPath);
            AddCourse().LoadFromCRSFile(sPath);
        }
    }
}

void SongManager::InitAutogenCourses()
{
    // Two courses for each group and one with an empty group name: with 4 groups that makes 9,
    // before those of the artists.
    for (const Group& group : m_Groups)
    {
        AddCourse().AutogenEndlessFromGroup(group.sName, DIFFICULTY_MEDIUM);
        AddCourse().AutogenNonstopFromGroup(group.sName, DIFFICULTY_MEDIUM);
    }
    AddCourse().AutogenEndlessFromGroup("", DIFFICULTY_MEDIUM);
    InitArtistCourses();
}

void SongManager::InitArtistCourses()
{
    // Sorting a copy puts the songs of each artist side by side, so one pass finds them all, and
    // the library keeps its own order.
    std::vector<Song*> vpSongs = m_pSongs;
    SongUtil::SortSongPointerArrayByDisplayArtist(vpSongs);

    for (auto first = vpSongs.begin(); first != vpSongs.end();)
    {
        const Song& song = **first;
        // The end is the first song by someone else, ignoring case. With artists A, A, A, B the
        // first run has 3 songs and can get a course, and the second has 1 and gets none. A run
        // holds at least its first song, so the loop moves on each time.
        const auto end =
            std::find_if(first, vpSongs.end(),
                         [&](const Song* p) { return !p->GetDisplayArtist().EqualsNoCase(song.GetDisplayArtist()); });
        if (DeservesArtistCourse(song, end - first))
        {
            AddCourse().AutogenOniFromArtist(song.GetDisplayArtist(), song.GetTranslitArtist(), {first, end},
                                             DIFFICULTY_HARD);
        }
        first = end;
    }
}

Course& SongManager::AddCourse()
{
    // The list holds pointers to the courses, so the reference stays good when later calls make
    // the list grow.
    return *m_pCourses.emplace_back(std::make_unique<Course>());
}

void SongManager::FreeCourses()
{
    // The lists of plain pointers go before the courses they point to.
    m_pBestCourses = {};
    m_pShuffledCourses.clear();
    m_pCourses.clear();
}

void SongManager::RevertFromDisk(Song* pSong, bool bAllowNotesLoss)
{
    LOG->SetKeyedLine("RevertFromDisk", "Reverted \"%s\" from disk", pSong->GetTranslitMainTitle().c_str());

    // The identities must be noted now, while the old charts exist. Once the song has been read
    // again, the old addresses serve only as keys for the search below and are not followed.
    std::map<const Steps*, StepsID> oldSteps;
    for (const Steps* pSteps : pSong->GetAllSteps())
        oldSteps[pSteps].FromSteps(pSteps);

    ReadSongAgain(*pSong);
    // Trails may still point to the old charts, so the courses are made anew. This also clears the
    // StepsID cache before ToSteps is used below.
    RefreshCourses();

    for (Steps** ppSteps : GetStepsReferences())
    {
        // Null references and those to charts of other songs are not in the map and stay as they
        // are.
        if (const auto it = oldSteps.find(*ppSteps); it != oldSteps.end())
            *ppSteps = it->second.ToSteps(pSong, bAllowNotesLoss);
    }
}

void SongManager::ReadSongAgain(Song& song)
{
    // These are copies because Reset works on the very song they come from.
    const CStdStr sDir = song.m_sSongDir, sGroup = song.m_sGroupName;
    const bool bWasIncluded = song.m_bIsIncluded;
    // A cached listing would hide files that were added to or removed from the folder since it was
    // made.
    FILEMAN->FlushDirCache(sDir);
    song.Reset();

    const WithoutFastLoad checkFolder;
    song.LoadFromSongDir(sDir);
    // The fresh load brings back the charts and the group of the song's own folder, so an included
    // song has to be cut down once more.
    if (bWasIncluded)
        MakeIncluded(song, sGroup);
}

void SongManager::RefreshCourses()
{
    // The choices are noted before the courses go and restored only when those from the disk and
    // the automatic ones are both back, since a choice may be of either kind.
    const CourseChoices choices(m_pCourses);
    FreeCourses();
    InitCoursesFromDisk(nullptr);
    InitAutogenCourses();
    StepsID::ClearCache();
    choices.Restore();
    if (UNLOCKMAN)
        UNLOCKMAN->UpdateSongs();
}

void SongManager::PreloadSongImages()
{
    ASSERT(TEXTUREMAN);
    if (PREFSMAN->m_iBannerCache != BANNER_CACHE_FULL)
        return;

    for (const Song* pSong : m_pSongs)
    {
        if (pSong->HasBanner())
            TEXTUREMAN->PermanentTexture(Sprite::MakeBannerTextureID(pSong->GetBannerPath()));
    }
    for (const auto& pCourse : m_pCourses)
    {
        if (!pCourse->m_bIsAutogen && pCourse->HasBanner())
            TEXTUREMAN->PermanentTexture(Sprite::MakeBannerTextureID(pCourse->m_sBannerPath));
    }
}

void SongManager::LoadAllEdits()
{
    for (ProfileSlot slot : EnumRange(NUM_PROFILE_SLOTS))
    {
        // Without a profile folder, the path below would begin with EDITS_SUBDIR itself and so
        // lead outside any profile.
        if (!PROFILEMAN->IsUsingProfile(slot) || PROFILEMAN->GetProfileDir(slot).empty())
            continue;

        const std::vector<CStdStr> asPaths = ListFiles(PROFILEMAN->GetProfileDir(slot) + EDITS_SUBDIR + "*.edit");
        // Files that turn out too large use up places as well: of 250 files the first 200 are
        // looked at, and the other 50 are passed over without a warning.
        for (const CStdStr& sPath : asPaths | std::views::take(MAX_EDITS_PER_PROFILE))
        {
            if (FILEMAN->GetFileSizeInBytes(sPath) > MAX_EDIT_BYTES)
                LOG->Warn("The file '%s' is unreasonably large.  It won't be loaded.", sPath.c_str());
            else
                QNLoader::LoadEdit(sPath, slot);
        }
    }
}

void SongManager::FreeAllLoadedFromProfiles()
{
    for (Song* pSong : m_pSongs)
        pSong->FreeAllLoadedFromProfiles();
}

void SongManager::CompressNoteData()
{
    for (const Song* pSong : m_pSongs)
    {
        for (const Steps* pSteps : pSong->GetAllSteps())
            pSteps->Compress();
    }
}

void SongManager::RegenerateAutogenSteps()
{
    for (Song* pSong : m_pSongs)
    {
        // The old automatic charts go first, or the new ones would join them instead of replacing
        // them.
        pSong->RemoveAutoGenNotes();
        pSong->AddAutoGenNotes();
    }
    // Once is enough, after the last song, because it clears what is cached for all of them.
    ForgetDeletedSteps();
}

void SongManager::RegenerateNonFixedCourses()
{
    for (const auto& pCourse : m_pCourses)
        pCourse->RegenerateNonFixedTrails();
}

void SongManager::ForgetDeletedSteps()
{
    // Every course is cleared, because nothing here tells which of them used the deleted charts.
    for (const auto& pCourse : m_pCourses)
        pCourse->InvalidateTrails();
    StepsID::ClearCache();
}
