// The platform's memory trim: freed heap inside the allocator's arena goes back
// to the system, which the allocator would not do by itself, and the pages of the
// program's files leave until they are touched again, anonymous pages never.
#include "platform/memory_trim.h"

#if defined(__linux__)
#include "platform/linux/memory_trim_file_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#endif

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizerHeap = true;
#else
constexpr bool kSanitizerHeap = false;
#endif
#else
constexpr bool kSanitizerHeap = false;
#endif

/// The resident anonymous memory of this process in KiB (-1: unknown).
long long residentAnonKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

TEST(MemoryTrim, FreedHeapInsideTheArenaGoesBackToTheSystem)
{
    auto trim = quorvel::platform::makePlatformMemoryTrim();
    ASSERT_TRUE(trim);
#if !defined(__linux__) || !defined(__GLIBC__)
    trim->trim(); // only that it runs
    GTEST_SKIP() << "the resident figure is read from Linux's /proc with glibc's allocator";
#else
    if (kSanitizerHeap)
        GTEST_SKIP() << "the sanitizer's allocator keeps the heap, not the C library's";
    // 48 MB in blocks small enough for the arena (not mmap'ed one by one), written
    // so they are resident, then freed except one block above them: the freed
    // pages lie inside the arena, below memory in use, where free() leaves them.
    constexpr std::size_t kBlock = 4000;
    constexpr std::size_t kBlocks = 12'000;
    std::vector<char *> blocks;
    blocks.reserve(kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i) {
        auto *block = static_cast<char *>(std::malloc(kBlock));
        ASSERT_TRUE(block);
        for (std::size_t at = 0; at < kBlock; at += 512)
            block[at] = char(i);
        blocks.push_back(block);
    }
    auto *above = static_cast<char *>(std::malloc(kBlock));
    ASSERT_TRUE(above);
    above[0] = 1;
    for (char *block : blocks)
        std::free(block);
    const long long before = residentAnonKib();
    ASSERT_GT(before, 0);

    trim->trim();
    const long long after = residentAnonKib();
    std::free(above);
    EXPECT_LT(after, before - 24 * 1024) << "before " << before << " KiB, after " << after << " KiB";
#endif
}

/// The resident anonymous memory of this process in KiB, page by page (the
/// counters of /proc/self/status lag behind for each thread); -1: unknown.
long long residentAnonKibExact()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

/// Keeps the compiler from leaving out an allocation that is only written.
char *volatile g_largeBlock = nullptr;

TEST(MemoryTrim, WhatAnotherThreadFreesAfterTheTrimLeavesTheProcess)
{
    // The render thread lets its graphics context go on its own heap after the
    // trim has run. The allocator gives back the top of a thread's heap only
    // as it is freed, and only above a threshold it raises after each large
    // block freed; the trim puts it back down for good.
    auto trim = quorvel::platform::makePlatformMemoryTrim();
    ASSERT_TRUE(trim);
#if !defined(__linux__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the resident figure is read from Linux's /proc with glibc's allocator";
#else
    if (kSanitizerHeap)
        GTEST_SKIP() << "the sanitizer's allocator keeps the heap, not the C library's";
    if (residentAnonKibExact() < 0)
        GTEST_SKIP() << "no /proc/self/smaps_rollup (before Linux 4.14)";
    // A large block freed, as the renderer's are: the threshold rises to twice
    // its size (unless an earlier trim of this process has set it already).
    std::thread([] {
        constexpr std::size_t kLarge = 16 * 1024 * 1024;
        g_largeBlock = static_cast<char *>(std::malloc(kLarge));
        for (std::size_t at = 0; g_largeBlock && at < kLarge; at += 4096)
            g_largeBlock[at] = 1;
        std::free(g_largeBlock);
    }).join();
    trim->trim();
    // Then 24 MB in small blocks on another thread's heap, written so they are
    // resident, and freed from the last, nothing allocated in between: they
    // all join the top of that heap, which stays below the raised threshold.
    long long before = -1;
    long long after = -1;
    std::thread([&] {
        constexpr std::size_t kBlock = 4000;
        constexpr std::size_t kBlocks = 6'000;
        std::vector<char *> blocks;
        blocks.reserve(kBlocks);
        before = residentAnonKibExact();
        for (std::size_t i = 0; i < kBlocks; ++i) {
            auto *block = static_cast<char *>(std::malloc(kBlock));
            if (!block)
                break;
            for (std::size_t at = 0; at < kBlock; at += 512)
                block[at] = char(i);
            blocks.push_back(block);
        }
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
            std::free(*block);
        after = residentAnonKibExact();
    }).join();
    ASSERT_GT(before, 0);
    EXPECT_LT(after, before + 8 * 1024) << "before " << before << " KiB, after " << after << " KiB";
#endif
}

} // namespace

