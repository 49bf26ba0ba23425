/*
 * The constructors do the work and pass a message to ReportAndGoOn, which shows it and leaves the
 * screen. The message is chosen by the result of the save, so data that was cleared but could not
 * be written is reported as an error.
 */
#include "screen/operator/MachineDataScreens.h"

#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "profile/Bookkeeper.h"
#include "profile/MemoryCardManager.h"
#include "profile/ProfileManager.h"
#include "screen/ScreenManager.h"

REGISTER_SCREEN(ScreenClearBookkeepingData);
REGISTER_SCREEN(ScreenClearMachineStats);
REGISTER_SCREEN(ScreenDownloadMachineStats);
REGISTER_SCREEN(ScreenResetToDefaults);

namespace
{
// Calls the message handler directly, so the screen is left without a transition.
void ReportAndGoOn(Screen& screen, const CStdStr& sMessage)
{
    SCREENMAN->SystemMessage(sMessage);
    screen.HandleScreenMessage(MSG_GoToNextScreen);
}

// Gives the message to show.
CStdStr SaveMachineStatsToCard()
{
    // Tries the cards in player order and stops at the first that is ready, even if saving to it
    // fails: the other card is then not tried. Players count from 0 and the messages from 1, so
    // player 0 reads as P1.
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        if (MEMCARDMAN->GetCardState(pn) != MEMORY_CARD_STATE_READY)
            continue;
        const CStdStr sDir = CStdStr(MEM_CARD_MOUNT_POINT[pn]) + "MachineProfile/";
        if (PROFILEMAN->GetMachineProfile()->SaveAllToDir(sDir, PREFSMAN->m_bSignProfileData))
            return FormatString("Machine stats saved to P%d card.", pn + 1);
        return FormatString("Error saving stats to P%d card.", pn + 1);
    }
    return "Stats not saved - No memory cards ready.";
}
} // namespace

ScreenClearBookkeepingData::ScreenClearBookkeepingData(const CStdStr& sName) : Screen(sName)
{
    BOOKKEEPER->ClearAll();
    ReportAndGoOn(*this, BOOKKEEPER->WriteToDisk() ? "Bookkeeping data cleared."
                                                   : "Error saving the cleared bookkeeping data.");
}

ScreenClearMachineStats::ScreenClearMachineStats(const CStdStr& sName) : Screen(sName)
{
    Profile& profile = *PROFILEMAN->GetMachineProfile();
    // Kept aside over InitAll and put back before the save, so that the file gets the old
    // identifier too.
    const CStdStr sGuid = profile.m_sGuid;
    profile.InitAll();
    profile.m_sGuid = sGuid;
    ReportAndGoOn(*this, PROFILEMAN->SaveMachineProfile() ? "Machine stats cleared."
                                                          : "Error saving the cleared machine stats.");
}

ScreenDownloadMachineStats::ScreenDownloadMachineStats(const CStdStr& sName) : Screen(sName)
{
    // The cards have to be mounted before the save, which writes below their mount points.
    MEMCARDMAN->MountAllCards();
    const CStdStr sResult = SaveMachineStatsToCard();
    // The operator pulls the card out on reading the message.
    MEMCARDMAN->FlushAndReset();
    ReportAndGoOn(*this, sResult);
}

ScreenResetToDefaults::ScreenResetToDefaults(const CStdStr& sName) : Screen(sName)
{
    ReportAndGoOn(*this, PREFSMAN->ResetToFactoryDefaults() ? "All options reset to factory defaults."
                                                            : "Error saving the factory defaults.");
}
