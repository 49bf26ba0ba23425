/*
 * Builds a choice screen from theme metrics and graphics, then runs the players' selections until
 * all have chosen. The constructor loads the actors by view, choice and page, reads the direction
 * tables, moves players off choices that can't be played, and starts the entrance tweens. A menu
 * direction goes through Navigate and Move to ChangeSelection, which either refocuses the actors
 * or hands over to ChangePage. These steps share m_iChoice, while m_fLockInputSeconds holds back
 * input during transitions. Start marks players in m_bChosen; once all have chosen, delayed
 * messages run the exit tweens and then report the choices.
 */
#include "screen/select/ScreenSelectMaster.h"

#include "actor/ActorFactory.h"
#include "actor/ActorScroller.h"
#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/AnnouncerManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cstdio>
#include <set>

REGISTER_SCREEN(ScreenSelectMaster);
REGISTER_SCREEN(ScreenSelectStyle5th);

namespace
{
constexpr ScreenMessage MSG_PostSwitchPage = 101;
constexpr const char* DIRECTION_NAMES[] = {"Up", "Down", "Left", "Right", "Auto"};
constexpr int SCROLL_ITEMS_TO_DRAW = 7;
constexpr int MAX_CHALLENGE_SOUNDS = 1000;
constexpr float OFF_SCREEN = 999;

const char* GetFocusCommand(bool bFocused)
{
    return bFocused ? "GainFocus" : "LoseFocus";
}
} // namespace

ScreenSelectMaster::ScreenSelectMaster(const CStdStr& sName)
    : ScreenSelect(sName), m_bShared(THEME->GetMetricB(sName, "SharedPreviewAndCursor")),
      m_iNumChoicesOnPage1(THEME->GetMetricI(sName, "NumChoicesOnPage1"))
{
    const auto itDefault =
        std::ranges::find(m_aModeChoices, THEME->GetMetric(m_sName, "DefaultChoice"), &ModeChoice::m_sName);
    if (itDefault != m_aModeChoices.end())
        m_iChoice.fill(itDefault - m_aModeChoices.begin());

    // Views must exist before the choice elements, because LoadChoiceElements adds a list of
    // previews per choice to each view and takes the file suffix for counting from the first view.
    LoadViews();
    LoadChoiceElements();
    for (int i = 0; i < NUM_PAGES; ++i)
    {
        m_Pages[i].pMore = LoadElement(*this, FormatString("more page%d", i + 1), FormatString("MorePage%d", i + 1));
        m_Pages[i].pExplanation =
            LoadElement(*this, FormatString("explanation page%d", i + 1), FormatString("ExplanationPage%d", i + 1));
    }

    m_soundChange.Load(THEME->GetPathS(m_sName, "change"));
    m_soundChallenge.Load(ANNOUNCER->GetPathTo("select difficulty challenge"), MAX_CHALLENGE_SOUNDS);
    for (Direction dir : EnumRange(NUM_DIRECTIONS))
        LoadOptionOrder(dir);

    UpdateSelectableChoices();
    TweenOnScreen();
    // Without the metric, input stays locked for as long as the entrance tweens last, so this has
    // to follow TweenOnScreen.
    m_fLockInputSeconds = THEME->HasMetric(m_sName, "LockInputSeconds") ? THEME->GetMetricF(m_sName, "LockInputSeconds")
                                                                        : GetTweenTimeLeft();
}

CStdStr ScreenSelectMaster::GetFirstFileSuffix() const
{
    return m_Views.empty() ? "" : m_Views.front().sFileSuffix;
}

// A part counts when its graphic is there for the first player and choice.
int ScreenSelectMaster::CountParts(const char* szCountName, const std::function<CStdStr(int)>& GetElement) const
{
    return THEME->GetCount(m_sName, szCountName,
                           [&](int n) { return !THEME->GetPathG(m_sName, GetElement(n), true).empty(); });
}

Actor* ScreenSelectMaster::LoadElement(ActorFrame& parent, const CStdStr& sElement, const CStdStr& sID)
{
    Actor& actor = parent.AddOwnedChild(ActorUtil::MakeActor(THEME->GetPathG(m_sName, sElement)));
    actor.SetName(sID);
    return &actor;
}

