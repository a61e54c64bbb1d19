// The channel's messages, and the entry that hands dbaux its link.
#include "dbaux/link/link_channel.h"
#include "dbaux/link/link_environment.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dbaux {
namespace {

// An encoded message is 16 bytes: the kind, a zero byte, then each word low byte first, so 0xF000
// becomes 00 F0.
TEST(Channel, EncodesKindThenSevenLittleEndianWords) {
    channel::Message m;
    m.kind = channel::kServiceCall;
    m.words = {0x0200, 0xF000, 0x2010, 0, 0x1FBF, 0x0010, 0x0001};
    const channel::MessageBytes bytes = channel::encode(m);
    EXPECT_EQ(bytes, (channel::MessageBytes{0x02, 0, 0x00, 0x02, 0x00, 0xF0, 0x10, 0x20, 0, 0, 0xBF,
                                            0x1F, 0x10, 0x00, 0x01, 0x00}));
    const channel::Message back = channel::decode(bytes);
    EXPECT_EQ(back.kind, m.kind);
    EXPECT_EQ(back.words, m.words);
}

// Gives each test a connected pair of sockets. SOCK_SEQPACKET keeps packet boundaries, so one
// receive takes one message. An entry of -1 in fds marks an end that is already closed, which the
// destructor skips.
class SocketPair : public ::testing::Test {
  protected:
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0); }
    ~SocketPair() override {
        for (int fd : fds) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    int fds[2] = {-1, -1};
};

TEST_F(SocketPair, CarriesOneMessageAndTellsAClosedPeer) {
    channel::Message m;
    m.kind = channel::kResume;
    m.words = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(channel::sendMessage(fds[0], m), 1);
    channel::Message got;
    ASSERT_EQ(channel::receiveMessage(fds[1], got), channel::Received::Message);
    EXPECT_EQ(got.words, m.words);
    ::close(fds[0]);
    // Without this the destructor would close the same number again, by then perhaps another open
    // descriptor.
    fds[0] = -1;
    EXPECT_EQ(channel::receiveMessage(fds[1], got), channel::Received::Closed);
    // Sending to a closed peer raises SIGPIPE by default, which would end the whole test run.
    EXPECT_EQ(channel::sendMessage(fds[1], m), 0) << "no SIGPIPE, just a failure";
}

TEST_F(SocketPair, APacketOfAnotherLengthIsBroken) {
    const unsigned char shortPacket[3] = {1, 2, 3};
    ASSERT_EQ(::send(fds[0], shortPacket, sizeof shortPacket, 0), 3);
    // Longer than the 16 bytes of a message: a plain receive of that size would cut the packet,
    // drop the rest and make it look whole.
    unsigned char longPacket[40] = {};
    ASSERT_EQ(::send(fds[0], longPacket, sizeof longPacket, 0), 40);
    channel::Message got;
    EXPECT_EQ(channel::receiveMessage(fds[1], got), channel::Received::Broken);
    EXPECT_EQ(channel::receiveMessage(fds[1], got), channel::Received::Broken);
}

TEST(LinkEnvironment, ParsesTheThreeKeysAndRefusesAnythingElse) {
    // area and channel are read as decimal but psp as hexadecimal, so psp=2000 is 0x2000 while
    // channel=10 below is ten. The next line also changes the order of the keys.
    EXPECT_EQ(parseLinkEnvironment("area=3,channel=4,psp=2000"), (LinkEnvironment{3, 4, 0x2000}));
    EXPECT_EQ(parseLinkEnvironment("psp=ffff,channel=10,area=9"), (LinkEnvironment{9, 10, 0xFFFF}));
    // Among these are a missing key, a psp over 16 bits, a repeated key, one descriptor given for
    // both area and channel, and a trailing comma.
    for (const char* bad : {"", "area=3,channel=4", "area=3,channel=4,psp=10000",
                            "area=3,channel=4,psp=2000,psp=2000", "area=3,channel=3,psp=2000",
                            "area=-1,channel=4,psp=2000", "area=3,channel=4,psp=20g0",
                            "area=3,channel=4,psp=", "area=3,channel=4,psp=2000,",
                            "area=3,channel=4,psp=2000,x=1", "area 3,channel=4,psp=2000"}) {
        EXPECT_EQ(parseLinkEnvironment(bad), std::nullopt) << bad;
    }
}

TEST(LinkEnvironment, MapsOnlyAnAreaOfExactly1MiB) {
    // 0x100000 is 1 MiB; the other sizes are one byte short and twice as large.
    for (const off_t size : {off_t{0x100000}, off_t{0xFFFFF}, off_t{0x200000}}) {
        const int fd = ::memfd_create("area", MFD_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        const auto area = mapSharedArea(fd);
        EXPECT_EQ(area.has_value(), size == 0x100000) << size;
        if (area) {
            ::munmap(area->data(), area->size());
        }
        ::close(fd);
    }
    EXPECT_EQ(mapSharedArea(-1), std::nullopt);
}

} // namespace
} // namespace dbaux
