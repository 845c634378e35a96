#include "core/config/script_runner.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace {

using quorvel::core::evaluateScript;
using quorvel::core::handleEvaluate;
using quorvel::core::ScriptError;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

std::string readFixture(const std::string& name)
{
    std::ifstream in(std::string(QUORVEL_CORE_CONFIG_FIXTURES) + "/scripts/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json runThroughFuture(const std::string& script, json& config, std::chrono::milliseconds limit = 10s)
{
    QFuture<json> future = handleEvaluate(script, config, limit);
    future.waitForFinished();
    return future.result();
}

TEST(ScriptRunner, ReturnsTheInputUnchangedWithEmptyProviders)
{
    json config = json::parse(R"({"z": 1, "a": {"y": [1, "two", null, true, 1.5]}, "m": "text"})");
    const json result = runThroughFuture("function main(c) { return c; }", config);
    // The caller's map gained the empty providers map the script saw.
    EXPECT_EQ(config.dump(), R"({"z":1,"a":{"y":[1,"two",null,true,1.5]},"m":"text","proxy-providers":{}})");
    EXPECT_EQ(result.dump(), config.dump());
}

TEST(ScriptRunner, ProvidersReachTheScriptAsAnObject)
{
    for (const char* input : {R"({"a": 1})", R"({"proxy-providers": null})"}) {
        json config = json::parse(input);
        const json result = runThroughFuture(
            R"(function main(c) { c["proxy-providers"].added = {type: "http"}; return {kind: typeof c["proxy-providers"], p: c["proxy-providers"]}; })",
            config);
        EXPECT_EQ(result.dump(), R"({"kind":"object","p":{"added":{"type":"http"}}})") << input;
    }
    // Present providers are passed as they are.
    json config = json::parse(R"({"proxy-providers": {"x": {"type": "file"}}})");
    EXPECT_EQ(runThroughFuture("function main(c) { return c; }", config), config);
}

TEST(ScriptRunner, KeepsKeyOrderOfTheResult)
{
    const json result = evaluateScript(
        R"(function main(c) { delete c.b; c.x = 1; c.a = 9; return c; })", json::parse(R"({"c": 0, "a": 1, "b": 2})"));
    EXPECT_EQ(result.dump(), R"({"c":0,"a":9,"x":1})");
}

struct FailureCase {
    const char* name;
    const char* script;
    ScriptError::Kind kind;
    const char* fragment;
};

class ScriptFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScriptFailures, FailWithAClearError)
{
    const auto& c = GetParam();
    json config = json::parse(R"({"rules": []})");
    try {
        (void)runThroughFuture(c.script, config, 200ms);
        FAIL() << c.name << ": no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.name << ": " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFailures, ::testing::Values(
    FailureCase{"throws_error", "function main(c) { throw new Error('no proxies left'); }",
        ScriptError::Kind::Thrown, "no proxies left"},
    FailureCase{"throws_text", "function main(c) { throw 'plain text'; }", ScriptError::Kind::Thrown, "plain text"},
    FailureCase{"syntax_error", "function main(c) { return c", ScriptError::Kind::Thrown, "SyntaxError"},
    FailureCase{"no_main", "function transform(c) { return c; }", ScriptError::Kind::Thrown, "main"},
    FailureCase{"returns_array", "function main(c) { return [c]; }", ScriptError::Kind::TypeError, "configuration object"},
    FailureCase{"returns_text", "function main(c) { return 'x'; }", ScriptError::Kind::TypeError, "configuration object"},
    FailureCase{"returns_number", "function main(c) { return 1; }", ScriptError::Kind::TypeError, "configuration object"},
    FailureCase{"returns_nothing", "function main(c) { }", ScriptError::Kind::TypeError, "configuration object"},
    FailureCase{"returns_null", "function main(c) { return null; }", ScriptError::Kind::TypeError, "configuration object"},
    FailureCase{"returns_function", "function main(c) { return main; }", ScriptError::Kind::TypeError, "configuration object"},
    FailureCase{"returns_cycle", "function main(c) { c.self = c; return c; }", ScriptError::Kind::TypeError, "cannot be converted"},
    FailureCase{"returns_bigint", "function main(c) { c.n = 1n; return c; }", ScriptError::Kind::TypeError, "cannot be converted"},
    FailureCase{"never_returns", "function main(c) { for (;;) {} }", ScriptError::Kind::TimedOut, "within 0.2 s"},
    FailureCase{"catches_the_stop", "function main(c) { for (;;) { try { for (;;) {} } catch (e) {} } }",
        ScriptError::Kind::TimedOut, "stopped"},
    FailureCase{"endless_recursion", "function main(c) { return main(c); }", ScriptError::Kind::Thrown, "stack overflow"},
    FailureCase{"regex_backtracking", "function main(c) { /(a+)+$/.test('a'.repeat(64) + 'b'); return c; }",
        ScriptError::Kind::TimedOut, "stopped"},
    FailureCase{"async_never_settles", "async function main(c) { await new Promise(() => {}); return c; }",
        ScriptError::Kind::TypeError, "configuration object"},
    FailureCase{"async_rejects", "async function main(c) { throw new TypeError('bad group'); }",
        ScriptError::Kind::Thrown, "TypeError: bad group"},
    FailureCase{"async_loops", "async function main(c) { await null; for (;;) {} }", ScriptError::Kind::TimedOut, "stopped"},
    FailureCase{"shared_result", "function main(c) { let o = [c]; for (let i = 0; i < 60; ++i) o = [o, o]; return {o}; }",
        ScriptError::Kind::TimedOut, "stopped"},
    FailureCase{"lone_surrogate", "function main(c) { c.name = 'half \\ud800'; return c; }",
        ScriptError::Kind::TypeError, "cannot be converted"},
    FailureCase{"recursion_through_map", "function f(n) { return [n].map(f); } function main(c) { return f(1); }",
        ScriptError::Kind::Thrown, "stack overflow"},
    FailureCase{"recursion_through_to_string", "function main(c) { const o = {toString() { return `${o}`; }}; return {v: `${o}`}; }",
        ScriptError::Kind::Thrown, "stack overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

// A runaway allocation is stopped by the memory limit, however the script
// allocates: in many small steps, in one huge step the time check cannot
// interrupt, or while catching the engine's error.
struct MemoryCase {
    const char* name;
    const char* script;
};

class ScriptMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(ScriptMemory, StopsWithAClearError)
{
    const auto& c = GetParam();
    constexpr std::size_t kLimit = std::size_t{32} * 1024 * 1024;
    try {
        (void)evaluateScript(c.script, json::parse(R"({"rules": []})"), 10s, kLimit);
        FAIL() << c.name << ": no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.kind(), ScriptError::Kind::OutOfMemory) << c.name << ": " << e.what();
        EXPECT_STREQ(e.what(), "The override script was stopped: it needed more than 32 MiB of memory") << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptMemory, ::testing::Values(
    MemoryCase{"objects_in_a_loop", "function main(c) { const a = []; for (;;) a.push({n: a.length, s: 'v' + a.length}); }"},
    MemoryCase{"one_huge_string", "function main(c) { c.s = 'x'.repeat(2 ** 29); return c; }"},
    MemoryCase{"doubling_string", "function main(c) { let s = 'xy'; for (;;) { s = s + s; c.n = s.charCodeAt(s.length - 1); } }"},
    MemoryCase{"one_huge_array", "function main(c) { c.a = new Array(2 ** 28).fill(0); return c; }"},
    MemoryCase{"buffers", "function main(c) { const a = []; for (;;) a.push(new ArrayBuffer(1 << 20)); }"},
    MemoryCase{"catches_the_error",
        "function main(c) { const a = []; let n = 0; for (;;) { try { a.push('x'.repeat(1 << 20) + a.length); } catch (e) { if (++n > 3) throw new Error('gave up'); } } }"},
    MemoryCase{"huge_result", "function main(c) { let o = [c, 'x'.repeat(1000)]; for (let i = 0; i < 40; ++i) o = [o, o]; return {o}; }"},
    MemoryCase{"async_main", "async function main(c) { await null; const a = []; for (;;) a.push([a.length, a.length]); }"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the application's own limits, an allocating loop ends by the memory
// limit before the time limit fires (the stop by time would win and say so).
// Wall time is not asserted: freeing half a gigabyte under the sanitizers on a
// busy machine says nothing about the limit.
TEST(ScriptRunner, DefaultMemoryLimitStopsALoopInTime)
{
    json config = json::parse(R"({"rules": []})");
    try {
        (void)runThroughFuture("function main(c) { const a = []; for (;;) a.push(new Uint8Array(1 << 25)); }",
                               config, quorvel::core::kDefaultScriptTimeLimit);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.kind(), ScriptError::Kind::OutOfMemory) << e.what();
        EXPECT_NE(std::string(e.what()).find("512 MiB"), std::string::npos) << e.what();
    }
}

// The stack limit follows the thread: a worker with a small stack (Windows
// gives pool threads 1 MiB) gets the engine's stack error, not a crash.
TEST(ScriptRunner, DeepRecursionOnASmallStackEndsWithTheStackError)
{
    const std::pair<const char*, const char*> scripts[] = {
        {"direct", "function main(c) { return main(c); }"},
        {"through_map", "function f(n) { return [n].map(f); } function main(c) { return f(1); }"},
        {"deep_result", "function main(c) { let o = {}; for (let i = 0; i < 1e6; ++i) o = {o}; return o; }"},
        {"deep_source", "function main(c) { return eval('['.repeat(1e5)); }"},
    };
    for (const auto& [name, script] : scripts) {
        std::string error;
        std::unique_ptr<QThread> thread(QThread::create([&error, script = script] {
            try {
                (void)evaluateScript(script, json::object(), 10s);
            } catch (const ScriptError& e) {
                error = e.what();
            }
        }));
        thread->setStackSize(512 * 1024);
        thread->start();
        ASSERT_TRUE(thread->wait(QDeadlineTimer(30'000))) << name;
        EXPECT_NE(error.find("stack overflow"), std::string::npos) << name << ": " << error;
    }
}

class RealWorldScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(RealWorldScripts, GiveTheExpectedConfiguration)
{
    const std::string name = GetParam();
    json config = json::parse(readFixture("input.json"));
    const json expected = json::parse(readFixture(name + ".expected.json"));
    const json result = runThroughFuture(readFixture(name + ".js"), config);
    EXPECT_EQ(result.dump(2), expected.dump(2));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealWorldScripts,
    ::testing::Values("spread_and_arrows", "optional_chaining_flat", "async_main"));

}  // namespace

namespace {

// Without a limit from the caller, a script gets what the application settings
// give when nothing is stored; the two cannot drift apart.
TEST(ScriptRunner, DefaultTimeLimitIsTheSettingsDefault)
{
    using quorvel::models::AppSettingProps;
    EXPECT_EQ(quorvel::core::kDefaultScriptTimeLimit, 10s);
    EXPECT_EQ(quorvel::core::kDefaultScriptTimeLimit, std::chrono::seconds(AppSettingProps{}.scriptTimeLimitSeconds));
    const AppSettingProps stored = AppSettingProps::safeFromJson(json::parse("{}"));
    EXPECT_EQ(quorvel::core::kDefaultScriptTimeLimit, std::chrono::seconds(stored.scriptTimeLimitSeconds));
}

}  // namespace
