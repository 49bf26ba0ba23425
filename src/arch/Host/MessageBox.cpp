#include "arch/Host/MessageBox.h"

#include "arch/Host/DisplayLoss.h"

#include <SDL_messagebox.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <thread>
#include <type_traits>
#include <utility>

namespace
{
// Where the screen can't be measured: as many characters as a line of a wide screen holds.
constexpr int LINE_CHARACTERS = 100;

// What the desktop's boxes draw their text with.
constexpr const char* BOX_FONT = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";
// Room around the text, in heights of the font: the box's margins and its row of buttons, and some screen beside it.
constexpr int SIDE_ROOM = 8;
constexpr int HEIGHT_ROOM = 10;

// Long enough for a slow desktop to show the box; after that, the box has the keyboard or never will from us.
constexpr auto FOCUS_SEARCH_TIME = std::chrono::seconds(10);
constexpr auto FOCUS_SEARCH_STEP = std::chrono::milliseconds(20);

// Errors of this file's connection mean no more than that a window vanished while it was being looked at. Those of
// any other connection go where they went before.
std::atomic<Display*> g_pQuietDisplay = nullptr;

std::atomic<bool> g_bQuitAsked = false;
XErrorHandler g_pPreviousHandler = nullptr;

int IgnoreQuietErrors(Display* pDisplay, XErrorEvent* pError)
{
    if (pDisplay == g_pQuietDisplay)
        return 0;
    return g_pPreviousHandler ? g_pPreviousHandler(pDisplay, pError) : 0;
}

// A connection to the desktop whose errors are ignored; null without an X display. Boxes come one at a time.
class QuietConnection
{
public:
    QuietConnection()
    {
        const char* szDisplay = getenv("DISPLAY");
        m_pDisplay = szDisplay && *szDisplay ? XOpenDisplay(nullptr) : nullptr;
        if (!m_pDisplay)
            return;
        static const bool bHandlerSet = (g_pPreviousHandler = XSetErrorHandler(IgnoreQuietErrors), true);
        (void)bHandlerSet;
        g_pQuietDisplay = m_pDisplay;
    }
    QuietConnection(const QuietConnection&) = delete;
    QuietConnection& operator=(const QuietConnection&) = delete;
    ~QuietConnection()
    {
        if (!m_pDisplay)
            return;
        XSync(m_pDisplay, False);
        g_pQuietDisplay = nullptr;
        XCloseDisplay(m_pDisplay);
    }

    Display* Get() const { return m_pDisplay; }

private:
    Display* m_pDisplay = nullptr;
};

// SDL draws a box on X in a process of its own, forked for it. Left to itself that process would stay on screen after
// the game had gone, and one of its buttons restarts the game. So it ends with the thread that waits for it, and it
// is known here by a descriptor of its own, which stays true to it even after its number is reused, for QuitAll to
// close it.
class BoxProcess
{
public:
    // A fork on this thread while this lives is the box's.
    BoxProcess()
    {
        static const bool s_bRegistered = pthread_atfork(BeforeFork, AfterForkInGame, AfterForkInBox) == 0;
        (void)s_bRegistered;
        t_bShowing = true;
    }
    BoxProcess(const BoxProcess&) = delete;
    BoxProcess& operator=(const BoxProcess&) = delete;
    ~BoxProcess()
    {
        t_bShowing = false;
        const std::lock_guard lock(s_Mutex);
        if (s_iProcess >= 0)
            close(std::exchange(s_iProcess, -1));
    }

    static void Close()
    {
        const std::lock_guard lock(s_Mutex);
        if (s_iProcess >= 0)
            syscall(SYS_pidfd_send_signal, s_iProcess, SIGKILL, nullptr, 0);
    }

private:
    static void BeforeFork()
    {
        if (!t_bShowing)
            return;
        s_iGame = getpid();
        if (pipe2(s_aiTelling.data(), O_CLOEXEC) != 0)
            s_aiTelling = {-1, -1};
    }

    // Only what a signal handler may do: the game's other threads may have held any lock at the fork.
    static void AfterForkInBox()
    {
        if (!t_bShowing)
            return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The game went before the line above took hold.
        if (getppid() != s_iGame)
            _exit(EXIT_FAILURE);
        LeaveQuietlyOnDisplayLoss();
        if (s_aiTelling[0] < 0)
            return;
        const pid_t iThis = getpid();
        [[maybe_unused]] const ssize_t iWritten = write(s_aiTelling[1], &iThis, sizeof(iThis));
        close(s_aiTelling[0]);
        close(s_aiTelling[1]);
    }