void ScreenSelectMaster::LoadViews()
{
    if (m_bShared)
        m_Views.emplace_back();
    else
    {
        for (PlayerNumber pn : HumanPlayers())
        {
            View& view = m_Views.emplace_back();
            view.pn = pn;
            view.sIDSuffix = FormatString("P%d", pn + 1);
            view.sFileSuffix = " " + view.sIDSuffix;
        }
    }

    const int iNumCursorParts =
        CountParts("NumCursorParts", [&](int n) { return FormatString("Cursor Part%d", n) + GetFirstFileSuffix(); });
    // The theme numbers parts from 1 but they land in cursors from 0, so cursors[0] is part 1;
    // PlaceCursors relies on this when it builds metric names.
    for (int n = 1; n <= iNumCursorParts; ++n)
    {
        for (View& view : m_Views)
            view.cursors.push_back(LoadElement(*this, FormatString("Cursor Part%d", n) + view.sFileSuffix,
                                               FormatString("CursorPart%d", n) + view.sIDSuffix));
    }

    if (THEME->GetMetricB(m_sName, "ShowScroller"))
    {
        for (View& view : m_Views)
            LoadScroller(view);
    }
}

// Adds one child per choice in the order of m_aModeChoices, so a child's index in the scroller
// equals the choice index. FocusScrollItems and SetDestinationItem depend on that.
void ScreenSelectMaster::LoadScroller(View& view)
{
    const CoreVector3 vNone(0, 0, 0);
    const CoreVector3 vSpacing(THEME->GetMetricF(m_sName, "ScrollerSpacingX"),
                               THEME->GetMetricF(m_sName, "ScrollerSpacingY"), 0);
    view.pScroller = &AddOwnedChild(std::make_unique<ActorScroller>());
    view.pScroller->Load(THEME->GetMetricF(m_sName, "ScrollerSecondsPerItem"), SCROLL_ITEMS_TO_DRAW, vNone, vNone,
                         vSpacing, vNone);
    view.pScroller->SetName("Scroller" + view.sIDSuffix);
    for (const ModeChoice& choice : m_aModeChoices)
        LoadElement(*view.pScroller, "Scroll Choice" + choice.m_sName + view.sFileSuffix, "Scroll" + view.sIDSuffix);
}

void ScreenSelectMaster::LoadChoiceElements()
{
    const char* szFirst = m_aModeChoices.empty() ? "" : m_aModeChoices.front().m_sName.c_str();
    const int iNumIconParts =
        CountParts("NumIconParts", [&](int n) { return FormatString("Icon Part%d Choice%s", n, szFirst); });
    const int iNumPreviewParts =
        CountParts("NumPreviewParts",
                   [&](int n) { return FormatString("Preview Part%d Choice%s", n, szFirst) + GetFirstFileSuffix(); });
    for (const ModeChoice& choice : m_aModeChoices)
    {
        const char* szChoice = choice.m_sName.c_str();
        // An entry is added even when the theme has no icon parts, so that m_Icons, like the
        // previews below, can be indexed by choice; its list is then just empty.
        Actors& icons = m_Icons.emplace_back();
        for (int n = 1; n <= iNumIconParts; ++n)
            icons.push_back(LoadElement(*this, FormatString("Icon Part%d Choice%s", n, szChoice),
                                        FormatString("IconPart%dChoice%s", n, szChoice)));

        for (View& view : m_Views)
        {
            Actors& previews = view.previews.emplace_back();
            for (int n = 1; n <= iNumPreviewParts; ++n)
                previews.push_back(LoadElement(*this,
                                               FormatString("Preview Part%d Choice%s", n, szChoice) + view.sFileSuffix,
                                               FormatString("PreviewPart%d", n) + view.sIDSuffix));
        }
    }
}

