/*
 * Turns requests for screens into screens on a stack and drives the top one through each frame.
 * SetNewScreen records a name, LoadDelayedScreen builds the screen, at once or from Update, and
 * SetFromNewScreen puts it on the stack. A screen's constructor may itself ask for another screen,
 * so the loading code can be entered again while it runs. Screens taken off the stack wait in a
 * queue that Update empties, because the call that removes them may come from their own handlers.
 * A counter, raised whenever a screen arrives at the top, tells which held buttons were pressed on
 * it.
 */
#include "screen/ScreenManager.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "display/CoreTextureManager.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenInput.h"
#include "screen/ScreenPrompt.h"
#include "screen/ScreenSystemLayer.h"
#include "screen/ScreenTextEntry.h"
#include "screen/options/ScreenMiniMenu.h"
#include "song/SongManager.h"
#include "sound/CoreSound.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <utility>

ScreenManager* SCREENMAN = nullptr;

namespace
{
// A theme's flow may pass over a few screens on the way to one that shows, and come back to one of them once the
// game state has moved on; so many in a row, with one coming round again, go round for ever. Then no frame is drawn
// and no key reaches the game.
constexpr size_t MOST_UNSHOWN_SCREENS = 10;

// The operator key does nothing on these, and the preferences are saved on leaving them.
constexpr std::string_view SYSTEM_MENUS[] = {
    "ScreenOptionsMenu",     "ScreenMachineOptions", "ScreenInputOptions",      "ScreenGraphicOptions",
    "ScreenGameplayOptions", "ScreenMapControllers", "ScreenAppearanceOptions", "ScreenEdit",
    "ScreenEditMenu",        "ScreenSoundOptions"};

// The exchange stores the new answer and returns the old one, so preferences are saved only on the
// step from a system menu to a screen that isn't one: going from ScreenOptionsMenu to
// ScreenSoundOptions saves nothing. Pushed pop-ups don't pass through here and leave the flag as
// it is.
void TrackSystemMenu(std::string_view sName)
{
    const bool bIsSystemMenu = std::ranges::find(SYSTEM_MENUS, sName) != std::end(SYSTEM_MENUS);
    if (std::exchange(GAMESTATE->m_bInOperatorMenu, bIsSystemMenu) && !bIsSystemMenu &&
        !PREFSMAN->SaveGlobalPrefsToDisk())
        SCREENMAN->ReportFailedSave("the options");
}

std::unique_ptr<CoreSound> LoadCommonSound(const char* szName)
{
    auto pSound = std::make_unique<CoreSound>();
    pSound->Load(THEME->GetPathS("Common", szName));
    return pSound;
}

// The preference is read at each play, so a changed volume holds from the next sound on.
void PlayAtPreferredVolume(CoreSound& sound)
{
    CoreSoundParams params;
    params.m_fVolume = PREFSMAN->m_fSoundVolume;
    sound.Play(&params);
}

void CollectTextures()
{
    TEXTUREMAN->GarbageCollect(false);
    TEXTUREMAN->Diagnostics();
}
} // namespace

ScreenManager::ScreenManager()
{
    ASSERT(THEME);
    ASSERT(!THEME->GetCurThemeName().empty());
    ThemeChanged();
}

ScreenManager::~ScreenManager()
{
    LOG->Trace("ScreenManager::~ScreenManager()");

    // A screen's destructor may still call the manager, which must then be whole.
    for (StackEntry& entry : std::exchange(m_ScreenStack, {}))
        m_vScreensToDelete.push_back(std::move(entry.pScreen));
    // The stack is already empty here, so a destructor that asks for the top screen gets null, not
    // a screen that is being destroyed.
    m_vScreensToDelete.clear();
    m_ScreenBuffered.reset();
}

// Also run by the constructor, when there is no screen yet. Screens already on the stack are not
// rebuilt.
void ScreenManager::ThemeChanged()
{
    LOG->Trace("ScreenManager::ThemeChanged");
    m_soundStart = LoadCommonSound("start");
    m_soundCoin = LoadCommonSound("coin");
    m_soundInvalid = LoadCommonSound("invalid");
    m_soundScreenshot = LoadCommonSound("screenshot");
    m_soundBack = LoadCommonSound("back");

    m_SystemLayer = std::make_unique<ScreenSystemLayer>();
    m_SystemLayer->RefreshCreditsText();
}

Screen* ScreenManager::GetTopScreen() const
{
    return m_ScreenStack.empty() ? nullptr : m_ScreenStack.back().pScreen.get();
}

