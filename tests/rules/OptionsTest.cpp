/*
 * Checks how modifier text becomes options and back again. Read parses one string into fresh
 * options, and the case tables compare what GetString writes with the expected text, so reading
 * and writing are tested together. The tests that need a player's state go through
 * GAMESTATE->ApplyModifiers instead and look at what follows from it, namely disqualification and
 * the note field layout. Files and metrics are set up before the calls that depend on them.
 */
#include "core/StringUtil.h"
#include "rules/NoteFieldMode.h"
#include "rules/NoteFieldPositioning.h"
#include "rules/RulesFixture.h"

using testing::ElementsAre;
using testing::HasSubstr;
using OptionsTest = RulesFixture;

namespace
{
template <typename Options = PlayerOptions>
Options Read(const CStdStr& sText)
{
    Options options;
    options.FromString(sText);
    return options;
}
} // namespace

TEST_F(OptionsTest, EveryPlayerModifierIsReadAloneAndWrittenInOrder)
{
    const CStdStr sAll =
        "Boost, Brake, Wave, Expand, Boomerang, Drunk, Dizzy, Mini, Flip, Tornado, Tipsy, Bumpy, Beat, "
        "Hidden, Sudden, Stealth, Blink, RandomVanish, Reverse, Split, Alternate, Cross, Centered, "
        "Dark, Blind, Cover, Passmark, Mirror, Left, Right, Shuffle, SuperShuffle, NoHolds, NoMines, "
        "Little, Wide, Big, Quick, BMRize, Skippy, Mines, Echo, Stomp, Planted, Floored, Twister, "
        "NoJumps, NoHands, NoQuads, ProTiming, Incoming";
    std::vector<CStdStr> asNames = SplitString(sAll, ", ");
    for (const CStdStr& sName : asNames)
    {
        EXPECT_EQ(Read(ToUpperCopy(sName)).GetString(), sName);
        EXPECT_EQ(Read(sName + ",no " + sName).GetString(), "") << sName;
    }
    // Reading the names backwards shows that the written order is fixed and doesn't follow the
    // input. It also needs the listed turns to be held together: reading Left must not clear
    // Mirror.
    std::ranges::reverse(asNames);
    EXPECT_EQ(Read(JoinStrings(",", asNames)).GetString(), sAll);

    const PlayerOptions options = Read("bumpy,cross,supershuffle,bmrize,space");
    EXPECT_EQ(options.GetFirstEffect(), EFFECT_BUMPY);
    EXPECT_EQ(options.GetFirstScroll(), SCROLL_CROSS);
    EXPECT_TRUE(options.m_bTurns[TURN_SUPER_SHUFFLE] && options.m_bTransforms[TRANSFORM_BMRIZE]);
    EXPECT_EQ(options.m_fSkew + options.m_fPerspectiveTilt, 2);
}

TEST_F(OptionsTest, PlayerModifierTextIsNormalised)
{
    root.WriteFile("NoteSkins/dance/Metal/metrics.ini", "");
    GAMESTATE->Reset();
    // A later piece wins, so c300,1.5x ends as 1.5x, and clearall drops the 2x and metal before it
    // but not the dark after it. An approach speed such as *2 is read but not written. 99.9% boost
    // isn't quite full, so it keeps a percentage, which rounds to 100.
    const std::pair<const char*, const char*> CASES[] = {
        {"2.0x", "2x"},
        {"10x", "10x"},
        {"0.25X", "0.25x"},
        {"c300", "C300"},
        {"c300,1.5x", "1.5x"},
        {" 50% drunk ,\t*2 mini, ,", "50% Drunk, Mini"},
        {"99.9% boost", "100% Boost"},
        {"land,converge,nofreeze", "Brake, Centered, NoHolds"},
        {"40% mirror", ""},
        {"left,turn", "Left"},
        {"left,mirror,no turn", ""},
        {"hallway", "Hallway"},
        {"distant", "Distant"},
        {"space,overhead", ""},
        {"50% incoming", ""},
        {"METAL", "metal"},
        {"metal,no noteskin", ""},
        {"2x,metal,clearall,dark", "Dark"},
        {"unheard of", ""},
        {"50* drunk,dizzy", "Dizzy"},
    };
    for (const auto& [szText, szWritten] : CASES)
        EXPECT_EQ(Read(szText).GetString(), szWritten) << szText;
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Invalid player options '50*'; did you mean '*50'?"));

    EXPECT_EQ(Read("2x,reverse,drunk,mirror,nomines,metal").GetSavedPrefsString(), "2x, Reverse, NoMines, metal");
    game.theme.SetMetric("OptionNames", "Boost", "Rush");
    EXPECT_EQ(PlayerOptions::ThemeMod("*2 50% boost"), "50% Rush");
    EXPECT_EQ(Read("99.9% boost,metal").GetThemedString(), "Rush, Metal");
}

