#pragma once

#include "core/CStdStr.h"

#include <functional>
#include <variant>
#include <vector>

// What a thread that works ahead for another leaves for it: the lines that it logged, and the steps that must happen
// between them on the other thread, such as writing a file that the other songs of a library can see. Replaying it
// writes the lines and takes the steps in the order in which they came, as if the work had been done there.
class DeferredLog
{
public:
    // While it lives, what this thread logs is kept in the given log.
    class Scope
    {
    public:
        explicit Scope(DeferredLog& log);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DeferredLog* m_pOuter;
    };

    // The log that keeps what this thread logs, or null when it logs straight away.
    static DeferredLog* ForThisThread();
    // Takes the step at once when this thread logs straight away, else keeps it for the replay.
    static void TakeInTurn(std::function<void()> step);

    void AddLine(int iFlags, std::string_view sText);
    void AddStep(std::function<void()> step);
    // On the thread that logs straight away.
    void Replay();
    void Clear() { m_Entries.clear(); }

private:
    struct Line
    {
        int iFlags;
        CStdStr sText;
    };
    std::vector<std::variant<Line, std::function<void()>>> m_Entries;
};