#if defined(__linux__)

namespace {

using quorvel::platform::FilePageRange;
using quorvel::platform::filePageRangesOf;

/// One mapping of an smaps text: its header, then the fields the choice reads.
std::string smapsEntry(const std::string &header, int rssKib, int anonymousKib = 0, int lockedKib = 0)
{
    return header + "\nSize:                132 kB\nRss:            " + std::to_string(rssKib)
        + " kB\nPss:                 12 kB\nAnonymous:          " + std::to_string(anonymousKib)
        + " kB\nSwap:                  0 kB\nLocked:         " + std::to_string(lockedKib)
        + " kB\nTHPeligible:    0\nVmFlags: rd mr mw me sd \n";
}

TEST(MemoryTrimFilePages, OnlyResidentPrivateReadOnlyFileMappingsWithoutAnonymousPages)
{
    struct Case
    {
        const char *name;
        std::string smaps;
        std::vector<FilePageRange> expected;
    };
    const std::string lib = "7f0000001000-7f0000004000 r-xp 00001000 08:01 4242   /usr/lib/libexample.so.1";
    const Case cases[] = {
        {"code of a library", smapsEntry(lib, 12), {{0x7f0000001000, 0x7f0000004000}}},
        {"read-only data", smapsEntry("55d0a000-55d0b000 r--p 00000000 08:01 77 /opt/quorvel/quorvel", 4),
         {{0x55d0a000, 0x55d0b000}}},
        {"a path with blanks", smapsEntry("1000-3000 r--p 00000000 08:01 9 /home/a b/Fonts/x y.ttf", 8),
         {{0x1000, 0x3000}}},
        {"a deleted file still counts", smapsEntry("1000-2000 r--p 00000000 08:01 9 /tmp/x.so (deleted)", 4),
         {{0x1000, 0x2000}}},
        {"nothing resident", smapsEntry(lib, 0), {}},
        {"relocated (copied-on-write) pages", smapsEntry(lib, 12, 4), {}},
        {"locked pages", smapsEntry(lib, 12, 0, 12), {}},
        {"writable data", smapsEntry("1000-2000 rw-p 00000000 08:01 9 /usr/lib/libexample.so.1", 4), {}},
        {"shared mapping", smapsEntry("1000-2000 r--s 00000000 08:01 9 /var/cache/fontconfig/x.cache", 4), {}},
        {"heap", smapsEntry("1000-2000 rw-p 00000000 00:00 0    [heap]", 4), {}},
        {"anonymous read-only", smapsEntry("1000-2000 r--p 00000000 00:00 0 ", 4), {}},
        {"vdso", smapsEntry("1000-2000 r-xp 00000000 00:00 0    [vdso]", 4), {}},
        {"device", smapsEntry("1000-2000 r--p 00000000 00:05 12 /dev/dri/renderD128", 4), {}},
        {"memfd", smapsEntry("1000-2000 r--p 00000000 00:01 12 /memfd:wayland-shm (deleted)", 4), {}},
        {"System V memory", smapsEntry("1000-2000 r--p 00000000 00:01 12 /SYSV00000000", 4), {}},
        {"torn header", smapsEntry("1000- r--p 00000000 08:01 9 /usr/lib/x.so", 4), {}},
        {"fields before any header", "Rss: 4 kB\n" + smapsEntry(lib, 12), {{0x7f0000001000, 0x7f0000004000}}},
        {"several, in order",
         smapsEntry("1000-2000 rw-p 00000000 00:00 0    [heap]", 4) + smapsEntry(lib, 12)
             + smapsEntry("7f0000004000-7f0000005000 r--p 00004000 08:01 4242   /usr/lib/libexample.so.1", 4, 4)
             + smapsEntry("7f0000009000-7f000000a000 r--p 00000000 08:01 4243   /usr/share/fonts/a.ttf", 4),
         {{0x7f0000001000, 0x7f0000004000}, {0x7f0000009000, 0x7f000000a000}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(filePageRangesOf(k.smaps), k.expected);
    }
    std::string unreadable = smapsEntry(lib, 12);
    unreadable.replace(unreadable.find("Anonymous:          0"), 21, "Anonymous:          ?");
    EXPECT_TRUE(filePageRangesOf(unreadable).empty()) << "an unreadable anonymous count";
}

/// The resident size in KiB of this process's mapping that starts at `start`.
long long mappingResidentKib(const void *start)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = QByteArray::number(reinterpret_cast<quintptr>(start), 16) + '-';
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const auto colon = line.indexOf(':');
        const auto space = line.indexOf(' ');
        if (colon < 0 || (space >= 0 && space < colon))
            inside = line.startsWith(header); // a mapping's header
        else if (inside && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

TEST(MemoryTrimFilePages, TheTrimLowersTheResidentPagesOfAMappedFile)
{
    // A file of our own on the disk the program lies on (a file system in
    // memory keeps its pages in memory whatever happens), written out, mapped
    // read-only and read through.
    namespace fs = std::filesystem;
    std::error_code error;
    constexpr std::size_t kSize = 8 << 20;
    int fd = -1;
    fs::path path;
    // Next to the program, or in the temporary folder where that is not ours.
    for (const fs::path &folder : {fs::read_symlink("/proc/self/exe", error).parent_path(), fs::temp_directory_path(error)}) {
        struct statfs where {};
        if (folder.empty() || ::statfs(folder.c_str(), &where) != 0 || where.f_type == 0x01021994 /* tmpfs */)
            continue;
        path = folder / ("memory-trim-fixture-" + std::to_string(::getpid()));
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0)
            break;
    }
    if (fd < 0)
        GTEST_SKIP() << "no writable folder on a disk (in memory, file pages cannot leave)";
    struct Cleanup
    {
        int fd;
        fs::path path;
        ~Cleanup()
        {
            ::close(fd);
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } cleanup{fd, path};
    const std::vector<char> chunk(1 << 20, 'q');
    for (std::size_t written = 0; written < kSize; written += chunk.size())
        ASSERT_EQ(::write(fd, chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
    // Dirty pages would wait for writeback rather than leave.
    ASSERT_EQ(::fsync(fd), 0);
    void *mapped = ::mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE, fd, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    struct Unmap
    {
        void *at;
        ~Unmap() { ::munmap(at, kSize); }
    } unmap{mapped};
    if (::madvise(mapped, 0, 21 /* MADV_PAGEOUT */) != 0 && errno == EINVAL)
        GTEST_SKIP() << "the kernel cannot page out (before Linux 5.4)";
    const auto *bytes = static_cast<const volatile char *>(mapped);
    long sum = 0;
    for (std::size_t at = 0; at < kSize; at += 4096)
        sum += bytes[at];
    ASSERT_EQ(sum, long('q') * long(kSize / 4096));
    const long long before = mappingResidentKib(mapped);
    ASSERT_GE(before, 7 * 1024);

    struct Case
    {
        const char *name;
        bool filePages;
        bool leaves;
    };
    const Case cases[] = {
        {"switched off: the pages stay", false, false},
        {"on: the pages leave", true, true},
    };
    auto trim = quorvel::platform::makePlatformMemoryTrim();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        quorvel::platform::setTrimFilePages(k.filePages);
        trim->trim();
        const long long after = mappingResidentKib(mapped);
        if (k.leaves)
            EXPECT_LT(after, before / 2) << "before " << before << " KiB, after " << after << " KiB";
        else
            EXPECT_EQ(after, before);
    }
    quorvel::platform::setTrimFilePages(true);
    // And they come back when read.
    sum = 0;
    for (std::size_t at = 0; at < kSize; at += 4096)
        sum += bytes[at];
    EXPECT_EQ(sum, long('q') * long(kSize / 4096));
    EXPECT_GE(mappingResidentKib(mapped), 7 * 1024);
}

} // namespace

#endif
