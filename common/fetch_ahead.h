// A hint to the processor that bytes will be read soon. A reader that meets
// its data scattered over memory (records in key order, keys in record order)
// asks for a few items ahead of the one at hand and so hides most of the wait
// for each.
#pragma once

namespace j6 {

inline void fetchAhead(const void* bytes) {
#if defined(__GNUC__)
    __builtin_prefetch(bytes);
#else
    (void)bytes;
#endif
}

} // namespace j6
