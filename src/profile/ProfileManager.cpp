#include "profile/ProfileManager.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "crypto/Sha1.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"
#include "profile/MemoryCardManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/ScreenManager.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>
#include <functional>
#include <iterator>

ProfileManager* PROFILEMAN = nullptr;

namespace
{
constexpr int MAX_LOCAL_PROFILES = 1000;
constexpr const char* EVENT_MODE_NAME = "EVNT";

CStdStr GetLocalProfileDir(const CStdStr& sProfileID)
{
    return LOCAL_PROFILES_DIR + sProfileID + "/";
}

// Folders within it go only when they are empty.
bool RemoveFolderWithFiles(const CStdStr& sDir)
{
    std::vector<CStdStr> vsPaths;
    ListDirectory(sDir + "*", vsPaths, false, true);
    for (const CStdStr& sPath : vsPaths)
        FILEMAN->Remove(sPath);
    return FILEMAN->Remove(sDir.Left(sDir.GetLength() - 1));
}

// Whatever else the folder holds stays, and so does the folder then.
bool RemoveProfileFolder(const CStdStr& sDir)
{
    RemoveFolderWithFiles(sDir + EDITS_SUBDIR);
    RemoveFolderWithFiles(sDir + SCREENSHOTS_SUBDIR);
    return RemoveFolderWithFiles(sDir);
}

// The part of a folder on a card that follows the card's mount point.
CStdStr GetFolderOnCard(const CStdStr& sDir)
{
    return sDir.substr(sDir.find('/') + 1);
}

// Tells one profile's folder from another's at the same place: the identity of the stats in it, empty when there are
// none. The profile is what was loaded from there.
CStdStr GetSavedGuid(const CStdStr& sDir, const Profile& loaded)
{
    return IsRegularFile(sDir + STATS_XML) ? loaded.m_sGuid : CStdStr();
}

// Stats are compared by content: a card's clock and the resolution of its file times are no guide.
CStdStr GetStatsDigest(const CStdStr& sDir)
{
    CoreFile file;
    CStdStr sStats;
    if (!file.Open(sDir + STATS_XML) || file.ReadToString(sStats) == -1)
        return "";
    Sha1Hash digest;
    Sha1Digest(sStats.data(), sStats.size(), digest);
    return CStdStr(reinterpret_cast<const char*>(digest.data()), digest.size());
}

PlayerNumber SlotToPlayer(ProfileSlot slot)
{
    return static_cast<PlayerNumber>(slot);
}
} // namespace

// Has a card to itself for as long as it lives, and leaves it mounted as it was.
class CardAccess
{
public:
    explicit CardAccess(bool bIsMemCard) : m_bIsMemCard(bIsMemCard)
    {
        if (m_bIsMemCard)
            MEMCARDMAN->PauseMountingThread();
    }
    ~CardAccess()
    {
        for (const PlayerNumber pn : m_MountedForWrite)
            MEMCARDMAN->ReleaseAfterWrite(pn, m_bWrote);
        if (m_bIsMemCard)
            MEMCARDMAN->UnPauseMountingThread();
    }
    CardAccess(const CardAccess&) = delete;
    CardAccess& operator=(const CardAccess&) = delete;

    // Whether the player's card is mounted at the player's mount point, now that it is asked.
    bool Reach(PlayerNumber pn)
    {
        switch (MEMCARDMAN->MountForWrite(pn))
        {
        case MemoryCardManager::Mount::FAILED: return false;
        case MemoryCardManager::Mount::ALREADY: return true;
        case MemoryCardManager::Mount::FOR_WRITE:
            if (std::ranges::find(m_MountedForWrite, pn) == m_MountedForWrite.end())
                m_MountedForWrite.push_back(pn);
            return true;
        }
        return false;
    }

    // What was saved is seen to reach the card. A save cut short is tried again anyway.
    void Saved() { m_bWrote = true; }

private:
    bool m_bIsMemCard;
    bool m_bWrote = false;
    std::vector<PlayerNumber> m_MountedForWrite;
};

void ProfileManager::Init()
{
    for (PlayerProfile& player : m_Players)
        player.bFromMemoryCard = false;
    LoadMachineProfile();
}

