#include "app/GlobalInput.h"

#include "app/GameLoop.h"
#include "app/Graphics.h"
#include "display/CoreDisplay.h"
#include "input/InputFilter.h"
#include "profile/Bookkeeper.h"
#include "profile/ProfileManager.h"
#include "support/GameRoot.h"
#include "support/ScreenFixture.h"
#include "support/TestGame.h"

#include <gmock/gmock.h>
#include <regex>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Remembers each key but Alt pressed on it, and whether the window was a window then.
class ScreenKeyProbe : public Screen
{
public:
    using Screen::Screen;
    void Input(const ScreenInput& input) override
    {
        if (input.IsFirstPress() && !input.IsKey(KEY_LALT))
            s_Keys.emplace_back(input.DeviceI.button, DISPLAY->GetVideoModeParams().windowed);
    }

    static inline std::vector<std::pair<DeviceButton, bool>> s_Keys;
};
REGISTER_SCREEN(ScreenKeyProbe);

class ModeTogglesTest : public ScreenFixture
{
protected:
    ModeTogglesTest()
    {
        AddMetrics("[ScreenKeyProbe]\nClass=ScreenKeyProbe\n");
        Open("ScreenKeyProbe");
        ScreenKeyProbe::s_Keys.clear();
        ReportVideoMode(true);
        m_iLogBefore = m_Root.GetLog().size();
    }

    // Keys that came while the main thread was busy, making a window: they wait, each with its own time, for the
    // frame after.
    static void Queue(std::initializer_list<std::pair<DeviceButton, bool>> keys)
    {
        for (const auto& [key, bDown] : keys)
            INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, key, bDown ? 1.0f : 0.0f, CoreTimer()}, bDown);
    }
    static void QueueAltEnter(int iPresses)
    {
        Queue({{KEY_LALT, true}});
        for (int i = 0; i < iPresses; ++i)
            Queue({{KEY_ENTER, true}, {KEY_ENTER, false}});
        Queue({{KEY_LALT, false}});
    }

    // Each new mode is told on screen, and so in the log.
    int CountRebuilds() const
    {
        const std::string sLog = m_Root.GetLog().substr(m_iLogBefore);
        static const std::regex REPORT("(Windowed|Fullscreen) [0-9]+x[0-9]+ ");
        return static_cast<int>(std::distance(std::sregex_iterator(sLog.begin(), sLog.end(), REPORT), {}));
    }
    static bool IsWindowed() { return DISPLAY->GetVideoModeParams().windowed; }

    size_t m_iLogBefore = 0;
};
} // namespace

TEST_F(ModeTogglesTest, AltEnterPressesThatWaitedTogetherComeToOneRebuildAtMost)
{
    // Each press asks for the other mode than the window's: an even number, for none.
    int iRebuilds = 0;
    for (const int iPresses : {1, 2, 3, 4, 5, 20, 1})
    {
        const bool bWasWindowed = IsWindowed();
        QueueAltEnter(iPresses);
        Run();
        iRebuilds += iPresses % 2;
        EXPECT_EQ(CountRebuilds(), iRebuilds) << iPresses << " presses";
        EXPECT_EQ(IsWindowed(), bWasWindowed != (iPresses % 2 == 1)) << iPresses << " presses";
    }
    EXPECT_THAT(m_Root.GetLog(),
                testing::HasSubstr("Alt+Enter pressed 20 times in one frame: the window stays as it is"));

    // The keys that came after a press are handled before the window is made anew.
    const bool bWasWindowed = IsWindowed();
    QueueAltEnter(1);
    Queue({{KEY_ESC, true}, {KEY_ESC, false}});
    Run();
    EXPECT_THAT(ScreenKeyProbe::s_Keys, ElementsAre(std::pair(KEY_ESC, bWasWindowed)));
    EXPECT_NE(IsWindowed(), bWasWindowed);
}

TEST_F(ModeTogglesTest, TheNewWindowWaitsWhileBackIsHeldAsItMayBeOnItsWayToLeaveTheScreen)
{
    const bool bWasWindowed = IsWindowed();
    QueueAltEnter(3);
    Queue({{KEY_ESC, true}});
    Run(0.5f);
    EXPECT_THAT(ScreenKeyProbe::s_Keys, ElementsAre(std::pair(KEY_ESC, bWasWindowed)));
    EXPECT_EQ(CountRebuilds(), 0);
    EXPECT_THAT(m_Root.GetLog(), testing::HasSubstr("Alt+Enter waits for Back to be let go."));

    // Presses made meanwhile count with those that wait.
    QueueAltEnter(2);
    Queue({{KEY_ESC, false}});
    Run();
    EXPECT_EQ(CountRebuilds(), 1);
    EXPECT_NE(IsWindowed(), bWasWindowed);
}

TEST_F(ModeTogglesTest, AQuitAfterAltEnterPressesEndsTheGameWithNoNewWindow)
{
    QueueAltEnter(3);
    Queue({{KEY_LALT, true}, {KEY_F4, true}, {KEY_F4, false}, {KEY_LALT, false}});
    Run();
    EXPECT_TRUE(IsQuitting());
    EXPECT_EQ(CountRebuilds(), 0);
    EXPECT_THAT(m_Root.GetLog(), testing::HasSubstr("Alt+Enter left undone: the game is ending."));
}

TEST_F(ModeTogglesTest, AnEndSignalDuringARebuildLeavesTheWaitingPressesUndone)
{
    QueueAltEnter(1);
    // What the signal thread does, while the main thread makes the window.
    ExitGame();
    Run();
    EXPECT_EQ(CountRebuilds(), 0);
}

TEST(GlobalInput, SavingTheStatisticsOnAFullDiskSaysWhatFailedAndKeepsTheOldFiles)
{
    GameRoot root;
    TestGame game(root);
    TestGame::Start();
    TestGame::AddDefaultLocalProfile(PLAYER_1, "Ann");
    ASSERT_TRUE(PROFILEMAN->LoadFirstAvailableProfile(PLAYER_1));
    const std::string sPlayerStats = PROFILEMAN->GetProfileDir(PlayerToProfileSlot(PLAYER_1)) + "Stats.xml";
    const std::string FILES[] = {"Data/Coins.dat", "Data/MachineProfile/Stats.xml", sPlayerStats};

    EXPECT_THAT(SaveStatistics(), IsEmpty());
    std::vector<std::string> asBefore;
    for (const std::string& sFile : FILES)
        asBefore.push_back(root.ReadFile(sFile));

    BOOKKEEPER->CoinInserted();
    PROFILEMAN->IncrementToastiesCount(PLAYER_1);
    {
        const FullDisk full(500);
        EXPECT_THAT(SaveStatistics(), ElementsAre("coin counts", "machine stats", "P1 stats"));
    }
    for (size_t i = 0; i < std::size(FILES); ++i)
        EXPECT_EQ(root.ReadFile(FILES[i]), asBefore[i]) << FILES[i];
    EXPECT_EQ(root.Run("find . -name 'new.*.new'").sOutput, "");

    // The player has gone, but what the profile couldn't save has not.
    PROFILEMAN->UnloadProfile(PLAYER_1);
    EXPECT_THAT(SaveStatistics(), IsEmpty());
    EXPECT_THAT(root.ReadFile(sPlayerStats), testing::HasSubstr("<NumToasties>1<"));
}