// Fills a default table, then overrides single entries from the theme's "from:to" pairs, which
// count from 1. With four choices Up starts as 0,0,1,2, Down as 1,2,3,3 and Auto as 1,2,3,0; the
// pair "1:3" then sets entry 0 to 2. An entry that leads to itself means no move.
void ScreenSelectMaster::LoadOptionOrder(Direction dir)
{
    const int iCount = GetNumChoices();
    const int iStep = dir == DIR_UP || dir == DIR_LEFT ? -1 : 1;
    std::vector<int>& order = m_OptionOrder[dir];
    for (int i = 0; i < iCount; ++i)
        order.push_back(dir == DIR_AUTO ? (i + 1) % iCount : std::clamp(i + iStep, 0, iCount - 1));

    const char* szDirection = DIRECTION_NAMES[dir];
    for (const CStdStr& sPair : SplitString(THEME->GetMetric(m_sName, CStdStr("OptionOrder") + szDirection), ","))
    {
        // Unsigned, so that a 0 in a pair wraps to a huge number when 1 is taken off and fails the
        // same range test as a number that is too large. A bad pair is logged and skipped, and the
        // others still count.
        unsigned uFrom = 0, uTo = 0;
        if (std::sscanf(sPair.c_str(), "%u:%u", &uFrom, &uTo) != 2)
            LOG->Warn("%s::OptionOrder%s parse error", m_sName.c_str(), szDirection);
        else if (uFrom - 1 >= order.size() || uTo - 1 >= order.size())
            LOG->Warn("%s::OptionOrder%s out of range", m_sName.c_str(), szDirection);
        else
            order[uFrom - 1] = static_cast<int>(uTo - 1);
    }
}

void ScreenSelectMaster::Run(const Actors& actors, const CStdStr& sCommandName) const
{
    for (Actor* pActor : actors)
        ActorUtil::RunCommand(*pActor, m_sName, sCommandName);
}

// Puts each cursor part at a theme offset from the first icon part of the view's choice. With no
// icon parts the offsets count from 0,0. The icon's position is read at the time of the call, so
// icons have to be placed first, as TweenOnScreen does.
void ScreenSelectMaster::PlaceCursors(const View& view) const
{
    const Actors& icons = m_Icons[m_iChoice[view.pn]];
    for (int i = 0; i < std::ssize(view.cursors); ++i)
    {
        const auto GetOffset = [&](char cAxis) {
            return THEME->GetMetricF(m_sName,
                                     FormatString("CursorPart%dP%dOffset%cFromIcon", i + 1, view.pn + 1, cAxis));
        };
        view.cursors[i]->SetXY(GetOffset('X') + (icons.empty() ? 0 : icons[0]->GetCurrentX()),
                               GetOffset('Y') + (icons.empty() ? 0 : icons[0]->GetCurrentY()));
    }
}

void ScreenSelectMaster::FocusScrollItems(const View& view) const
{
    for (int i = 0; i < GetNumChoices(); ++i)
        Run({view.pScroller->GetChildren()[i]}, GetFocusCommand(i == m_iChoice[view.pn]));
}

void ScreenSelectMaster::TweenOnScreen()
{
    const auto Enter = [this](const Actors& parts, bool bFocused)
    {
        Run(parts, GetFocusCommand(bFocused));
        for (Actor* pPart : parts)
        {
            // Ends the focus tweens at once, so the On command starts from the finished look
            // instead of queuing behind them.
            pPart->FinishTweening();
            ActorUtil::SetXYAndOnCommand(*pPart, m_sName);
        }
    };
    for (int i = 0; i < GetNumChoices(); ++i)
    {
        Enter(m_Icons[i], i == m_iChoice[PLAYER_1]);
        for (const View& view : m_Views)
            Enter(view.previews[i], i == m_iChoice[view.pn]);
    }

    for (const View& view : m_Views)
    {
        PlaceCursors(view);
        Run(view.cursors, "On");
        if (!view.pScroller)
            continue;
        view.pScroller->SetCurrentAndDestinationItem(m_iChoice[view.pn]);
        ActorUtil::SetXYAndOnCommand(*view.pScroller, m_sName);
        FocusScrollItems(view);
    }

    for (int i = 0; i < NUM_PAGES; ++i)
    {
        for (Actor* pActor : {m_Pages[i].pExplanation, m_Pages[i].pMore})
        {
            if (i == GetCurrentPage())
                ActorUtil::SetXYAndOnCommand(*pActor, m_sName);
            else
                pActor->SetXY(OFF_SCREEN, OFF_SCREEN);
        }
    }
    SortByDrawOrder();
}

