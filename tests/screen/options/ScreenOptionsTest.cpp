#include "actor/BitmapText.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/options/OptionRow.h"
#include "screen/options/ScreenMiniMenu.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/ScreenFixture.h"
#include "support/ThrowsWith.h"
#include "widget/OptionsCursor.h"

#include <filesystem>
#include <functional>

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace
{
class ScreenOptionsTest : public ScreenFixture
{
protected:
    ScreenOptionsTest()
    {
        for (const char* szScreen : {"Next", "Prev", "ScreenStage", "ScreenSelectMusic", "ScreenTitleMenu"})
            StandInFor(szScreen);
    }

    // Left, Right, Up, Down, Start and Back by their initials.
    void Play(std::string_view sButtons, PlayerNumber pn = PLAYER_1)
    {
        // The place of a letter in the string is used as the MenuButton value, so 'L' gives 0 and
        // 'S' gives 4. The string has to keep the order of that enum.
        for (char c : sButtons)
            Press(static_cast<MenuButton>(std::string_view("LRUDSB").find(c)), pn);
        Run();
        Settle();
    }

    // sMetrics continues the [Page] section, so a test gives the page's own lines first and may
    // then open further sections.
    void OpenPage(const std::string& sMetrics)
    {
        AddMetrics("[Page]\nFallback=ScreenOptionsPage\nNextScreen=Next\nPrevScreen=Prev\n" + sMetrics);
        Open("Page");
    }

    void OpenPlayerOptions(const char* szStyle)
    {
        // A test may open the screen several times; the songs are added just once.
        if (SONGMAN->GetNumSongs() == 0)
            AddSongs();
        // The style must be set before the steps are picked, because their type is taken from
        // m_pCurStyle.
        TestGame::Start(szStyle);
        GAMESTATE->m_pCurSong = SONGMAN->GetAllSongs().front();
        GAMESTATE->m_pCurSteps.fill(
            GAMESTATE->m_pCurSong->GetStepsByDifficulty(GAMESTATE->m_pCurStyle->m_StepsType, DIFFICULTY_MEDIUM));
        Open("ScreenPlayerOptions");
    }

    // For each row on the top screen, the underlines that can be seen, of both players together.
    static std::vector<int> CountUnderlines()
    {
        std::vector<int> counts;
        // A std::function, because the lambda has to call itself by name to walk down the tree.
        std::function<void(const Actor&)> Visit = [&](const Actor& actor)
        {
            const auto* pFrame = dynamic_cast<const ActorFrame*>(&actor);
            if (!pFrame)
                return;
            const bool bRow = dynamic_cast<const OptionRow*>(pFrame);
            if (bRow)
                counts.push_back(0);
            for (const Actor* pChild : pFrame->GetChildren())
            {
                // Rows are searched one level deep and not descended into, so counts.back()
                // belongs to the row at hand throughout. A cursor faded to alpha 0 does not count.
                if (!bRow)
                    Visit(*pChild);
                else if (dynamic_cast<const OptionsCursor*>(pChild) && pChild->GetDiffuse().a > 0)
                    ++counts.back();
            }
        };
        Visit(GetTop());
        return counts;
    }
};

TEST_F(ScreenOptionsTest, EachKindOfNavigationReachesTheSameSetting)
{
    const struct
    {
        bool bArcade;
        const char* szFlags;
        const char* szButtons;
    } CASES[] = {
        {false, "", "DRRSS"},
        {true, "", "SRRSS"},
        {false, ";toggle;qnnavigation", "DRRS"},
        {false, ";qnnavigation;toggle", "DRRSRDS"},
        {true, ";toggle", "SRRRSSS"},
    };
    // Every case starts from 1 coin and must end at 3, two choices further right. The arcade
    // toggle case needs a third Right, to get past the "next row" choice in front. Lyrics are not
    // reset between cases, so no case may switch them off on its way past that row.
    for (const auto& [bArcade, szFlags, szButtons] : CASES)
    {
        PREFSMAN->m_bArcadeOptionsNavigation = bArcade;
        PREFSMAN->m_iCoinsPerCredit = 1;
        OpenPage("LineNames=1,2\nLine1=conf,Lyrics\nLine2=conf,CoinsPerCredit\n"
                 "OptionMenuFlags=together;forceallplayers" +
                 std::string(szFlags));
        Play(szButtons);
        EXPECT_EQ(GetTopName(), "Next") << szButtons;
        EXPECT_EQ(PREFSMAN->m_iCoinsPerCredit, 3) << szButtons;
        EXPECT_TRUE(PREFSMAN->m_bShowLyrics) << szButtons;
    }
}

TEST_F(ScreenOptionsTest, ASettingOutsideItsRowBecomesTheFirstRealChoice)
{
    PREFSMAN->m_bArcadeOptionsNavigation = true;
    PREFSMAN->m_sDefaultModifiers = "FailOff";
    OpenPage("LineNames=1\nLine1=conf,DefaultFailTypeNoOff\nOptionMenuFlags=together;forceallplayers;toggle");
    // The row has no choice for "FailOff", so nothing is selected when the page opens. Leaving
    // without touching the row then stores its first real choice, which adds no modifier.
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("Options menu \"Page\" row 0 has no selection"));
    Play("SS");
    EXPECT_EQ(PREFSMAN->m_sDefaultModifiers, "");
}

