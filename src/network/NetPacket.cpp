/*
 * Moves numbers and texts through a fixed buffer at one shared position, which both reading and
 * writing advance, then hands the buffer to a socket.
 */
#include "network/NetPacket.h"

#include "network/NetSocket.h"

#include <algorithm>

void NetPacket::WriteNumber(uint32_t iValue, int iBytes)
{
    if (Position + iBytes > CAPACITY)
        return;
    // Highest byte first: 0x1234 in two bytes becomes 0x12, 0x34.
    while (iBytes-- > 0)
        Data[Position++] = static_cast<uint8_t>(iValue >> (8 * iBytes));
}

uint32_t NetPacket::ReadNumber(int iBytes)
{
    if (Position + iBytes > CAPACITY)
        return 0;
    uint32_t iValue = 0;
    while (iBytes-- > 0)
        iValue = iValue << 8 | Data[Position++];
    return iValue;
}

void NetPacket::WriteString(const CStdStr& sText)
{
    for (const char c : sText)
        WriteByte(c);
    WriteByte(0);
}

CStdStr NetPacket::ReadString()
{
    CStdStr sText;
    while (Position < CAPACITY && Data[Position] != 0)
        sText += static_cast<char>(Data[Position++]);
    // Steps over the closing zero. After a text without one, the position ends up one past
    // CAPACITY, where reads give 0.
    Position = std::min(Position, CAPACITY) + 1;
    return sText;
}

void NetPacket::SendTo(NetSocket& socket) const
{
    socket.SendPacket(Data.data(), std::min(Position, CAPACITY));
}

bool NetPacket::ReceiveFrom(NetSocket& socket)
{
    Clear();
    return socket.ReadPacket(Data.data(), Data.size()) > 0;
}