bool ScreenManager::HoldsUnsavedChanges() const
{
    // With one pop-up over an editor, the editor has i = 0 of 2 and counts as covered; the pop-up,
    // being last, is asked only about its own changes.
    for (size_t i = 0; i < m_ScreenStack.size(); ++i)
    {
        const Screen& screen = *m_ScreenStack[i].pScreen;
        const bool bCovered = i + 1 < m_ScreenStack.size();
        // The first question is the cheaper: an editor's answer compares the whole song.
        if ((bCovered && screen.CountsScreensAboveAsWork()) || screen.HasUnsavedChanges())
            return true;
    }
    return false;
}

void ScreenManager::Update(float fDeltaTime)
{
    // UpdateTopScreen relies on this: it runs only when no request is waiting, and then the stack
    // can't be empty.
    ASSERT(!m_ScreenStack.empty() || m_DelayedScreen != "");

    // A screen that is about to be replaced may stand on a game state that has been reset.
    if (m_DelayedScreen.empty())
        UpdateTopScreen(fDeltaTime);
    m_SystemLayer->Update(fDeltaTime);
    // Frees what the top screen's update took off the stack, now that none of that screen's code
    // is running any more.
    DeleteQueuedScreens();

    if (m_DelayedScreen.empty())
        return;
    // The old textures go before the new ones come.
    ClearScreenStack();
    DeleteQueuedScreens();
    LoadDelayedScreen();
}

void ScreenManager::UpdateTopScreen(float fDeltaTime)
{
    // The time that it took to load is no part of a screen's first frame.
    Screen* pScreen = GetTopScreen();
    pScreen->Update(pScreen->IsFirstUpdate() ? 0 : fDeltaTime);

    // Taken only after the update, which may have pushed, popped or replaced screens; a push can
    // also move the vector's entries and leave an older reference dangling.
    StackEntry& top = m_ScreenStack.back();
    if (top.pScreen.get() != pScreen || !m_DelayedScreen.empty())
        return;
    // The screen came through its update and stays, so the run of screens that left unshown is
    // over.
    m_vsUnshownScreens.clear();
    if (!top.bReportedReady && !pScreen->IsTransitioning())
    {
        top.bReportedReady = true;
        LOG->Trace("Screen %s is ready", pScreen->GetName().c_str());
    }
}

void ScreenManager::Input(const ScreenInput& input)
{
    // Asked before anything else, so that presses and releases are recorded even while a load is
    // waiting and the event itself goes to no screen.
    if (IsLeftOverRepeat(input))
        return;
    if (!m_ScreenStack.empty() && m_DelayedScreen.empty())
        GetTopScreen()->Input(input);
}

// Compares the counter at the press with the counter now. A button pressed at 4 repeats while the
// counter is 4. A pop-up raises it to 5, and the repeats are dropped; closing the pop-up makes it
// 6, not 4 again, so the button stays silent on the old screen too until it is released and
// pressed anew.
bool ScreenManager::IsLeftOverRepeat(const ScreenInput& input)
{
    const std::pair button{input.DeviceI.device, input.DeviceI.button};
    switch (input.type)
    {
    case IET_FIRST_PRESS: m_PressedOnScreen[button] = m_iScreensOnTop; return false;
    case IET_RELEASE: m_PressedOnScreen.erase(button); return false;
    case IET_SLOW_REPEAT:
    case IET_FAST_REPEAT:
    {
        // A press that nobody saw, such as a global key's, counts as one from before.
        const auto it = m_PressedOnScreen.find(button);
        return it == m_PressedOnScreen.end() || it->second != m_iScreensOnTop;
    }
    default: return false;
    }
}

void ScreenManager::Draw()
{
    if (DrawUnshown())
        DISPLAY->EndFrame();
}

bool ScreenManager::DrawUnshown()
{
    Screen* pTop = GetTopScreen();
    // BeginFrame stands last so that no frame is begun when there is nothing to draw. A result of
    // true leaves the frame open, and Draw then ends it.
    if (!pTop || pTop->IsFirstUpdate() || !m_DelayedScreen.empty() || !DISPLAY->BeginFrame())
        return false;

    // The top screen's answer alone decides for the whole stack. Drawing goes from the bottom up,
    // so that a pop-up lands over its page.
    if (pTop->DrawsScreensBelow())
    {
        for (const StackEntry& entry : m_ScreenStack)
            entry.pScreen->Draw();
    }
    else
        pTop->Draw();
    m_SystemLayer->Draw();
    return true;
}