const Profile* ProfileManager::GetProfile(PlayerNumber pn) const
{
    ASSERT(pn >= 0 && pn < NUM_PLAYERS);
    return m_Players[pn].sDir.empty() ? nullptr : &m_Players[pn].profile;
}

const Profile* ProfileManager::GetProfile(ProfileSlot slot) const
{
    return slot == PROFILE_SLOT_MACHINE ? &m_MachineProfile : GetProfile(SlotToPlayer(slot));
}

Profile* ProfileManager::GetProfile(PlayerNumber pn)
{
    return const_cast<Profile*>(std::as_const(*this).GetProfile(pn));
}

Profile* ProfileManager::GetProfile(ProfileSlot slot)
{
    return const_cast<Profile*>(std::as_const(*this).GetProfile(slot));
}

bool ProfileManager::IsUsingProfile(ProfileSlot slot) const
{
    return slot == PROFILE_SLOT_MACHINE || (GetProfile(slot) && GAMESTATE->IsHumanPlayer(SlotToPlayer(slot)));
}

bool ProfileManager::ProfileWasLoadedFromMemoryCard(PlayerNumber pn) const
{
    return GetProfile(pn) && m_Players[pn].bFromMemoryCard;
}

CStdStr ProfileManager::GetPlayerName(PlayerNumber pn) const
{
    const Profile* pProfile = GetProfile(pn);
    return pProfile ? pProfile->GetDisplayName() : "";
}

CStdStr ProfileManager::GetProfileDir(ProfileSlot slot) const
{
    return slot == PROFILE_SLOT_MACHINE ? MACHINE_PROFILE_DIR : m_Players.at(slot).sDir;
}

int ProfileManager::GetSongNumTimesPlayed(const Song* pSong, ProfileSlot slot) const
{
    const Profile* pProfile = GetProfile(slot);
    return pProfile ? pProfile->GetSongNumTimesPlayed(pSong) : 0;
}

HighScore ProfileManager::GetHighScoreForDifficulty(const Song* pSong, const Style* pStyle, ProfileSlot slot,
                                                    Difficulty dc) const
{
    const Steps* pSteps = pSong->GetStepsByDifficulty(pStyle->m_StepsType, dc);
    if (!pSteps || !IsUsingProfile(slot))
        return {};
    return GetProfile(slot)->GetStepsHighScoreList(pSong, pSteps).GetTopScore();
}

void ProfileManager::LoadMachineProfile()
{
    m_MachineProfile.LoadAllFromDir(MACHINE_PROFILE_DIR, false);
    m_MachineProfile.m_sDisplayName = PREFSMAN->m_sMachineName;
}

