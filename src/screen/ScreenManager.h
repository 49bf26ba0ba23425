#pragma once

#include "core/CStdStr.h"
#include "core/Rect.h"
#include "input/DeviceInput.h"
#include "screen/PromptType.h"
#include "screen/ScreenMessage.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CoreSound;
class Screen;
class ScreenSystemLayer;
struct Menu;
struct ScreenInput;

// Owns the stack of screens, of which only the top one is updated and gets input, the system layer that is drawn
// above them, and the sounds that all screens share. A screen that leaves the stack lives until the end of the
// Update, so a handler may safely replace its own screen. Main thread only.
class ScreenManager
{
public:
    // A theme must be loaded. There is no screen until the first SetNewScreen.
    ScreenManager();
    ~ScreenManager();

    void Update(float fDeltaTime);
    // A button's repeats go only to the screen that saw it go down: one that was held when the top screen began
    // repeats to nobody until it is released.
    void Input(const ScreenInput& input);
    // Draws the screens and shows them.
    void Draw();
    // Draws the screens into the frame that isn't shown yet, where a screenshot reads them. False when there is
    // nothing to draw, such as on a new screen before its first update.
    bool DrawUnshown();

    // Replaces the whole stack: at once, or in the next Update while the preference DelayedScreenLoad is on. Either
    // way the stacked screens have left, by their destructors or by Screen::BeforeReplaced, before the new one is
    // built. A screen whose constructor calls this is never shown. Screens that keep leaving before they are shown, and
    // come round again, are a theme's loop: the load that closes it throws CoreException, naming the screens.
    void SetNewScreen(const CStdStr& sName);
    // The screen that the theme's metric names, such as "NextScreen"; a fatal error that names the metric when it
    // is empty.
    void SetNewScreenNamedBy(const CStdStr& sGroup, const CStdStr& sMetric);
    // Null while the stack is empty.
    Screen* GetTopScreen() const;
    // Whether a screen anywhere on the stack would lose work if the stack were replaced.
    bool HoldsUnsavedChanges() const;

    // Covers the top screen, by name or with a pop-up that the caller has made.
    void PushScreen(const CStdStr& sName, ScreenMessage msgOnPop = MSG_None);
    void PushScreen(std::unique_ptr<Screen> pScreen, ScreenMessage msgOnPop = MSG_None);
    // The screen below gets, at once: this message, MSG_GainFocus, and the message given at the push.
    void PopScreen(ScreenMessage message = MSG_None);

    // The callbacks run as the pop-up starts to close. Without them, read ScreenPrompt's and ScreenTextEntry's last
    // answers when the message arrives.
    void Prompt(ScreenMessage msgOnPop, const CStdStr& sText, PromptType type = PROMPT_OK,
                PromptAnswer defaultAnswer = ANSWER_NO, std::function<void()> OnYes = {},
                std::function<void()> OnNo = {});
    void TextEntry(ScreenMessage msgOnPop, const CStdStr& sQuestion, const CStdStr& sInitialAnswer,
                   std::function<void(const CStdStr&)> OnOK = {}, std::function<void()> OnCancel = {});
    // After the first message, read ScreenMiniMenu's last row and answers.
    void MiniMenu(const Menu& def, ScreenMessage msgOnOK, ScreenMessage msgOnCancel = MSG_None);

    // One screen can be built while another shows, and then replace the stack without a pause.
    void PrepareScreen(const CStdStr& sName);
    void LoadPreparedScreen();
    void DeletePreparedScreen();

    // The first queues the message; the second calls the handler at once. Without a screen it is lost.
    void PostMessageToTopScreen(ScreenMessage message, float fDelay = 0);
    void SendMessageToTopScreen(ScreenMessage message);

    // A line at the top of the window. The static one neither slides in nor is logged.
    void SystemMessage(const CStdStr& sText);
    void SystemMessageStatic(const CStdStr& sText);
    // The message while it shows, else empty.
    CStdStr GetSystemMessage() const;
    RectF GetSystemMessageBox() const;
    // The height that a message stands at on the page below any pop-ups.
    float GetSystemMessageY() const;
    // Says, with the invalid sound, that what the text names was not saved, followed by the note.
    void ReportFailedSave(const CStdStr& sWhat, const CStdStr& sNote = "");
    // The same for a list of names, then what else is to be said, such as what was not saved because it waits for
    // something; that alone, without the invalid sound, when nothing failed.
    void ReportFailedSaves(const std::vector<CStdStr>& asWhat, const CStdStr& sNote = "", const CStdStr& sAlso = "");
    void RefreshCreditsText();
    void ReloadSystemLayerFonts();
    void ThemeChanged();

    void PlayStartSound();
    void PlayCoinSound();
    void PlayInvalidSound();
    void PlayScreenshotSound();
    void PlayBackSound();

private:
    struct StackEntry
    {
        std::unique_ptr<Screen> pScreen;
        ScreenMessage msgOnPop = MSG_None;
        bool bReportedReady = false;
    };

    static std::unique_ptr<Screen> CreateScreen(const CStdStr& sName);
    void LoadDelayedScreen();
    void CountUnshownScreen(const CStdStr& sName);
    void SetFromNewScreen(std::unique_ptr<Screen> pScreen, bool bStack, ScreenMessage msgOnPop = MSG_None);
    void ClearScreenStack();
    void DeleteQueuedScreens();
    void UpdateTopScreen(float fDeltaTime);
    // Follows the presses and releases, and says whether the event is a repeat of a press from before the top screen
    // began.
    bool IsLeftOverRepeat(const ScreenInput& input);

    std::unique_ptr<CoreSound> m_soundStart;
    std::unique_ptr<CoreSound> m_soundCoin;
    std::unique_ptr<CoreSound> m_soundInvalid;
    std::unique_ptr<CoreSound> m_soundScreenshot;
    std::unique_ptr<CoreSound> m_soundBack;

    std::unique_ptr<ScreenSystemLayer> m_SystemLayer;
    std::unique_ptr<Screen> m_ScreenBuffered;
    std::vector<StackEntry> m_ScreenStack;
    std::vector<std::unique_ptr<Screen>> m_vScreensToDelete;
    CStdStr m_DelayedScreen;                 // asked for and not yet loaded
    std::vector<CStdStr> m_vsUnshownScreens; // loaded, in order, since a screen last stayed for a frame
    int m_iScreensBeingBuilt = 0;            // more than one while a constructor asks for the next screen
    // Which top screen each held button went down on, counted by the screens that have come to the top.
    std::map<std::pair<InputDevice, DeviceButton>, unsigned> m_PressedOnScreen;
    unsigned m_iScreensOnTop = 0;
};

extern ScreenManager* SCREENMAN;