TEST_F(ScreenOptionsTest, ARowOfManyChoicesStartsEmptyAndIsSharedWhenAsked)
{
    TestGame::Start("versus");
    OpenPage("LineNames=1\nLine1=list,Hide\n[ScreenOptionsMaster]\nHide=3,together,multiselect\n"
             "Hide,1=name,Dark;mod,dark\nHide,2=name,Blind;mod,blind\nHide,3=name,Cover;mod,cover");
    // Right moves to Blind and Start ticks it, the same again for Cover, then Down and Start
    // leave. Dark is never ticked, and player 2 gets the result without pressing anything.
    Play("RSRSDS");
    for (PlayerNumber pn : ALL_PLAYERS)
        EXPECT_EQ(GAMESTATE->m_PlayerOptions[pn].GetString(), "Blind, Cover");
}

TEST_F(ScreenOptionsTest, OnlyARowWithSomethingToChooseUnderlinesItsChoice)
{
    // A menu of pages offers each page as the one choice of its row.
    Open("ScreenOptionsMenu");
    const std::vector<int> menu = CountUnderlines();
    EXPECT_GT(menu.size(), 10u);
    EXPECT_THAT(menu, testing::Each(0));

    // On a page for both players: a lone choice that is all there is, a lone one that may be on or off, and a choice
    // of three; then the exit row.
    OpenPage("LineNames=1,2,3\nLine1=list,Lone\nLine2=list,Toggle\nLine3=list,Three\n[ScreenOptionsMaster]\n"
             "Lone=1\nLoneDefault=\nLone,1=name,Open;screen,Next\n"
             "Toggle=1,multiselect\nToggleDefault=\nToggle,1=name,Dark;mod,dark\n"
             "Three=3\nThreeDefault=\nThree,1=name,Off\nThree,2=name,Blind;mod,blind\nThree,3=name,Cover;mod,cover\n"
             "[OptionNames]\nOpen=Open\n[OptionTitles]\nLoneTitle=Lone\nToggleTitle=Toggle\nThreeTitle=Three\n"
             "[OptionExplanations]\nLoneHelp=Lone\nToggleHelp=Toggle\nThreeHelp=Three\n");
    // The row of three has one underline for each player, hence 2. The toggle row has none while
    // it is off.
    EXPECT_THAT(CountUnderlines(), testing::ElementsAre(0, 0, 2, 0));
    // Down reaches the toggle row and Start switches it on for player 1 alone, so one underline is
    // added and not two.
    Play("DS");
    EXPECT_THAT(CountUnderlines(), testing::ElementsAre(0, 1, 2, 0));
}

TEST_F(ScreenOptionsTest, MistakesInTheThemeAreNamed)
{
    // Metrics stay in force from case to case: the second one sets LineNames=A, and those after it
    // only replace LineA. The order of the cases therefore matters.
    for (const auto& [szMetrics, szError] :
         {std::pair("LineNames=", "Page::LineNames is empty."),
          {"LineNames=A\nLineA=", "Parse error in Page::Line1"},
          {"LineA=slider", "Unexpected type 'slider'"},
          {"LineA=conf,Nothing", "Invalid Conf type \"Nothing\""},
          {"LineA=steps", "menu entry \"Steps\" has no choices"},
          {"LineA=list,Hide\n[ScreenOptionsMaster]\nHide,1=mod,dark", "List \"Hide\", col 0 has no name"}})
    {
        EXPECT_THAT([&] { OpenPage(szMetrics); }, ThrowsWith(szError));
    }
}

