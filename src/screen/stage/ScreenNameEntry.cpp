/*
 * Lets players who have ranking feats spell a name with their steps and signs their records with
 * it. The constructor stores and clears the play options, then either leaves at once or builds a
 * side with receptors and letter slots for each of these players. Update moves m_fFakeBeat on, and
 * DrawAlphabet and Step both round it to the same letter, so a step takes the letter that is seen
 * nearest the receptors. MenuStart ends one player's entry; after the last one, m_Out sends the
 * message on which HandleScreenMessage puts the options back.
 */
#include "screen/stage/ScreenNameEntry.h"

#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "course/Course.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "rules/NoteFieldPositioning.h"
#include "rules/RankingFeat.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/stage/RankingName.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenNameEntry);

namespace
{
// Of the files, whatever the screen is called.
constexpr const char* GROUP = "ScreenNameEntry";
// Four blanks and 26 letters make 30 positions. Position 0 is a blank, 4 is A and 29 is Z.
constexpr std::u16string_view NAME_CHARS = u"    ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr float RECEPTOR_ROW_Y = 100;

// The values of the preference GetRankingName.
constexpr int RANKING_NAMES_OFF = 0;
constexpr int RANKING_NAMES_FOR_LISTED_COURSES = 2;

// The scroll position grows without end, so it wraps: 34 becomes 4, which is A. Just after the
// start, the letters behind the closest one have negative positions.
char16_t GetCharAt(int iPosition)
{
    WrapInt(iPosition, NAME_CHARS.size());
    return NAME_CHARS[iPosition];
}

bool OperatorWantsNames()
{
    if (PREFSMAN->m_iGetRankingName != RANKING_NAMES_FOR_LISTED_COURSES)
        return PREFSMAN->m_iGetRankingName != RANKING_NAMES_OFF;
    const PlayMode mode = GAMESTATE->m_PlayMode;
    // The mode check has to stay in front, so that the course is only looked at in these two
    // modes.
    return (mode == PLAY_MODE_NONSTOP || mode == PLAY_MODE_ONI) && GAMESTATE->m_pCurCourse->IsRanking();
}

// A press on such a column also means Start, which ends the entry, so AddSide gives it no slot.
bool ColumnIsStartButton(PlayerNumber pn, int iColumn)
{
    const GameInput button = GAMESTATE->GetCurrentStyle()->StyleInputToGameInput({pn, iColumn});
    return GAMESTATE->GetCurrentGame()->GameInputToMenuInput(button).button == MENU_BUTTON_START;
}

CStdStr DescribeRecords(PlayerNumber pn)
{
    std::vector<CStdStr> asLines;
    for (const RankingFeat& feat : GAMESTATE->GetRankingFeats(pn))
        asLines.push_back(feat.Feat);
    return JoinStrings("\n", asLines);
}
} // namespace

ScreenNameEntry::Look ScreenNameEntry::ReadLook(const CStdStr& sGroup)
{
    return {.fZoomSmall = THEME->GetMetricF(sGroup, "CharsZoomSmall"),
            .fZoomLarge = THEME->GetMetricF(sGroup, "CharsZoomLarge"),
            .fSpacingY = THEME->GetMetricF(sGroup, "CharsSpacingY"),
            .scrollingColor = THEME->GetMetricC(sGroup, "ScrollingCharsColor"),
            .selectedColor = THEME->GetMetricC(sGroup, "SelectedCharsColor"),
            .fReceptorsY = THEME->GetMetricF(sGroup, "ReceptorArrowsY"),
            // A column shows each character at most once; more would only repeat the letters off the screen.
            .iNumCharsBehind = THEME->GetMetricIWithin(sGroup, "NumCharsToDrawBehind", 0, std::ssize(NAME_CHARS)),
            .iNumCharsTotal = THEME->GetMetricIWithin(sGroup, "NumCharsToDrawTotal", 0, std::ssize(NAME_CHARS)),
            .fBeatsPerSecond = THEME->GetMetricF(sGroup, "FakeBeatsPerSec")};
}

