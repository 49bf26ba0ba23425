#include "arch/Host/Keyboard_X11.h"

#include "arch/Host/DisplayLoss.h"
#include "arch/Host/EventClock.h"
#include "arch/Host/KeyTable.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <climits>
#include <cstring>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
constexpr int NUM_KEYCODES = 256;
// Longer than the input thread's idle wait and than a slow frame: a read that comes so long after the last one comes
// after a stop of the whole game or a stall, and what it finds may have happened at any moment since.
constexpr float LONGEST_USUAL_READ_GAP_SECONDS = 0.1f;

using Connection = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

class Keyboard_X11 : public Keyboard
{
public:
    explicit Keyboard_X11(Connection pDisplay) : m_pDisplay(std::move(pDisplay)) {}
    ~Keyboard_X11() override
    {
        // Closing would write to the broken connection.
        if (m_bLost)
            (void)m_pDisplay.release();
    }

    bool Attach(Window window);
    std::vector<Change> Read(const CoreTimer& now) override;
    int GetDescriptor() const override { return m_bLost ? -1 : XConnectionNumber(m_pDisplay.get()); }
    bool FollowWindow(unsigned long iWindow) override;

private:
    bool ReadKeyNames();
    void Listen(Window window);
    // Keys that went up unheard are reported released at `when`, when `pChanges` is given.
    void SetHeldKeys(const char* pBits, const CoreTimer& when = CoreZeroTimer, std::vector<Change>* pChanges = nullptr);
    void TieServerClock();
    // Where the keys went, when they leave our window.
    void LetGoOfHeldKeys(const CoreTimer& when, std::vector<Change>& changes);
    // When keys that went up unheard, with the focus elsewhere, went up: as they are read, unless the read comes
    // late, when they went up no later than they were last heard.
    CoreTimer GetUnheardReleaseTime(const CoreTimer& now) const;

    Connection m_pDisplay;
    Window m_Window = 0;                             // the window whose keys we hear
    std::array<DeviceButton, NUM_KEYCODES> m_Keys{}; // by key code
    std::bitset<NUM_KEYCODES> m_Held;
    EventClock m_ServerClock;
    // The last moment at which the keys were surely heard here: the end of the last read, or the last key read since.
    CoreTimer m_HeardUntil;
    bool m_bLost = false; // the connection broke, and is never used again
};

bool Keyboard_X11::Attach(Window window)
{
    // The server then repeats a key by pressing it again, without releasing it in between.
    Bool bSupported = False;
    XkbSetDetectableAutoRepeat(m_pDisplay.get(), True, &bSupported);
    if (!bSupported || !ReadKeyNames())
        return false;

    // A key that is down already, like Enter after Alt+Enter, must not have its repeats taken for a press.
    char aBits[NUM_KEYCODES / CHAR_BIT];
    XQueryKeymap(m_pDisplay.get(), aBits);
    SetHeldKeys(aBits);

    Listen(window);
    TieServerClock();
    return true;
}

void Keyboard_X11::Listen(Window window)
{
    XSelectInput(m_pDisplay.get(), window, KeyPressMask | KeyReleaseMask | KeymapStateMask | FocusChangeMask);
    XSync(m_pDisplay.get(), False);
    m_Window = window;
}

// The connection, its clock and the keys held all go on; the old window stops speaking as it closes.
bool Keyboard_X11::FollowWindow(unsigned long iWindow)
{
    if (iWindow == 0 || m_bLost)
        return false;
    Listen(iWindow);
    return true;
}

// Keys read only once a frame, or first read after a stall, reach us late; the server's answer to a request of our
// own comes at once, and ties its clock to ours before any key has to.
void Keyboard_X11::TieServerClock()
{
    Display* pDisplay = m_pDisplay.get();
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window probe = XCreateWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, InputOnly,
                                       CopyFromParent, CWEventMask, &attributes);
    // Appending nothing changes nothing, but the server still tells of it, with its time.
    XChangeProperty(pDisplay, probe, XA_WM_NAME, XA_STRING, CHAR_BIT, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(pDisplay, probe, PropertyChangeMask, &event);
    m_ServerClock.Date(static_cast<uint32_t>(event.xproperty.time), CoreTimer());
    XDestroyWindow(pDisplay, probe);
}

