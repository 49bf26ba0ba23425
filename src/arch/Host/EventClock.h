#pragma once

#include "core/CoreTimer.h"

#include <cstdint>

// Dates events by the clock of the system that made them: a count of milliseconds that wraps at 32 bits, such as the
// time that the X server gives each key. Our own stamp, taken as an event is read, is the finer one, but it is late
// when the whole program was kept from reading: stopped by a signal, swapped out, or starved of the processor.
//
// The two clocks are tied by the smallest difference seen between them, that of the event that reached us fastest.
// Events that come in the usual time let the tie rise gently towards them, so that a source clock running slow
// against ours is followed; one that would put an event before a moment when nothing was waiting shows the tie to be
// wrong, and it is made again.
class EventClock
{
public:
    // An event dated iSourceMilliseconds by its source and read at `received`: the source's time on our clock where
    // that is clearly earlier, else `received` itself.
    CoreTimer Date(uint32_t iSourceMilliseconds, const CoreTimer& received);

    // Nothing was waiting to be read at this moment, so whatever is read later happened after it.
    void NoteQuiet(const CoreTimer& when) { m_iQuiet = when.GetMicroseconds(); }

private:
    void Tie(int64_t iOffset);

    bool m_bTied = false;
    uint32_t m_iLastSourceMilliseconds = 0;
    int64_t m_iSourceMicroseconds = 0; // of the last event, counted on past every wrap of the source's clock
    int64_t m_iOffset = 0;             // our time less the source's
    int64_t m_iQuiet = 0;
};
