/*
 * Lets human players scroll through a ring of characters, one column per side, and stores the
 * picks in GAMESTATE. The constructor loads the columns and puts each human in CHOOSING_OWN; Move
 * and MenuStart then act on the column that GetAffectedPlayer names, and Refresh redraws it from
 * its iCharacter. The rows in m_Rows steer the flow: MenuStart advances a player's row, and when
 * both rows are DONE it calls Finish. Finish tweens the elements off and posts MSG_BeginFadingOut,
 * which starts the transition to the next screen.
 */
#include "screen/select/ScreenSelectCharacter.h"

#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

REGISTER_SCREEN(ScreenSelectCharacter);

namespace
{
// The lookups below use this fixed name and not the sName given to the constructor, so a screen
// created under another name reads the same entries.
constexpr const char* GROUP = "ScreenSelectCharacter";
const ThemeMetric<float> ICON_WIDTH(GROUP, "IconWidth");
const ThemeMetric<float> ICON_HEIGHT(GROUP, "IconHeight");
const ThemeMetric<float> ATTACK_SPACING_X(GROUP, "AttackIconsSpacingX");
const ThemeMetric<float> ATTACK_SPACING_Y(GROUP, "AttackIconsSpacingY");

constexpr int PLAYERS_SELECT_CHARACTERS = 2; // of the preference ShowDancingCharacters
constexpr int MAX_CHANGE_SOUNDS = 1000;
// Index in Column::icons of the character now picked: places 0 to 3 show the ones before it, 5 to
// 10 the ones after.
constexpr int SELECTED_ICON = 4;
constexpr float CENTER_X = 320, CENTER_Y = 240;

// As in "CardP1OnCommand".
void RunCommand(Actor& actor, const char* szElement, PlayerNumber side, const char* szCommand)
{
    actor.RunCommands(THEME->GetMetric(GROUP, FormatString("%sP%d%sCommand", szElement, side + 1, szCommand)));
}

// Shows one still frame of a sheet; with animation left on, the sprite would run on through the
// other frames.
void LoadFrame(Sprite& sprite, const char* szElement, int iFrame)
{
    sprite.Load(THEME->GetPathG(GROUP, szElement));
    sprite.EnableAnimation(false);
    sprite.SetState(iFrame);
}
} // namespace

ScreenSelectCharacter::ScreenSelectCharacter(const CStdStr& sName)
    : ScreenWithMenuElements(sName), m_vpCharacters(GAMESTATE->GetCharacters())
{
    LOG->Trace("ScreenSelectCharacter::ScreenSelectCharacter()");
    const bool bWanted = GAMESTATE->IsBattleOrRave() || PREFSMAN->m_iShowDancingCharacters == PLAYERS_SELECT_CHARACTERS;
    if (m_vpCharacters.empty() || !bWanted)
    {
        // The base handler gets the message directly, so no transition is started here. Nothing
        // has been loaded and both rows are still DONE, which makes Move and MenuStart return
        // before they index the character list, which may be empty.
        Screen::HandleScreenMessage(MSG_GoToNextScreen);
        return;
    }

    for (const PlayerNumber side : EnabledPlayers())
        LoadColumn(side);
    m_sprExplanation.Load(THEME->GetPathG(GROUP, "explanation"));
    m_sprExplanation.RunCommands(THEME->GetMetric(GROUP, "ExplanationOnCommand"));
    AddChild(&m_sprExplanation);

    m_soundChange.Load(THEME->GetPathS(GROUP, "change"), MAX_CHANGE_SOUNDS);
    SOUND->PlayOnceFromAnnouncer("select group intro");
    SOUND->PlayMusic(THEME->GetPathS(GROUP, "music"));

    for (const PlayerNumber pn : HumanPlayers())
        EnterRow(pn, CHOOSING_OWN);
    // These run after EnterRow because Refresh places the icons with SetXY, so the On commands
    // start from those places.
    for (const PlayerNumber side : ALL_PLAYERS)
        for (Banner& icon : m_Columns[side].icons)
            RunCommand(icon, "Icons", side, "On");
    SortByDrawOrder();
}

ScreenSelectCharacter::~ScreenSelectCharacter()
{
    LOG->Trace("ScreenSelectCharacter::~ScreenSelectCharacter()");
}