// Key codes differ between servers, but the names of the places don't.
bool Keyboard_X11::ReadKeyNames()
{
    const auto Free = [](XkbDescRec* pDescription) { XkbFreeKeyboard(pDescription, 0, True); };
    const std::unique_ptr<XkbDescRec, decltype(Free)> pDescription(XkbGetMap(m_pDisplay.get(), 0, XkbUseCoreKbd));
    if (!pDescription || XkbGetNames(m_pDisplay.get(), XkbKeyNamesMask, pDescription.get()) != Success)
        return false;

    for (int iCode = pDescription->min_key_code; iCode <= pDescription->max_key_code; ++iCode)
    {
        const char* pName = pDescription->names->keys[iCode].name;
        m_Keys[iCode] = XkbNameToKey({pName, strnlen(pName, XkbKeyNameLength)});
    }
    return true;
}

void Keyboard_X11::SetHeldKeys(const char* pBits, const CoreTimer& when, std::vector<Change>* pChanges)
{
    // No key has a code in the first byte, and events leave it unset.
    for (int iCode = CHAR_BIT; iCode < NUM_KEYCODES; ++iCode)
    {
        const bool bHeld = (pBits[iCode / CHAR_BIT] >> (iCode % CHAR_BIT)) & 1;
        if (pChanges && m_Held[iCode] && !bHeld)
            pChanges->push_back({m_Keys[iCode], false, when});
        m_Held[iCode] = bHeld;
    }
}

void Keyboard_X11::LetGoOfHeldKeys(const CoreTimer& when, std::vector<Change>& changes)
{
    for (int iCode = 0; iCode < NUM_KEYCODES; ++iCode)
    {
        if (m_Held[iCode])
            changes.push_back({m_Keys[iCode], false, when});
    }
    m_Held.reset();
}

CoreTimer Keyboard_X11::GetUnheardReleaseTime(const CoreTimer& now) const
{
    return now.Minus(m_HeardUntil) > LONGEST_USUAL_READ_GAP_SECONDS ? m_HeardUntil : now;
}

std::vector<Keyboard::Change> Keyboard_X11::Read(const CoreTimer& now)
{
    std::vector<Change> changes;
    if (m_bLost)
        return changes;
    // Xlib's own finding of a break can't be returned from, and would leave this thread stuck.
    while (!(m_bLost = ReportIfConnectionBroken(m_pDisplay.get())) && XPending(m_pDisplay.get()) > 0)
    {
        XEvent event;
        XNextEvent(m_pDisplay.get(), &event);

        // Comes with the focus: keys may have changed while another window had it. One pressed there is not taken
        // for a press here, but one let go there is let go here too, or it would stay down for ever.
        if (event.type == KeymapNotify)
            SetHeldKeys(event.xkeymap.key_vector, GetUnheardReleaseTime(now), &changes);
        // Another window has the keys, or another client took them all: what is held goes up as the focus goes, since
        // its release would be heard elsewhere. Focus changes carry no time, and one read after a stop of the whole
        // game may be long past. The focus moving into a window inside ours, or leaving the old window
        // for the one that replaces it, keeps the keys.
        if (event.type == FocusOut && event.xfocus.window == m_Window && event.xfocus.detail != NotifyInferior &&
            event.xfocus.detail != NotifyPointer)
            LetGoOfHeldKeys(GetUnheardReleaseTime(now), changes);
        if (event.type != KeyPress && event.type != KeyRelease)
            continue;

        // The server's time is in whole milliseconds, but it still holds when this program was stopped.
        const CoreTimer time = m_ServerClock.Date(static_cast<uint32_t>(event.xkey.time), now);
        const unsigned iCode = event.xkey.keycode;
        const bool bDown = event.type == KeyPress;
        if (!bDown || !m_Held[iCode])
            changes.push_back({m_Keys[iCode], bDown, time});
        m_Held[iCode] = bDown;
        m_HeardUntil = std::max(m_HeardUntil, time);
    }
    m_ServerClock.NoteQuiet(CoreTimer());
    m_HeardUntil = std::max(m_HeardUntil, now);
    return changes;
}
} // namespace

std::unique_ptr<Keyboard> OpenX11Keyboard(unsigned long iWindow)
{
    Connection pDisplay(iWindow != 0 ? XOpenDisplay(nullptr) : nullptr, XCloseDisplay);
    if (!pDisplay)
        return nullptr;

    auto pKeyboard = std::make_unique<Keyboard_X11>(std::move(pDisplay));
    return pKeyboard->Attach(iWindow) ? std::move(pKeyboard) : nullptr;
}
