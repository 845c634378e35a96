// The digest check before an elevated start, on small fixture files made in a temporary
// folder: a matching file passes and stays held, anything else is refused before the
// start runs. (Linux: the hold is seen through /proc/self/fd.)
#include "views/tools/tool_digest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel::tools;
namespace fs = std::filesystem;

namespace {

// SHA-256 of "abc" and of nothing.
constexpr const char *kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr const char *kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

std::string upper(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

// Outside the anonymous namespace: the tests derive from it (GCC warns when a batch of
// files is compiled as one).
class ToolDigestFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("quorvel-tool-digest-") + info->name() + "-"
                                             + std::to_string(static_cast<long long>(::getpid())));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "folder");
        write("abc.exe", "abc");
        write("empty.exe", "");
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    void write(const std::string &name, const std::string &content) const
    {
        std::ofstream(m_dir / name, std::ios::binary) << content;
    }
    [[nodiscard]] fs::path at(const std::string &name) const { return m_dir / name; }

    // How many of this process's descriptors are open on `path`.
    [[nodiscard]] static int openCount(const fs::path &path)
    {
        int count = 0;
        const fs::path target = fs::canonical(path);
        for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const fs::path linked = fs::read_symlink(entry.path(), error);
            if (!error && linked == target) {
                ++count;
            }
        }
        return count;
    }

private:
    fs::path m_dir;
};

TEST(ToolDigest, ConfiguredDigestForms)
{
    const struct
    {
        const char *name;
        std::string configured;
        std::string expected;
    } cases[] = {
        {"lower case", kAbc, kAbc},
        {"upper case", upper(kAbc), kAbc},
        {"empty", "", ""},
        {"one short", std::string(kAbc).substr(1), ""},
        {"one long", std::string(kAbc) + "0", ""},
        {"not hexadecimal", "g" + std::string(kAbc).substr(1), ""},
        {"blank padded", " " + std::string(kAbc).substr(1), ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(normalizedDigest(c.configured), c.expected) << c.name;
    }
}

TEST_F(ToolDigestFiles, CheckOutcomes)
{
    const struct
    {
        const char *name;
        std::string file;
        std::string expected;
        std::uint64_t maxSize;
        ToolCheck check;
        std::string digest; // what was read, when it was read to its end
    } cases[] = {
        {"match", "abc.exe", kAbc, kMaxToolSize, ToolCheck::passed, kAbc},
        {"match, digest set in upper case", "abc.exe", upper(kAbc), kMaxToolSize, ToolCheck::passed, kAbc},
        {"empty file, its digest", "empty.exe", kEmpty, kMaxToolSize, ToolCheck::passed, kEmpty},
        {"mismatch", "empty.exe", kAbc, kMaxToolSize, ToolCheck::mismatch, kEmpty},
        {"missing file", "nothing.exe", kAbc, kMaxToolSize, ToolCheck::missing, ""},
        {"a file taken for a folder", "abc.exe/tool.exe", kAbc, kMaxToolSize, ToolCheck::missing, ""},
        {"empty setting", "abc.exe", "", kMaxToolSize, ToolCheck::noDigest, ""},
        {"malformed setting", "abc.exe", std::string(kAbc).substr(2), kMaxToolSize, ToolCheck::noDigest, ""},
        {"a folder", "folder", kAbc, kMaxToolSize, ToolCheck::unreadable, ""},
        {"larger than allowed", "abc.exe", kAbc, 2, ToolCheck::unreadable, ""},
    };
    for (const auto &c : cases) {
        const ToolCheckResult result = checkTool(at(c.file), c.expected, c.maxSize);
        EXPECT_EQ(result.check, c.check) << c.name;
        EXPECT_EQ(result.digest, c.digest) << c.name;
        // Only a passed check keeps the file.
        EXPECT_EQ(result.held.isOpen(), c.check == ToolCheck::passed) << c.name;
        EXPECT_FALSE(toolCheckText(c.check).empty()) << c.name;
    }
}

// A FIFO would block a plain read for ever: it is refused at once.
TEST_F(ToolDigestFiles, PipeIsRefusedWithoutBlocking)
{
    ASSERT_EQ(::mkfifo(at("pipe.exe").c_str(), 0600), 0);
    EXPECT_EQ(checkTool(at("pipe.exe"), kAbc).check, ToolCheck::unreadable);
}

// The start runs only after a passed check, on the checked path, while the file that was
// hashed is still open; the hold ends with the start.
TEST_F(ToolDigestFiles, StartRunsOnlyAfterAPassedCheckWhileTheFileIsHeld)
{
    const struct
    {
        const char *name;
        std::string file;
        std::string expected;
        bool startResult;
        ToolCheck check;
        bool started;
    } cases[] = {
        {"match, start succeeds", "abc.exe", kAbc, true, ToolCheck::passed, true},
        {"match, elevation refused", "abc.exe", kAbc, false, ToolCheck::passed, false},
        {"mismatch", "abc.exe", kEmpty, true, ToolCheck::mismatch, false},
        {"missing file", "nothing.exe", kAbc, true, ToolCheck::missing, false},
        {"empty setting", "abc.exe", "", true, ToolCheck::noDigest, false},
    };
    for (const auto &c : cases) {
        int calls = 0;
        int heldDuringStart = 0;
        const ToolStart outcome = startCheckedTool(at(c.file), c.expected, [&](const fs::path &path) {
            ++calls;
            EXPECT_EQ(path, at(c.file)) << c.name;
            heldDuringStart = openCount(path);
            return c.startResult;
        });
        EXPECT_EQ(outcome.check, c.check) << c.name;
        EXPECT_EQ(outcome.started, c.started) << c.name;
        EXPECT_EQ(calls, c.check == ToolCheck::passed ? 1 : 0) << c.name;
        if (c.check == ToolCheck::passed) {
            EXPECT_EQ(heldDuringStart, 1) << c.name;
            EXPECT_EQ(openCount(at(c.file)), 0) << c.name;
        }
    }
}
