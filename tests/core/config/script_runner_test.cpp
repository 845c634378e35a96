#include "core/config/script_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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
    FailureCase{"async_loops", "async function main(c) { await null; for (;;) {} }", ScriptError::Kind::TimedOut, "stopped"}),
    [](const auto& info) { return std::string(info.param.name); });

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
