#include "InputFixture.h"
#include "app/GameLoop.h"
#include "arch/InputHandler/InputHandler_Win32_Para.h"
#include "arch/InputHandler/InputHandler_Win32_Pump.h"
#include "arch/LowLevelWindow/SdlUtil.h"
#include "display/CoreDisplay.h"
#include "input/CoreInput.h"
#include "support/TestDisplay.h"

#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

using namespace testing;

// The parameter is the preference ThreadedInput.
class InputHandlerTest : public InputFixture, public WithParamInterface<bool>
{
protected:
    InputHandlerTest() { PREFSMAN->m_bThreadedInput = GetParam(); }

    void TearDown() override { delete std::exchange(INPUTMAN, nullptr); }
};

class KeyboardTest : public InputHandlerTest
{
protected:
    KeyboardTest()
    {
        DISPLAY->Update(0);
        INPUTMAN = new CoreInput;
    }

    void Xdotool(const std::string& sCommands) { ASSERT_EQ(root.Run("xdotool " + sCommands).iStatus, 0); }

    TestDisplay display{TestDisplay::OPENGL};
};

TEST_P(KeyboardTest, KeysArriveByTheirPlace)
{
    // Numbers are the server's key codes: the modifiers by name would bring other keys down with them.
    const std::pair<const char*, const char*> keys[] = {{"a", "a"},
                                                        {"0", "0"},
                                                        {"grave", "`"},
                                                        {"Return", "enter"},
                                                        {"KP_Enter", "KP enter"},
                                                        {"50", "left shift"},
                                                        {"62", "right shift"},
                                                        {"37", "left ctrl"},
                                                        {"105", "right ctrl"},
                                                        {"64", "left alt"},
                                                        {"108", "right alt"},
                                                        {"133", "left meta"},
                                                        {"135", "menu"},
                                                        {"107", "prtsc"},
                                                        {"Left", "left"},
                                                        {"83", "KP 4"},
                                                        {"F12", "F12"},
                                                        {"Next", "pgdn"},
                                                        {"94", "\\"},
                                                        {"121", "?"}};
    std::string sCommand = "key";
    Texts expected;
    for (const auto& [szSent, szName] : keys)
    {
        sCommand += std::string(" ") + szSent;
        expected.insert(expected.end(), {std::string("+Key ") + szName, std::string("-Key ") + szName});
    }
    Xdotool(sCommand);
    EXPECT_EQ(AwaitChanges(expected.size()), expected);
}

TEST_P(KeyboardTest, AKeyHeldIntoANewWindowStaysDownUntilItGoesUp)
{
    // Long enough for the server to repeat it.
    Xdotool("keydown Return sleep 1");
    EXPECT_EQ(AwaitChanges(1), Texts({"+Key enter"}));

    DISPLAY->SetVideoMode({.width = 800, .height = 600, .bpp = 32});
    RunFrame();
    EXPECT_TRUE(INPUTFILTER->IsBeingPressed(OnKeyboard(KEY_ENTER)));
    const CoreTimer beforeRelease;
    Xdotool("sleep 0.3 keyup Return key b");
    EXPECT_EQ(AwaitChanges(3), Texts({"-Key enter", "+Key b", "-Key b"}));
    EXPECT_THAT(events, Contains(AllOf(Field(&InputEvent::type, IET_RELEASE),
                                       Field(&InputEvent::ts, Gt(beforeRelease.Plus(0.25f))))));
}

TEST_P(KeyboardTest, KeysMadeWhileTheWindowIsMadeAnewAreAllHeardInTheirOrder)
{
    // Right shift is held through every new window; the letters come before, between and during them.
    std::string sLetters;
    Texts expected = {"+Key right shift"};
    for (char c = 'a'; c <= 'z'; ++c)
    {
        sLetters += std::string(" ") + c;
        expected.insert(expected.end(), {std::string("+Key ") + c, std::string("-Key ") + c});
    }
    expected.push_back("-Key right shift");

    auto typing = std::async(std::launch::async,
                             [&] { return root.Run("xdotool keydown 62 key --delay 15" + sLetters + " keyup 62"); });
    for (bool bWindowed = false; typing.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
         bWindowed = !bWindowed)
        DISPLAY->SetVideoMode({.windowed = bWindowed, .width = 640, .height = 480, .bpp = 32});
    ASSERT_EQ(typing.get().iStatus, 0);
    ASSERT_EQ(AwaitChanges(expected.size()), expected);

    // Each at its own time, even those read only once a window was up: the tool waits between the letters.
    std::vector<CoreTimer> presses;
    for (const InputEvent& event : events)
        if (event.type == IET_FIRST_PRESS && event.button != KEY_RSHIFT)
            presses.push_back(event.ts);
    for (size_t i = 1; i < presses.size(); ++i)
        EXPECT_GT(presses[i].Minus(presses[i - 1]), 0.01f) << "letter " << i;
}