TEST_F(ScreenOptionsTest, TwoPlayersChooseApartAndLeaveTogether)
{
    GAMESTATE->m_PlayerOptions[PLAYER_2].FromString("reverse");
    OpenPlayerOptions("versus");
    // Two steps right take the speed from 1x over 1.5x to 2x. Player 2 is not done yet, so the
    // screen has to stay.
    Play("RRSS");
    EXPECT_EQ(GetTopName(), "ScreenPlayerOptions");
    // One row down is the choice of steps, where Right goes from medium to hard for this player
    // only.
    Play("DRSS", PLAYER_2);
    // Asserted, since the buttons below would mean something else on any other screen.
    ASSERT_EQ(GetTopName(), "ScreenSongOptions");
    // Four rows down is the music rate, and one step right makes it 1.1x.
    Play("DDDDRSS");

    EXPECT_EQ(GetTopName(), "ScreenStage");
    EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_1].GetString(), "2x");
    EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_2].GetString(), "Reverse");
    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetDifficulty(), DIFFICULTY_MEDIUM);
    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_2]->GetDifficulty(), DIFFICULTY_HARD);
    EXPECT_EQ(GAMESTATE->m_SongOptions.GetString(), "1.1xMusic");
    EXPECT_FALSE(GAMESTATE->m_bFailTypeChosen);
    // Player 2 came in with "reverse" already set, and each row must have found a choice for what
    // it was given.
    EXPECT_THAT(m_Root.GetWarnings(), Not(HasSubstr("no selection")));
}

TEST_F(ScreenOptionsTest, TheSongOptionsFollowAsThePreferenceSays)
{
    const struct
    {
        int iShow;
        const char* szButtons;
        const char* szNext;
    } CASES[] = {{0, "SSUS", "ScreenStage"},
                 {1, "SS", "ScreenSongOptions"},
                 {-1, "SS", "ScreenStage"},
                 {-1, "SSUS", "ScreenSongOptions"},
                 {1, "RSB", "ScreenSelectMusic"}};
    // With -1 the song options are skipped unless Start is pressed once more on the way out; with
    // 0 that extra press changes nothing. The last case backs out instead.
    for (const auto& [iShow, szButtons, szNext] : CASES)
    {
        PREFSMAN->m_iShowSongOptions = iShow;
        OpenPlayerOptions("single");
        Play(szButtons);
        EXPECT_EQ(GetTopName(), szNext) << iShow << szButtons;
        // This matters most for the case that backs out: its Right had moved the speed to 1.5x,
        // and Back must drop that.
        EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_1].GetString(), "");
    }
}

TEST_F(ScreenOptionsTest, TheCancelCodeResetsEveryRowOfOnePlayer)
{
    for (PlayerOptions& options : GAMESTATE->m_PlayerOptions)
        options.FromString("3x, drunk");
    OpenPlayerOptions("versus");
    // Set only after the page has opened, so the rows still start from "3x, Drunk" and 1.5x can
    // come only from the reset.
    PREFSMAN->m_sDefaultModifiers = "1.5x";
    // Four pairs of Left and Right, beginning with Left, on the keys of player 1.
    for (int i = 0; i < 8; ++i)
        PressKey(i % 2 ? KEY_RIGHT : KEY_LEFT);
    Play("S", PLAYER_2);
    Play("SS");
    EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_1].GetString(), "1.5x");
    EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_2].GetString(), "3x, Drunk");
}

TEST_F(ScreenOptionsTest, NoteSkinsAndDancersReadLikeTheOtherChoices)
{
    OpenPlayerOptions("single");
    EXPECT_THAT(GetTexts(), testing::IsSupersetOf({"Default", "Prism", "Overhead"}));
    // The lists hold readable names, so the all-capital forms must not appear beside them.
    EXPECT_THAT(GetTexts(), Not(Contains("DEFAULT")));
    EXPECT_THAT(GetTexts(), Not(Contains("PRISM")));
}