ScreenNameEntry::ScreenNameEntry(const CStdStr& sName) : Screen(sName), m_Look(ReadLook(sName))
{
    LOG->Trace("ScreenNameEntry::ScreenNameEntry()");

    // Modifiers would move the receptors away from the letters.
    GAMESTATE->StoreSelectedOptions();
    GAMESTATE->m_PlayerOptions.fill({});
    GAMESTATE->m_ShownPlayerOptions.fill({});
    GAMESTATE->m_SongOptions.Init();

    // The flag first says who gets a side at all, and later who has not pressed Start yet.
    for (PlayerNumber pn : ALL_PLAYERS)
        m_Sides[pn].bStillEntering = !GAMESTATE->GetRankingFeats(pn).empty();
    if (!AnyStillEntering() || !OperatorWantsNames())
    {
        // Nothing is loaded yet, but the options are already cleared, so leaving goes through the
        // handler that restores them.
        ScreenNameEntry::HandleScreenMessage(MSG_GoToNextScreen);
        return;
    }

    GAMESTATE->m_bPastIntro = true;
    m_Background.LoadFromAniDir(THEME->GetPathB(GROUP, "background"));
    AddChild(&m_Background);
    for (PlayerNumber pn : ALL_PLAYERS)
        if (m_Sides[pn].bStillEntering)
            AddSide(pn);
    AddTimer();

    m_In.Load(THEME->GetPathB(GROUP, "in"));
    m_In.StartTransitioning(MSG_None);
    m_Out.Load(THEME->GetPathB(GROUP, "out"));
    m_soundStep.Load(THEME->GetPathS(GROUP, "step"));
    SOUND->PlayMusic(THEME->GetPathS(GROUP, "music"));
}

ScreenNameEntry::~ScreenNameEntry()
{
    LOG->Trace("ScreenNameEntry::~ScreenNameEntry()");
}

bool ScreenNameEntry::AnyStillEntering() const
{
    return std::ranges::any_of(m_Sides, &Side::bStillEntering);
}

void ScreenNameEntry::AddSide(PlayerNumber pn)
{
    Side& side = m_Sides[pn];
    // A negative metric would turn into a huge size_t.
    const size_t iLength = std::max(THEME->GetMetricI(m_sName, "MaxRankingNameLength"), 0);
    side.sName = GetLastRankingName(pn, iLength);
    // The blanks go in front: with a length of 4, "AB" becomes two blanks and AB. The subtraction
    // needs a name no longer than iLength, the limit given to GetLastRankingName.
    side.sName.insert(0, iLength - side.sName.size(), u' ');

    const Style& style = *GAMESTATE->GetCurrentStyle();
    const float fCenterX = style.m_iCenterX[pn];
    GAMESTATE->m_pPositioning->LoadForPlayer(pn);
    side.receptors.Load(pn, GAMESTATE->m_PlayerOptions[pn].m_sNoteSkin, 0);
    side.receptors.SetXY(fCenterX, RECEPTOR_ROW_Y);
    AddChild(&side.receptors);

    // With four usable columns and a length of 10, only positions 0 to 3 get slots, and the rest
    // of the name stays as it was.
    for (int iColumn = 0; iColumn < style.m_iColsPerPlayer && side.slots.size() < iLength; ++iColumn)
        if (!ColumnIsStartButton(pn, iColumn))
            AddSlot(side, iColumn, fCenterX + style.m_Columns[pn][iColumn].fXOffset);

    side.textCategory.LoadFromFont(THEME->GetPathF(GROUP, "category"));
    side.textCategory.SetXY(fCenterX, THEME->GetMetricF(m_sName, "CategoryY"));
    side.textCategory.SetZoom(THEME->GetMetricF(m_sName, "CategoryZoom"));
    side.textCategory.SetText(DescribeRecords(pn));
    AddChild(&side.textCategory);
}

void ScreenNameEntry::AddSlot(Side& side, int iColumn, float fX)
{
    // Read before emplace_back, while the size is still the index of the new slot.
    const char16_t cLetter = side.sName[side.slots.size()];
    // A deque keeps its elements in place as it grows at the end, so the text added as a child
    // below stays at its address.
    Slot& slot = side.slots.emplace_back();
    slot.iColumn = iColumn;
    for (BitmapText* pText : {&slot.textSelected, &slot.textScrolling})
    {
        pText->LoadFromFont(THEME->GetPathF(GROUP, "letters"));
        pText->SetXY(fX, m_Look.fReceptorsY);
    }
    slot.textSelected.SetDiffuse(m_Look.selectedColor);
    slot.textSelected.SetZoom(m_Look.fZoomLarge);
    slot.textSelected.SetText(CodepointToUtf8(cLetter));
    AddChild(&slot.textSelected);
}

void ScreenNameEntry::AddTimer()
{
    if (PREFSMAN->m_bMenuTimer)
        m_Timer.SetSeconds(THEME->GetMetricI(m_sName, "TimerSeconds"));
    else
        m_Timer.Disable();
    m_Timer.SetXY(THEME->GetMetricF(m_sName, "TimerX"), THEME->GetMetricF(m_sName, "TimerY"));
    AddChild(&m_Timer);
}

