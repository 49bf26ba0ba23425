/*
 * Shows the feats of the stages played and lets players with ranking feats type a name on an
 * on-screen keyboard. The constructor adds the keyboards first, then a set of actors for each
 * displayed stage, and starts a message that is posted again each time to rotate the sets.
 * MenuStart hands the selected key to TypeLetter, DeleteLetter or Finish, and each change of the
 * name goes through UpdateSelectionText to the text and to the wheels. Finish signs the records,
 * on the OK key or when the menu timer runs out, and AllFinished leaves once nobody is entering
 * any more.
 */
#include "screen/stage/ScreenNameEntryTraditional.h"

#include "actor/ActorUtil.h"
#include "actor/Banner.h"
#include "core/CoreLog.h"
#include "core/Utf8.h"
#include "course/Course.h"
#include "display/CoreDisplay.h"
#include "gameplay/PercentageDisplay.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/RankingFeat.h"
#include "rules/StageStats.h"
#include "screen/GameSoundManager.h"
#include "screen/stage/RankingName.h"
#include "screen/stage/TestStage.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"
#include "widget/DifficultyIcon.h"
#include "widget/GradeDisplay.h"
#include "widget/HighScoreWheel.h"

#include <algorithm>

REGISTER_SCREEN(ScreenNameEntryTraditional);

namespace
{
constexpr ScreenMessage MSG_ChangeDisplayedFeat = 100;

// Of the files, whatever the screen is called.
constexpr const char* GROUP = "ScreenNameEntryTraditional";

// The theme may leave these sounds out: the path is then empty, the sound stays unloaded, and
// PlayIfLoaded skips it.
void LoadOptionalSound(CoreSound& sound, const CStdStr& sElement)
{
    const CStdStr sPath = THEME->GetPathS(GROUP, sElement, true);
    if (!sPath.empty())
        sound.Load(sPath);
}

void PlayIfLoaded(CoreSound& sound)
{
    if (sound.IsLoaded())
        sound.Play();
}

std::unique_ptr<HighScoreWheel> MakeWheel(PlayerNumber pn, const StageStats& stats)
{
    const Profile& machine = *PROFILEMAN->GetMachineProfile();
    const HighScoreList& list =
        GAMESTATE->IsCourseMode() ? machine.GetCourseHighScoreList(GAMESTATE->m_pCurCourse, GAMESTATE->m_pCurTrail[pn])
                                  : machine.GetStepsHighScoreList(stats.vpSongs.front(), stats.vpSteps[pn].front());
    // The marker alone is not enough: another stage may have left the same one in this list, so
    // the percentage and the score have to match too, and exactly.
    const auto IsFromThisStage = [&](const HighScore& hs)
    {
        return hs.sName == NAME_FILL_IN_MARKER[pn] && hs.fPercentDP == stats.GetPercentDancePoints(pn) &&
               hs.iScore == stats.iScore[pn];
    };
    const auto it = std::ranges::find_if(list.vHighScores, IsFromThisStage);

    auto pWheel = std::make_unique<HighScoreWheel>();
    pWheel->Load(list, it == list.vHighScores.end() ? HighScoreWheel::NO_FOCUS : it - list.vHighScores.begin());
    return pWheel;
}

// Null when the song or course has none.
std::unique_ptr<Actor> MakeBanner(const StageStats& stats)
{
    const Course* pCourse = GAMESTATE->IsCourseMode() ? GAMESTATE->m_pCurCourse : nullptr;
    const Song* pSong = stats.vpSongs.front();
    // A course without a banner gets null, not the banner of its first song.
    if (pCourse ? !pCourse->HasBanner() : !pSong->HasBanner())
        return nullptr;
    auto pBanner = std::make_unique<Banner>();
    pBanner->Load(pCourse ? pCourse->m_sBannerPath : pSong->GetBannerPath());
    return pBanner;
}

std::unique_ptr<Actor> MakeGrade(PlayerNumber pn, Grade grade)
{
    if (grade == GRADE_NO_DATA)
        return nullptr;
    auto pGrade = std::make_unique<GradeDisplay>();
    pGrade->Load(THEME->GetPathG(GROUP, "grades"));
    pGrade->SetGrade(pn, grade);
    return pGrade;
}

std::unique_ptr<Actor> MakeDifficultyIcon(PlayerNumber pn, const StageStats& stats)
{
    auto pIcon = std::make_unique<DifficultyIcon>();
    pIcon->Load(THEME->GetPathG(GROUP, "difficulty icons"));
    if (GAMESTATE->IsCourseMode())
        pIcon->SetFromTrail(pn, GAMESTATE->m_pCurTrail[pn]);
    else
        pIcon->SetFromSteps(pn, stats.vpSteps[pn].front());
    return pIcon;
}

std::unique_ptr<Actor> MakePercent(PlayerNumber pn, const StageStats& stats)
{
    auto pPercent = std::make_unique<PercentageDisplay>();
    pPercent->SetName("ScreenNameEntryTraditional Percent");
    pPercent->Load(pn, &stats, false);
    return pPercent;
}
} // namespace

