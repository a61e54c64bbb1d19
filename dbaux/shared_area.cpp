#include "dbaux/shared_area.h"

#include <cstring>

namespace dbaux {

bool SharedArea::farCopy(FarPtr dst, FarPtr src, std::size_t count) const {
    if (!contains(dst, count) || !contains(src, count)) {
        return false;
    }
    if (count != 0) {
        // memmove picks the safe direction for overlapping ranges.
        std::memmove(bytes_.data() + linearAddress(dst), bytes_.data() + linearAddress(src), count);
    }
    return true;
}

} // namespace dbaux