    static void AfterForkInGame()
    {
        if (!t_bShowing || s_aiTelling[0] < 0)
            return;
        close(s_aiTelling[1]);
        pid_t iBox = 0;
        ssize_t iRead;
        while ((iRead = read(s_aiTelling[0], &iBox, sizeof(iBox))) < 0 && errno == EINTR)
            ;
        close(s_aiTelling[0]);
        s_aiTelling = {-1, -1};
        // A failed fork leaves nothing to read.
        const int iProcess = iRead == sizeof(iBox) ? int(syscall(SYS_pidfd_open, iBox, 0)) : -1;
        if (iProcess < 0)
            return;
        const std::lock_guard lock(s_Mutex);
        s_iProcess = iProcess;
        // Quit while the box was being made.
        if (MessageBox::IsQuitAsked())
            syscall(SYS_pidfd_send_signal, s_iProcess, SIGKILL, nullptr, 0);
    }

    static inline thread_local bool t_bShowing = false;
    // Used by the showing thread alone, between the two halves of one fork.
    static inline pid_t s_iGame = 0;
    static inline std::array<int, 2> s_aiTelling = {-1, -1};
    static inline std::mutex s_Mutex;
    static inline int s_iProcess = -1;
};

using Measurer = std::function<int(std::string_view)>;

// The widths of text in the box's font, and how much of it the screen has room for.
struct TextRoom
{
    Measurer Measure;
    int iMaxWidth;
    int iMaxLines;
};

TextRoom CountCharacters()
{
    return {[](std::string_view sText) { return int(sText.size()); }, LINE_CHARACTERS, std::numeric_limits<int>::max()};
}

// Lives no longer than the connection.
TextRoom MeasureScreen(Display* pDisplay)
{
    if (!pDisplay)
        return CountCharacters();

    char** aszMissing = nullptr;
    int iMissing = 0;
    char* szDefault = nullptr;
    const XFontSet fonts = XCreateFontSet(pDisplay, BOX_FONT, &aszMissing, &iMissing, &szDefault);
    if (aszMissing)
        XFreeStringList(aszMissing);
    if (!fonts)
        return CountCharacters();

    // A character beyond ASCII counts one glyph a byte, which can only make a line shorter than it could be.
    const std::shared_ptr<std::remove_pointer_t<XFontSet>> pFonts(fonts, [pDisplay](XFontSet p)
                                                                  { XFreeFontSet(pDisplay, p); });
    const Measurer Measure = [pFonts](std::string_view sText)
    { return XmbTextEscapement(pFonts.get(), sText.data(), int(sText.size())); };

    // Some of the desktop's fonts for other scripts stand taller than this one; each line gets room for them.
    const int iFontHeight = XExtentsOfFontSet(fonts)->max_logical_extent.height;
    const int iLineHeight = iFontHeight + iFontHeight / 3;
    const int iScreen = DefaultScreen(pDisplay);
    const int iWidth = DisplayWidth(pDisplay, iScreen) - SIDE_ROOM * iFontHeight;
    const int iHeight = DisplayHeight(pDisplay, iScreen) - HEIGHT_ROOM * iFontHeight;
    return {Measure, std::min(iWidth, Measure(std::string(LINE_CHARACTERS, 'n'))), std::max(1, iHeight / iLineHeight)};
}

std::set<Window> ListTopWindows(Display* pDisplay)
{
    Window root = 0, parent = 0;
    Window* pChildren = nullptr;
    unsigned iChildren = 0;
    if (!XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &iChildren))
        return {};
    std::set<Window> windows(pChildren, pChildren + iChildren);
    XFree(pChildren);
    return windows;
}

bool IsShownWithTitle(Display* pDisplay, Window window, const std::string& sTitle)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    // Not XFetchName: SDL writes the title in UTF-8, which that doesn't read.
    XTextProperty name;
    if (!XGetWMName(pDisplay, window, &name) || !name.value)
        return false;
    const bool bMatches = std::string_view(reinterpret_cast<const char*>(name.value), name.nitems) == sTitle;
    XFree(name.value);
    return bMatches;
}

bool IsAltF4(XKeyEvent& key)
{
    return (key.state & Mod1Mask) && XLookupKeysym(&key, 0) == XK_F4;
}