bool ProfileManager::LoadProfile(PlayerNumber pn, const CStdStr& sProfileDir, bool bIsMemCard)
{
    LOG->Trace("LoadingProfile P%d, %s, %d", pn + 1, sProfileDir.c_str(), bIsMemCard);
    ASSERT(!sProfileDir.empty());
    ASSERT(sProfileDir.back() == '/');

    // Each would save over what the other played.
    if (const PlayerNumber other = OpponentOf(pn); m_Players[other].sDir.EqualsNoCase(sProfileDir))
    {
        LOG->Warn("Player %d's profile '%s' is in use by Player %d.", pn + 1, sProfileDir.c_str(), other + 1);
        UnloadProfile(pn);
        return false;
    }

    UnloadProfile(pn);
    const CardAccess access(bIsMemCard);
    // Another card may have taken its place since the driver last looked, and its profile would be saved onto this
    // card's record.
    if (bIsMemCard && !MEMCARDMAN->IsCardInPlace(pn))
    {
        LOG->Warn("Player %d's memory card is no longer in its drive; its profile is not loaded.", pn + 1);
        return false;
    }
    PlayerProfile loaded;
    loaded.sDir = sProfileDir;
    loaded.bFromMemoryCard = bIsMemCard;
    if (bIsMemCard)
        loaded.card = MEMCARDMAN->GetCard(pn);
    loaded.profile.LoadAllFromDir(sProfileDir, PREFSMAN->m_bSignProfileData);
    loaded.sFolderGuid = GetSavedGuid(sProfileDir, loaded.profile);
    if (bIsMemCard)
        loaded.sFolderStats = GetStatsDigest(sProfileDir);
    // A card pulled out while it was read gives half a profile, which the card's own stats would then keep waiting.
    const auto RefusePulledCard = [&]
    {
        LOG->Warn("Player %d's memory card was pulled out while its profile was read; the profile is not loaded.",
                  pn + 1);
        return false;
    };
    if (bIsMemCard && !MEMCARDMAN->IsCardInPlace(pn))
        return RefusePulledCard();

    PlayerProfile& player = m_Players[pn];
    std::optional<PlayerProfile> kept = TakeKeptProfile(loaded);
    const CardStats stats = kept ? ReadCardStats(*kept, sProfileDir) : CardStats::AS_SEEN;
    if (stats == CardStats::AWAY)
    {
        m_Kept.push_back(std::move(*kept));
        return RefusePulledCard();
    }
    if (stats == CardStats::MOVED_ON)
    {
        GiveUpOutdated(*kept);
        kept.reset();
    }
    if (kept)
    {
        // Its folder holds less than it does. Chosen again, it tries again.
        LOG->Trace("Taking up the stats of '%s' that are still to be saved.", sProfileDir.c_str());
        player = std::move(*kept);
        player.sDir = sProfileDir;
        SaveTo(player, sProfileDir);
    }
    else
        player = std::move(loaded);
    LOG->Trace("Done loading profile.");
    return true;
}

bool ProfileManager::LoadProfileFromMemoryCard(PlayerNumber pn)
{
    UnloadProfile(pn);
    return MEMCARDMAN->GetCardState(pn) == MEMORY_CARD_STATE_READY &&
           LoadProfile(pn, MEM_CARD_MOUNT_POINT[pn] + MemoryCardManager::GetProfileSubdir() + "/", true);
}

bool ProfileManager::LoadDefaultProfileFromMachine(PlayerNumber pn)
{
    const CStdStr& sProfileID = PREFSMAN->m_sDefaultLocalProfileID[pn];
    if (!sProfileID.empty())
        return LoadProfile(pn, GetLocalProfileDir(sProfileID), false);
    UnloadProfile(pn);
    return false;
}

bool ProfileManager::LoadFirstAvailableProfile(PlayerNumber pn)
{
    return LoadProfileFromMemoryCard(pn) || LoadDefaultProfileFromMachine(pn);
}

void ProfileManager::UnloadProfile(PlayerNumber pn)
{
    PlayerProfile& player = m_Players[pn];
    if (!player.sDir.empty() && player.bUnsaved)
    {
        if (player.bWaitingForCard)
            LOG->Warn("Player %d's profile '%s' waits for its memory card; its stats are kept until it is back.",
                      pn + 1, player.sDir.c_str());
        else
            LOG->Warn("Player %d's profile '%s' couldn't be saved; its stats are kept until they can be written.",
                      pn + 1, player.sDir.c_str());
        m_Kept.push_back(std::move(player));
    }
    player = {};
}

bool ProfileManager::SaveProfile(PlayerNumber pn)
{
    PlayerProfile& player = m_Players[pn];
    if (player.sDir.empty())
        return false;
    if (TrySave(player, false) != KeptSave::WAITING)
        return !player.bUnsaved;
    LOG->Warn("Player %d's stats are not written: the memory card that they were read from is not in its drive. They "
              "wait for that card.",
              pn + 1);
    return false;
}

bool ProfileManager::IsWaitingForCard(PlayerNumber pn) const
{
    return !m_Players[pn].sDir.empty() && m_Players[pn].bWaitingForCard;
}

std::vector<CStdStr> ProfileManager::GetStatsWaitingForCards() const
{
    std::vector<CStdStr> asWaiting;
    for (const PlayerNumber pn : ALL_PLAYERS)
        if (IsWaitingForCard(pn))
            asWaiting.push_back(GetStatsOf(m_Players[pn].profile));
    for (const PlayerProfile& kept : m_Kept)
        if (kept.bWaitingForCard)
            asWaiting.push_back(GetStatsOf(kept.profile));
    return asWaiting;
}

