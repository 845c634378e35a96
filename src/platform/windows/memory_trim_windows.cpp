#include "platform/memory_trim.h"

#include <windows.h>

#include <vector>

namespace quorvel::platform {

namespace {

class WorkingSetTrim final : public MemoryTrim
{
public:
    void trim() override
    {
        // Free blocks at the ends of the heaps' segments go back first, so the
        // trim below does not page out memory nobody uses any more.
        const DWORD count = ::GetProcessHeaps(0, nullptr);
        std::vector<HANDLE> heaps(count);
        const DWORD got = count ? ::GetProcessHeaps(count, heaps.data()) : 0;
        for (DWORD i = 0; i < got && i < count; ++i)
            ::HeapCompact(heaps[i], 0);
        // (SIZE_T)-1 twice: remove as many pages as possible from the working set.
        if (trimFilePages())
            ::SetProcessWorkingSetSize(::GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
    }
};

} // namespace

std::unique_ptr<MemoryTrim> makePlatformMemoryTrim()
{
    return std::make_unique<WorkingSetTrim>();
}

} // namespace quorvel::platform
