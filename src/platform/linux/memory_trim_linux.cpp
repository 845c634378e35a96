#include "platform/memory_trim.h"

#include "platform/linux/memory_trim_file_pages.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorvel::platform {

namespace {

class LinuxMemoryTrim final : public MemoryTrim
{
public:
    void trim() override
    {
        // What Windows' working-set trim does for the program's files: their
        // pages leave the process and come back from the file when touched.
        // First, so the heap its reading of the mappings used goes back below.
        if (trimFilePages() && m_filePagesSupported)
            m_filePagesSupported = pageOutPrivateFileMappings().supported;
#if defined(__GLIBC__)
        // glibc returns only the top of each arena by itself; the free pages
        // inside the arenas (what a released scene graph leaves) need asking.
        ::malloc_trim(0);
#endif
    }

private:
    /// Cleared once the kernel refused the advice as unknown (before 5.4).
    bool m_filePagesSupported = true;
};

} // namespace

std::unique_ptr<MemoryTrim> makePlatformMemoryTrim()
{
    return std::make_unique<LinuxMemoryTrim>();
}

} // namespace quorvel::platform
