/*
 * Checks that a fault after the X server has hung up ends as a lost display, and another fault as
 * a crash. FakeDisplay plays both ends of the connection in one process and points DISPLAY at it.
 * The crash handler has to be installed before SetDisplayLossHandler, as a fault that is no loss
 * is passed on to it. The exit code then tells which way the process went.
 */
#include "arch/Host/DisplayLoss.h"

#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// These must differ from each other and from EXIT_FAILURE, the code of the quiet exit.
constexpr int LOST = 41;
constexpr int CRASHED = 42;

// A display of its own number: a listening socket named as a local X server's, and one connection to it, which the
// "server" may hang up.
class FakeDisplay
{
public:
    FakeDisplay()
    {
        // Starting from the process ID keeps test runs side by side apart: process 45123 tries
        // 35123 first, and goes up while a number is taken.
        for (m_iNumber = 30000 + getpid() % 20000; !Listen(); ++m_iNumber)
            ;
        m_iClient = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = GetAddress();
        // Succeeds before accept is called, because the listening socket queues the connection.
        // One thread can so play both sides.
        EXPECT_EQ(connect(m_iClient, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        m_iServerSide = accept(m_iListener, nullptr, nullptr);
        setenv("DISPLAY", (":" + std::to_string(m_iNumber)).c_str(), 1);
    }

    void HangUp() const { close(m_iServerSide); }
    std::string GetName() const { return ":" + std::to_string(m_iNumber); }

private:
    // Abstract, as X servers on Linux listen: nothing is left on disk.
    sockaddr_un GetAddress() const
    {
        sockaddr_un address = {.sun_family = AF_UNIX, .sun_path = {}};
        // The name starts at byte 1, as a zero in byte 0 marks it as abstract. Its length counts
        // too, trailing zeros included, so bind and connect must both pass the full size of the
        // address.
        snprintf(address.sun_path + 1, sizeof(address.sun_path) - 1, "/tmp/.X11-unix/X%d", m_iNumber);
        return address;
    }

    bool Listen()
    {
        m_iListener = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = GetAddress();
        if (bind(m_iListener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return listen(m_iListener, 1) == 0;
        close(m_iListener);
        return false;
    }

    int m_iNumber = 0;
    int m_iListener = -1;
    int m_iClient = -1;
    int m_iServerSide = -1;
};

void ExitAsLost(const CStdStr& sWhat, bool)
{
    fprintf(stderr, "%s\n", sWhat.c_str());
    _exit(LOST);
}

// Stands for the crash handler, which the display's loss is set up after.
void TakeFaultsAsCrashes()
{
    struct sigaction action = {};
    action.sa_handler = [](int) { _exit(CRASHED); };
    sigaction(SIGSEGV, &action, nullptr);
}

[[gnu::noinline]] void Fault()
{
    // Volatile, so that the compiler can't see a bad address and drop the write. Address 16 lies
    // in the first page, which Linux keeps unmapped.
    volatile uintptr_t iAddress = 16;
    *reinterpret_cast<volatile int*>(iAddress) = 1;
}

TEST(DisplayLoss, AFaultOnceTheServerHasHungUpIsTheDisplayLostAndAnyOtherIsACrash)
{
    // Runs in the child process that EXPECT_EXIT makes, so its signal handlers and its DISPLAY
    // don't reach the other tests.
    const auto FaultWith = [](bool bHungUp)
    {
        const FakeDisplay display;
        TakeFaultsAsCrashes();
        SetDisplayLossHandler(ExitAsLost);
        if (bHungUp)
            display.HangUp();
        Fault();
    };
    EXPECT_EXIT(FaultWith(true), testing::ExitedWithCode(LOST),
                "Lost the X display \":[0-9]+\": the X server closed the game's connection");
    EXPECT_EXIT(FaultWith(false), testing::ExitedWithCode(CRASHED), "");
}
TEST(DisplayLoss, AProcessForkedToShowABoxLeavesQuietlyAndLeavesTheTellingToTheGame)
{
    const auto FaultInTheBox = []
    {
        const FakeDisplay display;
        TakeFaultsAsCrashes();
        SetDisplayLossHandler(ExitAsLost);
        LeaveQuietlyOnDisplayLoss();
        display.HangUp();
        Fault();
    };
    // The pattern allows no output at all.
    EXPECT_EXIT(FaultInTheBox(), testing::ExitedWithCode(EXIT_FAILURE), "^$");
}
} // namespace
