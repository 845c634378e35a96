#pragma once
// Paging out the resident pages of the process's own file mappings (Linux): the
// counterpart of emptying the working set on Windows, limited to pages the
// files hold again, so no anonymous page (heap, stacks, copied-on-write data) is
// ever sent to swap by it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel::platform {

/// One address range to advise, page aligned.
struct FilePageRange
{
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool operator==(const FilePageRange &) const = default;
};

/// The ranges of a /proc/<pid>/smaps text whose pages may leave: private,
/// not writable, backed by a regular file (not a device, a memfd or System V
/// shared memory), resident, and without a single anonymous page. Anything it
/// cannot read is left out.
[[nodiscard]] std::vector<FilePageRange> filePageRangesOf(std::string_view smaps);

struct FilePageOutResult
{
    /// False where the kernel does not know MADV_PAGEOUT (before 5.4).
    bool supported = true;
    /// The ranges advised and their total size (the kernel decides which pages
    /// really leave: not those other processes map too).
    int ranges = 0;
    std::size_t bytes = 0;
};

/// Advises MADV_PAGEOUT on this process's ranges from filePageRangesOf.
FilePageOutResult pageOutPrivateFileMappings();

} // namespace quorvel::platform
