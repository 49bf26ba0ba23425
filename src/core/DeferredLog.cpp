/*
 * A thread-local pointer, set by Scope, decides whether TakeInTurn queues a step among the logged
 * lines or runs it at once.
 */
#include "core/DeferredLog.h"

#include "core/Assert.h"
#include "core/CoreLog.h"

#include <utility>

namespace
{
thread_local DeferredLog* t_pDeferredLog = nullptr;
}

// Keeping the outer log lets scopes nest; they must end in reverse order, on the same thread.
DeferredLog::Scope::Scope(DeferredLog& log) : m_pOuter(std::exchange(t_pDeferredLog, &log)) {}

DeferredLog::Scope::~Scope()
{
    t_pDeferredLog = m_pOuter;
}

DeferredLog* DeferredLog::ForThisThread()
{
    return t_pDeferredLog;
}

void DeferredLog::TakeInTurn(std::function<void()> step)
{
    if (t_pDeferredLog)
        t_pDeferredLog->AddStep(std::move(step));
    else
        step();
}

void DeferredLog::AddLine(int iFlags, std::string_view sText)
{
    m_Entries.emplace_back(Line{iFlags, CStdStr(sText)});
}

void DeferredLog::AddStep(std::function<void()> step)
{
    m_Entries.emplace_back(std::move(step));
}

void DeferredLog::Replay()
{
    // Otherwise a step that calls TakeInTurn would be queued again, perhaps into the vector being
    // walked.
    ASSERT(t_pDeferredLog == nullptr);
    for (const auto& entry : m_Entries)
    {
        if (const Line* pLine = std::get_if<Line>(&entry))
            LOG->Write(pLine->iFlags, pLine->sText);
        else
            std::get<std::function<void()>>(entry)();
    }
    m_Entries.clear();
}
