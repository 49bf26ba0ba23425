#pragma once

// SIGTERM, SIGINT, SIGHUP and SIGQUIT, as a service manager or a terminal sends them (Ctrl+C, Ctrl+\, closing it),
// end the game as its quit key does, at any moment of its life, and close any box that it shows. A thread of their own
// takes them, so that they cut no other thread's work short: a save under way is finished. While the game starts, its
// steps look for a request between each other and through the long ones, and the start stops there. A step that holds
// the start up past a second, such as a connection to a display that takes it and never answers, is cut short by ending
// the process at once; that loses nothing, because the start keeps nothing that the next start would not work out
// again, and files are only ever replaced whole.

// Where the game is in its life, as main tells it. A stage only follows those before it.
enum class LifeStage
{
    Opening,  // no log yet
    Starting, // the log is open; the start's steps look for requests
    Running,  // the game loop, and the saves after it
    Ending,   // the managers are being deleted
    Closed    // the log is gone; a fatal error may be on show, waiting for its box
};

// Takes the signals from its construction to its destruction. Make it before any other thread starts: each thread
// takes over the blocking of the signals from the one that starts it, and one that didn't block them would be ended
// by them.
class EndSignals
{
public:
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;
};

void SetLifeStage(LifeStage stage);
LifeStage GetLifeStage();

// Whether a signal has asked the game to end, so that nothing may start it again.
bool WasToldToEnd();

// Thrown where the start looks for a request and finds one. Main catches it; it is no error, and nothing else catches
// it.
struct StartAbandoned
{
};

// Between two steps of the start: stops the start when the game has been told to end, else notes what the start does
// next, for the log of a start that is held up.
void BeginStartStep(const char* szStep);

// Through a long step of the start: stops it when the game has been told to end. Does nothing outside the start.
void EndStartIfAsked();