// Runs the screen's constructor, which may come back into SetNewScreen; the logged time then
// includes whatever was loaded inside it. The new screen is handed to the caller and is not yet on
// the stack.
std::unique_ptr<Screen> ScreenManager::CreateScreen(const CStdStr& sName)
{
    SOUND->HandleSongTimer(true);
    SONGMAN->CompressNoteData();

    const CoreTimer started;
    LOG->Trace("Loading screen %s", sName.c_str());
    std::unique_ptr<Screen> pScreen = Screen::Create(sName);
    LOG->Trace("Loaded %s in %f", sName.c_str(), started.SecondsSince());

    // So that the loading time is not taken for a skipped frame.
    DISPLAY->ResetStats();
    return pScreen;
}

void ScreenManager::SetNewScreen(const CStdStr& sName)
{
    // Left by a theme that lacks the metric; it would otherwise pass for no request at all.
    if (sName.empty())
        CoreException::Throw("Invalid Screen class name ''");

    // There is room for one request: a second one made before the load overwrites the first.
    m_DelayedScreen = sName;
    if (!PREFSMAN->m_bDelayedScreenLoad)
        LoadDelayedScreen();
}

void ScreenManager::SetNewScreenNamedBy(const CStdStr& sGroup, const CStdStr& sMetric)
{
    const CStdStr sName = THEME->GetMetric(sGroup, sMetric);
    // Tested here, ahead of the same test in SetNewScreen, because only here is the metric's name
    // known.
    if (sName.empty())
        CoreException::Throw("Invalid Screen class name '': the theme's %s::%s is empty", sGroup.c_str(),
                             sMetric.c_str());
    SetNewScreen(sName);
}

// Looks for a loop once ten screens have gone by unshown; a long run without a repeat is let
// through. For A B C B C B C B C B, the last B came before at index 7, so the period is 2. From
// there the entry moves back while each name equals the one two places later, and stops at index
// 1, because A differs from C. The message then reads "B -> C -> B".
void ScreenManager::CountUnshownScreen(const CStdStr& sName)
{
    m_vsUnshownScreens.push_back(sName);
    if (m_vsUnshownScreens.size() < MOST_UNSHOWN_SCREENS)
        return;
    const std::vector<CStdStr>& vsRun = m_vsUnshownScreens;
    const auto itLast = std::find(vsRun.rbegin() + 1, vsRun.rend(), sName);
    if (itLast == vsRun.rend())
        return;

    // Named from where the run went into it, which is where the theme's author will look first.
    const auto iPeriod = std::distance(vsRun.rbegin(), itLast);
    auto itEntry = vsRun.end() - 1 - iPeriod;
    while (itEntry != vsRun.begin() && *(itEntry - 1) == *(itEntry - 1 + iPeriod))
        --itEntry;
    const CStdStr sLoop = JoinStrings(" -> ", itEntry, itEntry + iPeriod + 1);
    // Emptied before the throw, so that a load after the exception starts a new count.
    m_vsUnshownScreens.clear();
    CoreException::Throw("The theme's screens go round in a loop, each leaving before it is shown: %s", sLoop.c_str());
}

void ScreenManager::LoadDelayedScreen()
{
    while (!m_DelayedScreen.empty())
    {
        // Emptied before the screen is built, so that a name found here afterwards is a new
        // request.
        const CStdStr sName = std::exchange(m_DelayedScreen, "");
        CountUnshownScreen(sName);
        if (m_ScreenBuffered)
            DeletePreparedScreen();

        // When Update does the load, the stack is empty by now and the old destructors have run.
        // In a load made at once, a screen can get this call more than once, since a constructor
        // that asks for another screen brings the code here again.
        for (const StackEntry& entry : m_ScreenStack)
            entry.pScreen->BeforeReplaced();

        // A constructor that asks for another screen has it loaded by now, or waiting, and its own is dropped.
        const Screen* pOldTop = GetTopScreen();
        std::unique_ptr<Screen> pScreen = CreateScreen(sName);
        // A load made at once from within the constructor has already filled the stack. The old
        // top still exists in the deletion queue, so its address can't have been reused for the
        // new screen.
        if (GetTopScreen() != pOldTop)
            return;
        // With delayed loading, the constructor's request is still only a name, and the next round
        // builds it.
        if (!m_DelayedScreen.empty())
            continue;

        TrackSystemMenu(sName);
        LOG->Trace("... SetFromNewScreen");
        SetFromNewScreen(std::move(pScreen), false);
        return;
    }
}

