#include "platform/memory_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorvel::platform {

namespace {

class MallocTrim final : public MemoryTrim
{
public:
    void trim() override
    {
#if defined(__GLIBC__)
        // glibc returns only the top of each arena by itself; the free pages
        // inside the arenas (what a released scene graph leaves) need asking.
        ::malloc_trim(0);
#endif
    }
};

} // namespace

std::unique_ptr<MemoryTrim> makePlatformMemoryTrim()
{
    return std::make_unique<MallocTrim>();
}

} // namespace quorvel::platform
