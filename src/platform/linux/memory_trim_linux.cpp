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
        // A free() gives the top of its heap back only above the trim
        // threshold, which glibc raises to twice the largest mapped block freed
        // so far: the software renderer frees blocks of 10 MB, so 20 MB.
        // malloc_trim does not return the top of a thread's own heap, and the
        // render thread lets the scene graph and its graphics context go on
        // its own heap after this trim, so that memory stayed with the process
        // for the whole absence. From the first time away on, the threshold is
        // glibc's default again (it stays put after an explicit setting).
        ::mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
        // glibc returns only the top of each arena by itself; the free pages
        // inside the arenas (what a released scene graph leaves) need asking.
        ::malloc_trim(0);
#endif
    }

private:
    /// glibc's own default.
    static constexpr int kTrimThresholdBytes = 128 * 1024;
    /// Cleared once the kernel refused the advice as unknown (before 5.4).
    bool m_filePagesSupported = true;
};

} // namespace

std::unique_ptr<MemoryTrim> makePlatformMemoryTrim()
{
    return std::make_unique<LinuxMemoryTrim>();
}

} // namespace quorvel::platform