void ScreenManager::SetFromNewScreen(std::unique_ptr<Screen> pScreen, bool bStack, ScreenMessage msgOnPop)
{
    RefreshCreditsText();
    if (!bStack)
        ClearScreenStack();
    // Posted, not sent, so that the handler runs when the screen is already on the stack. It has
    // to come before the move, which empties pScreen.
    pScreen->PostScreenMessage(MSG_GainFocus);
    m_ScreenStack.push_back({std::move(pScreen), msgOnPop});
    ++m_iScreensOnTop;
}

void ScreenManager::ClearScreenStack()
{
    // Only the top screen is told: the covered ones got this message when they were covered. On an
    // empty stack it goes nowhere.
    SendMessageToTopScreen(MSG_LoseFocus);
    for (StackEntry& entry : m_ScreenStack)
        m_vScreensToDelete.push_back(std::move(entry.pScreen));
    m_ScreenStack.clear();
}

void ScreenManager::DeleteQueuedScreens()
{
    // Textures are collected only after screens have really gone, so an ordinary frame doesn't pay
    // for it.
    if (m_vScreensToDelete.empty())
        return;
    m_vScreensToDelete.clear();
    CollectTextures();
}

// The screen below loses focus before the new one is built; in the overload that takes a finished
// screen, the constructor has run first.
void ScreenManager::PushScreen(const CStdStr& sName, ScreenMessage msgOnPop)
{
    SendMessageToTopScreen(MSG_LoseFocus);
    SetFromNewScreen(CreateScreen(sName), true, msgOnPop);
}

void ScreenManager::PushScreen(std::unique_ptr<Screen> pScreen, ScreenMessage msgOnPop)
{
    SendMessageToTopScreen(MSG_LoseFocus);
    SetFromNewScreen(std::move(pScreen), true, msgOnPop);
}

void ScreenManager::PopScreen(ScreenMessage message)
{
    // The last screen can't be popped, as nothing would be left to receive the messages below; it
    // can only be replaced.
    ASSERT(m_ScreenStack.size() >= 2);
    SendMessageToTopScreen(MSG_LoseFocus);
    // Copied out now, because pop_back destroys the entry that holds it.
    const ScreenMessage msgOnPop = m_ScreenStack.back().msgOnPop;
    // Kept alive in the queue, since a pop-up calls this from its own message handler and still
    // has to return from it.
    m_vScreensToDelete.push_back(std::move(m_ScreenStack.back().pScreen));
    m_ScreenStack.pop_back();
    // Lets the log report the uncovered screen as ready once more.
    m_ScreenStack.back().bReportedReady = false;
    ++m_iScreensOnTop;

    // Each call looks up the top screen afresh, so if one handler changes the stack, the messages
    // after it go to the new top. MSG_None is delivered like any other.
    SendMessageToTopScreen(message);
    SendMessageToTopScreen(MSG_GainFocus);
    SendMessageToTopScreen(msgOnPop);
}

void ScreenManager::Prompt(ScreenMessage msgOnPop, const CStdStr& sText, PromptType type, PromptAnswer defaultAnswer,
                           std::function<void()> OnYes, std::function<void()> OnNo)
{
    PushScreen(std::make_unique<ScreenPrompt>(sText, type, defaultAnswer, std::move(OnYes), std::move(OnNo)), msgOnPop);
}

void ScreenManager::TextEntry(ScreenMessage msgOnPop, const CStdStr& sQuestion, const CStdStr& sInitialAnswer,
                              std::function<void(const CStdStr&)> OnOK, std::function<void()> OnCancel)
{
    PushScreen(std::make_unique<ScreenTextEntry>("ScreenTextEntry", sQuestion, sInitialAnswer, std::move(OnOK),
                                                 std::move(OnCancel)),
               msgOnPop);
}

// Both messages go to the menu itself, so the push carries none of its own and the pop adds only
// MSG_None.
void ScreenManager::MiniMenu(const Menu& def, ScreenMessage msgOnOK, ScreenMessage msgOnCancel)
{
    PushScreen(std::make_unique<ScreenMiniMenu>(def, msgOnOK, msgOnCancel));
}

// Only one screen can be waiting. It is built while the stack is still in place, and
// LoadDelayedScreen deletes it if another screen is asked for first.
void ScreenManager::PrepareScreen(const CStdStr& sName)
{
    ASSERT(m_ScreenBuffered == NULL);
    m_ScreenBuffered = CreateScreen(sName);
}