TEST_F(OptionsTest, AmountsApproachAtTheTargetsSpeed)
{
    // Each amount moves by its speed times 0.25: the scroll speed from 1x to 1.25x, mini to 2 *
    // 0.25 = 50%, and drunk still by 25% despite its speed of -1. Dark could move by 8 * 0.25 = 2
    // but stops at its target of 50%. Mirror isn't an amount and isn't taken over.
    const PlayerOptions target = Read("3x,*2 mini,*-1 drunk,*8 50% dark,mirror");
    PlayerOptions shown;
    shown.Approach(target, 0.25f);
    EXPECT_EQ(shown.GetString(), "1.25x, 25% Drunk, 50% Mini, 50% Dark");
    EXPECT_EQ(Read("*2 mini,passmark"), Read("mini"));
    EXPECT_NE(Read("mini"), Read("50% mini"));
}

TEST_F(OptionsTest, CodesCycleThroughAGroupAndThroughNone)
{
    // Cross is followed by Centered, then by none, and from none the cycle starts over at Reverse.
    // SuperShuffle is the last turn, so one step clears it.
    PlayerOptions options = Read("cross,supershuffle");
    options.NextScroll();
    options.NextTurn();
    EXPECT_EQ(options.GetString(), "Centered");
    options.NextScroll();
    EXPECT_EQ(options.GetString(), "");
    options.NextScroll();
    options.NextPerspective();
    options.ToggleOneTurn(TURN_LEFT);
    EXPECT_EQ(options.GetString(), "Reverse, Left, Distant");
}

TEST_F(OptionsTest, ScrollModifiersCancelOutColumnByColumn)
{
    game.Start();
    // The modifiers covering a column add up, and a sum of 2 counts as 0. With all three on,
    // column 1 has reverse and alternate (2, so 0), column 2 has reverse and split (2, so 0), and
    // column 3 has all three (3, so 1).
    const std::pair<const char*, std::array<float, 4>> CASES[] = {
        {"reverse,split", {1, 1, 0, 0}}, {"cross", {0, 1, 1, 0}}, {"reverse,split,alternate", {1, 0, 0, 1}}};
    for (const auto& [szText, fExpected] : CASES)
    {
        for (int iCol = 0; iCol < 4; ++iCol)
            EXPECT_EQ(Read(szText).GetReversePercentForColumn(iCol), fExpected[iCol]) << szText << iCol;
    }
}

TEST_F(OptionsTest, OnlyModifiersThatHelpOnThisChartDisqualify)
{
    PREFSMAN->m_bDisqualification = true;
    RadarValues radar;
    radar.Zero();
    radar[RADAR_MINES] = 1;
    ChooseSong(4)->SetRadarValues(radar);
    GAMESTATE->ApplyModifiers(PLAYER_1, "c400,noholds,mirror");
    GAMESTATE->ApplyModifiers(PLAYER_2, "nomines");
    EXPECT_FALSE(GAMESTATE->IsDisqualified(PLAYER_1));
    EXPECT_TRUE(GAMESTATE->IsDisqualified(PLAYER_2));
    // Only the song changes here: c400 is no help at a steady 120 BPM, but it is once 240 BPM sets
    // in at beat 2.
    GAMESTATE->m_pCurSong->m_Timing.SetBPMAtBeat(2, 240);
    EXPECT_TRUE(GAMESTATE->IsDisqualified(PLAYER_1));
}

