#pragma once
// Memory the client holds without using while its window is away (minimised or
// in the tray, which is most of its life): freed heap that the allocator keeps
// for later, and on Windows the pages of the working set. Handing them back lets
// the system give them to what the user is doing instead.
#include <memory>

namespace quorvel::platform {

class MemoryTrim
{
public:
    virtual ~MemoryTrim() = default;
    /// Returns freed heap to the system; on Windows also empties the working
    /// set, whose pages come back as they are touched. A few milliseconds:
    /// for each time the window goes away, not for a loop.
    virtual void trim() = 0;
};

/// Linux: glibc's malloc_trim (nothing where the C library has none);
/// Windows: the process heaps compacted and the working set trimmed.
[[nodiscard]] std::unique_ptr<MemoryTrim> makePlatformMemoryTrim();

} // namespace quorvel::platform