void ScreenManager::LoadPreparedScreen()
{
    ASSERT(m_ScreenBuffered != NULL);
    // The move leaves the pointer null, so another screen can be prepared afterwards.
    SetFromNewScreen(std::move(m_ScreenBuffered), false);
}

void ScreenManager::DeletePreparedScreen()
{
    m_ScreenBuffered.reset();
    TEXTUREMAN->GarbageCollect(false);
}

void ScreenManager::PostMessageToTopScreen(ScreenMessage message, float fDelay)
{
    if (Screen* pTop = GetTopScreen())
        pTop->PostScreenMessage(message, fDelay);
}

void ScreenManager::SendMessageToTopScreen(ScreenMessage message)
{
    if (Screen* pTop = GetTopScreen())
        pTop->HandleScreenMessage(message);
}

float ScreenManager::GetSystemMessageY() const
{
    // A page whose own texts fill the usual line, such as the editor's, names another; pop-ups over it keep it.
    const CStdStr sPage = m_ScreenStack.empty() ? CStdStr() : m_ScreenStack.front().pScreen->GetName();
    if (!sPage.empty() && THEME->HasMetric(sPage, "SystemMessageY"))
        return THEME->GetMetricF(sPage, "SystemMessageY");
    return THEME->GetMetricF("ScreenSystemLayer", "MessageY");
}

void ScreenManager::SystemMessage(const CStdStr& sText)
{
    // The text goes in as an argument, not as the format, so a percent sign in it does no harm.
    LOG->Trace("%s", sText.c_str());
    m_SystemLayer->SystemMessage(sText, GetSystemMessageY());
}

void ScreenManager::ReportFailedSave(const CStdStr& sWhat, const CStdStr& sNote)
{
    PlayInvalidSound();
    SystemMessage("Couldn't save " + sWhat + " (see log.txt)" + (sNote.empty() ? "" : "; " + sNote));
}

void ScreenManager::ReportFailedSaves(const std::vector<CStdStr>& asWhat, const CStdStr& sNote, const CStdStr& sAlso)
{
    // The note belongs to a failure and is dropped when there was none.
    if (asWhat.empty())
    {
        if (!sAlso.empty())
            SystemMessage(sAlso);
        return;
    }
    // If either part is empty, joining them gives the other without a stray full stop. With names
    // A and B, note N and addition M, the message is "Couldn't save A, B (see log.txt); N. M".
    const CStdStr sAfter = sNote.empty() || sAlso.empty() ? sNote + sAlso : sNote + ". " + sAlso;
    ReportFailedSave(JoinStrings(", ", asWhat), sAfter);
}

void ScreenManager::SystemMessageStatic(const CStdStr& sText)
{
    m_SystemLayer->SystemMessageStatic(sText, GetSystemMessageY());
}

RectF ScreenManager::GetSystemMessageBox() const
{
    return m_SystemLayer->GetMessageBox();
}

CStdStr ScreenManager::GetSystemMessage() const
{
    return m_SystemLayer->GetMessage();
}

void ScreenManager::RefreshCreditsText()
{
    m_SystemLayer->RefreshCreditsText();

    std::vector<CStdStr> asJoined;
    for (const PlayerNumber pn : ALL_PLAYERS)
        if (GAMESTATE->m_bSideJoined[pn])
            asJoined.push_back(FormatString("P%i", pn + 1));
    // The joined string is a temporary that lives until this call is over, so its pointer must not
    // be kept for later.
    LOG->SetKeyedLine("JOINED", "Players joined: %s", asJoined.empty() ? "none" : JoinStrings(", ", asJoined).c_str());
}

void ScreenManager::ReloadSystemLayerFonts()
{
    m_SystemLayer->ReloadFonts();
}

void ScreenManager::PlayStartSound()
{
    PlayAtPreferredVolume(*m_soundStart);
}

void ScreenManager::PlayCoinSound()
{
    PlayAtPreferredVolume(*m_soundCoin);
}

void ScreenManager::PlayInvalidSound()
{
    PlayAtPreferredVolume(*m_soundInvalid);
}

void ScreenManager::PlayScreenshotSound()
{
    PlayAtPreferredVolume(*m_soundScreenshot);
}

void ScreenManager::PlayBackSound()
{
    PlayAtPreferredVolume(*m_soundBack);
}
