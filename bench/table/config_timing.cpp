/*
 * Produces one large configuration file and times two ways of putting its bytes on disk.
 * writeMenuConfiguration must run first: it saves the file and keeps the bytes it reads back.
 * loadAndSaveSeconds then rewrites that file and compares the result with those bytes, while
 * bareReplaceSeconds writes them straight to another file in the same directory. Both give
 * seconds, or -1 on a failure.
 */
#include "bench/table/config_timing.h"

#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace benchtable {

namespace {

using Clock = std::chrono::steady_clock;

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

bool writeMenuConfiguration(const std::string& directory, int menus, int entries,
                            MenuConfiguration& out) {
    confman::ConfigImage image;
    confman::setDefaultConfiguration(image);
    image.menus.clear();
    for (int m = 0; m < menus; ++m) {
        confman::Menu menu;
        menu.header.setTitle("Menu " + std::to_string(m + 1));
        // The remainders keep columns within 2 to 61 and title widths within 8 to 27, however many
        // menus are asked for; menu 61 (m = 60) starts at column 2 again.
        menu.header.setColumn(static_cast<std::int16_t>(2 + m % 60));
        menu.header.setTitleWidth(static_cast<std::int16_t>(8 + m % 20));
        for (int e = 0; e < entries; ++e) {
            confman::CmdMenu entry = confman::CmdMenu::inserted();
            const std::string number = std::to_string(m + 1) + "." + std::to_string(e + 1);
            entry.setTitle("entry " + number + " ..........ALT-X");
            entry.setPrompt("Prompt of the entry " + number + "? [y/n] ");
            entry.setCommand("command " + number);
            entry.setOrderNumber(static_cast<std::int16_t>(e + 1));
            menu.entries.push_back(entry);
        }
        image.menus.push_back(std::move(menu));
    }
    out.path = directory + "/j6.cfg";
    if (!confman::saveConfiguration(image, out.path).ok()) {
        return false;
    }
    // These bytes are the reference for both timings, so an empty read counts as a failure too.
    out.bytes = test_support::readFile(out.path);
    return !out.bytes.empty();
}

double loadAndSaveSeconds(const MenuConfiguration& config) {
    const auto start = Clock::now();
    confman::ConfigImage image;
    if (confman::loadStatus(confman::loadConfiguration(image, config.path)) !=
            confman::LoadStatus::LOADED ||
        !confman::saveConfiguration(image, config.path).ok()) {
        return -1;
    }
    // The clock stops here, so reading the file back and comparing it isn't counted.
    const std::chrono::duration<double> spent = Clock::now() - start;
    return test_support::readFile(config.path) == config.bytes ? spent.count() : -1;
}

double bareReplaceSeconds(const MenuConfiguration& config) {
    const std::string directory = directoryOf(config.path);
    const std::string temporary = directory + "/.bare.cfg.new";
    const std::string target = directory + "/bare.cfg";
    const auto start = Clock::now();
    // O_EXCL makes the open fail if the temporary file already exists, which is why the failure
    // paths below unlink it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -1;
    }
    const std::uint8_t* data = config.bytes.data();
    std::size_t left = config.bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than it was given, so the loop goes on from where the last
        // one stopped.
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return -1;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // The result is kept instead of returning at once, so that the descriptor is closed even when
    // fsync fails. Syncing before the rename means the target name doesn't come to stand for data
    // that is not yet on disk.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return -1;
    }
    // The rename changes the directory, not the file, so it needs an fsync of its own to last.
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool dirSynced = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) {
        ::close(dir);
    }
    if (!dirSynced) {
        return -1;
    }
    const std::chrono::duration<double> spent = Clock::now() - start;
    return spent.count();
}

} // namespace benchtable
