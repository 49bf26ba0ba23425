#pragma once

#include "core/CStdStr.h"
#include "network/NetProtocol.h"

#include <array>
#include <cstdint>

class NetSocket;

// One message, written or read field by field. Numbers are big-endian, and only their low bytes are kept.
// Nothing fails: a number that doesn't fit is left out, a text is cut, and past the end all reads as 0 or empty.
struct NetPacket
{
    static constexpr int CAPACITY = 1020;

    NetPacket() = default;
    explicit NetPacket(NetCommand command) { WriteByte(command); }

    void Clear() { *this = {}; }

    void WriteByte(int iValue) { WriteNumber(iValue, 1); }
    void WriteShort(int iValue) { WriteNumber(iValue, 2); }
    void WriteLong(int iValue) { WriteNumber(iValue, 4); }
    void WriteString(const CStdStr& sText);

    uint8_t ReadByte() { return ReadNumber(1); }
    uint16_t ReadShort() { return ReadNumber(2); }
    int32_t ReadLong() { return ReadNumber(4); }
    CStdStr ReadString();

    // Sends what has been written.
    void SendTo(NetSocket& socket) const;
    // Clears, then takes the socket's next message. False when there is none, or it is empty.
    bool ReceiveFrom(NetSocket& socket);

    std::array<uint8_t, CAPACITY> Data{};
    int Position = 0;

private:
    void WriteNumber(uint32_t iValue, int iBytes);
    uint32_t ReadNumber(int iBytes);
};
