/*
 * Answers one service call: the far pointer becomes a linear offset, the parameter words are read
 * only after a bounds check, and the outcome goes into the reply.
 */
#include "shell_link/service_desk.h"

#include "common/le_bytes.h"

#include <cstring>

namespace j6host {

std::uint8_t serveService(std::span<std::uint8_t> area, std::uint8_t code, Far params,
                          std::uint16_t serviceFiveWord, Reply& reply) {
    const std::uint32_t at = linear(params);
    // Comparing the start first keeps the unsigned subtraction from wrapping round.
    auto fits = [&](std::uint32_t start, std::size_t n) {
        return start <= area.size() && n <= area.size() - start;
    };
    auto word = [&](std::size_t i) { return le::get16(area, at + 2 * i); };
    switch (code) {
    case 1:
        if (fits(at, 6)) {
            const Far text{word(0), word(1)};
            const std::size_t length = word(2);
            if (fits(linear(text), length)) {
                const char* p = reinterpret_cast<const char*>(area.data() + linear(text));
                // The text ends at its first 0 byte or at the given length, whichever comes first:
                // length 10 over "ab" and a 0 byte gives two characters.
                reply.shown.emplace_back(p, ::strnlen(p, length));
                return 0;
            }
        }
        return 1;
    case 2:
    case 4:
        if (fits(at, 4)) {
            reply.services.push_back(ServiceCall{code, {word(0), word(1)}});
            return 0;
        }
        return 1;
    case 3:
        reply.services.push_back(ServiceCall{code, {}});
        return 0;
    case 5:
        if (fits(at, 2)) {
            le::put16(area, at, serviceFiveWord);
            reply.services.push_back(ServiceCall{code, {serviceFiveWord}});
            return 0;
        }
        return 1;
    default:
        // An unknown code is recorded although refused; a known one refused for its bounds leaves
        // no record.
        reply.services.push_back(ServiceCall{code, {}});
        return 1;
    }
}

} // namespace j6host