ScreenNameEntryTraditional::ScreenNameEntryTraditional(const CStdStr& sName)
    : ScreenWithMenuElements(WithTestRecords(sName)), m_fFieldOfView(THEME->GetMetricF(sName, "FOV"))
{
    LOG->Trace("ScreenNameEntryTraditional::ScreenNameEntryTraditional()");

    for (PlayerNumber pn : HumanPlayers())
    {
        m_bStillEnteringName[pn] = !GAMESTATE->GetRankingFeats(pn).empty();
        const CStdStr sOutOfRanking = ForPlayer("OutOfRankingP", pn);
        if (m_bStillEnteringName[pn])
            AddKeyboard(pn);
        else
            m_Layout.ShowGraphic(THEME->GetPathG(GROUP, sOutOfRanking), sOutOfRanking);
    }

    for (PlayerNumber pn : HumanPlayers())
        for (const StageStats& stats : g_vPlayedStageStats)
            if (!stats.vpSongs.front()->IsNeverDisplayed())
                AddFeat(pn, stats);
    // AddKeyboard already sent the names to the wheels, but m_vpWheels was still empty then, so
    // they are sent once more.
    for (PlayerNumber pn : HumanPlayers())
        ShowNameInWheels(pn, m_textSelection[pn].GetText());
    PostFeatChange();

    m_soundKey.Load(THEME->GetPathS(GROUP, "key"));
    LoadOptionalSound(m_soundChange, "change");
    LoadOptionalSound(m_soundInvalid, "invalid");
    SOUND->PlayMusic(THEME->GetPathS(GROUP, "music"));
    SortByDrawOrder();
}

ScreenNameEntryTraditional::~ScreenNameEntryTraditional()
{
    LOG->Trace("ScreenNameEntryTraditional::~ScreenNameEntryTraditional()");
}

// A negative metric would become a huge size_t and let names grow without limit. It counts as 0,
// and then TypeLetter accepts no letter.
size_t ScreenNameEntryTraditional::GetMaxNameLength() const
{
    return std::max(THEME->GetMetricI(m_sName, "MaxRankingNameLength"), 0);
}

void ScreenNameEntryTraditional::AddKeyboard(PlayerNumber pn)
{
    m_Layout.ShowGraphic(THEME->GetPathG(GROUP, ForPlayer("name frame p", pn)), ForPlayer("EntryFrameP", pn));

    NameKeyboard& keyboard = m_Keyboard[pn];
    ActorUtil::SetXYAndOnCommand(keyboard, m_sName, ForPlayer("KeyboardP", pn));
    AddChild(&keyboard);
    keyboard.Load(m_sName, pn);

    m_textSelection[pn].LoadFromFont(THEME->GetPathF(GROUP, "entry"));
    m_Layout.Show(m_textSelection[pn], ForPlayer("SelectionP", pn));

    m_sSelection[pn] = GetLastRankingName(pn, GetMaxNameLength());
    // A player with an earlier name starts on OK, so a single Start accepts it.
    if (!m_sSelection[pn].empty())
        keyboard.SelectChar(NameKeyboard::CODE_OK);
    UpdateSelectionText(pn);
    keyboard.FinishSliding();
}

