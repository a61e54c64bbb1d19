/*
 * Compares menus by column and entries by order number, and sorts both with these comparisons.
 */
#include "confman/menu_editor/menu_order.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace confman {

static int compareWords(std::int16_t a, std::int16_t b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

int compareMenuColumns(const MenuTable& a, const MenuTable& b) {
    return compareWords(a.column(), b.column());
}

int compareEntryOrder(const CmdMenu& a, const CmdMenu& b) {
    return compareWords(a.orderNumber(), b.orderNumber());
}

void sortMenusByColumn(std::vector<Menu>& menus) {
    std::stable_sort(menus.begin(), menus.end(), [](const Menu& a, const Menu& b) {
        // Equal columns must give false here, because std::stable_sort requires a strict order.
        return compareMenuColumns(a.header, b.header) < 0;
    });
}

void sortEntriesByOrder(std::vector<CmdMenu>& entries, std::size_t count) {
    // A count beyond the array is cut to its size, so 16 with 5 entries sorts 5.
    const auto end = entries.begin() + static_cast<std::ptrdiff_t>(std::min(count, entries.size()));
    std::stable_sort(entries.begin(), end, [](const CmdMenu& a, const CmdMenu& b) {
        return compareEntryOrder(a, b) < 0;
    });
}

} // namespace confman