bool ProfileManager::IsCardBack(const PlayerProfile& player)
{
    const auto Holds = [&](PlayerNumber pn) { return MEMCARDMAN->HoldsCard(pn, player.card); };
    return player.bWaitingForCard && std::ranges::any_of(ALL_PLAYERS, Holds);
}

void ProfileManager::SaveStatsForCardsBack()
{
    std::vector<CStdStr> asSaved, asFailed;
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        if (m_Players[pn].sDir.empty() || !IsCardBack(m_Players[pn]))
            continue;
        if (SaveProfile(pn))
            asSaved.push_back(GetStatsOf(m_Players[pn].profile));
        else if (!IsWaitingForCard(pn))
            asFailed.push_back(GetStatsOf(m_Players[pn].profile));
    }
    std::ranges::move(SaveKept(IsCardBack, &asSaved), std::back_inserter(asFailed));

    for (const CStdStr& sSaved : asSaved)
        LOG->Info("%s reached their memory card, which was away when they were saved.", sSaved.c_str());
    if (SCREENMAN && (!asSaved.empty() || !asFailed.empty()))
        SCREENMAN->ReportFailedSaves(asFailed, KEPT_UNTIL_SAVED,
                                     asSaved.empty() ? CStdStr() : JoinStrings(", ", asSaved) + " are saved");
}

CStdStr ProfileManager::DescribeStatsWaitingForCards(const std::vector<CStdStr>& asWaiting)
{
    if (asWaiting.empty())
        return "";
    return JoinStrings(", ", asWaiting) + (asWaiting.size() == 1 ? " wait for their card" : " wait for their cards");
}

CStdStr ProfileManager::GetStatsOf(const Profile& profile)
{
    return profile.GetDisplayName() + "'s stats";
}

bool ProfileManager::SaveTo(PlayerProfile& player, const CStdStr& sDir)
{
    player.bUnsaved = !player.profile.SaveAllToDir(sDir, PREFSMAN->m_bSignProfileData);
    player.bWaitingForCard = false;
    if (!player.bUnsaved)
        player.sFolderGuid = player.profile.m_sGuid;
    // A save that failed may still have written the stats, before their signature. One cut short by a card that was
    // pulled out leaves nothing to read, and the card as it was read.
    if (player.bFromMemoryCard)
    {
        if (CStdStr sDigest = GetStatsDigest(sDir); !sDigest.empty() || !player.bUnsaved)
            player.sFolderStats = std::move(sDigest);
    }
    return !player.bUnsaved;
}

bool ProfileManager::SaveMachineProfile()
{
    m_MachineProfile.m_sDisplayName = PREFSMAN->m_sMachineName;
    m_bMachineUnsaved = !m_MachineProfile.SaveAllToDir(MACHINE_PROFILE_DIR, false);
    return !m_bMachineUnsaved;
}

std::vector<CStdStr> ProfileManager::SaveAllProfiles()
{
    std::vector<CStdStr> asFailed;
    if (!SaveMachineProfile())
        asFailed.push_back(GetStatsName(PROFILE_SLOT_MACHINE));
    for (const PlayerNumber pn : HumanPlayers())
    {
        if (IsUsingProfile(pn) && !SaveProfile(pn) && !IsWaitingForCard(pn))
            asFailed.push_back(GetStatsName(PlayerToProfileSlot(pn)));
    }
    std::ranges::move(SaveKeptProfiles(), std::back_inserter(asFailed));
    return asFailed;
}

std::vector<CStdStr> ProfileManager::SaveKeptProfiles()
{
    return SaveKept([](const PlayerProfile&) { return true; }, nullptr);
}

