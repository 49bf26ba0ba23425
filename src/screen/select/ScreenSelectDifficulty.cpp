/*
 * Runs a two-page menu of choices with a cursor for each player. Move looks for the next open
 * choice with FindOpenChoice and hands it to SetChoice, or turns the page with ChangePage when the
 * current one has none left in that direction. MenuStart marks a player as chosen and then either
 * lets the other go on alone or takes them along. When nobody is left choosing it posts
 * MSG_BeginFadingOut, on which the elements leave and MSG_ChoicesMade is posted for the base
 * class. The methods share m_iCurrentPage and the iChoice and bChosen of each side, so their order
 * of updates matters.
 */
#include "screen/select/ScreenSelectDifficulty.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/AnnouncerManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenSelectDifficulty);

namespace
{
// Index of the page on which both sides move and choose together.
constexpr int SHARED_PAGE = 1;
constexpr float MOVE_SECONDS = 0.2f;
constexpr int MAX_CHALLENGE_SOUNDS = 1000;
} // namespace

ScreenSelectDifficulty::ScreenSelectDifficulty(const CStdStr& sName)
    : ScreenSelect(sName), m_Cards(m_aModeChoices.size()),
      m_fLockInputSeconds(THEME->GetMetricF(sName, "LockInputSeconds"))
{
    // The players start on the first page, so it can't be empty.
    m_Pages[1].iEnd = static_cast<int>(m_Cards.size());
    // With 8 choices and a metric of 5, the first page holds 0 to 4 and the second 5 to 7. A
    // metric of 12 is cut to 8, which leaves the second page empty, and Move then refuses to go
    // there.
    m_Pages[0].iEnd = m_Pages[1].iBegin =
        std::clamp(THEME->GetMetricI(m_sName, "NumChoicesOnPage1"), 1, m_Pages[1].iEnd);

    for (int i = 0; i < NUM_PAGES; ++i)
        LoadPage(i);
    for (PlayerNumber pn : HumanPlayers())
        LoadCursor(pn);
    AddChild(&m_framePages);

    m_soundChange.Load(THEME->GetPathS(m_sName, "change"));
    m_soundChallenge.Load(ANNOUNCER->GetPathTo("select difficulty challenge"), MAX_CHALLENGE_SOUNDS);

    // Virtual calls in a constructor reach this class's own versions, so a derived class's
    // override of either method doesn't run here.
    UpdateSelectableChoices();
    TweenOnScreen();
    SortByDrawOrder();
}

void ScreenSelectDifficulty::LoadSprite(Sprite& sprite, const CStdStr& sElement, const CStdStr& sID)
{
    sprite.Load(THEME->GetPathG(m_sName, sElement));
    sprite.SetName(sID);
    // The frame is handed the address of a sprite that may lie inside m_Cards, so that vector must
    // keep the size it got in the constructor; growing it would move the sprites.
    m_framePages.AddChild(&sprite);
}

void ScreenSelectDifficulty::LoadFrameOfSheet(Sprite& sprite, const CStdStr& sElement, const CStdStr& sID, int iFrame)
{
    LoadSprite(sprite, sElement, sID);
    sprite.EnableAnimation(false);
    sprite.SetState(iFrame);
}

void ScreenSelectDifficulty::LoadPage(int iPage)
{
    Page& page = m_Pages[iPage];
    for (int i = page.iBegin; i < page.iEnd; ++i)
    {
        // Names count from 1 within the page, files from 1 over both pages: if the second page
        // begins at 5, choice 5 uses the file "picture6" and the name "PicturePage2Choice1".
        const CStdStr sPlace = FormatString("Page%dChoice%d", iPage + 1, i - page.iBegin + 1);
        LoadSprite(m_Cards[i].picture, FormatString("picture%d", i + 1), "Picture" + sPlace);
        LoadSprite(m_Cards[i].info, FormatString("info%d", i + 1), "Info" + sPlace);
    }
    LoadSprite(page.more, FormatString("more page%d", iPage + 1), FormatString("MorePage%d", iPage + 1));
    LoadFrameOfSheet(page.explanation, "explanation", FormatString("ExplanationPage%d", iPage + 1), iPage);
}