TEST_P(KeyboardTest, AKeyHeldAsAnotherWindowOrProgramTakesTheKeysIsLetGoThenAndNotPressedOnTheirReturn)
{
    // Nothing pumps the window's events here, so the game isn't told of the focus: only the keyboard sees it go.
    std::shared_ptr<void> pGrab;
    const std::pair<std::function<void()>, std::function<void()>> ways[] = {
        {[] { SetXInputFocus(0); }, [] { SetXInputFocus(GetSdlWindowHandle()); }},
        {[&] { pGrab = GrabXKeyboard(); }, [&] { pGrab.reset(); }}};
    for (const auto& [TakeTheKeys, GiveThemBack] : ways)
    {
        Xdotool("keydown a keydown b");
        EXPECT_EQ(AwaitChanges(2), Texts({"+Key a", "+Key b"}));
        const CoreTimer pressed = events.back().ts;

        TakeTheKeys();
        // Its release will be heard elsewhere. It comes as the keys leave, or, read late, when they were last heard.
        EXPECT_THAT(AwaitChanges(2), UnorderedElementsAre("-Key a", "-Key b"));
        const CoreTimer released;
        EXPECT_THAT(events, Each(Field(&InputEvent::ts, AllOf(Ge(pressed), Le(released)))));
        Xdotool("keyup a");
        GiveThemBack();
        // One held over the return is no press here, and goes up here.
        Xdotool("keyup b key c");
        EXPECT_EQ(AwaitChanges(2), Texts({"+Key c", "-Key c"}));
        EXPECT_FALSE(INPUTFILTER->IsBeingPressed(OnKeyboard('a')));
    }
}

TEST_P(KeyboardTest, AKeyThatLeavesWithTheFocusAndIsReadLateWentUpNoLaterThanItWasLastHeard)
{
    if (GetParam())
        GTEST_SKIP() << "The input thread hears the focus go at once.";
    Xdotool("keydown a");
    EXPECT_EQ(AwaitChanges(1), Texts({"+Key a"}));
    const CoreTimer lastHeard;

    // Nothing reads meanwhile, as in a stop of the whole game, while the key goes up elsewhere.
    SetXInputFocus(0);
    Xdotool("keyup a");
    SleepMicroseconds(300'000);
    EXPECT_EQ(AwaitChanges(1), Texts({"-Key a"}));
    EXPECT_LE(events[0].ts, lastHeard);
    SetXInputFocus(GetSdlWindowHandle());
}

TEST_P(KeyboardTest, StampsKeepTheirSpacingThroughAStall)
{
    // Nothing reads the keys meanwhile but the thread, if there is one; the server dates them either way.
    const CoreTimer start;
    Xdotool("keydown a sleep 0.3 keyup a");
    ASSERT_THAT(AwaitChanges(2), SizeIs(2));
    EXPECT_GT(events[0].ts, start);
    EXPECT_GT(events[1].ts.Minus(events[0].ts), 0.2f);
}

TEST_P(KeyboardTest, KeysMadeWhileTheWholeProgramIsStoppedKeepTheirTimes)
{
    // A key read as soon as it is made ties the server's clock to ours.
    Xdotool("key a");
    ASSERT_THAT(AwaitChanges(2), SizeIs(2));

    const ToolResult stop =
        root.Run("kill -STOP $PPID; sleep 0.1; xdotool keydown b sleep 0.3 keyup b; sleep 0.2; kill -CONT $PPID");
    const CoreTimer resumed;
    ASSERT_EQ(stop.iStatus, 0) << stop.sOutput;
    ASSERT_EQ(AwaitChanges(2), Texts({"+Key b", "-Key b"}));
    // Held for the 0.3 s that the tool waited, which a busy machine may only lengthen; stamped on resuming, the two
    // would lie together.
    EXPECT_GT(events[1].ts.Minus(events[0].ts), 0.25f);
    EXPECT_LT(events[1].ts, resumed.Plus(-0.15f));
}

TEST_P(KeyboardTest, WithoutAnXWindowKeysComeFromSdl)
{
    RecordSdlWindowHandle(nullptr);
    INPUTMAN->WindowReset();
    Xdotool("keydown 62 key Up keyup 62 sleep 0.1");
    DISPLAY->Update(0);
    EXPECT_EQ(AwaitChanges(4), Texts({"+Key right shift", "+Key up", "-Key up", "-Key right shift"}));
}

class JoystickTest : public InputHandlerTest
{
protected:
    JoystickTest() { SDL_InitSubSystem(SDL_INIT_JOYSTICK); }
    ~JoystickTest() override { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

    static SDL_Joystick* PlugIn(const char* szName)
    {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.naxes = 2;
        description.nbuttons = 30;
        description.nhats = 1;
        description.name = szName;
        SDL_Joystick* pJoystick = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&description));
        // SDL takes the first reading of an axis for its resting place.
        SDL_JoystickUpdate();
        return pJoystick;
    }
};

