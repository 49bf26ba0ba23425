/*
 * Builds a page for picking each player's default local profile and for creating, deleting and
 * renaming profiles. An index into m_Profiles is also the choice number in every row that lists
 * profiles, which is how a selection leads to an ID. Start on an action row opens a question, and
 * its answer comes back later as a screen message. HandleScreenMessage then makes the change, and
 * ShowOutcome either opens the page anew or shows the error. The defaults take a separate path:
 * export puts them into the preferences, and GoToNextScreen writes those to disk.
 */
#include "screen/options/ScreenProfileOptions.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenPrompt.h"
#include "screen/ScreenTextEntry.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenProfileOptions);

namespace
{
// The values are positions in the constructor's array of rows, so both must keep the same order:
// ROW_DELETE is 3, the fourth entry. The mount point rows after them need no names, because they
// only show a text and are neither imported nor exported.
enum Row
{
    ROW_PLAYER_1,
    ROW_PLAYER_2,
    ROW_CREATE,
    ROW_DELETE,
    ROW_RENAME
};

constexpr PerPlayer<Row> DEFAULT_PROFILE_ROW = {ROW_PLAYER_1, ROW_PLAYER_2};

enum : ScreenMessage
{
    MSG_ProfileCreate = 101,
    MSG_ProfileRename,
    MSG_ProfileDelete
};

// Since one choice holds for both players, the selection can be read through PLAYER_1 whoever made
// it.
OptionRowData SharedRow(const char* szName, const std::vector<CStdStr>& asChoices)
{
    return {.name = szName, .bOneChoiceForAllPlayers = true, .choices = asChoices};
}

CStdStr DescribeMountPoint(PlayerNumber pn)
{
    const CStdStr& sMountPoint = PREFSMAN->m_sMemoryCardOsMountPoint[pn];
    return sMountPoint.empty() ? "Not set" : sMountPoint;
}
} // namespace

ScreenProfileOptions::ScreenProfileOptions(const CStdStr& sName) : ScreenOptions(sName)
{
    LOG->Trace("ScreenProfileOptions::ScreenProfileOptions()");
    // Either side's buttons work the page, also when a theme opens with it before anybody has joined.
    GAMESTATE->m_bSideJoined.fill(true);
    ListProfiles();
    std::vector<CStdStr> asProfiles;
    for (const ListedProfile& profile : m_Profiles)
        asProfiles.push_back(profile.sID.empty() ? "None" : profile.sName);

    const OptionRowData rows[] = {
        SharedRow("Player1\nProfile", asProfiles),
        SharedRow("Player2\nProfile", asProfiles),
        SharedRow("Create\nNew", {"PRESS START"}),
        SharedRow("Delete", asProfiles),
        SharedRow("Rename", asProfiles),
        SharedRow("OS Mount\nPlayer1", {DescribeMountPoint(PLAYER_1)}),
        SharedRow("OS Mount\nPlayer2", {DescribeMountPoint(PLAYER_2)}),
    };
    // With the cursors moving together, player 1's current row is also player 2's, which MenuStart
    // relies on.
    Set(INPUT_TOGETHER, rows);
    SOUND->PlayMusic(THEME->GetPathS("ScreenMachineOptions music"));
}

void ScreenProfileOptions::ListProfiles()
{
    std::vector<CStdStr> asIDs;
    std::vector<CStdStr> asNames;
    PROFILEMAN->GetLocalProfileIDs(asIDs);
    PROFILEMAN->GetLocalProfileNames(asNames);

    // The empty entry comes first and stands for "None", so the first real profile is choice 1. It
    // also keeps the list from being empty, as a row must have at least one choice.
    m_Profiles.emplace_back();
    // IDs and names are matched by position. If the lists differ in length, the surplus is
    // dropped: three IDs and two names give two profiles.
    for (size_t i = 0; i < std::min(asIDs.size(), asNames.size()); ++i)
        m_Profiles.push_back({asIDs[i], asNames[i]});
}

// The row must be one that lists the profiles. The reference stays good while the screen lives,
// because m_Profiles is filled only during construction.
const ScreenProfileOptions::ListedProfile& ScreenProfileOptions::GetSelectedProfile(int iRow) const
{
    return m_Profiles[m_Rows[iRow]->GetFirstSelectedChoice(PLAYER_1)];
}

void ScreenProfileOptions::ImportOptions()
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        // An empty ID finds the "None" entry at choice 0. An ID that is no longer listed finds
        // nothing, and the row's selection is left alone.
        const auto it = std::ranges::find(m_Profiles, PREFSMAN->m_sDefaultLocalProfileID[pn], &ListedProfile::sID);
        if (it != m_Profiles.end())
            m_Rows[DEFAULT_PROFILE_ROW[pn]]->SelectOnlyForAll(static_cast<int>(it - m_Profiles.begin()));
    }
}