std::vector<CStdStr> ProfileManager::SaveKept(const std::function<bool(const PlayerProfile&)>& ShouldTry,
                                              std::vector<CStdStr>* pSaved)
{
    std::vector<CStdStr> asFailed;
    for (auto it = m_Kept.begin(); it != m_Kept.end();)
    {
        if (!ShouldTry(*it))
        {
            ++it;
            continue;
        }
        switch (TrySave(*it, true))
        {
        case KeptSave::WAITING: ++it; break;
        case KeptSave::FAILED:
            asFailed.push_back(GetStatsOf(it->profile));
            ++it;
            break;
        case KeptSave::SAVED:
            LOG->Trace("The stats kept for '%s' are saved.", it->sDir.c_str());
            if (pSaved)
                pSaved->push_back(GetStatsOf(it->profile));
            it = m_Kept.erase(it);
            break;
        case KeptSave::OUTDATED:
            GiveUpOutdated(*it);
            it = m_Kept.erase(it);
            break;
        }
    }
    return asFailed;
}

// A card that is not as its profile last saw it is, to a profile still in play, another card in its place: the card
// was with the game since the profile was read. Kept stats may meet their card after it was played elsewhere.
ProfileManager::KeptSave ProfileManager::TrySave(PlayerProfile& player, bool bKept)
{
    CardAccess access(player.bFromMemoryCard);
    const CStdStr sDir = FindFolderOf(player, bKept, access);
    const CardStats stats = sDir.empty() ? CardStats::AWAY : ReadCardStats(player, sDir);
    if (stats == CardStats::MOVED_ON && bKept)
        return KeptSave::OUTDATED;
    if (stats != CardStats::AS_SEEN)
    {
        player.bUnsaved = player.bWaitingForCard = true;
        return KeptSave::WAITING;
    }
    if (SaveTo(player, sDir))
    {
        access.Saved();
        return KeptSave::SAVED;
    }
    // The card was pulled out while it was written.
    player.bWaitingForCard = player.bFromMemoryCard && FindFolderOf(player, false, access).empty();
    return player.bWaitingForCard ? KeptSave::WAITING : KeptSave::FAILED;
}

// A card that was played and saved at another machine holds that progress, which the stats kept here lack: they
// would wipe it out. Adding up the two is no answer either, since records and recent scores don't add up. So the
// card's stay as they are, and the player is told that the game played here is lost. A card pulled out as its stats
// are read looks just so, and a second look tells a card that came straight back.
ProfileManager::CardStats ProfileManager::ReadCardStats(const PlayerProfile& kept, const CStdStr& sDir)
{
    if (!kept.bFromMemoryCard)
        return CardStats::AS_SEEN;
    const auto IsCardThere = [&]
    {
        const auto HasMountPoint = [&](PlayerNumber pn) { return sDir.starts_with(MEM_CARD_MOUNT_POINT[pn]); };
        const auto pn = std::ranges::find_if(ALL_PLAYERS, HasMountPoint);
        return pn != std::ranges::end(ALL_PLAYERS) && MEMCARDMAN->IsCardInPlace(*pn);
    };
    constexpr int LOOKS = 2;
    for (int iLook = 0; iLook < LOOKS; ++iLook)
    {
        const bool bAsSeen = GetStatsDigest(sDir) == kept.sFolderStats;
        if (!IsCardThere())
            return CardStats::AWAY;
        if (bAsSeen)
            return CardStats::AS_SEEN;
    }
    return CardStats::MOVED_ON;
}

void ProfileManager::GiveUpOutdated(const PlayerProfile& kept)
{
    const CStdStr sName = kept.profile.GetDisplayName();
    LOG->Warn("The stats kept for %s ('%s') are not written: the card has been saved elsewhere since they were read, "
              "and its newer stats stay.",
              sName.c_str(), kept.sDir.c_str());
    if (SCREENMAN)
        SCREENMAN->SystemMessage(FormatString(NEWER_STATS_ON_CARD, sName.c_str()));
}

