#pragma once

#include "arch/MemoryCard/UsbStorageDevice.h"
#include "core/CStdStr.h"
#include "rules/MemoryCardState.h"
#include "rules/PlayerNumber.h"

#include <array>
#include <memory>
#include <vector>

class CoreSound;
class MemoryCardDriver;

inline constexpr const char* MEM_CARD_MOUNT_POINT[NUM_PLAYERS] = {"@mc1/", "@mc2/"};

// Gives each player at most one of the connected memory cards, and mounts it at the player's mount point when the
// cards are locked. A card that arrives after the players are finalized is too late for that game; stats that wait
// for it are written as it comes, wherever, or once the song being played is over. Main thread only.
class MemoryCardManager
{
public:
    MemoryCardManager(); // with the driver that the preferences ask for
    explicit MemoryCardManager(std::unique_ptr<MemoryCardDriver> pDriver);
    ~MemoryCardManager();

    void Update(float fDeltaSeconds);

    MemoryCardState GetCardState(PlayerNumber pn) const;
    // The display name of the profile on the player's card.
    CStdStr GetName(PlayerNumber pn) const;
    // Blank when the player has none.
    const UsbStorageDevice& GetCard(PlayerNumber pn) const { return m_Card[pn]; }
    // Whether the player's card is in its drive at this moment, and not another card swapped in since the driver
    // last looked. Asked while the driver is paused, just before reading or writing the card.
    bool IsCardInPlace(PlayerNumber pn) const;

    // Whether the player has this card, in whichever drive, and it can be written: a card that came too late for the
    // game still takes its own stats.
    bool HoldsCard(PlayerNumber pn, const UsbStorageDevice& card) const;
    // Whether the card is in any of the drives that the driver last saw, given to a player or not, and still there.
    bool IsCardConnected(const UsbStorageDevice& card) const;
    // Has the player's card mounted at the player's mount point, as it is after the final mount; a card that came
    // after that is mounted for the write alone, and released after it. Asked while the driver is paused.
    enum class Mount
    {
        FAILED,
        ALREADY,
        FOR_WRITE
    };
    Mount MountForWrite(PlayerNumber pn);
    // Sees that what was written, if anything, reaches the card, and unmounts it.
    void ReleaseAfterWrite(PlayerNumber pn, bool bWritten);
    // Takes in the drives as they are at this moment, not at the driver's next look; for leaving the game.
    void LookAtDrivesNow();

    // Locking mounts the enabled players' cards; unlocking forgives those that came too late.
    void LockCards(bool bLock);
    void MountAllCards();
    // Makes sure that what was saved has reached the cards, then looks at all of them anew.
    void FlushAndReset();

    // Keeps the driver off the cards while a profile is read or written.
    void PauseMountingThread();
    void UnPauseMountingThread();

    static bool PathIsMemCard(const CStdStr& sPath);
    // The folder of a player's profile on a card, from the preference. One that would lead out of the card gives
    // way to the default, with a warning.
    static CStdStr GetProfileSubdir();

private:
    using DeviceList = std::vector<UsbStorageDevice>;

    bool TakeInDevices(); // true when a player got a card
    static bool IsSongBeingPlayed();
    void WriteStatsForCardsBack();
    void DropCard(PlayerNumber pn);
    void RefreshCard(PlayerNumber pn);
    bool AssignCard(PlayerNumber pn); // true when the player got a card
    void MountCard(PlayerNumber pn);
    void Announce(PlayerNumber pn, MemoryCardState state);

    std::array<std::unique_ptr<CoreSound>, NUM_MEMORY_CARD_STATES> m_pSounds;
    std::unique_ptr<MemoryCardDriver> m_pDriver;
    DeviceList m_vStorageDevices;
    bool m_bCardsLocked = false;
    bool m_bStatsToWrite = false; // a card came, and may bring back one whose stats wait for it
    std::array<bool, NUM_PLAYERS> m_bTooLate{};
    std::array<UsbStorageDevice, NUM_PLAYERS> m_Card; // blank when the player has none
};

extern MemoryCardManager* MEMCARDMAN;