void ScreenProfileOptions::ExportOptions()
{
    for (PlayerNumber pn : ALL_PLAYERS)
        PREFSMAN->m_sDefaultLocalProfileID[pn] = GetSelectedProfile(DEFAULT_PROFILE_ROW[pn]).sID;
}

// The base class exports before leaving forward, so the preferences already hold the new defaults.
// A failed save is reported, but the screen is left all the same.
void ScreenProfileOptions::GoToNextScreen()
{
    if (!PREFSMAN->SaveGlobalPrefsToDisk())
        SCREENMAN->ReportFailedSave("the options");
    GoToPrevScreen();
}

void ScreenProfileOptions::GoToPrevScreen()
{
    SCREENMAN->SetNewScreen("ScreenOptionsMenu");
}

// On the three action rows Start never reaches the base class, so it neither moves the cursor nor
// leaves the page. EXIT_ROW and the remaining rows behave as on any options page.
void ScreenProfileOptions::MenuStart(PlayerNumber pn, InputEventType type)
{
    const int iRow = GetCurrentRow(PLAYER_1);
    if (iRow != ROW_CREATE && iRow != ROW_DELETE && iRow != ROW_RENAME)
        ScreenOptions::MenuStart(pn, type);
    // The Start that closed a question may still be repeating.
    else if (type == IET_FIRST_PRESS)
        AskAboutRow(iRow);
}

// Returns before there is an answer; the message given with each question tells
// HandleScreenMessage which one was answered.
void ScreenProfileOptions::AskAboutRow(int iRow)
{
    if (iRow == ROW_CREATE)
        return SCREENMAN->TextEntry(MSG_ProfileCreate, "Enter a profile name", "");

    const ListedProfile& profile = GetSelectedProfile(iRow);
    // "None" has no ID, so there is nothing to delete or rename.
    if (profile.sID.empty())
        SCREENMAN->PlayInvalidSound();
    else if (iRow == ROW_DELETE)
        SCREENMAN->Prompt(MSG_ProfileDelete, "Delete profile " + profile.Describe() + "?", PROMPT_YES_NO, ANSWER_NO);
    else
        SCREENMAN->TextEntry(MSG_ProfileRename, "Rename profile " + profile.Describe(), profile.sName);
}

void ScreenProfileOptions::ShowOutcome(bool bSucceeded, const CStdStr& sError)
{
    // The error goes out with MSG_None, so closing it sets off none of the actions here. The page
    // stays as it was, since the list has not changed.
    if (!bSucceeded)
        return SCREENMAN->Prompt(MSG_None, sError);
    // The page is made again to list the profiles as they are now.
    ComeBackToThisRow();
    SCREENMAN->SetNewScreen("ScreenProfileOptions");
}

void ScreenProfileOptions::HandleScreenMessage(ScreenMessage message)
{
    // A name of blanks alone would show as nothing in every list, so it counts as no answer.
    const CStdStr sAnswer = ScreenTextEntry::s_sLastAnswer;
    const bool bAnswered = !ScreenTextEntry::s_bCancelledLast && !Profile::IsBlankName(sAnswer);

    if (message == MSG_ProfileCreate && bAnswered)
    {
        CStdStr sReason;
        // The call stands on its own line because the order in which arguments are evaluated is
        // not fixed: inside the call below, sReason might be read before it was filled. If it
        // stays empty, the text ends in "See log.txt."
        const bool bCreated = PROFILEMAN->CreateLocalProfile(sAnswer, &sReason);
        ShowOutcome(bCreated,
                    "Error creating profile '" + sAnswer + "'.\n" + (sReason.empty() ? "See log.txt" : sReason) + ".");
    }
    else if (message == MSG_ProfileRename && bAnswered)
    {
        // The message carries no profile, so it is looked up again from the row that the question
        // was asked on.
        const ListedProfile& profile = GetSelectedProfile(ROW_RENAME);
        ShowOutcome(PROFILEMAN->RenameLocalProfile(profile.sID, sAnswer),
                    "Error renaming profile " + profile.Describe() + "\nto '" + sAnswer + "'.");
    }
    else if (message == MSG_ProfileDelete && ScreenPrompt::s_LastAnswer == ANSWER_YES)
    {
        const ListedProfile& profile = GetSelectedProfile(ROW_DELETE);
        ShowOutcome(PROFILEMAN->DeleteLocalProfile(profile.sID), "Error deleting profile " + profile.Describe() + ".");
    }
    // The base class gets every message, including those acted on above.
    ScreenOptions::HandleScreenMessage(message);
}
