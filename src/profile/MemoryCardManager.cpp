/*
 * Turns the driver's list of connected storage devices into at most one card per player, and
 * reacts when that list changes. Update polls the driver once per call; a change runs through
 * TakeInDevices, which logs the difference, refreshes or drops the cards already held, and then
 * hands out free ones. A newly assigned card sets m_bStatsToWrite, and that flag stays set until a
 * moment when waiting stats may be written. A player's card state is not stored but worked out
 * from m_Card and m_bTooLate, so those two must be up to date before GetCardState is asked.
 * Mounting, flushing and pausing go to the driver, and m_bCardsLocked records what its thread
 * returns to after a pause.
 */
#include "profile/MemoryCardManager.h"

#include "arch/MemoryCard/MemoryCardDriver.h"
#include "core/CoreLog.h"
#include "core/LuaHelpers.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "sound/CoreSound.h"
#include "theme/ThemeManager.h"

#include <algorithm>

MemoryCardManager* MEMCARDMAN = nullptr;

namespace
{
// Indexed by MemoryCardState, so the order must follow that enum: the constructor loads sound i
// under name i, and Announce plays by state.
constexpr const char* STATE_SOUNDS[NUM_MEMORY_CARD_STATES] = {"ready", "too late", "error", "disconnect"};

bool Contains(const auto& devices, const UsbStorageDevice& device)
{
    return std::ranges::find(devices, device) != devices.end();
}

// Logs what is in devices but not in others. TakeInDevices calls it twice with the lists swapped:
// old against new gives the disconnected devices, new against old the connected ones.
void LogDevicesMissingFrom(const std::vector<UsbStorageDevice>& others, const std::vector<UsbStorageDevice>& devices,
                           const char* szEvent)
{
    for (const UsbStorageDevice& device : devices)
        if (!Contains(others, device))
            LOG->Trace("%s bus %d port %d device %d path %s", szEvent, device.iBus, device.iPort, device.iLevel,
                       device.sOsMountDir.c_str());
}

// A cabinet has a socket on each side, which the operator ties to that side's player.
bool IsMeantFor(PlayerNumber pn, const UsbStorageDevice& device)
{
    // A preference of -1 accepts every value; another number has to match exactly.
    const auto Allows = [](int iWanted, int iActual) { return iWanted == -1 || iWanted == iActual; };
    const CStdStr& sDir = PREFSMAN->m_sMemoryCardOsMountPoint[pn];
    // The device's folder ends in a slash, which a hand-written preference tends to lack.
    const bool bDirMatches =
        sDir.empty() || device.sOsMountDir.EqualsNoCase(sDir) || device.sOsMountDir.EqualsNoCase(sDir + "/");
    // All four conditions must hold. With an empty folder and -1 for bus, port and level, a player
    // accepts whichever device is free.
    return bDirMatches && Allows(PREFSMAN->m_iMemoryCardUsbBus[pn], device.iBus) &&
           Allows(PREFSMAN->m_iMemoryCardUsbPort[pn], device.iPort) &&
           Allows(PREFSMAN->m_iMemoryCardUsbLevel[pn], device.iLevel);
}

// Whether a folder named relative to a card stays on it.
bool StaysWithin(const CStdStr& sSubdir)
{
    // Counts how deep the path is below the card's root. "a/../b" goes 1, 0, 1 and stays;
    // "a/../../b" goes 1, 0, -1 and is refused.
    int iDepth = 0;
    for (const CStdStr& sPiece : SplitString(ConvertBackslashesCopy(sSubdir), "/", false))
    {
        // Empty pieces, from doubled or trailing slashes, and "." leave the depth as it is.
        if (sPiece == "..")
            --iDepth;
        else if (!sPiece.empty() && sPiece != ".")
            ++iDepth;
        // Tested after each piece and not just at the end: "../a" ends at depth 0 but has already
        // been outside the card.
        if (iDepth < 0)
            return false;
    }
    return true;
}

int LuaIsAnyPlayerUsingMemoryCard(lua_State* L)
{
    LuaHelpers::RequireArgCount(L, "IsAnyPlayerUsingMemoryCard", 0);
    // A card that came too late or failed its write test does not count, as GetCardState gives
    // another state for it.
    const auto HasReadyCard = [](PlayerNumber pn) { return MEMCARDMAN->GetCardState(pn) == MEMORY_CARD_STATE_READY; };
    LuaHelpers::PushBool(L, std::ranges::any_of(HumanPlayers(), HasReadyCard));
    // Tells Lua that one result was pushed.
    return 1;
}

LuaFunctionList g_IsAnyPlayerUsingMemoryCard("IsAnyPlayerUsingMemoryCard", LuaIsAnyPlayerUsingMemoryCard);
} // namespace