void ScreenNameEntryTraditional::AddFeat(PlayerNumber pn, const StageStats& stats)
{
    // The new, empty set must be there first, since AddFeatElement appends to the last one.
    m_FeatDisplay[pn].emplace_back();
    std::unique_ptr<HighScoreWheel> pWheel = MakeWheel(pn, stats);
    // Taken before the move, which empties pWheel. The screen owns the actor from then on;
    // m_vpWheels only points to it.
    m_vpWheels.push_back(pWheel.get());
    AddFeatElement(pn, std::move(pWheel), "WheelP");
    AddFeatElement(pn, MakeBanner(stats), "BannerP");
    AddFeatElement(pn, MakeGrade(pn, stats.GetGrade(pn)), "GradeP");
    AddFeatElement(pn, MakeDifficultyIcon(pn, stats), "DifficultyP");
    AddFeatElement(pn, MakePercent(pn, stats), "ScoreP");

    // The frame is not part of the set, so it stays when ChangeDisplayedFeat hides the other
    // actors.
    Sprite& frame = AddOwnedChild(std::make_unique<Sprite>());
    frame.Load(THEME->GetPathG(GROUP, ForPlayer("banner frame p", pn)));
    ActorUtil::SetXYAndOnCommand(frame, m_sName, ForPlayer("BannerFrameP", pn));
}

void ScreenNameEntryTraditional::AddFeatElement(PlayerNumber pn, std::unique_ptr<Actor> pActor, const CStdStr& sName)
{
    // MakeBanner and MakeGrade return null when there is nothing to show; the set is then just
    // shorter.
    if (!pActor)
        return;
    Actor& actor = AddOwnedChild(std::move(pActor));
    m_FeatDisplay[pn].back().push_back(&actor);
    ActorUtil::SetXYAndOnCommand(actor, m_sName, ForPlayer(sName, pn));
    if (m_FeatDisplay[pn].size() == 1)
        return;

    // Later stages wait their turn.
    actor.FinishTweening();
    // The tweens of the On command are finished first, so that Hide starts from where they end;
    // finishing Hide at once keeps it from being seen.
    ActorUtil::RunCommand(actor, m_sName, "Hide");
    actor.FinishTweening();
}

void ScreenNameEntryTraditional::PostFeatChange()
{
    PostScreenMessage(MSG_ChangeDisplayedFeat, std::max(THEME->GetMetricF(m_sName, "FeatInterval"), 0.0f));
}

void ScreenNameEntryTraditional::ChangeDisplayedFeat()
{
    LOG->Trace("ScreenNameEntryTraditional::ChangeDisplayedFeat");
    for (PlayerNumber pn : HumanPlayers())
    {
        const std::vector<FeatDisplay>& feats = m_FeatDisplay[pn];
        // With one set there is nothing to rotate, and with none the modulo below would divide by
        // zero.
        if (feats.size() < 2)
            continue;
        for (Actor* pActor : feats[m_CurFeat[pn]])
            ActorUtil::RunCommand(*pActor, m_sName, "Hide");
        m_CurFeat[pn] = (m_CurFeat[pn] + 1) % feats.size();
        for (Actor* pActor : feats[m_CurFeat[pn]])
            ActorUtil::RunCommand(*pActor, m_sName, "Unhide");
    }
}

void ScreenNameEntryTraditional::Update(float fDeltaTime)
{
    if (IsFirstUpdate())
        SOUND->PlayOnceFromAnnouncer("name entry");
    ScreenWithMenuElements::Update(fDeltaTime);
}

void ScreenNameEntryTraditional::DrawPrimitives()
{
    // The perspective is meant for this screen's drawing only, so the push needs its pop at the
    // end.
    DISPLAY->CameraPushMatrix();
    DISPLAY->LoadMenuPerspective(m_fFieldOfView);
    ScreenWithMenuElements::DrawPrimitives();
    DISPLAY->CameraPopMatrix();
}

void ScreenNameEntryTraditional::Input(const ScreenInput& input)
{
    if (!IsTransitioning())
        ScreenWithMenuElements::Input(input);
}

void ScreenNameEntryTraditional::HandleScreenMessage(ScreenMessage message)
{
    LOG->Trace("ScreenNameEntryTraditional::HandleScreenMessage( %d )", message);
    switch (message)
    {
    case MSG_MenuTimer:
        // Finish returns at once for players who are not entering, so all can be asked. If nobody
        // was, no Finish has called AllFinished, hence the call after the loop; a repeated one
        // stops at its transition check.
        for (PlayerNumber pn : ALL_PLAYERS)
            Finish(pn);
        return AllFinished();
    case MSG_ChangeDisplayedFeat: ChangeDisplayedFeat(); return PostFeatChange();
    // Messages not listed here go no further; the base class gets only this one.
    case MSG_GoToNextScreen: return ScreenWithMenuElements::HandleScreenMessage(message);
    }
}

