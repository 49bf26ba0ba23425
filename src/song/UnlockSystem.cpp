/*
 * Decides which songs and courses are still locked. The constructor loads the entries, UpdateSongs
 * ties them to songs or courses, and the queries then compare an entry's requirements with points
 * that GetPoints derives from the machine profile. SONGMAN and PROFILEMAN must be ready before a
 * file with entries is loaded, because loading looks up the names and logs each entry's state. No
 * lock state is stored, so progress in the profile shows at the next query.
 */
#include "song/UnlockSystem.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/MsdFile.h"
#include "profile/ProfileManager.h"
#include "song/Song.h"
#include "song/SongManager.h"

#include <algorithm>

UnlockSystem* UNLOCKMAN = nullptr;

namespace
{
constexpr const char* UNLOCKS_FILE = "Data/Unlocks.dat";

struct UnlockTypeNames
{
    const char* szInFile;
    const char* szInLog;
};

// Indexed by UnlockType, so the rows must keep the order of the enum.
constexpr UnlockTypeNames TYPE_NAMES[NUM_UNLOCK_TYPES] = {
    {"AP", "ArcadePointsAccumulated"}, {"DP", "DancePointsAccumulated"}, {"SP", "SongPointsAccumulated"},
    {"EC", "ExtraStagesCleared"},      {"EF", "ExtraStagesFailed"},      {"!!", "TotalToastysSeen"},
    {"CS", "TotalStagesCleared"},
};

// What a passed stage is worth, by its grade.
constexpr float SONG_POINTS[NUM_GRADE_TIERS] = {20, 10, 5, 4, 3, 2, 1};
// For a stage passed with GRADE_TIER02 or better; any other passing grade earns 1.
constexpr float TOP_GRADE_ARCADE_POINTS = 9;

UnlockPoints GetMachinePoints()
{
    return UnlockSystem::GetPoints(*PROFILEMAN->GetMachineProfile());
}

void LogEntry(const UnlockEntry& entry)
{
    CStdStr sLine = FormatString("Unlock: %s; ", entry.m_sSongName.c_str());
    for (UnlockType type : EnumRange(NUM_UNLOCK_TYPES))
    {
        if (entry.m_fRequired[type] != 0)
            sLine += FormatString("%s = %f; ", TYPE_NAMES[type].szInLog, entry.m_fRequired[type]);
    }
    // An entry without a song must be a course here, because UpdateSongs has already dropped those
    // with neither. The state logged ignores the preference that switches unlocks off.
    LOG->Trace("%scode = %i %s%s", sLine.c_str(), entry.m_iCode, entry.IsLocked() ? "locked" : "unlocked",
               entry.m_pSong ? " (found song)" : " (found course)");
}

// The first entry with this value, when unlocks are in use and that entry is locked.
template <typename T>
const UnlockEntry* FindLocked(const std::vector<UnlockEntry>& entries, T* UnlockEntry::*pMember, const T* pValue)
{
    // Without the null test, a null song would match the first course entry, whose m_pSong is
    // null. If two entries name the same song, the first alone decides.
    if (!PREFSMAN->m_bUseUnlockSystem || !pValue)
        return nullptr;
    const auto it = std::ranges::find(entries, pValue, pMember);
    return it != entries.end() && it->IsLocked() ? &*it : nullptr;
}
} // namespace

bool UnlockEntry::IsLocked() const
{
    const UnlockPoints points = GetMachinePoints();
    for (UnlockType type : EnumRange(NUM_UNLOCK_TYPES))
    {
        // Skipping 0 matters: a kind that is not required would otherwise be met by 0 points and
        // open the entry. With AP=100 and SP=50, a machine with 20 arcade and 50 song points opens
        // it.
        if (m_fRequired[type] != 0 && points[type] >= m_fRequired[type])
            return false;
    }
    // An entry with no requirement and no code therefore stays locked.
    return m_iCode == NO_CODE || !PROFILEMAN->GetMachineProfile()->m_UnlockedSongs.contains(m_iCode);
}