TEST_F(ScreenOptionsTest, AMenuComesBackOnTheRowThatOpenedAPage)
{
    std::string sMetrics =
        "[Menu]\nFallback=ScreenOptions\nClass=ScreenOptionsMaster\nNextScreen=Next\nPrevScreen=Prev\n"
        "OptionMenuFlags=together;forceallplayers;qnnavigation\nLineNames=A,B,C\n";
    // Each string starts with its own section header and grows separately, so that every line
    // lands under the right section once they are joined.
    std::string sLists = "[ScreenOptionsMaster]\n", sTitles = "[OptionTitles]\n", sHelp = "[OptionExplanations]\n";
    for (const char* szLine : {"A", "B", "C"})
    {
        sMetrics += FormatString("Line%s=list,To%s\n", szLine, szLine);
        // For A this gives a row ToA with the single choice "On", which opens PageA.
        sLists += FormatString("To%s=1\nTo%sDefault=\nTo%s,1=name,On;screen,Page%s\n", szLine, szLine, szLine, szLine);
        sTitles += FormatString("To%sTitle=%s\n", szLine, szLine);
        sHelp += FormatString("To%sHelp=%s\n", szLine, szLine);
        StandInFor(FormatString("Page%s", szLine));
    }
    AddMetrics(sMetrics + sLists + sTitles + sHelp);

    // Into the page of C and back, twice; then out by the exit row, after which the menu begins at the top again.
    for (const auto& [szButtons, szReached] :
         {std::pair("DDS", "PageC"), {"S", "PageC"}, {"DS", "Next"}, {"S", "PageA"}})
    {
        // The menu is opened anew each time, so the row must be remembered outside the screen.
        // Each case relies on where the one before it left off and can't be moved.
        Open("Menu");
        Play(szButtons);
        EXPECT_EQ(GetTopName(), szReached) << szButtons;
    }
}

TEST_F(ScreenOptionsTest, OverTheEditorThePlayerOptionsPop)
{
    TestGame::Start();
    GAMESTATE->m_bInEditor = true;
    Open("Next");
    // "Next" lies beneath the pushed screen. Finding it on top again shows that the options were
    // popped and did not go on to the song options or the stage.
    SCREENMAN->PushScreen("ScreenPlayerOptions");
    Settle();
    Play("RSS");
    EXPECT_EQ(GetTopName(), "Next");
    EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_1].GetString(), "1.5x");
}

TEST_F(ScreenOptionsTest, TheMenuDescribesOnlyWhatItsPagesHoldAndTheControlsLeadBackToIt)
{
    // The game comes with no voices.
    Open("ScreenOptionsMenu");
    for (const std::string& sText : GetTexts())
        EXPECT_EQ(ToLowerCopy(sText).find("announcer"), std::string::npos) << sText;

    // Only now, since the texts above had to come from the real menu.
    StandInFor("ScreenOptionsMenu");
    Open("ScreenMapControllers");
    PressKey(KEY_ESC);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenOptionsMenu");
}

TEST_F(ScreenOptionsTest, AnOperatorsMessageStandsClearOfThePageItComesBackTo)
{
    // No card is ready, as on a cabinet without card readers.
    Open("ScreenDownloadMachineStats");
    ASSERT_EQ(GetTopName(), "ScreenOptionsMenu");
    const CStdStr sMessage = SCREENMAN->GetSystemMessage();
    EXPECT_EQ(sMessage, "Stats not saved - No memory cards ready.");
    const Actor* pPage = FindActor("Page");
    ASSERT_NE(pPage, nullptr);
    // Without a height, the top edge worked out below would be just the page's middle.
    ASSERT_GT(pPage->GetZoomedHeight(), 0);
    const RectF message = GetSystemMessageBox(sMessage);
    EXPECT_GE(message.top, 0);
    // An actor's Y is its middle and grows downwards, so half the height less is the upper edge.
    EXPECT_LE(message.bottom, pPage->GetY() - pPage->GetZoomedHeight() / 2);
}

