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
// cards are locked. A card that arrives after the players are finalized is too late for that game. Main thread only.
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

    void DropCard(PlayerNumber pn);
    void RefreshCard(PlayerNumber pn);
    void AssignCard(PlayerNumber pn);
    void MountCard(PlayerNumber pn);
    void Announce(PlayerNumber pn, MemoryCardState state);

    std::array<std::unique_ptr<CoreSound>, NUM_MEMORY_CARD_STATES> m_pSounds;
    std::unique_ptr<MemoryCardDriver> m_pDriver;
    DeviceList m_vStorageDevices;
    bool m_bCardsLocked = false;
    std::array<bool, NUM_PLAYERS> m_bTooLate{};
    std::array<UsbStorageDevice, NUM_PLAYERS> m_Card; // blank when the player has none
};

extern MemoryCardManager* MEMCARDMAN;
