#pragma once

#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "support/GameRoot.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDisplay.h"
#include "support/TestGame.h"

#include <gmock/gmock.h>

// A screen that shows nothing and remembers its messages. Themes can name it as "Class=ScreenProbe".
class ScreenProbe : public Screen
{
public:
    using Screen::Screen;
    void HandleScreenMessage(ScreenMessage message) override { received.push_back(message); }

    std::vector<ScreenMessage> received;
};

// The whole game but its window and input devices, over a copy of the built theme, note skins and characters, with
// no songs and, unless asked otherwise, the null renderer. Time passes only in Run, in frames of 1/60 s.
//
// A test fails if it ends with a dialog that nobody took out of m_Dialogs, as for a missing metric or element.
class ScreenFixture : public testing::Test
{
protected:
    static constexpr float FRAME_SECONDS = 1.0f / 60;

    explicit ScreenFixture(TestDisplay::Renderer renderer = TestDisplay::NULL_RENDERER);
    ~ScreenFixture() override;

    // Adds the built songs and courses to the library.
    void AddSongs();
    // Overrides metrics, given in INI form.
    void AddMetrics(std::string_view sMetrics) { m_Game.theme.AddMetrics(sMetrics); }
    // Puts a ScreenProbe behind the name, so that a test ends where the screen under test leads.
    void StandInFor(const std::string& sScreen) { m_Game.theme.SetMetric(sScreen, "Class", "ScreenProbe"); }

    // Goes to the screen and settles.
    void Open(const CStdStr& sScreen);
    // Updates and draws, for one frame at least, in frames of the given length.
    void Run(float fSeconds = 0, float fFrameSeconds = FRAME_SECONDS);
    // Runs until the top screen, whichever that is by then, has no transition running.
    void Settle();

    // Presses and releases, each followed by a frame. The game's default keys and Data/Keymaps.ini apply, and so do
    // the global keys and the codes.
    void Press(MenuButton button, PlayerNumber pn = PLAYER_1);
    void PressKey(DeviceButton key);
    void SetKey(DeviceButton key, bool bDown);

    static CStdStr GetTopName() { return SCREENMAN->GetTopScreen()->GetName(); }
    template <typename T = Screen>
    static T& GetTop()
    {
        return dynamic_cast<T&>(*SCREENMAN->GetTopScreen());
    }
    // What the BitmapTexts on the top screen say, at any depth, but for empty and hidden ones.
    static std::vector<std::string> GetTexts();
    // The first actor of the top screen, in drawing order, with that name; null when there is none.
    static const Actor* FindActor(const std::string& sName);
    // Where a system message with that text stands over the page that is open now.
    static RectF GetSystemMessageBox(const CStdStr& sText);

    struct RootWithContent : GameRoot
    {
        RootWithContent();
    };

    RootWithContent m_Root;
    ScriptedDialogs m_Dialogs;
    TestDisplay m_Display;
    TestGame m_Game{m_Root};
};