TEST_F(ScreenOptionsTest, KeyMapsThatCantBeWrittenAreToldOnTheWayOutAndWrittenOnceTheyCanBe)
{
    constexpr const char* FAILED = "Couldn't save the key maps (see log.txt)";
    // A directory in place of the file makes every attempt to write it fail. The file has to go
    // first, as its name is still taken.
    std::filesystem::remove(m_Root.GetPath("Data/Keymaps.ini"));
    std::filesystem::create_directory(m_Root.GetPath("Data/Keymaps.ini"));
    StandInFor("ScreenOptionsMenu");
    // The blocked round comes first: it leaves the directory in place, and the second round
    // removes it halfway through.
    for (const bool bWritableOnLeaving : {false, true})
    {
        Open("ScreenMapControllers");
        PressKey(KEY_ENTER);
        PressKey('g');
        Run(0.1f);
        EXPECT_EQ(SCREENMAN->GetSystemMessage(), FAILED);
        // Long after that message has gone.
        Run(10);
        ASSERT_EQ(SCREENMAN->GetSystemMessage(), "");

        // In the title bar, under the page's title; the bar is centred on it.
        const Actor* pHeader = FindActor("Header");
        ASSERT_NE(pHeader, nullptr);
        // The bar begins at 0 and the title is at its middle: a title at 30 would mean a bar
        // ending at 60.
        const float fTitleY = pHeader->GetY(), fBarBottom = 2 * fTitleY;
        if (bWritableOnLeaving)
        {
            // The operator clears the way; the game sees it within half a minute.
            std::filesystem::remove(m_Root.GetPath("Data/Keymaps.ini"));
            // The directory was removed behind the file manager's back, so its cached listing has
            // to be dropped before the next attempt to save.
            FILEMAN->FlushDirCache("Data/");
        }
        PressKey(KEY_ESC);
        // Leaving the screen tries to save again, and an empty message means that this worked.
        EXPECT_EQ(SCREENMAN->GetSystemMessage(), bWritableOnLeaving ? "" : FAILED);
        const RectF message = GetSystemMessageBox(FAILED);
        EXPECT_GE(message.top, fTitleY);
        EXPECT_LE(message.bottom, fBarBottom);
        Settle();
        EXPECT_EQ(GetTopName(), "ScreenOptionsMenu");
    }
    // The key is stored as a number, 103 for 'g', so the text looked for is "0-0=0-103,".
    EXPECT_THAT(m_Root.ReadFile("Data/Keymaps.ini"), HasSubstr(FormatString("0-0=0-%d,", 'g')));
}

TEST_F(ScreenOptionsTest, MappingPrefersAPanelToAnAxisAndIgnoresAHeldEnter)
{
    const DeviceInput panel(DEVICE_JOY1, JOY_BUTTON_1);
    Open("ScreenMapControllers");
    // These presses move to the slot read back below, slot 1 of the start button.
    for (DeviceButton key : {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT})
        PressKey(key);
    // Enter opens the slot for mapping and stays down for a second. It must not be taken as the
    // input to map while it is held.
    SetKey(KEY_ENTER, true);
    Run(1);
    SetKey(KEY_ENTER, false);
    PressKey(KEY_F9);
    EXPECT_THAT(GetTexts(), Contains("That key can not be mapped."));
    // Both arrive before the screen runs again, so it has to choose. The panel wins although the
    // axis was pressed last.
    INPUTFILTER->ButtonPressed(panel, true);
    INPUTFILTER->ButtonPressed({DEVICE_JOY1, JOY_LEFT}, true);
    Run(0.1f);

    DeviceInput mapped;
    INPUTMAPPER->GameToDevice({GAME_CONTROLLER_1, DANCE_BUTTON_START}, 1, mapped);
    EXPECT_EQ(mapped, panel);
    // Space empties the chosen slot, while the mapping of Enter stays.
    PressKey(KEY_SPACE);
    EXPECT_FALSE(INPUTMAPPER->IsMapped(panel));
    EXPECT_TRUE(INPUTMAPPER->IsMapped({DEVICE_KEYBOARD, KEY_ENTER}));
}