TEST_P(JoystickTest, ButtonsAxesAndHatsArriveWhileTheGameHasTheFocus)
{
    PlugIn("First");
    SDL_Joystick* pJoystick = PlugIn("Second");
    INPUTMAN = new CoreInput;
    EXPECT_EQ(INPUTMAN->GetJoinedDescriptions(), "Keyboard,First,Second");

    SDL_JoystickSetVirtualButton(pJoystick, 24, 1);
    SDL_JoystickSetVirtualButton(pJoystick, 6, 1);
    EXPECT_EQ(AwaitChanges(1), Texts({"+Joy2 7"}));

    SDL_JoystickSetVirtualAxis(pJoystick, 0, -24576);
    ASSERT_EQ(AwaitChanges(1), Texts({"+Joy2 Left"}));
    EXPECT_THAT(events, Contains(Field(&InputEvent::level, 0.75f)));
    SDL_JoystickSetVirtualAxis(pJoystick, 0, -13107);
    ASSERT_EQ(AwaitChanges(1), Texts({"-Joy2 Left"}));
    EXPECT_THAT(events, Contains(Field(&InputEvent::level, 0.4f)));

    SDL_JoystickSetVirtualHat(pJoystick, 0, SDL_HAT_LEFTUP);
    EXPECT_EQ(AwaitChanges(2), Texts({"+Joy2 H-Up", "+Joy2 H-Left"}));
    SDL_JoystickSetVirtualHat(pJoystick, 0, SDL_HAT_RIGHT);
    EXPECT_EQ(AwaitChanges(3), Texts({"-Joy2 H-Up", "-Joy2 H-Left", "+Joy2 H-Right"}));
    SDL_JoystickSetVirtualHat(pJoystick, 0, SDL_HAT_CENTERED);
    EXPECT_EQ(AwaitChanges(1), Texts({"-Joy2 H-Right"}));

    OnFocusChange(false);
    SDL_JoystickSetVirtualButton(pJoystick, 0, 1);
    SleepMicroseconds(50'000);
    EXPECT_EQ(AwaitChanges(1), Texts({"-Joy2 7"}));
    OnFocusChange(true);
}

TEST_P(JoystickTest, KnownPadsAreMappedToOneControllerAfterAnother)
{
    for (const char* szName : {"Unheard of", "NTPAD", "HID 0b43:0003", "Psx Gamepad"})
        PlugIn(szName);
    INPUTMAN = new CoreInput;
    INPUTMAPPER->AutoMapJoysticksForCurrentGame();
    INPUTMAPPER->SaveMappingsToDisk();

    EXPECT_THAT(root.ReadFile("Data/Keymaps.ini"),
                AllOf(HasSubstr("0-0=2-36,2-24,0-166"), HasSubstr("1-0=3-39,,"), Not(ContainsRegex("[=,][14]-"))));
}

// A named pipe stands for a pad.
class PadTest : public InputHandlerTest
{
protected:
    ~PadTest() override
    {
        for (int iPipe : pipes)
            close(iPipe);
    }

    int PlugIn(int iVendor, int iProduct)
    {
        const std::string sPath = root.GetPath("pad" + std::to_string(devices.size()));
        mkfifo(sPath.c_str(), S_IRWXU);
        devices.push_back({sPath, iVendor, iProduct});
        return pipes.emplace_back(open(sPath.c_str(), O_RDWR));
    }

    template <typename Handler>
    void Start()
    {
        std::vector<std::unique_ptr<InputHandler>> handlers;
        handlers.push_back(std::make_unique<Handler>(devices));
        INPUTMAN = new CoreInput(std::move(handlers));
    }

    static void Send(int iPipe, uint32_t iWord) { ASSERT_EQ(write(iPipe, &iWord, sizeof(iWord)), 4); }

    std::vector<HidDeviceInfo> devices;
    std::vector<int> pipes;
};

TEST_P(PadTest, ReportsGivePressesAndReleases)
{
    Send(PlugIn(0x1234, 1), 0);
    const int iFirst = PlugIn(0x0D2F, 1);
    const int iSecond = PlugIn(0x0D2F, 1);
    Start<InputHandler_Win32_Pump>();

    Send(iFirst, 0xFFFFFDFF);
    Send(iFirst, 0xFFFFFFFF);
    EXPECT_EQ(AwaitChanges(2), Texts({"+PIU UL", "-PIU UL"}));
    Send(iSecond, ~0x42000u);
    EXPECT_EQ(AwaitChanges(2), Texts({"+PIU#2 MID", "+PIU#2 P2 DR"}));
    EXPECT_FALSE(events[0].ts.IsZero());
}

TEST_P(PadTest, AChangeIsDatedWithinTheFrameThatHeardIt)
{
    const int iPad = PlugIn(0x0D2F, 1);
    Start<InputHandler_Win32_Pump>();
    RunFrame();
    const CoreTimer lastRead;
    SleepMicroseconds(200'000);
    Send(iPad, ~0x200u);
    ASSERT_EQ(AwaitChanges(1), Texts({"+PIU UL"}));
    // Read on the main thread, it came at some moment of the long frame, and is dated in the middle of it.
    EXPECT_GT(events[0].ts, lastRead.Plus(0.05f));
    EXPECT_LT(events[0].ts, CoreTimer());
    // Until the next frame's read, what it may bring is not known.
    EXPECT_EQ(INPUTMAN->GetUnreportedSince().has_value(), !GetParam());
}

TEST_P(PadTest, APadKeepsItsNumberAndLetsGoWhenPulledOut)
{
    devices.push_back({"/no/such/pad", 0x0D2F, 1});
    const int iPad = PlugIn(0x0D2F, 1);
    Start<InputHandler_Win32_Pump>();
    EXPECT_THAT(root.GetLog(), AllOf(HasSubstr("Found Pump pad 1"), Not(HasSubstr("Found Pump pad 0"))));

    Send(iPad, ~0x400u);
    EXPECT_EQ(AwaitChanges(1), Texts({"+PIU#2 DR"}));
    pipes.clear();
    close(iPad);
    EXPECT_EQ(AwaitChanges(1), Texts({"-PIU#2 DR"}));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Error reading Pump pad"));

    // Each further attempt to read would be logged.
    const std::string sLog = root.GetLog();
    SleepMicroseconds(50'000);
    RunFrame();
    EXPECT_EQ(root.GetLog(), sLog);
}

TEST_P(PadTest, TheParallelAdapterHasNineButtons)
{
    const int iPad = PlugIn(0x0507, 0x0409);
    Start<InputHandler_Win32_Para>();
    Send(iPad, ~0x280000u);
    Send(iPad, ~0u);
    EXPECT_EQ(AwaitChanges(2), Texts({"+Para 9", "-Para 9"}));
}

INSTANTIATE_TEST_SUITE_P(Threaded, KeyboardTest, Bool());
INSTANTIATE_TEST_SUITE_P(Threaded, JoystickTest, Bool());
INSTANTIATE_TEST_SUITE_P(Threaded, PadTest, Bool());