std::vector<CStdStr> ProfileManager::SaveUnsavedProfiles()
{
    // A card may have come back since the driver last looked; taking it in writes what waits for it.
    if (!GetStatsWaitingForCards().empty())
        MEMCARDMAN->LookAtDrivesNow();

    std::vector<CStdStr> asFailed;
    if (m_bMachineUnsaved && !SaveMachineProfile())
        asFailed.push_back(GetStatsName(PROFILE_SLOT_MACHINE));
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        if (m_Players[pn].bUnsaved && !SaveProfile(pn) && !IsWaitingForCard(pn))
            asFailed.push_back(GetStatsName(PlayerToProfileSlot(pn)));
    }
    std::ranges::move(SaveKeptProfiles(), std::back_inserter(asFailed));
    // Nothing is kept past the game: what still couldn't be written goes with it, and the log says whose it was and
    // why.
    const auto WarnLost = [](const PlayerProfile& unsaved)
    {
        const char* szWhy = "and they couldn't be written";
        if (unsaved.bWaitingForCard)
            szWhy = MEMCARDMAN->IsCardConnected(unsaved.card) ? "while their memory card can't take them"
                                                              : "while their memory card is away";
        LOG->Warn("%s ('%s') are not saved: the game ends %s.", GetStatsOf(unsaved.profile).c_str(),
                  unsaved.sDir.c_str(), szWhy);
    };
    if (m_bMachineUnsaved)
        LOG->Warn("The machine stats ('%s') are not saved: the game ends and they couldn't be written.",
                  MACHINE_PROFILE_DIR);
    for (const PlayerProfile& player : m_Players)
        if (!player.sDir.empty() && player.bUnsaved)
            WarnLost(player);
    for (const PlayerProfile& kept : m_Kept)
        WarnLost(kept);
    return asFailed;
}

// A card's profile is saved only to the card it came from, in whichever drive that is now, and only while that card
// is in it. Another card may come to be mounted from the same place, and its profile's stats are then those of
// another; so may another folder on the card while it was away, which the kept stats look for. The card is mounted
// before it is looked at in its drive, so that the mount is of the card that is there.
CStdStr ProfileManager::FindFolderOf(const PlayerProfile& player, bool bKept, CardAccess& access) const
{
    if (!player.bFromMemoryCard)
        return player.sDir;
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        if (!MEMCARDMAN->HoldsCard(pn, player.card) || !access.Reach(pn) || !MEMCARDMAN->IsCardInPlace(pn))
            continue;
        const CStdStr sDir = MEM_CARD_MOUNT_POINT[pn] + GetFolderOnCard(player.sDir);
        if (!bKept)
            return sDir;
        Profile onCard;
        onCard.LoadAllFromDir(sDir, PREFSMAN->m_bSignProfileData);
        if (GetSavedGuid(sDir, onCard) == player.sFolderGuid)
            return sDir;
    }
    return "";
}

bool ProfileManager::IsLocalFolder(const PlayerProfile& player, const CStdStr& sDir)
{
    return !player.bFromMemoryCard && player.sDir.EqualsNoCase(sDir);
}

std::optional<ProfileManager::PlayerProfile> ProfileManager::TakeKeptProfile(const PlayerProfile& loaded)
{
    const auto IsOfFolder = [&](const PlayerProfile& kept)
    {
        if (!loaded.bFromMemoryCard)
            return IsLocalFolder(kept, loaded.sDir);
        return kept.bFromMemoryCard && kept.card.IsSameCard(loaded.card) && kept.sFolderGuid == loaded.sFolderGuid &&
               GetFolderOnCard(kept.sDir).EqualsNoCase(GetFolderOnCard(loaded.sDir));
    };
    const auto it = std::ranges::find_if(m_Kept, IsOfFolder);
    if (it == m_Kept.end())
        return std::nullopt;
    PlayerProfile kept = std::move(*it);
    m_Kept.erase(it);
    return kept;
}

CStdStr ProfileManager::GetStatsName(ProfileSlot slot)
{
    return slot == PROFILE_SLOT_MACHINE ? CStdStr("machine stats") : FormatString("P%d stats", slot + 1);
}

void ProfileManager::GetLocalProfileIDs(std::vector<CStdStr>& vsProfileIDsOut) const
{
    std::vector<CStdStr> vsFolders;
    ListDirectory(CStdStr(LOCAL_PROFILES_DIR) + "*", vsFolders, true);
    vsProfileIDsOut.insert(vsProfileIDsOut.end(), vsFolders.begin(), vsFolders.end());
}

