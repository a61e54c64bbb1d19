// The channel between the shell and dbaux: the hand-overs that a DOS
// program makes with far calls, an interrupt return, a jump to a resume
// point, interrupt 22h and the program's end, carried as fixed messages over
// a sequenced-packet socket. Whoever sends a message stops running until a
// message comes back, so the two processes never run at the same time.
//
// One message is 16 bytes: the kind, a zero byte and seven 16-bit words,
// least significant byte first. What each word holds depends on the kind:
//
//   KIND                       W0        W1       W2  W3  W4  W5  W6
//   0x01 return call   (d->s)  entry off entry seg ES  BX  DS  0   0
//   0x02 service call  (d->s)  entry off entry seg ES  BX  DS  DI  AX (AL = service code)
//   0x03 terminate     (d->s)  0         0        ES  0   DS  0   AX (the block's segment)
//   0x04 program end   (d->s)  0         0        0   0   DS  0   AX (AH = 0x4C, AL = return code)
//   0x81 resume        (s->d)  SS        SP       BP  DS  ES  CS  IP  (as loaded from the block)
//   0x82 interrupt return (s->d) 0       0        0   BX  DS  0   0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dbaux::channel {

constexpr std::size_t kKind = 0;
constexpr std::size_t kZero = 1;
constexpr std::size_t kWords = 2;
constexpr std::size_t kWordCount = 7;
constexpr std::size_t kMessageSize = kWords + 2 * kWordCount;
static_assert(kZero == kKind + 1 && kWords == kZero + 1);
static_assert(kMessageSize == 16);

enum Kind : std::uint8_t {
    kReturnCall = 0x01,
    kServiceCall = 0x02,
    kTerminate = 0x03,
    kProgramEnd = 0x04,
    kResume = 0x81,
    kInterruptReturn = 0x82,
};

// Word numbers of the calls from dbaux.
constexpr std::size_t kEntryOffset = 0;
constexpr std::size_t kEntrySegment = 1;
constexpr std::size_t kEs = 2;
constexpr std::size_t kBx = 3;
constexpr std::size_t kDs = 4;
constexpr std::size_t kDi = 5;
constexpr std::size_t kAx = 6;

// Word numbers of the resume: the five registers and the resume address, in
// the order of the block's resume fields.
constexpr std::size_t kResumeSs = 0;
constexpr std::size_t kResumeSp = 1;
constexpr std::size_t kResumeBp = 2;
constexpr std::size_t kResumeDs = 3;
constexpr std::size_t kResumeEs = 4;
constexpr std::size_t kResumeCs = 5;
constexpr std::size_t kResumeIp = 6;

// AH of the program-end message: the DOS function that ends a program.
constexpr std::uint8_t kEndFunction = 0x4C;

struct Message {
    std::uint8_t kind = 0;
    std::array<std::uint16_t, kWordCount> words{};
};

using MessageBytes = std::array<std::uint8_t, kMessageSize>;

MessageBytes encode(const Message& message);
Message decode(const MessageBytes& bytes);

enum class Received { Message, Closed, Broken };

// Sends one message. 1 sent, 0 when the peer is gone or the socket failed.
int sendMessage(int fd, const Message& message);

// Waits for one message. Closed: the peer closed its end (or went away);
// Broken: the socket failed or the packet was not one message long.
Received receiveMessage(int fd, Message& message);

} // namespace dbaux::channel