// Sends off the icons and previews of the current page only. Each gets Off and then a second
// command that depends on whether any human player stands on that choice.
void ScreenSelectMaster::TweenOffScreen()
{
    for (int i = 0; i < GetNumChoices(); ++i)
    {
        if (GetPage(i) != GetCurrentPage())
            continue;
        Actors parts = m_Icons[i];
        for (const View& view : m_Views)
            parts.insert(parts.end(), view.previews[i].begin(), view.previews[i].end());
        const bool bFocused = std::ranges::any_of(HumanPlayers(), [&](PlayerNumber pn) { return m_iChoice[pn] == i; });
        Run(parts, "Off");
        Run(parts, bFocused ? "OffFocused" : "OffUnfocused");
    }

    for (const View& view : m_Views)
    {
        Run(view.cursors, "Off");
        ActorUtil::OffCommandIfNotNull(view.pScroller, m_sName);
    }
    const Page& page = m_Pages[GetCurrentPage()];
    Run({page.pExplanation, page.pMore}, "Off");
}

int ScreenSelectMaster::GetCurrentPage() const
{
    // The players are always on the same page.
    return GetPage(m_iChoice[PLAYER_1]);
}

void ScreenSelectMaster::UpdateSelectableChoices()
{
    for (int i = 0; i < GetNumChoices(); ++i)
        Run(m_Icons[i], m_aModeChoices[i].IsPlayable() ? "Enabled" : "Disabled");

    // When players act together, the first one's move carries the others along, so they are
    // already on a playable choice when their turn comes.
    for (PlayerNumber pn : HumanPlayers())
    {
        if (!m_aModeChoices[m_iChoice[pn]].IsPlayable() && !Move(pn, DIR_AUTO))
            LOG->Warn("%s has no playable choice for player %d", m_sName.c_str(), pn + 1);
    }
}

void ScreenSelectMaster::Update(float fDeltaTime)
{
    ScreenSelect::Update(fDeltaTime);
    m_fLockInputSeconds = std::max(m_fLockInputSeconds - fDeltaTime, 0.f);
}

void ScreenSelectMaster::HandleScreenMessage(ScreenMessage message)
{
    ScreenSelect::HandleScreenMessage(message);

    if (message == MSG_PostSwitchPage)
        FinishPageChange();
    else if (message == MSG_BeginFadingOut)
    {
        // The exit tweens must start before the time left is read. The extra sleep may be negative
        // to leave early, and the sum is kept at 0 or more: 0.5 seconds of tweens with an extra of
        // -0.8 gives a delay of 0.
        TweenOffScreen();
        const float fSeconds = GetTweenTimeLeft() + THEME->GetMetricF(m_sName, "ExtraSleepAfterTweenOffSeconds");
        SCREENMAN->PostMessageToTopScreen(MSG_ChoicesMade, std::max(fSeconds, 0.f));
        StopTimer();
    }
}

void ScreenSelectMaster::Navigate(PlayerNumber pn, Direction dir)
{
    if (!IgnoresInput(pn) && Move(pn, dir))
        m_soundChange.Play();
}

// Follows the direction's table from the current choice until it meets one that can be played.
// From 0, with Down as 1,2,3,3 and choice 1 unplayable, it selects 2. Tables may loop or end in
// themselves, so the visited set stops the walk at the first repeat. False means nothing changed,
// and Navigate then plays no sound.
bool ScreenSelectMaster::Move(PlayerNumber pn, Direction dir)
{
    std::set<int> visited;
    for (int i = m_OptionOrder[dir][m_iChoice[pn]]; visited.insert(i).second; i = m_OptionOrder[dir][i])
    {
        if (m_aModeChoices[i].IsPlayable())
            return ChangeSelection(pn, i);
    }
    return false;
}

bool ScreenSelectMaster::ChangeSelection(PlayerNumber pn, int iNewChoice)
{
    const int iOldChoice = m_iChoice[pn];
    if (iNewChoice == iOldChoice)
        return false;
    if (GetPage(iNewChoice) != GetPage(iOldChoice))
        return ChangePage(iNewChoice);

    // Players who act together come from the same choice, too.
    const bool bTogether = PlayersActTogether();
    if (bTogether)
        m_iChoice.fill(iNewChoice);
    m_iChoice[pn] = iNewChoice;

    Run(m_Icons[iOldChoice], "LoseFocus");
    Run(m_Icons[iNewChoice], "GainFocus");
    for (const View& view : m_Views)
    {
        // A shared view carries player 1's number, so when players act together every view is
        // updated, whoever pressed.
        if (!bTogether && view.pn != pn)
            continue;
        Run(view.previews[iOldChoice], "LoseFocus");
        Run(view.previews[iNewChoice], "GainFocus");
        Run(view.cursors, "Change");
        PlaceCursors(view);
        if (view.pScroller)
        {
            view.pScroller->SetDestinationItem(iNewChoice);
            FocusScrollItems(view);
        }
    }
    return true;
}