TEST_F(OptionsTest, EverySongModifierIsRead)
{
    // The default text names faildefault itself, so resolving it must not look the default up
    // again without end.
    PREFSMAN->m_sDefaultModifiers = "failoff,faildefault";
    // Lives are held to 1 to 99 and the music rate to 0.1 to 2.0. 4294967299 is 2^32 + 3, which
    // would pass for 3 lives if it were cut to 32 bits.
    const std::pair<const char*, const char*> CASES[] = {
        {"NoRecover", "NoRecover"},
        {"power-drop", "NoRecover"},
        {"no death", "SuddenDeath"},
        {"failoff,suddendeath", "SuddenDeath, FailOff"},
        {"death,normal-drain", ""},
        {"death,battery", "4Lives"},
        {"3 life", ""},
        {"3 lives,battery", "3Lives"},
        {"0 lives,battery", "1Lives"},
        {"99 lives,battery", "99Lives"},
        {"99999999999 lives,battery", "99Lives"},
        {"4294967299 lives,battery", "99Lives"},
        {"battery,bar", ""},
        {"fail30misses", "Fail30Misses"},
        {"failendofsong", "FailEndOfSong"},
        {"failoff,failarcade", ""},
        {"failoff,failimmediate", ""},
        {"faildefault", "FailOff"},
        {"autosync,1.25xMusic", "1.25xMusic, AutoSync"},
        {"autosync,no autosync", ""},
        {"0xmusic", "0.1xMusic"},
        {"3xmusic", "2.0xMusic"},
    };
    for (const auto& [szText, szWritten] : CASES)
        EXPECT_EQ(Read<SongOptions>(szText).GetString(), szWritten) << szText;

    const auto unwritten = Read<SongOptions>("assisttick,no savescore");
    EXPECT_TRUE(unwritten.m_bAssistTick);
    EXPECT_FALSE(unwritten.m_bSaveScore);

    // Players read the theme's words, and a number apart from the word that it counts.
    for (const auto& [szName, szWords] :
         {std::pair("FailEndOfSong", "Fail at end"), {"Lives", "lives"}, {"Music", "music"}})
        game.theme.SetMetric("OptionNames", szName, szWords);
    EXPECT_EQ(Read<SongOptions>("3 lives,failendofsong,1.5xmusic").GetThemedString(), "Fail at end, 1.5x music");
    // A battery fails at once whatever was chosen, and says so; the choice is kept for a bar.
    const auto battery = Read<SongOptions>("battery,3 lives,failendofsong,1.5xmusic");
    EXPECT_EQ(battery.GetThemedString(), "3 lives, 1.5x music");
    EXPECT_EQ(battery.m_FailType, FAIL_END_OF_SONG);
    EXPECT_EQ(battery.GetString(), "3Lives, FailEndOfSong, 1.5xMusic");
    EXPECT_EQ(Read<SongOptions>("autosync").GetThemedString(), "AutoSync");
}

TEST_F(OptionsTest, APositioningModePlacesEachPlayersColumns)
{
    // P2FOV overrides FOV for player 2, GrayButton3 overrides GrayButton for the third column
    // (index 2), and Position2 moves the second column from -32 to -22. ForLights is valid but
    // belongs to another game, while each of the last three sections must give a warning.
    root.WriteFile("Positioning.ini", "[Tilted]\nName=Tilt\nFOV=45\nP2FOV=60\nGrayButton=Up\nGrayButton3=Left\n"
                                      "Position2=addx,10\n"
                                      "[ForLights]\nName=Lamps\nGames=lights-cabinet\nFOV=30\n"
                                      "[Nameless]\nFOV=1\n[BadPair]\nName=Bad\nGames=dance\n"
                                      "[BadGame]\nName=Worse\nGames=drums-single\n");
    GAMESTATE->Reset();
    game.Start("versus");
    const NoteFieldPositioning& positioning = *GAMESTATE->m_pPositioning;
    EXPECT_THAT(positioning.GetNamesForCurrentGame(), ElementsAre("Tilt"));
    EXPECT_THAT(root.GetWarnings(), testing::AllOf(HasSubstr("Nameless"), HasSubstr("BadPair"), HasSubstr("BadGame")));

    for (PlayerNumber pn : ALL_PLAYERS)
    {
        GAMESTATE->ApplyModifiers(pn, "tilt");
        positioning.LoadForPlayer(pn);
    }
    const NoteFieldMode& mode = g_NoteFieldMode[PLAYER_1];
    EXPECT_EQ(mode.m_fFov, 45);
    EXPECT_EQ(g_NoteFieldMode[PLAYER_2].m_fFov, 60);
    EXPECT_EQ(mode.m_GrayButtonCommand[2], "Left");
    EXPECT_EQ(mode.m_GrayButtonCommand[3], "Up");
    EXPECT_EQ(mode.m_PositionTrack[1].GetX(), -22);

    // A mode for another game can be chosen and stays in the options, but loading it must put the
    // default layout back rather than leave Tilt's values.
    GAMESTATE->ApplyModifiers(PLAYER_1, "lamps");
    positioning.LoadForPlayer(PLAYER_1);
    EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_1].GetString(), "lamps");
    EXPECT_EQ(mode.m_fFov, 0);
    EXPECT_EQ(mode.m_PositionTrack[1].GetX(), -32);
}
