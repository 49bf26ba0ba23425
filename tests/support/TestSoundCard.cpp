#include "support/TestSoundCard.h"

#include "core/CoreTimer.h"
#include "support/GameRoot.h"

#include <alsa/asoundlib.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int START_TIMEOUT_SECONDS = 30;

// The sound server and the recorder stand in for the desktop's, which run in real time; so do these where that is
// allowed, so that a busy machine does not make them drop what is played or hear it late.
constexpr sched_param REAL_TIME = {.sched_priority = 30};

std::string InRealTimeIfAllowed(const std::string& sCommand)
{
    return "chrt -r 30 true 2>/dev/null && exec chrt -r 30 " + sCommand + "; exec " + sCommand;
}

// The child ends with this process, however that ends.
pid_t Spawn(const std::string& sCommand, int iOutput)
{
    const pid_t iChild = fork();
    if (iChild != 0)
        return iChild;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(iOutput, STDOUT_FILENO);
    execl("/bin/sh", "sh", "-c", sCommand.c_str(), nullptr);
    _exit(1);
}

void End(pid_t& iProcess)
{
    if (iProcess <= 0)
        return;
    kill(iProcess, SIGKILL);
    waitpid(std::exchange(iProcess, 0), nullptr, 0);
}
} // namespace

TestSoundCard::TestSoundCard(const GameRoot& root)
{
    root.WriteFile("pulse/.asoundrc", "pcm.!default { type pulse }\n");
    std::filesystem::permissions(root.GetPath("pulse"), std::filesystem::perms::owner_all);
    for (const char* szVariable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
        setenv(szVariable, root.GetPath("pulse").c_str(), true);
    unsetenv("PULSE_SERVER");
    // ALSA keeps the configuration it read first, which may have been from another home with no such device.
    snd_config_update_free_global();

    m_iServer = Spawn("exec pulseaudio -n --exit-idle-time=-1 --disable-shm -L module-native-protocol-unix "
                      "-L 'module-null-sink rate=44100 norewinds=1' 2>/dev/null",
                      STDOUT_FILENO);
    for (const CoreTimer start; root.Run("pactl list short sinks").sOutput.find("null") == std::string::npos;)
    {
        if (start.SecondsSince() > START_TIMEOUT_SECONDS)
            throw std::runtime_error("PulseAudio did not start");
        SleepMicroseconds(50'000);
    }
    // The server sets its own priority as it starts, so it is raised once it runs. Its main thread carries what is
    // played from the socket to the sink.
    sched_setscheduler(m_iServer, SCHED_RR, &REAL_TIME);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("No pipe for the recorder");
    m_iRecorder = Spawn(InRealTimeIfAllowed("parec --device=null.monitor --format=s16le --rate=44100 --channels=1 "
                                            "--channel-map=front-left --no-remix --latency-msec=5 2>/dev/null"),
                        ends[1]);
    close(ends[1]);

    pollfd firstData = {ends[0], POLLIN, 0};
    poll(&firstData, 1, START_TIMEOUT_SECONDS * 1000);
    m_Listener = std::thread(&TestSoundCard::Record, this, ends[0]);
}

TestSoundCard::~TestSoundCard()
{
    Unplug();
}

void TestSoundCard::Record(int iPipe)
{
    // It dates what the recorder hears.
    pthread_setschedparam(pthread_self(), SCHED_RR, &REAL_TIME);

    int16_t samples[4096];
    for (ssize_t iBytes; (iBytes = read(iPipe, samples, sizeof(samples))) > 0;)
        m_Packets.push_back({int64_t(GetMicrosecondsSinceStart()), {samples, samples + iBytes / sizeof(int16_t)}});
    close(iPipe);
}

std::vector<TestSoundCard::Packet> TestSoundCard::Unplug()
{
    End(m_iRecorder);
    End(m_iServer);
    if (m_Listener.joinable())
        m_Listener.join();
    return std::move(m_Packets);
}
