#pragma once

#include "core/CStdStr.h"

#include <cstdint>
#include <memory>
#include <sys/types.h>

struct DBusConnection;
struct DBusMessage;

// The desktop's broker of thread priorities, asked over the system's message bus. It lets an ordinary user's threads
// run in real time or at a raised priority, within limits of its own, where the user could not ask the kernel.
class RealtimeKit
{
public:
    // Connects to the bus; without one, every request fails with the reason.
    RealtimeKit();
    ~RealtimeKit();

    // The broker's limits; 0 when it cannot be asked.
    int GetMaxRealtimePriority();
    int GetMinNiceLevel();
    int64_t GetRTTimeUSecMax();

    // False with the reason in GetError when there is no broker or it refuses.
    bool MakeThreadRealtime(pid_t iThread, int iPriority);
    bool MakeThreadHighPriority(pid_t iThread, int iNiceness);

    const CStdStr& GetError() const { return m_sError; }

private:
    struct CloseConnection
    {
        void operator()(DBusConnection* pConnection) const;
    };

    int64_t GetProperty(const char* szName);
    bool Call(const char* szMethod, int iFirstType, ...);
    // The reply, which the caller frees; null with the reason noted.
    DBusMessage* Send(DBusMessage* pRequest);

    std::unique_ptr<DBusConnection, CloseConnection> m_pConnection;
    CStdStr m_sError;
};
