// Any block content from the shell: one request is served, with a status,
// whatever the request field, the count, the slots and the values hold.
//
// Input: 671 bytes for block offsets 20 to 690 (status to the last slot),
// then up to 4 KiB of the shell's memory at segment 0x1000.
#include "dbaux/commands.h"
#include "fuzz_input.h"
#include "scratch_dir.h"
#include "tests/support/fake_shell.h"

#include <cstring>

namespace {

constexpr std::size_t BLOCK_FROM = 20;
constexpr std::size_t BLOCK_TO = 691;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_test::scratchDir(); // "open" finds no files here
    fuzz_test::InputCursor input(data, size);

    test_support::FakeShell shell;
    dbaux::prepareDataSegment(shell.link);
    dbaux::Program program{shell.link, dbaux::init_commands, dbaux::end_commands};
    shell.setCode(0xFA);
    shell.setCount(0);
    dbaux::serveRequest(program);

    const auto blockBytes = input.take(BLOCK_TO - BLOCK_FROM);
    std::memcpy(shell.block().data() + BLOCK_FROM, blockBytes.data(), blockBytes.size());
    const auto shellBytes = input.take(4096);
    std::memcpy(shell.bytes.data() + test_support::SHELL_SEGMENT * 16u, shellBytes.data(),
                shellBytes.size());
    dbaux::serveRequest(program);

    dbaux::end_commands(program);
    return 0;
}
