// Pure pieces of the helper: hashing, the log ring and line reader, the pipe
// name rule, the secret, the content-type rule and the start body reader.

#include "service/hub/core_control.h"
#include "service/hub/core_log_ring.h"
#include "service/hub/helper_secret.h"
#include "service/hub/pipe_name.h"
#include "service/hub/sha256.h"
#include "service/hub/start_params.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::service {
namespace {

TEST(HelperSha256, KnownVectors)
{
    struct Case {
        std::string input;
        std::string digest;
    };
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(4097, 'a'), "4e369b5618643c3abddd027b650bfa54810be3b418028a7c9d82299a59d008e8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.size());
        EXPECT_EQ(Sha256::hexOf(c.input.data(), c.input.size()), c.digest);
        test::TempDir dir;
        test::writeFile(dir.path() / "f", c.input);
        EXPECT_EQ(FileDigest((dir.path() / "f").string()), c.digest);
    }
    EXPECT_EQ(FileDigest("/nonexistent/quorvel/core"), "");
}

TEST(HelperLogRing, KeepsNewestHundredAndJoins)
{
    struct Case {
        int lines;
        std::size_t size;
        std::string oldest;
        std::string newest;
    };
    const std::vector<Case> cases = {
        {1, 1, "line 1\n", "line 1\n"},
        {100, 100, "line 1\n", "line 100\n"},
        {101, 100, "line 2\n", "line 101\n"},
        {150, 100, "line 51\n", "line 150\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        CoreLogRing ring;
        for (int i = 1; i <= c.lines; ++i)
            ring.append("line " + std::to_string(i));
        const auto entries = ring.snapshot();
        ASSERT_EQ(entries.size(), c.size);
        EXPECT_EQ(entries.front(), c.oldest);
        EXPECT_EQ(entries.back(), c.newest);
    }
    CoreLogRing ring;
    EXPECT_EQ(ring.joined(), "");
    ring.append("a");
    ring.append("b");
    EXPECT_EQ(ring.joined(), "a\n\nb\n");
}

TEST(HelperStderrCollector, SplitsLinesAndSkipsInvalidUtf8)
{
    struct Case {
        const char *name;
        std::vector<std::string> chunks;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"crlf and unterminated last line", {"a\r\nb\nc"}, {"a\n", "b\n", "c\n"}},
        {"line split across reads", {"hel", "lo\r", "\nwor", "ld\n"}, {"hello\n", "world\n"}},
        {"empty lines kept, empty tail dropped", {"\n\nx\n"}, {"\n", "\n", "x\n"}},
        {"invalid line skipped, reading goes on", {"ok\n\xff bad\nstill\n"}, {"ok\n", "still\n"}},
        {"overlong and surrogate refused", {"\xc0\xaf\n\xed\xa0\x80\n\xe2\x82\xac\n"}, {"\xe2\x82\xac\n"}},
        {"truncated sequence at the end", {"\xf0\x9f\x98"}, {}},
        {"four-byte character accepted", {"\xf0\x9f\x98\x80\n"}, {"\xf0\x9f\x98\x80\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CoreLogRing ring;
        StderrCollector collector(ring);
        for (const auto &chunk : c.chunks)
            collector.feed(chunk.data(), chunk.size());
        collector.finish();
        EXPECT_EQ(ring.snapshot(), c.entries);
    }
}

TEST(HelperPipeName, AcceptsOnlyTheClientsForms)
{
    struct Case {
        std::string arg;
        bool windows;
        bool linux;
    };
    const std::vector<Case> cases = {
        {R"(\\.\pipe\QuorvelCore_0)", true, false},
        {R"(\\.\pipe\QuorvelCore_9999)", true, false},
        {R"(\\.\pipe\QuorvelCore_10000)", false, false},
        {R"(\\.\pipe\QuorvelCore_007)", false, false},
        {R"(\\.\pipe\QuorvelCore_)", false, false},
        {R"(\\.\pipe\QuorvelCore_12 --x)", false, false},
        {R"(\\.\pipe\quorvelcore_12)", false, false},
        {R"(\\.\pipe\Other_12)", false, false},
        {"/run/user/1000/quorvel/QuorvelCore_42", false, true},
        {"/tmp/qhs-Ab1_-./QuorvelCore_0", false, true},
        {"/QuorvelCore_42", false, false},
        {"relative/QuorvelCore_42", false, false},
        {"/run/user/1000/../QuorvelCore_42", false, false},
        {"/run/user//QuorvelCore_42", false, false},
        {"/run/user/a b/QuorvelCore_42", false, false},
        {"/run/user/1000/QuorvelCore_042", false, false},
        {"/run/user/1000/QuorvelCore_42/", false, false},
        {"/" + std::string(100, 'a') + "/QuorvelCore_42", false, false},
        {"--help", false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(isWindowsCorePipeName(c.arg), c.windows);
        EXPECT_EQ(isLinuxCorePipeName(c.arg), c.linux);
    }
}

TEST(HelperSecret, ParsesComparesAndGenerates)
{
    const std::string hex(test::kSecret);
    struct Case {
        std::string content;
        std::string secret;
    };
    const std::vector<Case> cases = {
        {hex, hex},
        {hex + "\n", hex},
        {hex + "\r\n", hex},
        {hex + "\n\n", ""},
        {hex.substr(1), ""},
        {hex + "0", ""},
        {std::string(64, 'A'), ""},
        {std::string(63, 'a') + "g", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(parseSecret(c.content), c.secret);
    }
    EXPECT_TRUE(constantTimeEquals(hex, hex));
    EXPECT_FALSE(constantTimeEquals(hex, std::string(63, '0') + "1"));
    EXPECT_FALSE(constantTimeEquals(hex, hex.substr(0, 63)));
    EXPECT_FALSE(constantTimeEquals(hex, ""));
    const auto a = generateSecret();
    const auto b = generateSecret();
    EXPECT_EQ(parseSecret(a), a);
    EXPECT_NE(a, b);
}

TEST(HelperSecret, FileMustBeClosedToOtherUsers)
{
    struct Case {
        std::string content;
        unsigned mode;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {std::string(test::kSecret) + "\n", 0600, true},
        {std::string(test::kSecret) + "\n", 0640, true},
        {std::string(test::kSecret) + "\n", 0644, false},
        {std::string(test::kSecret) + "\n", 0660, false},
        {std::string(test::kSecret) + "\n", 0606, false},
        {"not a secret\n", 0600, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        test::TempDir dir;
        const auto path = (dir.path() / "secret").string();
        test::writeFile(path, c.content, c.mode);
        std::string error;
        const auto secret = loadSecretFile(path, error);
        EXPECT_EQ(!secret.empty(), c.accepted) << error;
        EXPECT_EQ(error.empty(), c.accepted);
    }
    std::string error;
    EXPECT_EQ(loadSecretFile("/nonexistent/quorvel/secret", error), "");
    EXPECT_NE(error, "");
}

TEST(HelperStartBody, ContentTypes)
{
    struct Case {
        std::string value;
        bool json;
    };
    const std::vector<Case> cases = {
        {"application/json", true},
        {"Application/JSON", true},
        {"application/json; charset=utf-8", true},
        {"application/json;charset=\"utf-8\"", true},
        {" application/json ", true},
        {"text/plain", false},
        {"*/*", false},
        {"application/*", false},
        {"application/json-patch", false},
        {"application/jsonx", false},
        {"application/json; charset", false},
        {"application/json; =x", false},
        {"application/json\x01", false},
        {"application/json; x=\"\xc3\xa9\"", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(isJsonContentType(c.value), c.json);
    }
}

TEST(HelperStartBody, Decodes)
{
    struct Case {
        std::string body;
        std::optional<StartParams> params;
        std::string errorPart; // expected inside the error message
    };
    const std::vector<Case> cases = {
        {R"({"path":"/a/core","arg":"p"})", StartParams{"/a/core", "p"}, ""},
        {" {\"arg\":\"p\",\"path\":\"c\",\"x\":[1,{\"y\":null}],\"z\":3}\n ", StartParams{"c", "p"}, ""},
        {R"(["c","p"])", StartParams{"c", "p"}, ""},
        {R"({"path":"c\u00e9","arg":"\\\\.\\pipe\\x"})", StartParams{"c\xc3\xa9", R"(\\.\pipe\x)"}, ""},
        {"", std::nullopt, "line 1, column 1"},
        {"{\"path\":\"c\"}", std::nullopt, "missing member \"arg\""},
        {"{\"arg\":\"p\"}", std::nullopt, "missing member \"path\""},
        {"{\"path\":\"c\",\n\"path\":\"d\",\"arg\":\"p\"}", std::nullopt, "duplicate member \"path\" of struct StartParams at line 2"},
        {R"({"path":1,"arg":"p"})", std::nullopt, "invalid type: integer, expected a string"},
        {R"({"path":"c","arg":["p"]})", std::nullopt, "invalid type: sequence, expected a string"},
        {R"(["c"])", std::nullopt, "invalid length 1, expected struct StartParams with 2 elements"},
        {R"(["c","p","q"])", std::nullopt, "invalid length 3, expected struct StartParams with 2 elements"},
        {R"([])", std::nullopt, "invalid length 0"},
        {R"(["c",2])", std::nullopt, "invalid type: integer, expected a string"},
        {R"("c")", std::nullopt, "expected struct StartParams"},
        {"null", std::nullopt, "invalid type: null, expected struct StartParams"},
        {R"({"path":"c","arg":"p"} x)", std::nullopt, "line 1"},
        {R"({"path":"c","arg":"p")", std::nullopt, "unexpected end of input"},
        {R"({"path":"c","arg":"p"}{})", std::nullopt, "column"},
        {"{\"path\":\"\xff\",\"arg\":\"p\"}", std::nullopt, "invalid"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto decoded = decodeStartParams(c.body);
        if (c.params) {
            ASSERT_TRUE(std::holds_alternative<StartParams>(decoded)) << std::get<DecodeError>(decoded).message;
            EXPECT_EQ(std::get<StartParams>(decoded), *c.params);
        } else {
            ASSERT_TRUE(std::holds_alternative<DecodeError>(decoded));
            EXPECT_NE(std::get<DecodeError>(decoded).message.find(c.errorPart), std::string::npos)
                << std::get<DecodeError>(decoded).message;
        }
    }
}

} // namespace
} // namespace quorvel::service
