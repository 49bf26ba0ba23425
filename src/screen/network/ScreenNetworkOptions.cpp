/*
 * Start on a row becomes a call on NSMAN. Switching off is done at once, while switching on first
 * asks a question in a text entry, whose answer comes back as a screen message. MenuStart picks
 * the action from the row and its choice, and HandleScreenMessage carries it out after the
 * question. Both end in ShowState, which reads the state back from NSMAN, so the rows follow the
 * network and not the last choice.
 */
#include "screen/network/ScreenNetworkOptions.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "network/LanServer.h"
#include "network/NetworkSyncManager.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenTextEntry.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenNetworkOptions);

namespace
{
// Indexes m_Rows, so the order has to match the array of rows in the constructor.
enum Row
{
    ROW_CONNECTION,
    ROW_SERVER
};

// Places in the choices of both rows, which name the switching off first: 0 is "Disconnect" or
// "Stop", 1 is "Connect..." or "Start...".
constexpr int CHOICE_OFF = 0;
constexpr int CHOICE_ON = 1;

enum : ScreenMessage
{
    MSG_AddressEntered = 101,
    MSG_ServerNameEntered
};

void SwitchConnection(bool bOn)
{
    if (bOn)
        return SCREENMAN->TextEntry(MSG_AddressEntered, "Enter a Network Address\n127.0.0.1 to connect to yourself",
                                    "");
    NSMAN->CloseConnection();
    SCREENMAN->SystemMessage("Disconnected from server.");
}

// Asks for a name only while no server runs, so choosing "Start..." again leaves a running one
// alone.
void SwitchServer(bool bOn)
{
    if (!bOn)
    {
        NSMAN->StopServer();
        SCREENMAN->SystemMessage("Server Stopped.");
    }
    else if (!NSMAN->m_bRunServer)
        SCREENMAN->TextEntry(MSG_ServerNameEntered, "Enter a server name...", "");
}

// A failed start is explained from m_pServer, which has to exist even then.
void StartServer(const CStdStr& sName)
{
    if (NSMAN->StartServer(sName))
        return SCREENMAN->SystemMessage("Server Started.");
    const LanServer& server = *NSMAN->m_pServer;
    SCREENMAN->SystemMessage(
        FormatString("Server failed: %s Code:%d", server.m_sLastError.c_str(), server.m_iLastErrorCode));
}
} // namespace

ScreenNetworkOptions::ScreenNetworkOptions(const CStdStr& sName) : ScreenOptions(sName)
{
    LOG->Trace("ScreenNetworkOptions::ScreenNetworkOptions()");
    const OptionRowData rows[] = {
        {.name = "Connection", .bOneChoiceForAllPlayers = true, .choices = {"Disconnect", "Connect..."}},
        {.name = "Server", .bOneChoiceForAllPlayers = true, .choices = {"Stop", "Start..."}},
    };
    Set(INPUT_TOGETHER, rows);
    SOUND->PlayMusic(THEME->GetPathS("ScreenMachineOptions music"));
}

void ScreenNetworkOptions::MenuStart(PlayerNumber pn, InputEventType type)
{
    // Player 1 stands for both players: input is taken together and each row has one choice for
    // all.
    const int iRow = GetCurrentRow(PLAYER_1);
    if (iRow == EXIT_ROW)
        return ScreenOptions::MenuStart(pn, type);
    // The Start that opened this screen or closed a question may still be repeating.
    if (type != IET_FIRST_PRESS)
        return;

    const bool bOn = m_Rows[iRow]->GetFirstSelectedChoice(PLAYER_1) == CHOICE_ON;
    if (iRow == ROW_CONNECTION)
        SwitchConnection(bOn);
    else
        SwitchServer(bOn);
    ShowState();
}

void ScreenNetworkOptions::ImportOptions()
{
    m_Rows[ROW_CONNECTION]->SelectOnlyForAll(NSMAN->m_bConnected ? CHOICE_OFF : CHOICE_ON);
    m_Rows[ROW_SERVER]->SelectOnlyForAll(NSMAN->m_bRunServer ? CHOICE_OFF : CHOICE_ON);
}

void ScreenNetworkOptions::ShowState()
{
    ImportOptions();
    for (PlayerNumber pn : ALL_PLAYERS)
        SettleSelections(pn);
    for (PlayerNumber pn : HumanPlayers())
        OnChange(pn);
}

void ScreenNetworkOptions::HandleScreenMessage(ScreenMessage message)
{
    // The outcome of the last text entry is held in statics, so it means something here only
    // together with one of the two messages.
    const bool bAnswered = !ScreenTextEntry::s_bCancelledLast;
    if (message == MSG_AddressEntered && bAnswered)
    {
        NSMAN->PostStartUp(ScreenTextEntry::s_sLastAnswer);
        NSMAN->DisplayStartupStatus();
    }
    else if (message == MSG_ServerNameEntered && bAnswered)
        StartServer(ScreenTextEntry::s_sLastAnswer);
    // A cancelled question comes here too: it changes nothing on the network, but the rows are
    // still set anew.
    if (message == MSG_AddressEntered || message == MSG_ServerNameEntered)
        ShowState();
    ScreenOptions::HandleScreenMessage(message);
}

void ScreenNetworkOptions::GoToPrevScreen()
{
    SCREENMAN->SetNewScreen("ScreenOptionsMenu");
}
