// The tool digest check in its Windows build under wine: a matching file passes and,
// while it is held for the start, can be run but not written, deleted or renamed;
// anything else never reaches the start.
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using quorvel::service::test::Child;
using quorvel::service::test::TempDir;

// SHA-256 of "abc".
constexpr const char *kAbcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

std::string winePath(const fs::path &path)
{
    std::string out = "Z:" + path.string();
    for (auto &c : out) {
        if (c == '/') {
            c = '\\';
        }
    }
    return out;
}

} // namespace

TEST(ToolDigestUnderWine, HeldWhileStartedAndRefusedOtherwise)
{
    TempDir dir;
    quorvel::service::test::writeFile(dir.path() / "abc.exe", "abc");
    const struct
    {
        const char *name;
        const char *file;
        std::string digest;
        const char *line;
    } cases[] = {
        // Enum order: passed, noDigest, missing, unreadable, mismatch.
        {"match", "abc.exe", kAbcDigest, "check=0 started=1 write=0 delete=0 rename=0 run=1"},
        {"match, upper case", "abc.exe", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD",
         "check=0 started=1 write=0 delete=0 rename=0 run=1"},
        {"mismatch", "abc.exe", std::string(63, '0') + "1", "check=4 started=0 write=0 delete=0 rename=0 run=0"},
        {"missing file", "nothing.exe", kAbcDigest, "check=2 started=0 write=0 delete=0 rename=0 run=0"},
        {"unusable setting", "abc.exe", "-", "check=1 started=0 write=0 delete=0 rename=0 run=0"},
    };
    for (const auto &c : cases) {
        Child probe({QUORVEL_WINE, QUORVEL_WINDOWS_TOOL_DIGEST_PROBE, winePath(dir.path() / c.file), c.digest},
                    dir.path() / "probe.err", dir.path());
        // The first wine start may have to create its prefix.
        const auto line = probe.readLine(std::chrono::minutes(5));
        EXPECT_EQ(line.value_or("(nothing)"), c.line) << c.name << "\n" << probe.errorOutput();
        EXPECT_EQ(probe.wait(), 0) << c.name;
        EXPECT_TRUE(fs::exists(dir.path() / "abc.exe")) << c.name;
    }
}