void ScreenSelectDifficulty::LoadCursor(PlayerNumber pn)
{
    Side& side = m_Sides[pn];
    // Tells the other methods that these three sprites are loaded; they skip them for a side
    // without a cursor.
    side.bHasCursor = true;
    LoadFrameOfSheet(side.shadow, "shadow 2x1", "Shadow", pn);
    side.shadow.SetDiffuse({0, 0, 0, 0.6f});
    LoadFrameOfSheet(side.cursor, "cursor 2x1", "Cursor", pn);
    LoadFrameOfSheet(side.ok, "ok 2x1", "OK", pn);
    // Fully transparent until Choose runs the theme's command on it.
    side.ok.SetDiffuse({1, 1, 1, 0});
}

// Derives the cursor's place from the picture's, so the picture must be placed first. With a
// picture at x 160, a player offset of 20 and a shadow length of 5, the cursor goes to 180 and the
// shadow to 185. After BeginTweening these become the targets of the movement.
void ScreenSelectDifficulty::PlaceCursor(PlayerNumber pn)
{
    Side& side = m_Sides[pn];
    const Sprite& picture = m_Cards[side.iChoice].picture;
    const float fX =
        picture.GetCurrentX() + THEME->GetMetricF(m_sName, FormatString("CursorP%dOffsetXFromPicture", pn + 1));
    const float fY =
        picture.GetCurrentY() + THEME->GetMetricF(m_sName, FormatString("CursorP%dOffsetYFromPicture", pn + 1));
    side.cursor.SetXY(fX, fY);
    side.shadow.SetXY(fX + THEME->GetMetricF(m_sName, "ShadowLengthX"),
                      fY + THEME->GetMetricF(m_sName, "ShadowLengthY"));
}

void ScreenSelectDifficulty::TweenOnScreen()
{
    for (Page& page : m_Pages)
    {
        ActorUtil::SetXYAndOnCommand(page.explanation, m_sName);
        ActorUtil::SetXYAndOnCommand(page.more, m_sName);
    }
    for (Card& card : m_Cards)
    {
        ActorUtil::SetXYAndOnCommand(card.info, m_sName);
        ActorUtil::SetXYAndOnCommand(card.picture, m_sName);
    }
    for (PlayerNumber pn : HumanPlayers())
    {
        PlaceCursor(pn);
        ActorUtil::OnCommand(m_Sides[pn].cursor, m_sName);
        ActorUtil::OnCommand(m_Sides[pn].shadow, m_sName);
    }
}

void ScreenSelectDifficulty::TweenOffScreen()
{
    Page& page = m_Pages[m_iCurrentPage];
    // Only the current page needs to leave, as the other one has been slid out of view.
    std::vector<Actor*> vpLeaving = {&page.explanation, &page.more};
    for (Side& side : m_Sides)
    {
        if (side.bHasCursor)
            vpLeaving.insert(vpLeaving.end(), {&side.cursor, &side.ok, &side.shadow});
    }
    for (int i = page.iBegin; i < page.iEnd; ++i)
        vpLeaving.insert(vpLeaving.end(), {&m_Cards[i].info, &m_Cards[i].picture});

    for (Actor* pActor : vpLeaving)
        ActorUtil::OffCommand(*pActor, m_sName);
}

void ScreenSelectDifficulty::UpdateSelectableChoices()
{
    // This changes the look only. Whether a cursor may stop on a choice is asked anew in
    // FindOpenChoice.
    for (size_t i = 0; i < m_Cards.size(); ++i)
    {
        const CoreColor color =
            m_aModeChoices[i].IsPlayable() ? CoreColor(1, 1, 1, 1) : THEME->GetMetricC(m_sName, "DisabledColor");
        m_Cards[i].info.SetDiffuse(color);
        m_Cards[i].picture.SetDiffuse(color);
    }
}

void ScreenSelectDifficulty::Update(float fDeltaTime)
{
    ScreenSelect::Update(fDeltaTime);
    // Holds back MenuStart until it reaches 0; moving the cursor is allowed meanwhile.
    m_fLockInputSeconds = std::max(m_fLockInputSeconds - fDeltaTime, 0.f);
}

