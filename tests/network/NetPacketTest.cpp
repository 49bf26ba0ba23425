/*
 * Checks the end of the packet buffer: from 1017 the short takes two bytes and the text keeps one,
 * while numbers without room are left out and read as 0.
 */
#include "network/NetPacket.h"

#include <gtest/gtest.h>

TEST(NetPacketTest, LeavesOutNumbersThatDoNotFitAndCutsTexts)
{
    NetPacket packet;
    packet.Position = 1017;
    packet.WriteLong(-1);
    packet.WriteShort(0x10203);
    packet.WriteString("abc");
    packet.WriteByte(9);
    EXPECT_EQ(packet.Position, 1020);

    packet.Position = 1017;
    EXPECT_EQ(packet.ReadLong(), 0);
    EXPECT_EQ(packet.ReadShort(), 0x0203);
    EXPECT_EQ(packet.ReadString(), "a");
    EXPECT_EQ(packet.Position, 1021);
    EXPECT_EQ(packet.ReadByte(), 0);
    EXPECT_EQ(packet.ReadString(), "");
}
