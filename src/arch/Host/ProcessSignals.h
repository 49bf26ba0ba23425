#pragma once

#include <signal.h>
#include <spawn.h>

// Which signals the game takes for itself, and what the processes that it starts get of them.
//
// A service manager stops the game with SIGTERM, a terminal with SIGINT (Ctrl+C) or SIGQUIT (Ctrl+\), and a terminal
// that closes sends SIGHUP: each asks the game to end as its quit key does. The game blocks them in every thread and
// takes them on one of its own. A signal that the game was started with ignored, as under nohup, stays ignored.
//
// The game also ignores SIGPIPE and SIGXFSZ for its own sake: output that goes nowhere and a file that reaches the size
// limit are errors that it reports, not reasons to end. None of that is for the programs that it starts.

// The end signals as a set, and one's name ("SIGHUP").
sigset_t GetEndSignals();
// Those of them that this process doesn't ignore, as it does one that it was started with ignored (under nohup,
// SIGHUP): a blocked signal reaches sigwait whether or not it is ignored, so the game must not take these.
sigset_t GetEndSignalsNotIgnored();
const char* GetEndSignalName(int iSignal);

// From here on, a broken pipe or a file grown too large fails the write in place of ending the process.
void IgnoreOutputSignals();

// From here on, a process forked from the game, such as the one that shows a desktop box, starts with nothing blocked
// and SIGPIPE and SIGXFSZ back to their usual ends. An end signal ends it quietly, without the core dump that SIGQUIT
// would leave: the game is not what crashed. Call it before anything blocks the end signals.
void GivePlainSignalsToForkedChildren();

// The same start for a program spawned with these attributes.
void SetPlainSignals(posix_spawnattr_t& attributes);

// For the game's own program taking the place of this process: the end signals stay blocked, so that one that is on
// its way is taken by the new program, which ends at once; everything else is as a new program starts. Safe to call in
// a signal handler.
void PrepareSignalsForNewProgram();