UnlockSystem::UnlockSystem()
{
    Load();
}

bool UnlockSystem::Load()
{
    LOG->Trace("UnlockSystem::Load()");
    // Having no file is normal: there are no entries, so nothing is locked.
    if (!IsRegularFile(UNLOCKS_FILE))
        return false;

    MsdFile file;
    if (!file.ReadFile(UNLOCKS_FILE))
    {
        LOG->Warn("Error opening file '%s' for reading: %s.", UNLOCKS_FILE, file.GetError().c_str());
        return false;
    }

    for (int i = 0; i < file.CountParams(); ++i)
    {
        const CStdStr& sTag = file.GetParam(i, 0);
        // The tag itself counts as value 0, so a usable line has at least 2 values.
        if (file.CountValues(i) < 2)
            LOG->Warn("Got \"%s\" tag with no parameters", sTag.c_str());
        else if (sTag.EqualsNoCase("UNLOCK"))
            m_SongEntries.push_back(ReadEntry(file.GetParam(i, 1), file.GetParam(i, 2)));
        else if (sTag.EqualsNoCase("ROULETTE"))
        {
            for (int iValue = 1; iValue < file.CountValues(i); ++iValue)
                m_RouletteCodes.insert(StringToInt(file.GetParam(i, iValue)));
        }
        else
            LOG->Warn("Unrecognized unlock tag \"%s\", ignored.", sTag.c_str());
    }

    // Must come before the logging, which reports whether a song or a course was found.
    UpdateSongs();
    std::ranges::for_each(m_SongEntries, LogEntry);
    return true;
}

// Reads a list such as "AP=500,RO=7": 500 arcade points or code 7 opens the entry. Items without
// "=" are skipped, and a kind given twice keeps its last number.
UnlockEntry UnlockSystem::ReadEntry(const CStdStr& sName, const CStdStr& sRequirements)
{
    LOG->Trace("Song entry: %s", sName.c_str());
    UnlockEntry entry;
    entry.m_sSongName = sName;

    for (const CStdStr& sItem : SplitString(sRequirements, ","))
    {
        LOG->Trace("UnlockTypes line: %s", sItem.c_str());
        const std::vector<CStdStr> asPieces = SplitString(sItem, "=");
        if (asPieces.size() < 2)
            continue;
        const CStdStr& sType = asPieces[0];

        for (UnlockType type : EnumRange(NUM_UNLOCK_TYPES))
        {
            if (sType == TYPE_NAMES[type].szInFile)
                entry.m_fRequired[type] = StringToFloat(asPieces[1]);
        }
        if (sType == "CODE" || sType == "RO")
            entry.m_iCode = StringToInt(asPieces[1]);
        // RO is a CODE that also joins the roulette; a plain CODE joins it only through a ROULETTE
        // tag.
        if (sType == "RO")
            m_RouletteCodes.insert(entry.m_iCode);
    }
    return entry;
}

void UnlockSystem::UpdateSongs()
{
    for (UnlockEntry& entry : m_SongEntries)
    {
        entry.m_pSong = SONGMAN->FindSong(entry.m_sSongName);
        // A song wins over a course of the same name, so at most one of the two pointers is set.
        entry.m_pCourse = entry.m_pSong ? nullptr : SONGMAN->FindCourse(entry.m_sSongName);
        if (!entry.m_pSong && !entry.m_pCourse)
            LOG->Warn("Unlock: Cannot find a matching entry for \"%s\"", entry.m_sSongName.c_str());
    }
    // Dropped entries do not return at a later call, as the file is read only on construction.
    // Erasing also invalidates pointers that FindLockEntry gave out.
    std::erase_if(m_SongEntries, [](const UnlockEntry& entry) { return !entry.m_pSong && !entry.m_pCourse; });
}

bool UnlockSystem::SongIsLocked(const Song* pSong) const
{
    return FindLocked(m_SongEntries, &UnlockEntry::m_pSong, pSong) != nullptr;
}