MemoryCardManager::MemoryCardManager() : MemoryCardManager(MakeMemoryCardDriver()) {}

// Loads a sound for each state up front, so that Announce only has to play it. THEME must exist by
// now, since it resolves the sound paths.
MemoryCardManager::MemoryCardManager(std::unique_ptr<MemoryCardDriver> pDriver) : m_pDriver(std::move(pDriver))
{
    for (int iState = 0; iState < NUM_MEMORY_CARD_STATES; ++iState)
    {
        m_pSounds[iState] = std::make_unique<CoreSound>();
        m_pSounds[iState]->Load(THEME->GetPathS("MemoryCardManager", STATE_SOUNDS[iState]));
    }
}

// Defined here because the header only forward-declares CoreSound and MemoryCardDriver, and
// unique_ptr needs the complete types to delete them.
MemoryCardManager::~MemoryCardManager() = default;

void MemoryCardManager::Update(float)
{
    // The flag is only added to: a later change that brings no card must not cancel a write still
    // waiting for a song to end.
    if (m_pDriver->StorageDevicesChanged())
        m_bStatsToWrite |= TakeInDevices();
    // A card put back after its game was saved takes what it missed now, not at its player's next game; but a song
    // being played is not held up for the write, which waits until the song is over.
    if (m_bStatsToWrite && !IsSongBeingPlayed())
        WriteStatsForCardsBack();
}

void MemoryCardManager::LookAtDrivesNow()
{
    // The look has to come before the question below, which would otherwise be answered from the
    // driver's previous look.
    m_pDriver->LookNow();
    if (m_pDriver->StorageDevicesChanged())
        m_bStatsToWrite |= TakeInDevices();
    // The game ends, song or no song.
    if (m_bStatsToWrite)
        WriteStatsForCardsBack();
}

bool MemoryCardManager::TakeInDevices()
{
    // Copied because GetStorageDevices fills the member anew, and the log needs both lists.
    const DeviceList oldDevices = m_vStorageDevices;
    m_pDriver->GetStorageDevices(m_vStorageDevices);
    LogDevicesMissingFrom(m_vStorageDevices, oldDevices, "Disconnected");
    LogDevicesMissingFrom(oldDevices, m_vStorageDevices, "Connected");

    // Held cards are refreshed or dropped before any are handed out, so a player whose card has
    // gone can get another in the same pass.
    for (const PlayerNumber pn : ALL_PLAYERS)
        RefreshCard(pn);
    // Gathered with |=, which does not short-circuit: the next player is still tried after one has
    // got a card.
    bool bCardCame = false;
    for (const PlayerNumber pn : ALL_PLAYERS)
        bCardCame |= AssignCard(pn);
    if (SCREENMAN)
        SCREENMAN->RefreshCreditsText();
    return bCardCame;
}

bool MemoryCardManager::IsSongBeingPlayed()
{
    // Without a screen manager or a top screen no song counts as being played, and a write may go
    // ahead.
    const Screen* pTop = SCREENMAN ? SCREENMAN->GetTopScreen() : nullptr;
    return pTop && pTop->IsTimingSteps();
}

void MemoryCardManager::WriteStatsForCardsBack()
{
    // Cleared before the attempt and whether or not there is a profile manager, so one request
    // gives one attempt. The next card to be assigned sets it again.
    m_bStatsToWrite = false;
    if (PROFILEMAN)
        PROFILEMAN->SaveStatsForCardsBack();
}

void MemoryCardManager::RefreshCard(PlayerNumber pn)
{
    if (m_Card[pn].IsBlank())
        return;
    // m_Card holds copies, so the device is looked up by equality in the fresh list.
    const auto device = std::ranges::find(m_vStorageDevices, m_Card[pn]);
    if (device == m_vStorageDevices.end())
        return DropCard(pn);

    // Compares the old copy with the new device, so the error is announced once, when a pending
    // test turns into a failed one. It has to run before the assignment below overwrites the
    // pending mark.
    if (m_Card[pn].bWriteTestPending && device->FailedWriteTest())
        Announce(pn, MEMORY_CARD_STATE_ERROR);
    m_Card[pn] = *device;
}