void ScreenNameEntryTraditional::MoveSelection(PlayerNumber pn, int iEntries)
{
    if (!m_bStillEnteringName[pn])
        return;
    m_Keyboard[pn].MoveSelection(iEntries);
    PlayIfLoaded(m_soundChange);
}

void ScreenNameEntryTraditional::MenuStart(PlayerNumber pn, InputEventType type)
{
    // With nobody left to enter, Start leaves the screen, whichever player presses it and whatever
    // the event type.
    if (!AnyStillEntering())
        return AllFinished();
    if (!m_bStillEnteringName[pn] || type != IET_FIRST_PRESS)
        return;

    const int iCode = m_Keyboard[pn].GetSelectedCode();
    if (iCode == NameKeyboard::CODE_BACKSPACE)
        return DeleteLetter(pn);
    // The two special codes are sorted out before the cast, so only letters become a char16_t.
    if (iCode != NameKeyboard::CODE_OK)
        return TypeLetter(pn, static_cast<char16_t>(iCode));
    m_soundKey.Play();
    Finish(pn);
}

void ScreenNameEntryTraditional::TypeLetter(PlayerNumber pn, char16_t cLetter)
{
    // With a maximum of 4, the fourth letter moves the keyboard to OK. A fifth is refused and
    // moves it to backspace, the key that makes room.
    if (m_sSelection[pn].size() >= GetMaxNameLength())
    {
        PlayIfLoaded(m_soundInvalid);
        return m_Keyboard[pn].SelectChar(NameKeyboard::CODE_BACKSPACE);
    }

    m_sSelection[pn] += cLetter;
    UpdateSelectionText(pn);
    m_soundKey.Play();
    if (m_sSelection[pn].size() == GetMaxNameLength())
        m_Keyboard[pn].SelectChar(NameKeyboard::CODE_OK);
}

void ScreenNameEntryTraditional::DeleteLetter(PlayerNumber pn)
{
    if (m_sSelection[pn].empty())
        return PlayIfLoaded(m_soundInvalid);
    m_sSelection[pn].pop_back();
    UpdateSelectionText(pn);
    m_soundKey.Play();
}

void ScreenNameEntryTraditional::UpdateSelectionText(PlayerNumber pn)
{
    // An underscore marks the next free place: with a maximum of 4, "AB" shows as "AB_", while a
    // full or finished name shows without it.
    const bool bRoomLeft = m_bStillEnteringName[pn] && m_sSelection[pn].size() < GetMaxNameLength();
    m_textSelection[pn].SetText(WideToUtf8(m_sSelection[pn]) + (bRoomLeft ? "_" : ""));
    ShowNameInWheels(pn, m_textSelection[pn].GetText());
}

void ScreenNameEntryTraditional::ShowNameInWheels(PlayerNumber pn, const CStdStr& sName)
{
    // Every wheel is told, also those of the other player, whose lists may hold this player's
    // records; the marker says whose name it is.
    for (HighScoreWheel* pWheel : m_vpWheels)
        pWheel->ShowFillInName(NAME_FILL_IN_MARKER[pn], sName);
}

void ScreenNameEntryTraditional::Finish(PlayerNumber pn)
{
    if (!m_bStillEnteringName[pn])
        return;
    // Cleared before the text is updated, so the underscore goes away, and before AnyStillEntering
    // is asked.
    m_bStillEnteringName[pn] = false;
    UpdateSelectionText(pn);
    HighScore named;
    // This score is only there to turn the name from SignRecords into its display form, which then
    // replaces what UpdateSelectionText has just put in the wheels.
    named.sName = SignRecords(pn, m_sSelection[pn]);
    ShowNameInWheels(pn, named.GetDisplayName());
    m_Keyboard[pn].TweenOffScreen();
    if (!AnyStillEntering())
        AllFinished();
}

bool ScreenNameEntryTraditional::AnyStillEntering() const
{
    return std::ranges::any_of(m_bStillEnteringName, std::identity());
}

void ScreenNameEntryTraditional::AllFinished()
{
    // Start presses and the timer can both lead here again while the screen is leaving; the first
    // call does the work.
    if (m_Out.IsTransitioning())
        return;
    StartTransitioning(MSG_GoToNextScreen);
    m_Layout.TweenOff();
}