void ScreenSelectDifficulty::HandleScreenMessage(ScreenMessage message)
{
    ScreenSelect::HandleScreenMessage(message);
    if (message != MSG_BeginFadingOut)
        return;
    TweenOffScreen();
    // Posted with a delay so that the Off commands can play before the base class acts on the
    // choice. IsChoiceFinal is already true during this wait, through m_bAllChosen.
    SCREENMAN->PostMessageToTopScreen(MSG_ChoicesMade, THEME->GetMetricF(m_sName, "SleepAfterTweenOffSeconds"));
    StopTimer();
}

bool ScreenSelectDifficulty::IsJoint(int iChoice) const
{
    const PlayMode pm = m_aModeChoices[iChoice].m_PlayMode;
    return pm == PLAY_MODE_NONSTOP || pm == PLAY_MODE_ONI || pm == PLAY_MODE_ENDLESS || pm == PLAY_MODE_RAVE;
}

bool ScreenSelectDifficulty::IsStillChoosing(PlayerNumber pn) const
{
    // Asks GAMESTATE and not bHasCursor, so a player who joined late is waited for too.
    return GAMESTATE->IsHumanPlayer(pn) && !m_Sides[pn].bChosen;
}

int ScreenSelectDifficulty::FindOpenChoice(int iFrom, int iStep) const
{
    const Page& page = m_Pages[m_iCurrentPage];
    for (int i = iFrom; i >= page.iBegin && i < page.iEnd; i += iStep)
    {
        // Joint choices close as soon as one player has chosen, since they would drag that player
        // along. A start outside the page ends the loop at once and gives -1, which is how Move
        // notices the edge.
        if (m_aModeChoices[i].IsPlayable() && !(IsJoint(i) && AnyoneHasChosen()))
            return i;
    }
    return -1;
}

void ScreenSelectDifficulty::Move(PlayerNumber pn, int iStep)
{
    if (m_Sides[pn].bChosen)
        return;

    // The page turns when no open choice is left in that direction, even if closed ones still lie
    // between the cursor and the edge.
    const int iNextPage = m_iCurrentPage + iStep;
    if (const int iChoice = FindOpenChoice(m_Sides[pn].iChoice + iStep, iStep); iChoice >= 0)
    {
        SetChoice(pn, iChoice, false);
        m_soundChange.Play();
    }
    else if (iNextPage >= 0 && iNextPage < NUM_PAGES && m_Pages[iNextPage].iBegin < m_Pages[iNextPage].iEnd)
        ChangePage(iNextPage);
}

void ScreenSelectDifficulty::SetChoice(PlayerNumber pn, int iChoice, bool bSwitchingPages)
{
    const Page& page = m_Pages[m_iCurrentPage];
    // The index counts over both pages but must lie on the current one, so m_iCurrentPage has to
    // be updated before this call.
    ASSERT_M(iChoice >= page.iBegin && iChoice < page.iEnd,
             FormatString("%i, %i", iChoice - page.iBegin, page.iEnd - page.iBegin));

    // An empty side comes along too, so that whoever joins there is on the page that shows.
    for (PlayerNumber moved : ALL_PLAYERS)
    {
        if (moved != pn && m_iCurrentPage != SHARED_PAGE && !bSwitchingPages)
            continue;
        Side& side = m_Sides[moved];
        side.iChoice = iChoice;
        if (!side.bHasCursor)
            continue;
        for (Sprite* pSprite : {&side.cursor, &side.shadow})
        {
            // Drops what is left of an earlier move, so that quick presses don't queue up.
            // BeginTweening must precede PlaceCursor, or the cursor would jump.
            pSprite->StopTweening();
            pSprite->BeginTweening(MOVE_SECONDS, bSwitchingPages ? TWEEN_LINEAR : TWEEN_DECELERATE);
        }
        PlaceCursor(moved);
    }
}