void MemoryCardManager::DropCard(PlayerNumber pn)
{
    // The driver is given the card's details to unmount it, so this comes before MakeBlank wipes
    // them.
    m_pDriver->Unmount(m_Card[pn], MEM_CARD_MOUNT_POINT[pn]);
    m_Card[pn].MakeBlank();
    Announce(pn, MEMORY_CARD_STATE_NO_CARD);
    // A game under way goes on recording to the profile, whose stats then wait for their card.
    if (PROFILEMAN->ProfileWasLoadedFromMemoryCard(pn) && !GAMESTATE->m_bPlayersLocked)
        PROFILEMAN->UnloadProfile(pn);
}

bool MemoryCardManager::AssignCard(PlayerNumber pn)
{
    LOG->Trace("Looking for a card for Player %d", pn + 1);
    if (!m_Card[pn].IsBlank())
    {
        LOG->Trace("Player %d already has a card: '%s'", pn + 1, m_Card[pn].sOsMountDir.c_str());
        return false;
    }

    // Contains looks through the cards of all players, so one device is not given to two of them.
    const auto IsAvailable = [&](const UsbStorageDevice& d) { return !Contains(m_Card, d) && IsMeantFor(pn, d); };
    // The first match in the driver's order wins. If two players' preferences accept the same
    // device, the player whom TakeInDevices visits first gets it.
    const auto device = std::ranges::find_if(m_vStorageDevices, IsAvailable);
    if (device == m_vStorageDevices.end())
        return false;

    LOG->Trace("device match:  iScsiIndex: %d, iBus: %d, iLevel: %d, iPort: %d, sOsMountDir: %s", device->iScsiIndex,
               device->iBus, device->iLevel, device->iPort, device->sOsMountDir.c_str());
    m_Card[pn] = *device;
    // Set before the announcement, because GetCardState reads it to choose the sound.
    m_bTooLate[pn] = GAMESTATE->m_bPlayersLocked;
    Announce(pn, GetCardState(pn));
    return true;
}

void MemoryCardManager::Announce(PlayerNumber pn, MemoryCardState state)
{
    LOG->Trace("Memory card of Player %d: %s", pn + 1, MemoryCardStateToString(state).c_str());
    m_pSounds[state]->Play();
}

MemoryCardState MemoryCardManager::GetCardState(PlayerNumber pn) const
{
    // Tested first because DropCard leaves m_bTooLate set: a player whose late card was pulled has
    // no card, not a late one.
    if (m_Card[pn].IsBlank())
        return MEMORY_CARD_STATE_NO_CARD;
    // Lateness outranks the write test, so a late card that also failed is reported as too late.
    if (m_bTooLate[pn])
        return MEMORY_CARD_STATE_TOO_LATE;
    return m_Card[pn].FailedWriteTest() ? MEMORY_CARD_STATE_ERROR : MEMORY_CARD_STATE_READY;
}

bool MemoryCardManager::IsCardInPlace(PlayerNumber pn) const
{
    return !m_Card[pn].IsBlank() && m_pDriver->IsInPlace(m_Card[pn]);
}

// Tests the card directly, since GetCardState would report a late card as TOO_LATE and hide
// whether it can be written.
bool MemoryCardManager::HoldsCard(PlayerNumber pn, const UsbStorageDevice& card) const
{
    return !m_Card[pn].IsBlank() && !m_Card[pn].FailedWriteTest() && m_Card[pn].IsSameCard(card);
}

bool MemoryCardManager::IsCardConnected(const UsbStorageDevice& card) const
{
    // The list may be older than a write that the card's pull cut short.
    const auto IsThere = [&](const UsbStorageDevice& device)
    { return device.IsSameCard(card) && m_pDriver->IsInPlace(device); };
    return std::ranges::any_of(m_vStorageDevices, IsThere);
}

MemoryCardManager::Mount MemoryCardManager::MountForWrite(PlayerNumber pn)
{
    // Whatever is mounted there is the player's card, as the card's folder as it was mounted: the mount goes when the
    // card does, and no longer reaches the folder once another has taken its place.
    if (FILEMAN->MountpointIsReady(MEM_CARD_MOUNT_POINT[pn]))
        return Mount::ALREADY;
    // A blank card is turned away before the driver is asked. A card that mounts but fails the
    // write test also counts as FAILED.
    if (m_Card[pn].IsBlank() || !m_pDriver->MountAndTestWrite(m_Card[pn], MEM_CARD_MOUNT_POINT[pn]))
        return Mount::FAILED;
    LOG->Trace("Player %d's memory card is mounted for a write.", pn + 1);
    return Mount::FOR_WRITE;
}

