/*
 * Orders lists of charts and gives charts an identity that outlives their pointers. A StepsID is
 * taken from a chart, can be written to and read from XML, and is turned back into a chart by
 * searching a given song. Results of that search are shared in one cache behind a mutex, which
 * holds bare pointers and therefore has to be cleared when songs or charts go away.
 */
#include "song/StepsUtil.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "file/XmlNode.h"
#include "profile/Profile.h"
#include "profile/ProfileManager.h"
#include "rules/GameManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SortByKey.h"
#include "song/Steps.h"

#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace
{
// Owns nothing. Null is stored too, so a chart that was not found is not searched for again until
// the cache is cleared.
std::map<std::pair<const Song*, StepsID>, Steps*> g_IdentityCache;
// Songs that are read ahead on other threads clear it.
std::mutex g_IdentityCacheMutex;
} // namespace

bool StepsUtil::CompareByRadarValues(const Steps* pA, const Steps* pB)
{
    return pA->GetRadarValues()[RADAR_TAPS] < pB->GetRadarValues()[RADAR_TAPS];
}

bool StepsUtil::CompareByMeter(const Steps* pA, const Steps* pB)
{
    return pA->GetMeter() < pB->GetMeter();
}

bool StepsUtil::CompareByDifficulty(const Steps* pA, const Steps* pB)
{
    return pA->GetDifficulty() < pB->GetDifficulty();
}

bool StepsUtil::CompareByTypeAndDifficulty(const Steps* pA, const Steps* pB)
{
    return pA->m_StepsType != pB->m_StepsType ? pA->m_StepsType < pB->m_StepsType : CompareByDifficulty(pA, pB);
}

// Sorts by the least important key first. Each stable pass keeps the earlier order among equals,
// so the result goes by difficulty, then meter, then taps: of three Hard charts with meter and
// taps 8/300, 7/400 and 8/200, the order becomes 7/400, 8/200, 8/300.
void StepsUtil::SortNotesArrayByDifficulty(std::vector<Steps*>& vpSteps)
{
    for (const auto compare : {CompareByRadarValues, CompareByMeter, CompareByDifficulty})
        std::ranges::stable_sort(vpSteps, compare);
}

void StepsUtil::SortStepsByTypeAndDifficulty(std::vector<Steps*>& vpSteps)
{
    std::ranges::stable_sort(vpSteps, CompareByTypeAndDifficulty);
}

void StepsUtil::SortStepsPointerArrayByNumPlays(std::vector<Steps*>& vpSteps, const Profile* pProfile, bool bDescending)
{
    ASSERT(pProfile);

    // A chart does not know its song, but the profile needs both, so the whole library is walked
    // once per sort to build the reverse lookup.
    std::unordered_map<const Steps*, const Song*> songOfSteps;
    for (const Song* pSong : SONGMAN->GetAllSongs())
        for (const Steps* pSteps : pSong->GetAllSteps())
            if (!pSteps->IsAutogen())
                songOfSteps[pSteps] = pSong;

    const auto countPlays = [&](const Steps* pSteps)
    {
        // Generated charts and those outside the library are not in the map; the lookup then
        // inserts null, and they count as never played.
        const Song* pSong = songOfSteps[pSteps];
        return pSong ? pProfile->GetStepsNumTimesPlayed(pSong, pSteps) : 0;
    };
    SortByKey(vpSteps, countPlays, Direction{bDescending});
}

void StepsUtil::SortStepsPointerArrayByNumPlays(std::vector<Steps*>& vpSteps, ProfileSlot slot, bool bDescending)
{
    if (const Profile* pProfile = PROFILEMAN->GetProfile(slot))
        SortStepsPointerArrayByNumPlays(vpSteps, pProfile, bDescending);
}

// Starts from a blank ID so that nothing of an earlier chart remains, and a null chart leaves it
// blank. Type and difficulty are enough for ordinary charts; a song may have several edits, which
// the description and hash tell apart.
void StepsID::FromSteps(const Steps* pSteps)
{
    *this = StepsID();
    if (!pSteps)
        return;
    st = pSteps->m_StepsType;
    dc = pSteps->GetDifficulty();
    if (dc == DIFFICULTY_EDIT)
    {
        sDescription = pSteps->GetDescription();
        uHash = pSteps->GetHash();
    }
}

// An invalid ID gives null even where bAllowNull is false. Otherwise a chart that is not found
// throws in that case, before anything is stored in the cache.
Steps* StepsID::ToSteps(const Song* pSong, bool bAllowNull, bool bUseCache) const
{
    if (!IsValid())
        return nullptr;
    if (bUseCache)
    {
        // Held for the lookup only, not during the search below. Two threads may therefore both
        // miss and search for the same ID, and the later one overwrites the entry.
        const std::lock_guard lock(g_IdentityCacheMutex);
        if (const auto it = g_IdentityCache.find({pSong, *this}); it != g_IdentityCache.end())
            return it->second;
    }

    std::vector<Steps*> vpMatches;
    pSong->GetSteps(vpMatches, st, dc, -1, -1, sDescription, true, 1);
    if (vpMatches.empty() && !bAllowNull)
        CoreException::Throw("%i, %i, \"%s\"", st, dc, sDescription.c_str());

    Steps* pSteps = vpMatches.empty() ? nullptr : vpMatches.front();
    if (bUseCache)
    {
        const std::lock_guard lock(g_IdentityCacheMutex);
        g_IdentityCache[{pSong, *this}] = pSteps;
    }
    return pSteps;
}

// Needed whenever songs or charts are deleted or replaced, or ToSteps would return pointers to
// objects that are gone.
void StepsID::ClearCache()
{
    const std::lock_guard lock(g_IdentityCacheMutex);
    g_IdentityCache.clear();
}

CStdStr StepsID::ToString() const
{
    CStdStr sText = GameManager::StepsTypeToString(st) + " " + DifficultyToString(dc);
    if (dc == DIFFICULTY_EDIT)
        sText += " " + sDescription + FormatString(" %u", uHash);
    return sText;
}

// LoadFromNode reads the same attribute names, so the two must change together. Description and
// hash are written for edits only.
std::unique_ptr<XmlNode> StepsID::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("Steps");
    pNode->AppendAttr("StepsType", GameManager::StepsTypeToString(st));
    pNode->AppendAttr("Difficulty", DifficultyToString(dc));
    if (dc == DIFFICULTY_EDIT)
    {
        pNode->AppendAttr("Description", sDescription);
        pNode->AppendAttr("Hash", uHash);
    }
    return pNode;
}

void StepsID::LoadFromNode(const XmlNode* pNode)
{
    ASSERT(pNode->m_sName == "Steps");

    CStdStr sStepsType, sDifficulty;
    pNode->GetAttrValue("StepsType", sStepsType);
    pNode->GetAttrValue("Difficulty", sDifficulty);

    *this = StepsID();
    st = GameManager::StringToStepsType(sStepsType);
    // Read before the other attributes, since the difficulty decides whether a description and
    // hash are looked for at all.
    dc = StringToDifficulty(sDifficulty);
    if (dc == DIFFICULTY_EDIT)
    {
        pNode->GetAttrValue("Description", sDescription);
        pNode->GetAttrValue("Hash", uHash);
    }
}

// Orders the keys of the cache. Every field that tells two charts apart must take part, or two IDs
// would share one entry. Ordinary charts have a blank description and hash, so type and difficulty
// decide between them.
bool StepsID::operator<(const StepsID& other) const
{
    return std::tie(st, dc, sDescription, uHash) < std::tie(other.st, other.dc, other.sDescription, other.uHash);
}
