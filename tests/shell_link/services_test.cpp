// The host's services and its checks on what it reads, against a peer built
// on dbaux's own link layer (dbaux itself calls only service 1).
#include "tests/shell_link/host_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace host_test;

using j6host::Arg;
using j6host::Outcome;
using j6host::Request;
using j6host::ServiceCall;

// Each test gets its own session, and so its own peer, with one fixed word set for service 5.
class Services : public ::testing::Test {
  protected:
    Services() {
        j6host::SessionOptions options;
        options.dbauxPath = LINK_PEER_PATH;
        options.serviceFiveWord = 0xAB42;
        session.emplace(options);
        // This request goes first, ahead of the named commands the tests send. EXPECT is used
        // because a constructor cannot contain ASSERT.
        EXPECT_EQ(session->send(Request::coded(0xFA)).outcome, Outcome::HANDED_BACK);
    }
    std::optional<j6host::Session> session;
};

// Each command passes its arguments to one service and hands the answer back in slot 1, so both
// sides of the call are checked. For byteword, the peer cuts 0x1C8 to its low byte, 0xC8, before
// calling.
TEST_F(Services, EachServiceGetsItsParametersAndAnswers) {
    struct Case {
        Request request;
        std::vector<ServiceCall> calls;
        std::vector<std::string> results;
    };
    const Case cases[] = {
        {Request::named("two", {Arg::int16(7), Arg::int16(0xBEEF)}), {{2, {7, 0xBEEF}}}, {"1:1:0"}},
        {Request::named("none"), {{3, {}}}, {"1:1:0"}},
        {Request::named("byteword", {Arg::int16(0x1C8), Arg::int16(0x1111)}),
         {{4, {0x00C8, 0x1111}}},
         {"1:1:0"}},
        {Request::named("getbyte"), {{5, {0xAB42}}}, {"1:1:66"}}, // the low byte, 0x42
    };
    for (const Case& c : cases) {
        const j6host::Reply r = session->send(c.request);
        ASSERT_EQ(r.outcome, Outcome::HANDED_BACK) << c.request.name << ": " << r.error;
        EXPECT_EQ(r.services, c.calls) << c.request.name;
        EXPECT_EQ(results(r), c.results) << c.request.name;
        EXPECT_EQ(r.status, 0) << "the request status replaces the service's";
    }
    // The byte 0x82 must come through unchanged. The escape ends at "l"; a hex digit there would
    // become part of it.
    const j6host::Reply shown = session->send(Request::named("show", {s("h\x82llo")}));
    EXPECT_EQ(shown.shown, std::vector<std::string>{"h\x82llo"});
    EXPECT_EQ(results(shown), std::vector<std::string>{"1:1:0"});
}

// The first pointer is 0xFFFF0 + 0xFFF0 = 0x10FFE0, beyond 0x100000. The real starts inside, at
// 0xFFFFE, but its four bytes run past the end. All three slots still count as results, without
// values.
TEST_F(Services, ResultPointersThatLeaveTheAreaAreNotFollowed) {
    const j6host::Reply r = session->send(Request::named("wild"));
    ASSERT_EQ(r.outcome, Outcome::HANDED_BACK) << r.error;
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(results(r), (std::vector<std::string>{"1:4:none", "2:3:none", "3:9:none"}));
}

} // namespace