void ProfileManager::GetLocalProfileNames(std::vector<CStdStr>& vsNamesOut) const
{
    std::vector<CStdStr> vsProfileIDs;
    GetLocalProfileIDs(vsProfileIDs);
    LOG->Trace("GetLocalProfileNames: %u", static_cast<unsigned>(vsProfileIDs.size()));
    for (const CStdStr& sProfileID : vsProfileIDs)
    {
        vsNamesOut.push_back(Profile::GetProfileDisplayNameFromDir(GetLocalProfileDir(sProfileID)));
        LOG->Trace(" '%s'", vsNamesOut.back().c_str());
    }
}

bool ProfileManager::CreateProfile(const CStdStr& sProfileDir, const CStdStr& sName, CStdStr* pError)
{
    Profile profile;
    profile.m_sDisplayName = sName;
    const bool bSaved = profile.SaveAllToDir(sProfileDir, PREFSMAN->m_bSignProfileData, pError);
    FlushAllDirCaches();
    return bSaved;
}

bool ProfileManager::CreateLocalProfile(const CStdStr& sName, CStdStr* pError)
{
    ASSERT(!sName.empty());
    for (int i = 0; i < MAX_LOCAL_PROFILES; ++i)
    {
        const CStdStr sProfileID = FormatString("%08d", i);
        if (PathExists(LOCAL_PROFILES_DIR + sProfileID))
            continue;

        // Half a profile would be listed without a name, and would take this number for good.
        const bool bHadFolder = IsDirectory(LOCAL_PROFILES_DIR);
        if (CreateProfile(GetLocalProfileDir(sProfileID), sName, pError))
            return true;
        RemoveProfileFolder(GetLocalProfileDir(sProfileID));
        if (!bHadFolder)
            RemoveFolderWithFiles(LOCAL_PROFILES_DIR);
        FlushAllDirCaches();
        return false;
    }
    if (pError)
        *pError = FormatString("All %d profile numbers are taken", MAX_LOCAL_PROFILES);
    return false;
}

bool ProfileManager::RenameLocalProfile(const CStdStr& sProfileID, const CStdStr& sNewName)
{
    ASSERT(!sProfileID.empty());
    const CStdStr sDir = GetLocalProfileDir(sProfileID);
    // Its folder would get the new name with the old stats, and then the kept stats with the old name.
    if (const auto kept = std::ranges::find_if(m_Kept, [&](const PlayerProfile& p) { return IsLocalFolder(p, sDir); });
        kept != m_Kept.end())
    {
        kept->profile.m_sDisplayName = sNewName;
        if (!SaveTo(*kept, sDir))
            return false;
        m_Kept.erase(kept);
        return true;
    }

    Profile profile;
    profile.LoadAllFromDir(sDir, PREFSMAN->m_bSignProfileData);
    profile.m_sDisplayName = sNewName;
    return profile.SaveAllToDir(sDir, PREFSMAN->m_bSignProfileData);
}

bool ProfileManager::DeleteLocalProfile(const CStdStr& sProfileID)
{
    // An identifier such as "" or ".." would name a folder that holds far more than one profile.
    std::vector<CStdStr> vsProfileIDs;
    GetLocalProfileIDs(vsProfileIDs);
    if (std::ranges::count(vsProfileIDs, sProfileID) == 0)
        return false;

    std::erase_if(m_Kept,
                  [&](const PlayerProfile& kept) { return IsLocalFolder(kept, GetLocalProfileDir(sProfileID)); });
    return RemoveProfileFolder(GetLocalProfileDir(sProfileID));
}

std::vector<Profile*> ProfileManager::GetProfilesToUpdate(PlayerNumber pn)
{
    if (Profile* pProfile = GetProfile(pn))
        return {pProfile, &m_MachineProfile};
    return {&m_MachineProfile};
}

void ProfileManager::IncrementStepsPlayCount(const Song* pSong, const Steps* pSteps, PlayerNumber pn)
{
    for (Profile* pProfile : GetProfilesToUpdate(pn))
        pProfile->IncrementStepsPlayCount(pSong, pSteps);
}