TEST_F(ScreenOptionsTest, TheControlsAreATableOfThreeSlotsToALineAndTheRefusalCoversNone)
{
    struct Drawn
    {
        std::string sText;
        float fLeft, fTop, fRight, fBottom;
        bool Overlaps(const Drawn& other) const
        {
            // Strict comparisons, so boxes that merely share an edge do not overlap.
            return fLeft < other.fRight && other.fLeft < fRight && fTop < other.fBottom && other.fTop < fBottom;
        }
    };
    // Names are aligned to the left; the rest are centred.
    const auto Place = [](const BitmapText& text, float fFrameY, bool bLeft)
    {
        // Only the frame's Y is added. Comparing a line with the refusal thus takes for granted
        // that the frames stand at x 0 and are not zoomed.
        const float fWidth = text.GetZoomedWidth(), fHeight = text.GetZoomedHeight();
        const float fLeft = bLeft ? text.GetX() : text.GetX() - fWidth / 2;
        const float fTop = fFrameY + text.GetY() - fHeight / 2;
        return Drawn{text.GetText(), fLeft, fTop, fLeft + fWidth, fTop + fHeight};
    };

    Open("ScreenMapControllers");
    PressKey(KEY_ENTER);
    PressKey(KEY_F9);
    std::vector<std::vector<Drawn>> lines;
    std::optional<Drawn> refusal;
    for (const Actor* pChild : GetTop().GetChildren())
    {
        // A text placed directly on the screen is the refusal; the lines of the table are frames
        // that hold their texts.
        if (const auto* pText = dynamic_cast<const BitmapText*>(pChild))
            refusal = Place(*pText, 0, false);
        const auto* pFrame = dynamic_cast<const ActorFrame*>(pChild);
        std::vector<const BitmapText*> texts;
        for (const Actor* pPart : pFrame ? pFrame->GetChildren() : std::vector<Actor*>())
        {
            if (const auto* pText = dynamic_cast<const BitmapText*>(pPart); pText && pText->GetZoomX() > 0)
                texts.push_back(pText);
        }
        // A line is known by its number of visible texts, a name and its slots. Other frames, such
        // as a header, are passed over.
        if (texts.size() != 1 + NUM_GAME_TO_DEVICE_SLOTS)
            continue;
        std::vector<Drawn>& line = lines.emplace_back();
        // The name must be the first child of its frame, as that decides which text is measured
        // from its left edge.
        for (const BitmapText* pText : texts)
            line.push_back(Place(*pText, pFrame->GetY(), pText == texts.front()));
    }

    // Asserted, because the loops below would check nothing if no line had been recognised.
    ASSERT_EQ(lines.size(), static_cast<size_t>(NUM_DANCE_BUTTONS));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->sText, "That key can not be mapped.");
    // Keys read as a player names them, and an empty slot is left empty.
    std::vector<std::string> asBuiltIn;
    for (const std::vector<Drawn>& line : lines)
        asBuiltIn.push_back(line.back().sText);
    EXPECT_THAT(asBuiltIn, testing::IsSupersetOf({"Left", "Enter", "Escape", "Page Down", ""}));
    for (size_t i = 0; i < lines.size(); ++i)
    {
        for (size_t j = 0; j < lines[i].size(); ++j)
        {
            EXPECT_FALSE(j == 0 && lines[i][j].sText.empty()) << "line " << i;
            EXPECT_EQ(lines[i][j].sText.find("--"), std::string::npos) << lines[i][j].sText;
            // The names line up on the left, the slots on their middles.
            const auto Anchor = [j](const Drawn& d) { return j == 0 ? d.fLeft : (d.fLeft + d.fRight) / 2; };
            // Each column is compared with the same column of the first line.
            EXPECT_FLOAT_EQ(Anchor(lines[i][j]), Anchor(lines[0][j]));
            EXPECT_FALSE(refusal->Overlaps(lines[i][j])) << lines[i][j].sText;
            for (size_t k = j + 1; k < lines[i].size(); ++k)
            {
                EXPECT_FALSE(lines[i][j].Overlaps(lines[i][k])) << lines[i][j].sText << " and " << lines[i][k].sText;
            }
        }
        if (i > 0)
        {
            EXPECT_GE(lines[i][0].fTop, lines[i - 1][0].fBottom);
        }
    }
}

TEST_F(ScreenOptionsTest, TheMiniMenuSkipsDisabledRowsAndAnswersOnlyOnStart)
{
    constexpr ScreenMessage OK = 500;
    constexpr ScreenMessage CANCEL = 501;
    // Turn starts on choice 9 although it has only two, and must still end on a valid answer.
    constexpr MenuRowDef ROWS[] = {
        {"Cut", false}, {"Turn", true, 9, {"Left", "Right"}}, {"Snap", true, 0, {"4", "8", "12"}}};
    Menu menu("Area", ROWS);
    // "12" is choice 2, so one step left later gives answer 1.
    menu.rows[2].SetDefaultChoiceIfPresent("12");
    TestGame::Start();
    Open("Next");

    // Up from Turn passes the disabled Cut and wraps round to Snap, where Left and Start give 1.
    // In the second round Right moves Snap off that answer's place, so answers still reading 0, 1,
    // 1 show that Back stored nothing. The round with Start has to come first.
    for (const auto& [szButtons, message] : {std::pair("RRULS", OK), {"RDRB", CANCEL}})
    {
        SCREENMAN->MiniMenu(menu, OK, CANCEL);
        Settle();
        Play(szButtons);
        EXPECT_THAT(GetTop<ScreenProbe>().received, Contains(message));
        EXPECT_EQ(ScreenMiniMenu::s_iLastRowCode, 2);
        EXPECT_THAT(std::span(ScreenMiniMenu::s_iLastAnswers).first(3), testing::ElementsAre(0, 1, 1));
    }
}
} // namespace