void ScreenSelectCharacter::LoadColumn(PlayerNumber side)
{
    Column& column = m_Columns[side];
    // Frames 0 and 1 of the sheet are for human players, 2 and 3 for the others: a computer player
    // on the second side gets 1 + 2 = 3.
    LoadFrame(column.title, "title 2x2", GAMESTATE->IsHumanPlayer(side) ? side : int{side} + NUM_PLAYERS);
    RunCommand(column.title, "Title", side, "On");
    AddChild(&column.title);

    RunCommand(column.card, "Card", side, "On");
    AddChild(&column.card);

    column.cardArrows.Load(THEME->GetPathG(GROUP, "card arrows"));
    RunCommand(column.cardArrows, "CardArrows", side, "On");
    AddChild(&column.cardArrows);

    for (Banner& icon : column.icons)
    {
        icon.ScaleToClipped(ICON_WIDTH, ICON_HEIGHT);
        AddChild(&icon);
    }
    if (GAMESTATE->IsBattleOrRave())
        LoadAttacks(side);
}

void ScreenSelectCharacter::LoadAttacks(PlayerNumber side)
{
    Column& column = m_Columns[side];
    LoadFrame(column.attackFrame, "attack frame 1x2", side);
    RunCommand(column.attackFrame, "AttackFrame", side, "On");
    AddChild(&column.attackFrame);

    const float fStartX = THEME->GetMetricF(GROUP, FormatString("AttackIconsP%dStartX", side + 1));
    const float fStartY = THEME->GetMetricF(GROUP, FormatString("AttackIconsP%dStartY", side + 1));
    for (int i = 0; i < std::ssize(column.attackIcons); ++i)
    {
        OptionIcon& icon = column.attackIcons[i];
        // Each level is a row. If a level had three attacks, icon 4 would stand in row 1 at place
        // 1. Refresh splits the index the same way to find the attack.
        const int iLevel = i / Character::ATTACKS_PER_LEVEL;
        icon.SetXY(fStartX + i % Character::ATTACKS_PER_LEVEL * ATTACK_SPACING_X, fStartY + iLevel * ATTACK_SPACING_Y);
        // Blank until Refresh fills it in, which for a computer's side happens when the human
        // moves on to CHOOSING_OPPONENT.
        icon.Set(side, "");
        RunCommand(icon, "AttackIcons", side, "On");
        AddChild(&icon);
    }
}

PlayerNumber ScreenSelectCharacter::GetAffectedPlayer(PlayerNumber pn) const
{
    return m_Rows[pn] == CHOOSING_OPPONENT ? OpponentOf(pn) : pn;
}

PlayerNumber ScreenSelectCharacter::GetFirstPlayerChoosing() const
{
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        if (m_Rows[pn] != DONE)
            return pn;
    }
    return PLAYER_INVALID;
}

void ScreenSelectCharacter::EnterRow(PlayerNumber pn, SelectionRow row)
{
    // Must be set first, because GetAffectedPlayer reads it: on CHOOSING_OPPONENT the arrows and
    // icons to update are those of the other side.
    m_Rows[pn] = row;
    if (row == DONE)
        return;
    m_Columns[GetAffectedPlayer(pn)].cardArrows.SetEffectGlowShift();
    Refresh(GetAffectedPlayer(pn));
}

void ScreenSelectCharacter::Refresh(PlayerNumber side)
{
    Column& column = m_Columns[side];
    const Character& selected = *m_vpCharacters[column.iCharacter];
    // A character may have no card; without the unload, the card of the previous one would stay on
    // screen.
    column.card.UnloadTexture();
    if (const CStdStr sCard = selected.GetCardPath(); !sCard.empty())
        column.card.Load(sCard);

    if (GAMESTATE->IsBattleOrRave())
    {
        constexpr int PER_LEVEL = Character::ATTACKS_PER_LEVEL;
        for (int i = 0; i < std::ssize(column.attackIcons); ++i)
            column.attackIcons[i].Set(side, selected.m_sAttacks[i / PER_LEVEL][i % PER_LEVEL]);
    }

    const float fX = side == PLAYER_1 ? CENTER_X - ICON_WIDTH : CENTER_X + ICON_WIDTH;
    // With fewer dancers than places, each stands once in the column rather than over and over.
    const int iNumCharacters = static_cast<int>(m_vpCharacters.size());
    for (int i = 0; i < NUM_ICONS; ++i)
    {
        const int iOffset = i - SELECTED_ICON;
        // With 4 characters the offsets -1 to 2 stay visible, with 5 those from -2 to 2: as many
        // icons as characters, the extra one of an even number going below the selected icon.
        column.icons[i].SetHidden(iNumCharacters < NUM_ICONS &&
                                  (iOffset < -(iNumCharacters - 1) / 2 || iOffset > iNumCharacters / 2));
        int iCharacter = column.iCharacter + iOffset;
        // The index can fall outside the list at either end: with 12 characters and number 0
        // picked, the top icon has -4 and shows number 8. Hidden icons load a character too, so
        // they need a valid index as well.
        WrapInt(iCharacter, iNumCharacters);
        column.icons[i].LoadIconFromCharacter(*m_vpCharacters[iCharacter]);
        column.icons[i].SetXY(fX, CENTER_Y + (i - NUM_ICONS / 2) * ICON_HEIGHT);
    }
}