// Closes the box as a window manager would, which the box answers as it does Escape.
void AskToClose(Display* pDisplay, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(pDisplay, window, False, NoEventMask, &event);
    XFlush(pDisplay);
}

// Without a window manager nobody hands a new box the keyboard, so it would wait for a mouse click, and Alt+F4 is only
// a key that the box doesn't know. This gives the box the focus once it shows, closes it on Alt+F4, and when the box
// has gone and nobody else took the focus, gives it back.
class BoxKeeper
{
public:
    BoxKeeper(Display* pDisplay, std::string sTitle) : m_pDisplay(pDisplay)
    {
        if (!m_pDisplay)
            return;
        XGetInputFocus(m_pDisplay, &m_PreviousFocus, &m_iPreviousRevert);
        m_Thread = std::thread(&BoxKeeper::Keep, this, std::move(sTitle), ListTopWindows(m_pDisplay));
    }
    BoxKeeper(const BoxKeeper&) = delete;
    BoxKeeper& operator=(const BoxKeeper&) = delete;
    ~BoxKeeper()
    {
        if (!m_Thread.joinable())
            return;
        m_bBoxClosed = true;
        m_Thread.join();
        if (m_bTookFocus && HasFallenBack())
            XSetInputFocus(m_pDisplay, m_PreviousFocus, m_iPreviousRevert, CurrentTime);
        XSync(m_pDisplay, False);
    }

    bool WasAltF4Pressed() const { return m_bAltF4Pressed; }

private:
    void Keep(const std::string& sTitle, const std::set<Window>& before)
    {
        const Window box = FindBox(sTitle, before);
        if (box == None)
            return;
        // Listening before the box has the keyboard, so that no key that it gets can pass by unseen.
        XSelectInput(m_pDisplay, box, KeyPressMask);
        XSetInputFocus(m_pDisplay, box, RevertToParent, CurrentTime);
        XSync(m_pDisplay, False);
        m_bTookFocus = true;
        WatchForAltF4(box);
    }

    Window FindBox(const std::string& sTitle, const std::set<Window>& before) const
    {
        const auto deadline = std::chrono::steady_clock::now() + FOCUS_SEARCH_TIME;
        while (!m_bBoxClosed && std::chrono::steady_clock::now() < deadline)
        {
            for (const Window window : ListTopWindows(m_pDisplay))
                if (!before.contains(window) && IsShownWithTitle(m_pDisplay, window, sTitle))
                    return window;
            std::this_thread::sleep_for(FOCUS_SEARCH_STEP);
        }
        return None;
    }

    void WatchForAltF4(Window box)
    {
        pollfd connection = {.fd = ConnectionNumber(m_pDisplay), .events = POLLIN, .revents = 0};
        while (!m_bBoxClosed)
        {
            while (XPending(m_pDisplay))
            {
                XEvent event;
                XNextEvent(m_pDisplay, &event);
                if (event.type == KeyPress && IsAltF4(event.xkey) && !m_bAltF4Pressed.exchange(true))
                    AskToClose(m_pDisplay, box);
            }
            poll(&connection, 1, int(FOCUS_SEARCH_STEP.count()));
        }
    }

    // The closed box left the focus to the desktop itself.
    bool HasFallenBack() const
    {
        Window focus = None;
        int iRevert = 0;
        XGetInputFocus(m_pDisplay, &focus, &iRevert);
        return focus == None || focus == PointerRoot || focus == DefaultRootWindow(m_pDisplay);
    }

    Display* m_pDisplay; // used by the thread only while it runs
    Window m_PreviousFocus = None;
    int m_iPreviousRevert = RevertToParent;
    std::atomic<bool> m_bBoxClosed = false;
    std::atomic<bool> m_bTookFocus = false;
    std::atomic<bool> m_bAltF4Pressed = false;
    std::thread m_Thread;
};

// At least one whole character, however narrow the room.
size_t FindCut(std::string_view sWord, const Measurer& Measure, int iMaxWidth)
{
    const auto NextCharacterEnd = [&](size_t i)
    {
        for (++i; i < sWord.size() && (static_cast<unsigned char>(sWord[i]) & 0xC0) == 0x80;)
            ++i;
        return i;
    };
    size_t iCut = NextCharacterEnd(0);
    for (size_t iNext = 0;
         iCut < sWord.size() && Measure(sWord.substr(0, iNext = NextCharacterEnd(iCut))) <= iMaxWidth;)
        iCut = iNext;
    return iCut;
}