bool UnlockSystem::CourseIsLocked(const Course* pCourse) const
{
    return FindLocked(m_SongEntries, &UnlockEntry::m_pCourse, pCourse) != nullptr;
}

bool UnlockSystem::SongIsRoulette(const Song* pSong) const
{
    const UnlockEntry* pEntry = FindLocked(m_SongEntries, &UnlockEntry::m_pSong, pSong);
    // Once the entry is unlocked, FindLocked returns null and the song leaves the roulette.
    return pEntry && pEntry->m_iCode != UnlockEntry::NO_CODE && m_RouletteCodes.contains(pEntry->m_iCode);
}

bool UnlockSystem::SongIsOnOffer(const Song* pSong) const
{
    // The song must not be null here, although SongIsLocked accepts null and answers false.
    return pSong->NormallyDisplayed() && !SongIsLocked(pSong);
}

const UnlockEntry* UnlockSystem::FindLockEntry(const CStdStr& sName) const
{
    // Finds the entry whether or not it is locked, and even when the preference switches unlocks
    // off.
    const auto it = std::ranges::find_if(m_SongEntries, [&](const UnlockEntry& entry)
                                         { return entry.m_sSongName.EqualsNoCase(sName); });
    return it == m_SongEntries.end() ? nullptr : &*it;
}

UnlockPoints UnlockSystem::GetPoints(const Profile& profile)
{
    UnlockPoints points{};
    for (Grade grade : EnumRange(NUM_GRADE_TIERS))
    {
        const float fStages = profile.m_iNumStagesPassedByGrade[grade];
        // Three stages at the first tier and two at the third give 3 * 9 + 2 * 1 = 29 arcade
        // points and 3 * 20 + 2 * 5 = 70 song points.
        points[UNLOCK_ARCADE_POINTS] += fStages * (grade <= GRADE_TIER02 ? TOP_GRADE_ARCADE_POINTS : 1);
        points[UNLOCK_SONG_POINTS] += fStages * SONG_POINTS[grade];
    }
    for (PlayMode mode : {PLAY_MODE_NONSTOP, PLAY_MODE_ONI, PLAY_MODE_ENDLESS})
    {
        points[UNLOCK_ARCADE_POINTS] += profile.m_iNumSongsPlayedByPlayMode[mode];
        points[UNLOCK_SONG_POINTS] += profile.m_iNumSongsPlayedByPlayMode[mode];
    }
    for (int iStages : profile.m_iNumStagesPassedByPlayMode)
        points[UNLOCK_CLEARED] += iStages;

    points[UNLOCK_DANCE_POINTS] = profile.m_iTotalDancePoints;
    points[UNLOCK_EXTRA_CLEARED] = profile.m_iNumExtraStagesPassed;
    points[UNLOCK_EXTRA_FAILED] = profile.m_iNumExtraStagesFailed;
    points[UNLOCK_TOASTY] = profile.m_iNumToasties;
    return points;
}

float UnlockSystem::PointsUntilNextUnlock(UnlockType type) const
{
    const float fPoints = GetMachinePoints()[type];
    float fFewest = 0;
    for (const UnlockEntry& entry : m_SongEntries)
    {
        const float fMissing = entry.m_fRequired[type] - fPoints;
        // Here 0 also stands for "none found yet". With 120 points and requirements of 0, 100 and
        // 250, the differences are -120, -20 and 130, so the answer is 130.
        if (fMissing > 0 && (fFewest == 0 || fMissing < fFewest))
            fFewest = fMissing;
    }
    return fFewest;
}

void UnlockSystem::UnlockCode(int iCode)
{
    for (ProfileSlot slot : EnumRange(NUM_PROFILE_SLOTS))
    {
        // IsLocked reads only the machine's copy of the codes, so that insertion is what opens the
        // entry.
        if (PROFILEMAN->IsUsingProfile(slot))
            PROFILEMAN->GetProfile(slot)->m_UnlockedSongs.insert(iCode);
    }
}