void ScreenSelectCharacter::Input(const ScreenInput& input)
{
    LOG->Trace("ScreenSelectCharacter::Input()");
    if (!IsTransitioning())
        Screen::Input(input);
}

void ScreenSelectCharacter::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_MenuTimer:
        // Running out of time presses Start for the first player still choosing, which settles one
        // row. If someone is still choosing after that, the timer starts again: a lone human
        // facing the computer gets one period for each of the two picks.
        if (const PlayerNumber pn = GetFirstPlayerChoosing(); pn != PLAYER_INVALID)
            MenuStart(pn);
        if (GetFirstPlayerChoosing() != PLAYER_INVALID)
            ResetTimer();
        break;
    case MSG_BeginFadingOut: StartTransitioning(MSG_GoToNextScreen); break;
    default: Screen::HandleScreenMessage(message);
    }
}

void ScreenSelectCharacter::Move(PlayerNumber pn, int iStep)
{
    if (m_Rows[pn] == DONE)
        return;
    const PlayerNumber side = GetAffectedPlayer(pn);
    m_Columns[side].iCharacter += iStep;
    // The list is a ring: with 5 characters, a step back from number 0 gives -1 and wraps to 4.
    WrapInt(m_Columns[side].iCharacter, static_cast<int>(m_vpCharacters.size()));
    Refresh(side);
    m_soundChange.PlayRandom();
}

void ScreenSelectCharacter::MenuStart(PlayerNumber pn)
{
    if (m_Rows[pn] == DONE)
        return;
    // Has to come before EnterRow, which changes the row and with it the column that
    // GetAffectedPlayer returns.
    m_Columns[GetAffectedPlayer(pn)].cardArrows.StopEffect();
    EnterRow(pn, m_Rows[pn] == CHOOSING_OWN && GAMESTATE->AnyPlayersAreCpu() ? CHOOSING_OPPONENT : DONE);
    SCREENMAN->PlayStartSound();
    // Reached once per screen: with both rows DONE, a further press returns at the top.
    if (GetFirstPlayerChoosing() == PLAYER_INVALID)
        Finish();
}

void ScreenSelectCharacter::Finish()
{
    // Both sides are written, even one for which nobody chose; that side still has iCharacter 0
    // and gets the first character.
    for (const PlayerNumber side : ALL_PLAYERS)
        GAMESTATE->m_pCurCharacters[side] = m_vpCharacters[m_Columns[side].iCharacter];
    StopTimer();
    TweenOffScreen();
    // The delay leaves time for the Off commands. The transition hasn't begun yet, so Input still
    // passes presses on, but the DONE rows make Move and MenuStart ignore them.
    PostScreenMessage(MSG_BeginFadingOut, THEME->GetMetricF(GROUP, "SleepAfterTweenOffSeconds"));
}

void ScreenSelectCharacter::TweenOffScreen()
{
    for (const PlayerNumber side : ALL_PLAYERS)
    {
        Column& column = m_Columns[side];
        RunCommand(column.card, "Card", side, "Off");
        RunCommand(column.title, "Title", side, "Off");
        RunCommand(column.cardArrows, "CardArrows", side, "Off");
        // Same condition as in LoadColumn: in other modes the attack sprites were not loaded.
        if (GAMESTATE->IsBattleOrRave())
        {
            RunCommand(column.attackFrame, "AttackFrame", side, "Off");
            for (OptionIcon& icon : column.attackIcons)
                RunCommand(icon, "AttackIcons", side, "Off");
        }
        for (Banner& icon : column.icons)
            RunCommand(icon, "Icons", side, "Off");
    }
    m_sprExplanation.RunCommands(THEME->GetMetric(GROUP, "ExplanationOffCommand"));
}