// A line keeps its indentation; the lines that it is broken into start with a word.
void WrapLine(std::string_view sLine, const Measurer& Measure, int iMaxWidth, std::vector<std::string>& asOut)
{
    std::string sCurrent;
    bool bLineStart = true;
    for (size_t i = 0;;)
    {
        const size_t iWord = sLine.find_first_not_of(' ', i);
        if (iWord == std::string_view::npos)
            break;
        const size_t iWordEnd = std::min(sLine.find(' ', iWord), sLine.size());
        std::string_view sWord = sLine.substr(iWord, iWordEnd - iWord);
        const std::string_view sGap = sLine.substr(i, iWord - i);
        i = iWordEnd;

        if (!sCurrent.empty() || bLineStart)
        {
            std::string sJoined = sCurrent;
            sJoined.append(sGap).append(sWord);
            bLineStart = false;
            if (Measure(sJoined) <= iMaxWidth)
            {
                sCurrent = std::move(sJoined);
                continue;
            }
            if (!sCurrent.empty())
                asOut.push_back(std::exchange(sCurrent, {}));
        }
        for (size_t iCut = 0; Measure(sWord) > iMaxWidth && (iCut = FindCut(sWord, Measure, iMaxWidth)) < sWord.size();)
        {
            asOut.emplace_back(sWord.substr(0, iCut));
            sWord.remove_prefix(iCut);
        }
        sCurrent = sWord;
    }
    asOut.push_back(std::move(sCurrent));
}

Uint32 GetIconFlag(MessageBox::Icon icon)
{
    switch (icon)
    {
    case MessageBox::Icon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBox::Icon::Error: return SDL_MESSAGEBOX_ERROR;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}
} // namespace

std::string FitText(std::string_view sText, const Measurer& Measure, int iMaxWidth, int iMaxLines)
{
    std::vector<std::string> asLines;
    for (size_t iStart = 0; iStart <= sText.size();)
    {
        const size_t iEnd = std::min(sText.find('\n', iStart), sText.size());
        std::string sLine(sText.substr(iStart, iEnd - iStart));
        std::erase(sLine, '\r');
        WrapLine(sLine, Measure, iMaxWidth, asLines);
        iStart = iEnd + 1;
    }
    if (int(asLines.size()) > iMaxLines)
    {
        asLines.resize(std::max(iMaxLines, 1));
        asLines.back() = "...";
    }

    std::string sFitted = asLines.front();
    for (const std::string& sLine : std::span(asLines).subspan(1))
        sFitted.append("\n").append(sLine);
    return sFitted;
}

bool MessageBox::IsAvailable()
{
    const auto IsSet = [](const char* szName) { return getenv(szName) && *getenv(szName); };
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

bool MessageBox::IsQuitAsked()
{
    return g_bQuitAsked;
}

void MessageBox::QuitAll()
{
    g_bQuitAsked = true;
    BoxProcess::Close();
}

std::optional<int> MessageBox::Show() const
{
    if (g_bQuitAsked)
        return iCloseButton;
    if (!IsAvailable())
        return std::nullopt;

    std::vector<SDL_MessageBoxButtonData> vButtons;
    for (int i = 0; i < int(vszButtons.size()); ++i)
    {
        const Uint32 iFlags = (i == iDefaultButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0) |
                              (i == iCloseButton ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0);
        vButtons.push_back({iFlags, i, vszButtons[i]});
    }

    const QuietConnection desktop;
    // SDL makes the box as wide as its longest line and as tall as all of them, even beyond the screen.
    const std::string sFitted = [&]
    {
        const TextRoom room = MeasureScreen(desktop.Get());
        return FitText(sText, room.Measure, room.iMaxWidth, room.iMaxLines);
    }();
    const SDL_MessageBoxData data = {.flags = GetIconFlag(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                     .window = nullptr,
                                     .title = sTitle.c_str(),
                                     .message = sFitted.c_str(),
                                     .numbuttons = int(vButtons.size()),
                                     .buttons = vButtons.data(),
                                     .colorScheme = nullptr};
    int iPressed = -1;
    {
        const BoxKeeper keeper(desktop.Get(), sTitle);
        const BoxProcess process;
        if (SDL_ShowMessageBox(&data, &iPressed) != 0)
            return g_bQuitAsked ? std::optional(iCloseButton) : std::nullopt;
        if (keeper.WasAltF4Pressed())
            g_bQuitAsked = true;
    }
    return iPressed < 0 ? iCloseButton : iPressed;
}
