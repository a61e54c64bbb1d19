// A text made in a buffer of its own and appended to a string in a few large
// pieces. An outcome that j6host prints is made of many short pieces, and an
// append to a string of each one costs a call into the library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace j6host {

class TextBuffer {
  public:
    // The most that room() may be asked for.
    static constexpr std::size_t CAPACITY = 256;

    // Appends to out what is put, at the latest when the buffer ends.
    explicit TextBuffer(std::string& out) : out_(out) {}
    ~TextBuffer() { flush(); }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    void put(char c) {
        if (used_ == CAPACITY) {
            flush();
        }
        bytes_[used_++] = c;
    }

    void put(std::string_view text) {
        if (text.size() > CAPACITY - used_) {
            flush();
            if (text.size() > CAPACITY) {
                out_ += text;
                return;
            }
        }
        std::copy(text.begin(), text.end(), bytes_ + used_);
        used_ += text.size();
    }

    // Room for `size` bytes (at most CAPACITY); commit(n) keeps the first n
    // of them.
    char* room(std::size_t size) {
        if (size > CAPACITY - used_) {
            flush();
        }
        return bytes_ + used_;
    }
    void commit(std::size_t n) { used_ += n; }

    // The string with everything put so far, for what appends to it directly.
    std::string& flushed() {
        flush();
        return out_;
    }

  private:
    void flush() {
        out_.append(bytes_, used_);
        used_ = 0;
    }

    std::string& out_;
    char bytes_[CAPACITY];
    std::size_t used_ = 0;
};

} // namespace j6host
