#pragma once

#include "arch/MemoryCard/UsbStorageDevice.h"
#include "core/CStdStr.h"
#include "profile/Profile.h"
#include "rules/PlayerNumber.h"
#include "rules/ProfileSlot.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CardAccess;
struct Style;

inline constexpr const char* LOCAL_PROFILES_DIR = "Data/LocalProfiles/";
inline constexpr const char* MACHINE_PROFILE_DIR = "Data/MachineProfile/";

// Holds the machine's profile and that of each player, knows where each came from, and passes every result on to
// both the player's and the machine's. It saves only when asked to. Main thread only.
class ProfileManager
{
public:
    void Init(); // loads the machine profile

    // Null when the player uses no profile.
    Profile* GetProfile(PlayerNumber pn);
    const Profile* GetProfile(PlayerNumber pn) const;
    Profile* GetProfile(ProfileSlot slot);
    const Profile* GetProfile(ProfileSlot slot) const;
    Profile* GetMachineProfile() { return &m_MachineProfile; }
    const Profile* GetMachineProfile() const { return &m_MachineProfile; }

    // A human player with a profile, or the machine.
    bool IsUsingProfile(ProfileSlot slot) const;
    bool IsUsingProfile(PlayerNumber pn) const { return IsUsingProfile(PlayerToProfileSlot(pn)); }
    bool ProfileWasLoadedFromMemoryCard(PlayerNumber pn) const;
    // These two are empty for a player without a profile.
    CStdStr GetPlayerName(PlayerNumber pn) const;
    CStdStr GetProfileDir(ProfileSlot slot) const;

    int GetSongNumTimesPlayed(const Song* pSong, ProfileSlot slot) const;
    // An unset score when there is no such chart, profile or record.
    HighScore GetHighScoreForDifficulty(const Song* pSong, const Style* pStyle, ProfileSlot slot, Difficulty dc) const;

    void LoadMachineProfile();
    // A folder without a profile gives a fresh one, which the next save writes there; one whose stats are kept from
    // a failed save gives those. False for a folder that the other player's profile came from.
    bool LoadProfile(PlayerNumber pn, const CStdStr& sProfileDir, bool bIsMemCard);
    bool LoadProfileFromMemoryCard(PlayerNumber pn);
    bool LoadDefaultProfileFromMachine(PlayerNumber pn);
    bool LoadFirstAvailableProfile(PlayerNumber pn); // the card's, else the player's default local one
    // A profile whose last save failed is kept, with all that it holds, until a later save succeeds.
    void UnloadProfile(PlayerNumber pn);

    // False for a player without a profile, and with a warning when a file was not written; the old one then stays.
    // A card's profile is written only onto the card that it was read from, and waits for that card while it is
    // away or another card is in its place.
    bool SaveProfile(PlayerNumber pn);
    // Whether the player's last save found the card away; not a failure of the save.
    bool IsWaitingForCard(PlayerNumber pn) const;
    // The players' stats that wait for their cards, such as "Ann's stats", and how the top line of the screen says so.
    std::vector<CStdStr> GetStatsWaitingForCards() const;
    static CStdStr DescribeStatsWaitingForCards(const std::vector<CStdStr>& asWaiting);
    // Writes the stats that wait for a card now in a drive, any drive, and tells the screen how that went. Called
    // as cards come.
    void SaveStatsForCardsBack();
    bool SaveMachineProfile();
    // The machine's, then each human player's who uses one, then those kept. Gives the names of those that failed,
    // for a message; stats that wait for their card are not among them.
    std::vector<CStdStr> SaveAllProfiles();
    // Tries again to save the profiles kept after a failed save, each where it came from: a card's only once that
    // card is back. The names of those that failed again, such as "Ann's stats".
    std::vector<CStdStr> SaveKeptProfiles();
    // Every profile whose last save failed, the machine's too: for leaving the game. The log names the stats that
    // still can't be written, or still wait for their cards, which are lost then.
    std::vector<CStdStr> SaveUnsavedProfiles();
    // How a message names a profile's statistics: "machine stats", "P1 stats".
    static CStdStr GetStatsName(ProfileSlot slot);
    // Follows the message of a failed save of statistics, which stay in memory.
    static constexpr const char* KEPT_UNTIL_SAVED = "kept until they can be written";
    // Shown when such statistics meet their card again and find that it was saved elsewhere meanwhile; with the
    // profile's name.
    static constexpr const char* NEWER_STATS_ON_CARD =
        "%s's card has newer stats from another machine: the game kept here couldn't be written to it";

