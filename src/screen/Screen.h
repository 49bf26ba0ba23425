#pragma once

#include "actor/ActorFrame.h"
#include "screen/ScreenInput.h"
#include "screen/ScreenMessage.h"

#include <memory>
#include <vector>

class Transition;

// The base of every screen. Its name is also the metrics group that it reads its layout and its successors from.
// It delivers queued messages from Update and turns input into calls of the menu handlers.
//
// SCREENMAN owns every screen and deletes none while one of its handlers runs. Main thread only.
class Screen : public ActorFrame
{
public:
    explicit Screen(const CStdStr& sName);

    // The class is the one named by the group's metric "Class", or else by the name itself; see REGISTER_SCREEN.
    // Throws CoreException when there is no such class.
    static std::unique_ptr<Screen> Create(const CStdStr& sName);

    // Updates the children, then delivers the messages that are due.
    void Update(float fDeltaTime) override;
    // Calls the menu handlers for the presses and repeats of human players. The Escape key goes back for anyone.
    virtual void Input(const ScreenInput& input);
    // MSG_MenuTimer presses Start for every human player; MSG_GoToNextScreen and MSG_GoToPrevScreen go to the
    // metrics "NextScreen" and "PrevScreen".
    virtual void HandleScreenMessage(ScreenMessage message);

    // A message with a delay arrives one frame after it has run out, so that a tween of that length is seen to end.
    void PostScreenMessage(ScreenMessage message, float fDelay = 0);
    void ClearMessageQueue();
    void ClearMessageQueue(ScreenMessage message);

    // Whether one of the children is a running Transition.
    virtual bool IsTransitioning() const;
    // Whether replacing the screen now would lose work, such as edits that were not saved.
    virtual bool HasUnsavedChanges() const { return false; }
    // Whether a screen pushed over this one, such as a menu or a text entry, holds work of this screen's until it
    // has closed and handed its answer down.
    virtual bool CountsScreensAboveAsWork() const { return false; }
    // Whether players are stepping to music on it, which the main thread must not keep waiting: slow work, such as
    // writing a memory card, waits until they are done.
    virtual bool IsTimingSteps() const { return false; }
    // Called on every stacked screen before the screen that is to replace them all is built. A screen that changes
    // the library on leaving, such as by reading a song again, does it here, and leaves the screens as they are: the
    // next screen may keep pointers into the library from its constructor on.
    virtual void BeforeReplaced() {}
    bool DrawsScreensBelow() const { return m_bDrawScreensBelow; }

    // Joins the player who pressed Start, if that is allowed and paid for. True when it did.
    static bool HandleJoinInput(const ScreenInput& input);
    // Takes what joining costs and joins the side with the machine's default profile. False, and nothing taken,
    // when the side has joined already or the coins aren't there.
    static bool JoinSide(PlayerNumber pn);
    // The side is free, and what is paid in covers it.
    static bool CanJoinSide(PlayerNumber pn);
    // Shows a notice for F3. Always false: the event is still the caller's.
    static bool HandleBlockedKey(const ScreenInput& input);

    // Called for a first press; MenuBack for a held button instead, while the preference DelayedEscape is on.
    virtual void MenuUp(PlayerNumber) {}
    virtual void MenuDown(PlayerNumber) {}
    virtual void MenuLeft(PlayerNumber) {}
    virtual void MenuRight(PlayerNumber) {}
    virtual void MenuStart(PlayerNumber) {}
    virtual void MenuBack(PlayerNumber) {}
    virtual void MenuCoin(PlayerNumber) {}

    // Override these to get the repeats too.
    virtual void MenuUp(PlayerNumber pn, InputEventType type);
    virtual void MenuDown(PlayerNumber pn, InputEventType type);
    virtual void MenuLeft(PlayerNumber pn, InputEventType type);
    virtual void MenuRight(PlayerNumber pn, InputEventType type);
    virtual void MenuStart(PlayerNumber pn, InputEventType type);
    virtual void MenuBack(PlayerNumber pn, InputEventType type);
    virtual void MenuCoin(PlayerNumber pn, InputEventType type);

protected:
    // Loads the transition and adds it, with a draw order that SortByDrawOrder puts above ordinary children.
    void AddTransition(Transition& transition, const CStdStr& sAnimationDir);
    // Plays the sound "music" of the screen's group, on the beat. Music that is playing already carries on.
    void PlayScreenMusic() const;

    bool m_bDrawScreensBelow = false;

private:
    struct QueuedScreenMessage
    {
        ScreenMessage message;
        float fDelayRemaining;
    };

    void DeliverDueMessages();

    std::vector<QueuedScreenMessage> m_QueuedMessages;
};

// Offers a class to Screen::Create. Class names are compared without regard to case.
struct ScreenRegistration
{
    using Maker = std::unique_ptr<Screen> (*)(const CStdStr& sName);
    ScreenRegistration(const char* szClassName, Maker pMake);
};

// Goes in the class's source file, outside any function. Further arguments follow the name into the constructor:
//
//     REGISTER_SCREEN(ScreenLogo);
//     REGISTER_SCREEN(ScreenGameplay, false);
#define REGISTER_SCREEN(Class, ...)                                                                                    \
    static const ScreenRegistration g_Register##Class(                                                                 \
        #Class,                                                                                                        \
        [](const CStdStr& sName) -> std::unique_ptr<Screen>                                                            \
        { return std::make_unique<Class>(sName __VA_OPT__(, ) __VA_ARGS__); })
