/*
 * Converts a fixed-size slot of code page 437 bytes to a JSON value and back, without losing the
 * bytes left behind the text. slotToJson splits the slot into the text and the remains after its
 * NUL. slotFromJson checks the value completely before it touches the slot, then rebuilds it from
 * both ends: the kept bytes against the end, the text at the start. Because kept bytes are placed
 * by their distance from the end, their trailing zeros count and must be written out.
 */
#include "j6cfg/slot_text.h"

#include "common/cp437.h"
#include "common/hex_digit.h"

#include <algorithm>
#include <vector>

namespace j6cfg {

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        if (!out.empty()) {
            out += ' ';
        }
        out += HEX_DIGITS[b >> 4];
        out += HEX_DIGITS[b & 0x0F];
    }
    return out;
}

// Bytes written as pairs of hexadecimal digits, blanks between pairs allowed.
bool parseHexBytes(const std::string& text, std::vector<std::uint8_t>& out) {
    // An empty text gives no bytes and succeeds, which slotFromJson relies on when "kept" is
    // absent.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const int high = hex::digitValue(text[i]);
        // A last digit without a partner gets -1 here, so "41 0" is refused while "4100" and "41
        // 00" give the same two bytes.
        const int low = i + 1 < text.size() ? hex::digitValue(text[i + 1]) : -1;
        if (high < 0 || low < 0) {
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
    }
    return true;
}

// On failure, decodes again at the position where the conversion stopped, to tell broken UTF-8
// from a valid character that has no code page 437 byte.
bool textBytes(const std::string& utf8, std::vector<std::uint8_t>& out, std::string& reason) {
    std::size_t bad = 0;
    if (!cp437::fromUtf8(utf8, out, &bad)) {
        std::size_t at = bad;
        const std::optional<char32_t> c = cp437::decodeUtf8(utf8, at);
        if (!c) {
            reason = "is not valid UTF-8";
            return false;
        }
        std::string shown;
        cp437::appendUtf8(shown, *c);
        reason = "holds \"" + shown + "\", a character that code page 437 lacks";
        return false;
    }
    if (std::find(out.begin(), out.end(), std::uint8_t{0}) != out.end()) {
        reason = "holds a NUL character, which would end the text";
        return false;
    }
    return true;
}

} // namespace

Json slotToJson(std::span<const std::uint8_t> slot, std::size_t limit) {
    // The search for the NUL stops at the limit, so a text that fills the limit is taken whole
    // even without one.
    const std::size_t reach = std::min(limit, slot.size());
    const auto textEnd =
        std::find(slot.begin(), slot.begin() + static_cast<std::ptrdiff_t>(reach), std::uint8_t{0});
    const auto length = static_cast<std::size_t>(textEnd - slot.begin());
    const std::string text = cp437::toUtf8(slot.first(length));

    // A text shorter than the limit has its NUL; the kept bytes begin after it.
    const std::size_t keptFrom = length < reach ? length + 1 : length;
    std::span<const std::uint8_t> kept = slot.subspan(keptFrom);
    // With the 8 bytes 41 42 00 00 43 00 44 00 and limit 7, the text is "AB", the search starts at
    // index 3 and the kept bytes are "43 00 44 00".
    const auto firstSet = std::find_if(kept.begin(), kept.end(), [](std::uint8_t b) { return b; });
    kept = kept.subspan(static_cast<std::size_t>(firstSet - kept.begin()));
    if (kept.empty()) {
        return text;
    }
    return Json{{TEXT_KEY, text}, {KEPT_KEY, hexBytes(kept)}};
}

j6::Result<void> slotFromJson(const Json& value, std::span<std::uint8_t> slot, std::size_t limit) {
    const Json* text = &value;
    std::vector<std::uint8_t> kept;
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key != TEXT_KEY && key != KEPT_KEY) {
                return j6::fail("has \"" + key +
                                "\", which a text does not take (only \"text\" and "
                                "\"kept\")");
            }
        }
        // Must be tested before the lookup below: operator[] on a const object requires that the
        // key exists.
        if (!value.contains(TEXT_KEY)) {
            return j6::fail("has no \"text\"");
        }
        text = &value[TEXT_KEY];
        // The reference binds to a temporary, whose life it extends to the end of this block.
        const Json& keptText = value.contains(KEPT_KEY) ? value[KEPT_KEY] : Json("");
        if (!keptText.is_string() || !parseHexBytes(keptText.get<std::string>(), kept)) {
            return j6::fail("has \"kept\" bytes that are not pairs of hexadecimal digits");
        }
        // At least the first byte of the field is the text's or its NUL.
        const std::size_t room = slot.empty() ? 0 : slot.size() - 1;
        if (kept.size() > room) {
            return j6::fail("keeps " + std::to_string(kept.size()) + " bytes, more than the " +
                            std::to_string(room) + " the field has after a text");
        }
    }
    if (!text->is_string()) {
        return j6::fail("must be a text");
    }
    std::vector<std::uint8_t> bytes;
    if (std::string reason; !textBytes(text->get<std::string>(), bytes, reason)) {
        return j6::fail(std::move(reason));
    }
    const std::size_t reach = std::min(limit, slot.size());
    if (bytes.size() > reach) {
        return j6::fail("holds " + std::to_string(bytes.size()) + " characters, more than the " +
                        std::to_string(reach) + " the field takes");
    }

    // As confman stores a text over a slot: the kept bytes lie at the slot's
    // end, the text and its NUL (when shorter than the limit) at its start.
    std::fill(slot.begin(), slot.end(), std::uint8_t{0});
    // The order matters: where a long text and the kept bytes overlap, the text and its NUL win.
    std::copy(kept.begin(), kept.end(), slot.end() - static_cast<std::ptrdiff_t>(kept.size()));
    std::copy(bytes.begin(), bytes.end(), slot.begin());
    // A text of exactly the limit gets no NUL here, as writing one could fall outside the slot.
    if (bytes.size() < reach) {
        slot[bytes.size()] = 0;
    }
    return {};
}

} // namespace j6cfg