    // Local profiles are the folders of LOCAL_PROFILES_DIR. Identifiers and names are appended in the same order.
    void GetLocalProfileIDs(std::vector<CStdStr>& vsProfileIDsOut) const;
    void GetLocalProfileNames(std::vector<CStdStr>& vsNamesOut) const;
    // On failure pError says why. A local profile that can't be made leaves no folder behind.
    bool CreateProfile(const CStdStr& sProfileDir, const CStdStr& sName, CStdStr* pError = nullptr);
    bool CreateLocalProfile(const CStdStr& sName, CStdStr* pError = nullptr);
    bool RenameLocalProfile(const CStdStr& sProfileID, const CStdStr& sNewName);
    bool DeleteLocalProfile(const CStdStr& sProfileID);

    void IncrementStepsPlayCount(const Song* pSong, const Steps* pSteps, PlayerNumber pn);
    void IncrementCoursePlayCount(const Course* pCourse, const Trail* pTrail, PlayerNumber pn);
    void IncrementCategoryPlayCount(StepsType st, RankingCategory rc, PlayerNumber pn);
    void IncrementToastiesCount(PlayerNumber pn);
    void AddStepTotals(PlayerNumber pn, int iTapsAndHolds, int iJumps, int iHolds, int iMines, int iHands);

    // These name the score and give its place in the two lists, or -1 where it did not make the list.
    void AddStepsScore(const Song* pSong, const Steps* pSteps, PlayerNumber pn, HighScore hs, int& iPersonalIndexOut,
                       int& iMachineIndexOut);
    void AddCourseScore(const Course* pCourse, const Trail* pTrail, PlayerNumber pn, HighScore hs,
                        int& iPersonalIndexOut, int& iMachineIndexOut);
    // Here the caller presets the places: a score that does not make a list leaves that place alone.
    void AddCategoryScore(StepsType st, RankingCategory rc, PlayerNumber pn, HighScore hs, int& iPersonalIndexOut,
                          int& iMachineIndexOut);

private:
    struct PlayerProfile
    {
        CStdStr sDir; // empty when the player uses no profile
        bool bFromMemoryCard = false;
        UsbStorageDevice card;        // the one that the folder is on
        CStdStr sFolderGuid;          // of the stats in the folder when last read or written; empty when it had none
        CStdStr sFolderStats;         // a digest of the card's stats file then, which another machine's save changes
        bool bUnsaved = false;        // the last save failed, so the profile holds more than its folder
        bool bWaitingForCard = false; // the last save found its card away, or another card in its place
        Profile profile;
    };

    // What became of a profile kept after a failed save, at an attempt to save it.
    enum class KeptSave
    {
        WAITING, // its card is not here
        FAILED,
        SAVED,
        OUTDATED, // its card was saved elsewhere since, and what is there stays
    };

    static bool IsLocalFolder(const PlayerProfile& player, const CStdStr& sDir);
    enum class CardStats
    {
        AS_SEEN, // as the profile last read or wrote them
        MOVED_ON,
        AWAY
    };
    static CardStats ReadCardStats(const PlayerProfile& kept, const CStdStr& sDir);
    static CStdStr GetStatsOf(const Profile& profile);
    static void GiveUpOutdated(const PlayerProfile& kept);
    bool SaveTo(PlayerProfile& player, const CStdStr& sDir);
    KeptSave TrySave(PlayerProfile& player, bool bKept);
    // Tries the kept stats that pass, and gives the names of those that failed; those saved go to pSaved.
    std::vector<CStdStr> SaveKept(const std::function<bool(const PlayerProfile&)>& ShouldTry,
                                  std::vector<CStdStr>* pSaved);
    CStdStr FindFolderOf(const PlayerProfile& player, bool bKept, CardAccess& access) const;
    static bool IsCardBack(const PlayerProfile& player);
    std::optional<PlayerProfile> TakeKeptProfile(const PlayerProfile& loaded);
    std::vector<Profile*> GetProfilesToUpdate(PlayerNumber pn);
    void PrepareScore(PlayerNumber pn, HighScore& hs) const;

    std::array<PlayerProfile, NUM_PLAYERS> m_Players;
    std::vector<PlayerProfile> m_Kept; // unsaved, and no longer any player's
    Profile m_MachineProfile;
    bool m_bMachineUnsaved = false;
};

extern ProfileManager* PROFILEMAN;