void ScreenNameEntry::Update(float fDeltaTime)
{
    if (IsFirstUpdate())
        SOUND->PlayOnceFromAnnouncer("name entry");

    // The receptors pulse with the letters.
    m_fFakeBeat += m_Look.fBeatsPerSecond * fDeltaTime;
    GAMESTATE->m_fSongBeat = m_fFakeBeat;

    Screen::Update(fDeltaTime);
    // The transitions are no children, so Screen::Update does not reach them.
    m_In.Update(fDeltaTime);
    m_Out.Update(fDeltaTime);
}

void ScreenNameEntry::DrawPrimitives()
{
    Screen::DrawPrimitives();
    for (Side& side : m_Sides)
    {
        if (!side.bStillEntering)
            continue;
        DrawAlphabet(side);
        // As children these have been drawn already; the second time puts them over the scrolling
        // alphabet.
        for (Slot& slot : side.slots)
            slot.textSelected.Draw();
    }
    m_In.Draw();
    m_Out.Draw();
}

void ScreenNameEntry::DrawAlphabet(Side& side) const
{
    // At a fake beat of 6.7 the closest position is 7, the letter D, and the offset of 0.3 puts it
    // that part of a spacing below the receptors.
    const int iClosest = RoundToInt(m_fFakeBeat);
    const float fOffset = iClosest - m_fFakeBeat; // from 0.5 below the receptors to 0.5 above

    for (int i = 0; i < m_Look.iNumCharsTotal; ++i)
    {
        const int iFromClosest = i - m_Look.iNumCharsBehind;
        // The closest letter shrinks from large at offset 0 to small at 0.5 either way, so no size
        // jumps when the next letter becomes the closest.
        const float fZoom = iFromClosest == 0 ? std::lerp(m_Look.fZoomLarge, m_Look.fZoomSmall, std::abs(fOffset) * 2)
                                              : m_Look.fZoomSmall;
        CoreColor color = m_Look.scrollingColor;
        // As the beat goes on, the offset falls from 0.5 to -0.5. The first letter is full down to
        // 0 and gone at -0.5; the last one comes in from 0.5 and is full at 0. So no letter pops
        // in or out when the row shifts by one.
        if (i == 0)
            color.a *= std::min((fOffset + 0.5f) * 2, 1.0f);
        if (i == m_Look.iNumCharsTotal - 1)
            color.a *= std::min(1 - fOffset * 2, 1.0f);

        for (Slot& slot : side.slots)
        {
            BitmapText& text = slot.textScrolling;
            text.SetText(CodepointToUtf8(GetCharAt(iClosest + iFromClosest)));
            text.SetY(m_Look.fReceptorsY + (iFromClosest + fOffset) * m_Look.fSpacingY);
            text.SetZoom(fZoom);
            text.SetDiffuse(color);
            text.Draw();
        }
    }
}

void ScreenNameEntry::Input(const ScreenInput& input)
{
    LOG->Trace("ScreenNameEntry::Input()");
    if (IsTransitioning() || !input.IsFirstPress())
        return;
    if (input.StyleI.IsValid() && m_Sides[input.StyleI.player].bStillEntering)
        Step(m_Sides[input.StyleI.player], input.StyleI.col);
    Screen::Input(input);
}

void ScreenNameEntry::Step(Side& side, int iColumn)
{
    const auto itSlot = std::ranges::find(side.slots, iColumn, &Slot::iColumn);
    if (itSlot == side.slots.end())
        return;
    side.receptors.Step(iColumn, TNS_MARVELOUS);
    m_soundStep.Play();

    const char16_t cLetter = GetCharAt(RoundToInt(m_fFakeBeat));
    itSlot->textSelected.SetText(CodepointToUtf8(cLetter));
    // The slots follow the name from its first position, so the index of the slot is also that of
    // the letter.
    side.sName[itSlot - side.slots.begin()] = cLetter;
}

void ScreenNameEntry::MenuStart(PlayerNumber pn)
{
    Side& side = m_Sides[pn];
    if (!side.bStillEntering)
        return;
    // Cleared first, so that another Start does not sign again and AnyStillEntering counts only
    // the others.
    side.bStillEntering = false;
    m_soundStep.Play();
    SignRecords(pn, side.sName);
    if (!AnyStillEntering())
        m_Out.StartTransitioning(MSG_GoToNextScreen);
}

void ScreenNameEntry::HandleScreenMessage(ScreenMessage message)
{
    // Reached from the constructor as well as through m_Out, in both cases after the options were
    // stored.
    if (message == MSG_GoToNextScreen)
        GAMESTATE->RestoreSelectedOptions();
    Screen::HandleScreenMessage(message);
}
