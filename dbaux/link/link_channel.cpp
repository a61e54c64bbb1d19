/*
 * Turns a hand-over into a fixed 16-byte packet and back, and moves one packet per call over a
 * socket, retrying when a signal interrupts the system call.
 */
#include "dbaux/link/link_channel.h"

#include "common/le_bytes.h"

#include <cerrno>
#include <sys/socket.h>

namespace dbaux::channel {

MessageBytes encode(const Message& message) {
    MessageBytes bytes{};
    le::put8(bytes, kKind, message.kind);
    le::put8(bytes, kZero, 0);
    for (std::size_t i = 0; i < kWordCount; ++i) {
        // Word i takes bytes 2 + 2i and 3 + 2i, so word 6 fills bytes 14 and 15.
        le::put16(bytes, kWords + 2 * i, message.words[i]);
    }
    return bytes;
}

Message decode(const MessageBytes& bytes) {
    Message message;
    message.kind = le::get8(bytes, kKind);
    for (std::size_t i = 0; i < kWordCount; ++i) {
        message.words[i] = le::get16(bytes, kWords + 2 * i);
    }
    return message;
}

int sendMessage(int fd, const Message& message) {
    const MessageBytes bytes = encode(message);
    for (;;) {
        // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE, which by
        // default ends the process, instead of returning 0.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(bytes.size())) {
            return 1;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        return 0;
    }
}

Received receiveMessage(int fd, Message& message) {
    MessageBytes bytes{};
    for (;;) {
        // MSG_TRUNC makes a longer packet report its real length.
        const ssize_t got = ::recv(fd, bytes.data(), bytes.size(), MSG_TRUNC);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got == 0) {
            return Received::Closed;
        }
        if (got < 0) {
            return errno == ECONNRESET ? Received::Closed : Received::Broken;
        }
        // A 20-byte packet gives 20 here and is refused; message is changed only when a full
        // packet arrives.
        if (got != static_cast<ssize_t>(bytes.size())) {
            return Received::Broken;
        }
        message = decode(bytes);
        return Received::Message;
    }
}

} // namespace dbaux::channel
