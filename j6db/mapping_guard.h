// A mapped file that another program cuts short while it is mapped would end
// the process with SIGBUS at the first page past its new end. The guard
// turns that into one message that names the file, and exit status 2, as for
// a file that cannot be read.
#pragma once

#include <cstddef>
#include <string>

namespace j6db {

// Watches the size bytes from begin as the mapping of the file name; false
// when they cannot be watched (too many mappings, a name too long to keep),
// and the file must then be read rather than mapped.
bool guardMapping(const void* begin, std::size_t size, const std::string& name);

// Stops watching the mapping that begins at begin, before it is unmapped.
void releaseMapping(const void* begin);

} // namespace j6db
