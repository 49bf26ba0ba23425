/*
 * Talks to the broker over a private bus connection that the constructor opens. Call carries the
 * requests for threads and GetProperty reads the limits; both build a message and pass it to Send,
 * which blocks until a reply, an error or the timeout. A failure comes back as false or 0. The
 * error text stays after a later success, so it means something only right after a failure.
 */
#include "arch/Host/RealtimeKit.h"

#include "core/StringUtil.h"

#include <cstdarg>
#include <dbus/dbus.h>

namespace
{
constexpr const char* SERVICE = "org.freedesktop.RealtimeKit1";
constexpr const char* OBJECT = "/org/freedesktop/RealtimeKit1";
constexpr const char* INTERFACE = "org.freedesktop.RealtimeKit1";
constexpr const char* PROPERTIES = "org.freedesktop.DBus.Properties";

// A thread asks once as it starts, so a broker that is slow to answer holds up only that start.
constexpr int REPLY_MILLISECONDS = 1000;

// Lets a Message own one reference, so that requests and replies are released on each way out.
struct UnrefMessage
{
    void operator()(DBusMessage* pMessage) const { dbus_message_unref(pMessage); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// A DBusError that frees itself.
struct Error : DBusError
{
    Error() { dbus_error_init(this); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    ~Error() { dbus_error_free(this); }
};
} // namespace

void RealtimeKit::CloseConnection::operator()(DBusConnection* pConnection) const
{
    // A private connection must be closed before its last reference goes; libdbus does not do that
    // by itself.
    dbus_connection_close(pConnection);
    dbus_connection_unref(pConnection);
}

RealtimeKit::RealtimeKit()
{
    Error error;
    m_pConnection.reset(dbus_bus_get_private(DBUS_BUS_SYSTEM, &error));
    if (!m_pConnection)
    {
        m_sError = FormatString("no system bus (%s)", error.message);
        return;
    }
    // The bus going away is no reason for the game to end.
    dbus_connection_set_exit_on_disconnect(m_pConnection.get(), false);
}

RealtimeKit::~RealtimeKit() = default;

int RealtimeKit::GetMaxRealtimePriority()
{
    return static_cast<int>(GetProperty("MaxRealtimePriority"));
}

int RealtimeKit::GetMinNiceLevel()
{
    return static_cast<int>(GetProperty("MinNiceLevel"));
}

int64_t RealtimeKit::GetRTTimeUSecMax()
{
    return GetProperty("RTTimeUSecMax");
}

bool RealtimeKit::MakeThreadRealtime(pid_t iThread, int iPriority)
{
    // libdbus reads each argument through its address, in the width that its type code names, so
    // the values are first copied to variables of just those widths.
    const dbus_uint64_t iId = iThread;
    const dbus_uint32_t iLevel = iPriority;
    return Call("MakeThreadRealtime", DBUS_TYPE_UINT64, &iId, DBUS_TYPE_UINT32, &iLevel, DBUS_TYPE_INVALID);
}

bool RealtimeKit::MakeThreadHighPriority(pid_t iThread, int iNiceness)
{
    const dbus_uint64_t iId = iThread;
    const dbus_int32_t iLevel = iNiceness;
    return Call("MakeThreadHighPriority", DBUS_TYPE_UINT64, &iId, DBUS_TYPE_INT32, &iLevel, DBUS_TYPE_INVALID);
}

// The variable arguments are pairs of a type code and an address, ended by DBUS_TYPE_INVALID.
bool RealtimeKit::Call(const char* szMethod, int iFirstType, ...)
{
    if (!m_pConnection)
        return false;
    const Message request(dbus_message_new_method_call(SERVICE, OBJECT, INTERFACE, szMethod));
    va_list arguments;
    va_start(arguments, iFirstType);
    // A null request skips the appending, but va_end still has to run.
    const bool bBuilt = request && dbus_message_append_args_valist(request.get(), iFirstType, arguments);
    va_end(arguments);
    if (!bBuilt)
    {
        m_sError = "out of memory";
        return false;
    }

    // The reply's content does not matter: that one came means success, and the temporary Message
    // frees it.
    return Message(Send(request.get())) != nullptr;
}

DBusMessage* RealtimeKit::Send(DBusMessage* pRequest)
{
    Error error;
    // An error sent back by the broker also gives null here, with its text in error, so a refusal
    // and a timeout take the same path.
    DBusMessage* pReply =
        dbus_connection_send_with_reply_and_block(m_pConnection.get(), pRequest, REPLY_MILLISECONDS, &error);
    if (!pReply)
        m_sError = error.message ? error.message : "no reply";
    return pReply;
}

// Properties are integers of 32 or 64 bits, in a variant.
int64_t RealtimeKit::GetProperty(const char* szName)
{
    if (!m_pConnection)
        return 0;
    const Message request(dbus_message_new_method_call(SERVICE, OBJECT, PROPERTIES, "Get"));
    // Get takes the interface that owns the property, then the property's name. A string is passed
    // as the address of its pointer.
    if (!request || !dbus_message_append_args(request.get(), DBUS_TYPE_STRING, &INTERFACE, DBUS_TYPE_STRING, &szName,
                                              DBUS_TYPE_INVALID))
        return 0;

    const Message reply(Send(request.get()));
    if (!reply)
        return 0;

    DBusMessageIter iter;
    DBusMessageIter variant;
    if (!dbus_message_iter_init(reply.get(), &iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT)
        return 0;
    dbus_message_iter_recurse(&iter, &variant);
    switch (dbus_message_iter_get_arg_type(&variant))
    {
    case DBUS_TYPE_INT32:
    {
        // The library writes as many bytes as the type has, so each width gets its own variable.
        // Returning it keeps the sign: -15 in 32 bits is still -15 in 64.
        dbus_int32_t iValue = 0;
        dbus_message_iter_get_basic(&variant, &iValue);
        return iValue;
    }
    case DBUS_TYPE_INT64:
    {
        dbus_int64_t iValue = 0;
        dbus_message_iter_get_basic(&variant, &iValue);
        return iValue;
    }
    default: return 0;
    }
}
