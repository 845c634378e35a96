// The platform's memory trim: freed heap inside the allocator's arena goes back
// to the system, which the allocator would not do by itself.
#include "platform/memory_trim.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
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

} // namespace
