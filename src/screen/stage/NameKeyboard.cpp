/*
 * Shows the letters in a row around a fixed cursor and moves the row, not the cursor, when the
 * selection changes. Load fills two parallel lists, the letter actors and their codes, and
 * m_SelectedChar indexes both. Each change of the selection ends in PositionCharsAndCursor, which
 * places the whole row afresh. Load must run before anything reads or moves the selection.
 */
#include "screen/stage/NameKeyboard.h"

#include "actor/ActorUtil.h"
#include "actor/BitmapText.h"
#include "core/Assert.h"
#include "core/MathUtil.h"
#include "core/Utf8.h"
#include "display/CoreDisplay.h"
#include "screen/stage/ResultsLayout.h"
#include "theme/FontCharAliases.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
// Whatever the screen is called.
constexpr const char* GROUP = "ScreenNameEntryTraditional";

CStdStr WithMarkersReplaced(CStdStr sText)
{
    FontCharAliases::ReplaceMarkers(sText);
    return sText;
}
} // namespace

void NameKeyboard::Load(const CStdStr& sScreen, PlayerNumber pn)
{
    m_sScreen = sScreen;
    m_PlayerNumber = pn;
    for (const char16_t c : Utf8ToWide(THEME->GetMetric(sScreen, "KeyboardLetters")))
        AddEntry(CodepointToUtf8(c), c, "AlphabetInitCommand");
    // OK comes last, so one step back from the first letter wraps around to it.
    AddEntry(WithMarkersReplaced("&leftarrow;"), CODE_BACKSPACE, "OKInitCommand");
    AddEntry(WithMarkersReplaced("&ok;"), CODE_OK, "OKInitCommand");

    m_sprCursor.SetName(ForPlayer("CursorP", pn));
    m_sprCursor.Load(THEME->GetPathG(GROUP, ForPlayer("cursor p", pn)));
    AddChild(&m_sprCursor);
    PositionCharsAndCursor();
}

// Adds to both lists at once, so that an index means the same entry in each.
void NameKeyboard::AddEntry(const CStdStr& sText, int iCode, const char* szInitMetric)
{
    BitmapText& entry = AddOwnedChild(std::make_unique<BitmapText>());
    entry.SetName(ForPlayer("LetterP", m_PlayerNumber));
    entry.LoadFromFont(THEME->GetPathF(GROUP, "letters"));
    entry.SetText(sText);
    entry.RunCommands(THEME->GetMetric(GROUP, szInitMetric));
    m_textAlphabet.push_back(&entry);
    m_AlphabetCodes.push_back(iCode);
}

void NameKeyboard::MoveSelection(int iEntries)
{
    m_SelectedChar += iEntries;
    WrapInt(m_SelectedChar, std::ssize(m_AlphabetCodes));
    PositionCharsAndCursor();
}

void NameKeyboard::SelectChar(int iCode)
{
    // Where the theme lists a letter twice, the first one is taken.
    const auto it = std::ranges::find(m_AlphabetCodes, iCode);
    ASSERT(it != m_AlphabetCodes.end());
    m_SelectedChar = it - m_AlphabetCodes.begin();
    PositionCharsAndCursor();
}

void NameKeyboard::PositionCharsAndCursor()
{
    const int iCount = std::ssize(m_textAlphabet);
    const float fGap = THEME->GetMetricF(m_sScreen, "AlphabetGapX");
    // No more letters than the width of the screen has room for.
    const int iRoom = !(std::abs(fGap) > 0)
                          ? iCount
                          : TruncateToInt(std::min<float>(CoreDisplay::VIRTUAL_WIDTH / std::abs(fGap), iCount));
    // Half of the number goes to each side of the selected letter: 7 gives a reach of 3 and shows
    // 7, but 8 gives a reach of 4 and shows 9.
    const int iReach = THEME->GetMetricIWithin(m_sScreen, "NumAlphabetDisplayed", 0, std::max(iRoom, 1)) / 2;
    for (int i = 0; i < iCount; ++i)
    {
        // Position 0 is the cursor's. With 5 entries and the first selected, i = 0 gives position
        // -2 and wraps to entry 3, while i = 2 gives entry 0 in the middle.
        const int iPosition = i - iCount / 2;
        int iEntry = m_SelectedChar + iPosition;
        WrapInt(iEntry, iCount);

        // Hidden entries wait one step beyond the last shown, ready to glide in.
        BitmapText& entry = *m_textAlphabet[iEntry];
        // Dropping the unfinished slide first keeps quick presses from queuing up. What is set
        // below becomes the new slide's goal.
        entry.RunCommands("stoptweening;decelerate,.12");
        entry.SetX(std::clamp(iPosition, -iReach - 1, iReach + 1) * fGap);
        entry.SetDiffuseAlpha(std::abs(iPosition) > iReach ? 0 : 1);
    }
    m_sprCursor.SetXY(0, 0);
}

void NameKeyboard::FinishSliding()
{
    for (BitmapText* pEntry : m_textAlphabet)
        pEntry->FinishTweening();
}

void NameKeyboard::TweenOffScreen()
{
    ActorUtil::OffCommand(*this, m_sScreen);
    for (Actor* pChild : m_SubActors)
        ActorUtil::OffCommand(*pChild, m_sScreen);
}