void ProfileManager::IncrementCoursePlayCount(const Course* pCourse, const Trail* pTrail, PlayerNumber pn)
{
    for (Profile* pProfile : GetProfilesToUpdate(pn))
        pProfile->IncrementCoursePlayCount(pCourse, pTrail);
}

void ProfileManager::IncrementCategoryPlayCount(StepsType st, RankingCategory rc, PlayerNumber pn)
{
    for (Profile* pProfile : GetProfilesToUpdate(pn))
        pProfile->IncrementCategoryPlayCount(st, rc);
}

void ProfileManager::IncrementToastiesCount(PlayerNumber pn)
{
    for (Profile* pProfile : GetProfilesToUpdate(pn))
        ++pProfile->m_iNumToasties;
}

void ProfileManager::AddStepTotals(PlayerNumber pn, int iTapsAndHolds, int iJumps, int iHolds, int iMines, int iHands)
{
    for (Profile* pProfile : GetProfilesToUpdate(pn))
        pProfile->AddStepTotals(iTapsAndHolds, iJumps, iHolds, iMines, iHands);
}

// Event mode never reaches the name entry, so there a score gets its lasting name at once.
void ProfileManager::PrepareScore(PlayerNumber pn, HighScore& hs) const
{
    hs.fPercentDP = std::max(0.f, hs.fPercentDP);

    const Profile* pProfile = GetProfile(pn);
    if (!PREFSMAN->m_bEventMode)
        hs.sName = NAME_FILL_IN_MARKER[pn];
    else if (pProfile && !pProfile->m_sLastUsedHighScoreName.empty())
        hs.sName = pProfile->m_sLastUsedHighScoreName;
    else
        hs.sName = EVENT_MODE_NAME;
}

void ProfileManager::AddStepsScore(const Song* pSong, const Steps* pSteps, PlayerNumber pn, HighScore hs,
                                   int& iPersonalIndexOut, int& iMachineIndexOut)
{
    PrepareScore(pn, hs);
    iPersonalIndexOut = iMachineIndexOut = -1;
    if (hs.fPercentDP >= PREFSMAN->m_fMinPercentageForMachineSongHighScore)
    {
        if (Profile* pProfile = GetProfile(pn))
            pProfile->AddStepsHighScore(pSong, pSteps, hs, iPersonalIndexOut);
        // Edits come and go with the players who bring them.
        if (pSteps->GetDifficulty() != DIFFICULTY_EDIT)
            m_MachineProfile.AddStepsHighScore(pSong, pSteps, hs, iMachineIndexOut);
    }
    for (Profile* pProfile : GetProfilesToUpdate(pn))
        pProfile->AddStepsRecentScore(pSong, pSteps, hs);
}

void ProfileManager::AddCourseScore(const Course* pCourse, const Trail* pTrail, PlayerNumber pn, HighScore hs,
                                    int& iPersonalIndexOut, int& iMachineIndexOut)
{
    PrepareScore(pn, hs);
    iPersonalIndexOut = iMachineIndexOut = -1;
    if (hs.fPercentDP >= PREFSMAN->m_fMinPercentageForMachineCourseHighScore)
    {
        if (Profile* pProfile = GetProfile(pn))
            pProfile->AddCourseHighScore(pCourse, pTrail, hs, iPersonalIndexOut);
        m_MachineProfile.AddCourseHighScore(pCourse, pTrail, hs, iMachineIndexOut);
    }
    for (Profile* pProfile : GetProfilesToUpdate(pn))
        pProfile->AddCourseRecentScore(pCourse, pTrail, hs);
}

void ProfileManager::AddCategoryScore(StepsType st, RankingCategory rc, PlayerNumber pn, HighScore hs,
                                      int& iPersonalIndexOut, int& iMachineIndexOut)
{
    if (!(hs.fPercentDP > PREFSMAN->m_fMinPercentageForMachineSongHighScore))
        return;

    hs.sName = NAME_FILL_IN_MARKER[pn];
    if (Profile* pProfile = GetProfile(pn))
        pProfile->AddCategoryHighScore(st, rc, hs, iPersonalIndexOut);
    else
        iPersonalIndexOut = -1;
    m_MachineProfile.AddCategoryHighScore(st, rc, hs, iMachineIndexOut);
}
