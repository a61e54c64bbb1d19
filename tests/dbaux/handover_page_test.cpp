// The hand-over page's records, and the entry and the shared object that
// hand dbaux its link.
#include "dbaux/handover_page.h"
#include "dbaux/link_environment.h"
#include "dbaux/shared_area.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace dbaux;

TEST(HandoverPage, ARecordIsItsKindAZeroAndSevenLittleEndianWords) {
    page::Record m;
    m.kind = page::SERVICE_CALL;
    // The words follow the kind and the zero with their low byte first, so 0x1FBF appears as BF
    // 1F. Two bytes and seven words make 16 bytes.
    m.words = {0x0200, 0xF000, 0x2010, 0, 0x1FBF, 0x0010, 0x0001};
    const page::RecordBytes bytes = page::encode(m);
    EXPECT_EQ(bytes, (page::RecordBytes{0x02, 0, 0x00, 0x02, 0x00, 0xF0, 0x10, 0x20, 0, 0, 0xBF,
                                        0x1F, 0x10, 0x00, 0x01, 0x00}));
    // The page is filled with 0xEE so that the bytes just before and just after the record act as
    // guards against a write that is too long or misplaced.
    std::vector<std::uint8_t> bytesOfPage(page_layout::SIZE, 0xEE);
    page::putRecord(bytesOfPage, page_layout::DBAUX_RECORD, m);
    EXPECT_EQ(bytesOfPage[page_layout::DBAUX_RECORD.offset - 1], 0xEE);
    EXPECT_EQ(bytesOfPage[page_layout::DBAUX_RECORD.end()], 0xEE);
    const page::Record back = page::getRecord(bytesOfPage, page_layout::DBAUX_RECORD);
    EXPECT_EQ(back.kind, m.kind);
    EXPECT_EQ(back.words, m.words);
}

TEST(LinkEnvironment, ParsesItsKeysAndRefusesAnythingElse) {
    // The psp value is read as hexadecimal and the other two as decimal: psp=2000 gives 0x2000,
    // while ready=10 gives 10. The keys may come in any order, and a missing ready becomes -1.
    EXPECT_EQ(parseLinkEnvironment("area=3,psp=2000"), (LinkEnvironment{3, 0x2000, -1}));
    EXPECT_EQ(parseLinkEnvironment("ready=10,psp=ffff,area=9"), (LinkEnvironment{9, 0xFFFF, 10}));
    // Besides malformed text, this covers a psp over 16 bits (10000), a repeated key, an unknown
    // key, and a ready descriptor equal to the area's.
    for (const char* bad :
         {"", "area=3", "psp=2000", "area=3,psp=10000", "area=3,psp=2000,psp=2000",
          "area=3,psp=2000,ready=3", "area=-1,psp=2000", "area=3,psp=20g0", "area=3,psp=",
          "area=3,psp=2000,", "area=3,psp=2000,x=1", "area 3,psp=2000", "area=3,psp=2000,ready=-4",
          "area=3,psp=2000,ready=4,ready=4", "area=3,channel=4,psp=2000"}) {
        EXPECT_EQ(parseLinkEnvironment(bad), std::nullopt) << bad;
    }
}

TEST(LinkEnvironment, MapsOnlyAnObjectOfExactly1MiBAndOnePage) {
    constexpr off_t RIGHT_SIZE = 0x100000 + 4096;
    // The wrong sizes are the area without its page, one byte short, and one page too many.
    for (const off_t size : {RIGHT_SIZE, off_t{0x100000}, RIGHT_SIZE - 1, RIGHT_SIZE + 4096}) {
        const int fd = ::memfd_create("area", MFD_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        const auto shared = mapSharedArea(fd);
        EXPECT_EQ(shared.has_value(), size == RIGHT_SIZE) << size;
        if (shared) {
            EXPECT_EQ(shared->area.size(), AREA_SIZE);
            EXPECT_EQ(shared->page.size(), page_layout::SIZE);
            // The page directly follows the area in a single mapping, which is why one munmap from
            // the area's start releases both.
            EXPECT_EQ(shared->page.data(), shared->area.data() + AREA_SIZE);
            ::munmap(shared->area.data(), RIGHT_SIZE);
        }
        ::close(fd);
    }
    // A bad descriptor gives an empty result.
    EXPECT_FALSE(mapSharedArea(-1).has_value());
}

} // namespace