void MemoryCardManager::ReleaseAfterWrite(PlayerNumber pn, bool bWritten)
{
    // Flushed while still mounted. The unmount below happens even when nothing was written, to
    // undo the mount made for this write.
    if (bWritten)
        m_pDriver->Flush(m_Card[pn]);
    m_pDriver->Unmount(m_Card[pn], MEM_CARD_MOUNT_POINT[pn]);
}

CStdStr MemoryCardManager::GetName(PlayerNumber pn) const
{
    return m_Card[pn].sName;
}

void MemoryCardManager::LockCards(bool bLock)
{
    const bool bWasLocked = std::exchange(m_bCardsLocked, bLock);
    if (!bLock)
        m_bTooLate = {};
    if (!bLock || bWasLocked)
        return m_pDriver->SetMountThreadState(MemoryCardDriver::MOUNT_THREAD_UNLOCKED);

    LOG->Trace("do the final mount");
    // One card that fails does not hold up the others: MountCard marks it as failed and the loop
    // goes on.
    for (const PlayerNumber pn : EnabledPlayers())
        MountCard(pn);
    m_pDriver->SetMountThreadState(MemoryCardDriver::MOUNT_THREAD_LOCKED);
}

// Unlike LockCards, this includes players who are not enabled and leaves the lock and the driver's
// thread state alone.
void MemoryCardManager::MountAllCards()
{
    for (const PlayerNumber pn : ALL_PLAYERS)
        MountCard(pn);
}

void MemoryCardManager::MountCard(PlayerNumber pn)
{
    // A reference, so that the failure marks below land in m_Card, where GetCardState reads them.
    UsbStorageDevice& card = m_Card[pn];
    // Were it to stay ready, the profile would go to whichever card was mounted there before.
    if (!card.IsBlank() && !m_pDriver->MountAndTestWrite(card, MEM_CARD_MOUNT_POINT[pn]))
        card.bWriteTestPending = card.bWriteTestPassed = false;
}

void MemoryCardManager::FlushAndReset()
{
    // Cards that are late or failed are passed over, and the flush precedes the rescan.
    for (const PlayerNumber pn : ALL_PLAYERS)
        if (GetCardState(pn) == MEMORY_CARD_STATE_READY)
            m_pDriver->Flush(m_Card[pn]);
    m_pDriver->ForceRescan();
}

void MemoryCardManager::PauseMountingThread()
{
    m_pDriver->SetMountThreadState(MemoryCardDriver::MOUNT_THREAD_PAUSED);
}

void MemoryCardManager::UnPauseMountingThread()
{
    // Restores the state from m_bCardsLocked, since the pause replaced it. Pauses are not counted
    // here, so a single call ends them.
    m_pDriver->SetMountThreadState(m_bCardsLocked ? MemoryCardDriver::MOUNT_THREAD_LOCKED
                                                  : MemoryCardDriver::MOUNT_THREAD_UNLOCKED);
}

bool MemoryCardManager::PathIsMemCard(const CStdStr& sPath)
{
    // Compares as many characters as the mount point has, ignoring case: "@MC1/Stats.xml" matches,
    // while "@mc1" without its slash does not. A path shorter than the mount point is simply
    // unequal.
    return std::ranges::any_of(MEM_CARD_MOUNT_POINT, [&](std::string_view sMountPoint)
                               { return EqualsNoCase(sPath.substr(0, sMountPoint.size()), sMountPoint); });
}

CStdStr MemoryCardManager::GetProfileSubdir()
{
    const CStdStr& sSubdir = PREFSMAN->m_sMemoryCardProfileSubdir;
    if (StaysWithin(sSubdir))
        return sSubdir;
    // A newly built PrefsValues supplies the default. The preference itself is not corrected, so
    // each call with such a value warns again.
    const CStdStr sDefault = PrefsValues().m_sMemoryCardProfileSubdir;
    LOG->Warn("MemoryCardProfileSubdir \"%s\" leads out of the memory card; \"%s\" is used instead.", sSubdir.c_str(),
              sDefault.c_str());
    return sDefault;
}