// Moves all players to the new choice on the other page, in two steps with input locked between
// them. It refuses once anyone has chosen, since filling m_iChoice would overwrite that player's
// choice.
bool ScreenSelectMaster::ChangePage(int iNewChoice)
{
    if (std::ranges::count(m_bChosen, true) > 0)
        return false;

    for (const View& view : m_Views)
    {
        Run(view.cursors, "PreSwitchPage");
        Run(view.previews[m_iChoice[view.pn]], "PreSwitchPage");
    }
    const CStdStr sSwitch = FormatString("SwitchToPage%d", GetPage(iNewChoice) + 1);
    for (const Actors& icons : m_Icons)
        Run(icons, sSwitch);
    for (const Page& page : m_Pages)
        Run({page.pExplanation, page.pMore}, sSwitch);

    if (GetPage(iNewChoice) == 1)
    {
        m_soundChallenge.Stop();
        m_soundChallenge.PlayRandom();
    }

    // Only now, because the PreSwitchPage commands above need the choice that is being left.
    m_iChoice.fill(iNewChoice);
    m_fLockInputSeconds = THEME->GetMetricF(m_sName, "PreSwitchPageSeconds");
    // The same time serves for the lock and the message, so input is held back until about when
    // FinishPageChange is due to place the cursors.
    PostScreenMessage(MSG_PostSwitchPage, m_fLockInputSeconds);
    return true;
}

void ScreenSelectMaster::FinishPageChange()
{
    for (const View& view : m_Views)
    {
        PlaceCursors(view);
        Run(view.cursors, "PostSwitchPage");
        Run(view.previews[m_iChoice[view.pn]], "PostSwitchPage");
    }
    m_fLockInputSeconds = THEME->GetMetricF(m_sName, "PostSwitchPageSeconds");
}

// Fixes the choice of the player who pressed, and that of every human when players act together.
// The press that completes m_bChosen for all humans posts the fade-out. Presses by a player who
// has already chosen end at IgnoresInput.
void ScreenSelectMaster::MenuStart(PlayerNumber pn)
{
    if (IgnoresInput(pn))
        return;
    const ModeChoice& choice = m_aModeChoices[m_iChoice[pn]];
    if (!choice.IsPlayable())
        return SCREENMAN->PlayInvalidSound();

    SOUND->PlayOnceFromAnnouncer(FormatString("%s comment %s", m_sName.c_str(), choice.m_sName.c_str()));
    SCREENMAN->PlayStartSound();

    float fDelay = 0;
    for (PlayerNumber human : HumanPlayers())
    {
        if (human == pn || PlayersActTogether())
            fDelay = std::max(fDelay, ChooseForPlayer(human));
    }
    if (std::ranges::all_of(HumanPlayers(), [this](PlayerNumber human) { return m_bChosen[human]; }))
    {
        m_bAllChosen = true;
        PostScreenMessage(MSG_BeginFadingOut, fDelay);
    }
}

// Marks the player and returns how long the resulting tweens last, or 0 if the player had chosen
// before. The More actors go off with the first choice because ChangePage refuses from then on.
float ScreenSelectMaster::ChooseForPlayer(PlayerNumber pn)
{
    if (m_bChosen[pn])
        return 0;
    m_bChosen[pn] = true;

    Actors affected = {m_Pages[0].pMore, m_Pages[1].pMore};
    Run(affected, "Off");
    for (const View& view : m_Views)
    {
        if (!m_bShared && view.pn != pn)
            continue;
        Run(view.cursors, "Choose");
        affected.insert(affected.end(), view.cursors.begin(), view.cursors.end());
    }
    return std::ranges::max(affected, {}, &Actor::GetTweenTimeLeft)->GetTweenTimeLeft();
}