void ScreenSelectDifficulty::ChangePage(int iNewPage)
{
    // Someone who has chosen must stay on their card, and turning the page moves both sides.
    if (AnyoneHasChosen())
        return;

    const bool bForward = iNewPage > m_iCurrentPage;
    // Set before the search and SetChoice below, which both work on the current page.
    m_iCurrentPage = iNewPage;
    if (iNewPage == SHARED_PAGE)
    {
        m_soundChallenge.Stop();
        m_soundChallenge.PlayRandom();
    }

    const Page& page = m_Pages[iNewPage];
    // Enters at the near edge: with pages 0 to 4 and 5 to 7 and everything open, going right lands
    // on 5 and going left on 4.
    const int iChoice = bForward ? FindOpenChoice(page.iBegin, 1) : FindOpenChoice(page.iEnd - 1, -1);
    if (iChoice < 0)
        CoreException::Throw("%s has no selectable choices on page %i", m_sName.c_str(), iNewPage);
    // Either player would do here, because a page switch moves both sides.
    SetChoice(PLAYER_1, iChoice, true);

    m_soundChange.Play();
    m_framePages.StopTweening();
    m_framePages.BeginTweening(MOVE_SECONDS);
    // The second page is shown by sliding the frame one screen width to the left, cursors
    // included.
    m_framePages.SetX(iNewPage * -CoreDisplay::VIRTUAL_WIDTH);
}

void ScreenSelectDifficulty::MenuStart(PlayerNumber pn)
{
    if (m_fLockInputSeconds > 0 || m_Sides[pn].bChosen)
        return;

    const int iChoice = m_Sides[pn].iChoice;
    SOUND->PlayOnceFromAnnouncer(
        FormatString("ScreenSelectDifficulty comment %s", m_aModeChoices[iChoice].m_sName.c_str()));
    SCREENMAN->PlayStartSound();
    // Must precede CloseJointChoices, whose search treats joint choices as closed only once
    // someone has chosen.
    Choose(pn);

    const PlayerNumber other = OpponentOf(pn);
    if (IsStillChoosing(other))
    {
        // The other player goes on alone only after a choice that isn't joint on the first page.
        // In the remaining cases they are moved to the same choice and chosen for as well.
        if (!IsJoint(iChoice) && m_iCurrentPage != SHARED_PAGE)
            return CloseJointChoices(other);
        SetChoice(other, iChoice, false);
        Choose(other);
    }
    m_bAllChosen = true;
    PostScreenMessage(MSG_BeginFadingOut, THEME->GetMetricF(m_sName, "SleepAfterChoiceSeconds"));
}

void ScreenSelectDifficulty::Choose(PlayerNumber pn)
{
    Side& side = m_Sides[pn];
    side.bChosen = true;
    // ChangePage refuses from now on, so the hints at another page go away.
    for (Page& page : m_Pages)
        ActorUtil::OffCommand(page.more, m_sName);

    if (!side.bHasCursor)
        return;
    side.cursor.RunCommands(THEME->GetMetric(m_sName, "CursorChooseCommand"));
    // Taken from the shadow, so SetChoice must have moved it to the chosen card beforehand.
    side.ok.SetXY(side.shadow.GetX(), side.shadow.GetY());
    side.ok.RunCommands(THEME->GetMetric(m_sName, "OKChooseCommand"));
    side.shadow.RunCommands(THEME->GetMetric(m_sName, "ShadowChooseCommand"));
}

void ScreenSelectDifficulty::CloseJointChoices(PlayerNumber pnLeft)
{
    if (const int iChoice = m_Sides[pnLeft].iChoice; IsJoint(iChoice))
    {
        // The search begins at the joint choice itself, which is closed by now. If 0 to 2 are open
        // and 3 and 4 joint, a cursor on 3 finds nothing forward and goes back to 2. With nothing
        // open either way, it joins the opponent's choice.
        int iOpen = FindOpenChoice(iChoice, 1);
        if (iOpen < 0)
            iOpen = FindOpenChoice(iChoice, -1);
        SetChoice(pnLeft, iOpen >= 0 ? iOpen : m_Sides[OpponentOf(pnLeft)].iChoice, false);
    }

    // The first page is enough, since the second can no longer be reached.
    for (int i = 0; i < m_Pages[0].iEnd; ++i)
    {
        if (!IsJoint(i))
            continue;
        for (Sprite* pSprite : {&m_Cards[i].picture, &m_Cards[i].info})
            pSprite->RunCommands(THEME->GetMetric(m_sName, "IgnoredElementOnCommand"));
    }
}
