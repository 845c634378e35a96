#include "core/config/script_runner.h"

#include "common/worker_task.h"

extern "C" {
#include <quickjs.h>
}

#include <memory>
#include <string>
#include <utility>

namespace quorvel::core {

namespace {

using Clock = std::chrono::steady_clock;

struct Interrupt {
    Clock::time_point deadline;
    bool fired = false;
};

int onInterrupt(JSRuntime* /*rt*/, void* opaque)
{
    auto* interrupt = static_cast<Interrupt*>(opaque);
    if (Clock::now() >= interrupt->deadline) {
        interrupt->fired = true;
        return 1;
    }
    return 0;
}

// Owns one value of the context and frees it on every exit path.
class Value {
public:
    Value(JSContext* ctx, JSValue value)
        : ctx_(ctx)
        , value_(value)
    {
    }
    ~Value() { JS_FreeValue(ctx_, value_); }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    [[nodiscard]] JSValue get() const { return value_; }

private:
    JSContext* ctx_;
    JSValue value_;
};

struct Engine {
    JSRuntime* runtime = nullptr;
    JSContext* context = nullptr;

    Engine()
    {
        runtime = JS_NewRuntime();
        if (runtime) {
            context = JS_NewContext(runtime);
        }
        if (!runtime || !context) {
            release();
            throw ScriptError(ScriptError::Kind::Thrown, "Cannot start the JavaScript engine");
        }
    }
    ~Engine() { release(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void release()
    {
        if (context) {
            JS_FreeContext(context);
            context = nullptr;
        }
        if (runtime) {
            JS_FreeRuntime(runtime);
            runtime = nullptr;
        }
    }
};

std::string toText(JSContext* ctx, JSValueConst value)
{
    const char* text = JS_ToCString(ctx, value);
    if (!text) {
        // Converting the thrown value threw again; that exception is of no use.
        JS_FreeValue(ctx, JS_GetException(ctx));
        return "Uncaught exception";
    }
    std::string out(text);
    JS_FreeCString(ctx, text);
    return out;
}

[[noreturn]] void throwPending(JSContext* ctx, const Interrupt& interrupt, std::chrono::milliseconds limit)
{
    const Value exception(ctx, JS_GetException(ctx));
    if (interrupt.fired) {
        const auto seconds = std::chrono::duration<double>(limit).count();
        std::string shown = std::to_string(seconds);
        shown.erase(shown.find_last_not_of('0') + 1);
        if (!shown.empty() && shown.back() == '.') {
            shown.pop_back();
        }
        throw ScriptError(ScriptError::Kind::TimedOut,
                          "The override script was stopped: it did not finish within " + shown + " s");
    }
    throw ScriptError(ScriptError::Kind::Thrown, toText(ctx, exception.get()));
}

// Lets a promise returned by `main` settle by running the queued jobs.
void settle(JSRuntime* rt, JSContext* ctx, const Interrupt& interrupt, std::chrono::milliseconds limit)
{
    for (;;) {
        JSContext* jobContext = nullptr;
        const int ran = JS_ExecutePendingJob(rt, &jobContext);
        if (ran == 0) {
            return;
        }
        if (ran < 0) {
            throwPending(jobContext ? jobContext : ctx, interrupt, limit);
        }
    }
}

}  // namespace

nlohmann::ordered_json evaluateScript(std::string_view script, const nlohmann::ordered_json& config,
                                      std::chrono::milliseconds timeLimit)
{
    std::string source;
    const std::string json = config.dump();
    source.reserve(script.size() + json.size() + 32);
    source.append("      ").append(script).append("\n      main(").append(json).append(")\n    ");

    Engine engine;
    JSContext* ctx = engine.context;
    // The stack limit is measured from where the engine was made; this thread
    // may be a pool thread that has run other work before.
    JS_UpdateStackTop(engine.runtime);
    Interrupt interrupt{Clock::now() + timeLimit, false};
    JS_SetInterruptHandler(engine.runtime, &onInterrupt, &interrupt);

    Value result(ctx, JS_Eval(ctx, source.c_str(), source.size(), "<override>", JS_EVAL_TYPE_GLOBAL));
    if (JS_IsException(result.get())) {
        throwPending(ctx, interrupt, timeLimit);
    }

    JSValue value = result.get();
    std::unique_ptr<Value> settled;
    if (JS_IsObject(value) && static_cast<int>(JS_PromiseState(ctx, value)) >= 0) {
        settle(engine.runtime, ctx, interrupt, timeLimit);
        switch (JS_PromiseState(ctx, value)) {
        case JS_PROMISE_FULFILLED:
            settled = std::make_unique<Value>(ctx, JS_PromiseResult(ctx, value));
            value = settled->get();
            break;
        case JS_PROMISE_REJECTED: {
            const Value reason(ctx, JS_PromiseResult(ctx, value));
            if (interrupt.fired) {
                // The stop surfaced as the rejection of the async main.
                throwPending(ctx, interrupt, timeLimit);
            }
            throw ScriptError(ScriptError::Kind::Thrown, toText(ctx, reason.get()));
        }
        default:
            throw ScriptError(ScriptError::Kind::TypeError, "main did not return a configuration object");
        }
    }

    if (!JS_IsObject(value) || JS_IsArray(ctx, value) != 0 || JS_IsFunction(ctx, value)) {
        throw ScriptError(ScriptError::Kind::TypeError, "main did not return a configuration object");
    }
    const Value text(ctx, JS_JSONStringify(ctx, value, JS_UNDEFINED, JS_UNDEFINED));
    if (JS_IsException(text.get())) {
        if (interrupt.fired) {
            throwPending(ctx, interrupt, timeLimit);
        }
        const Value exception(ctx, JS_GetException(ctx));
        throw ScriptError(ScriptError::Kind::TypeError,
                          "The configuration returned by main cannot be converted: " + toText(ctx, exception.get()));
    }
    if (!JS_IsString(text.get())) {
        throw ScriptError(ScriptError::Kind::TypeError, "main did not return a configuration object");
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::parse(toText(ctx, text.get()));
    if (!out.is_object()) {
        throw ScriptError(ScriptError::Kind::TypeError, "main did not return a configuration object");
    }
    return out;
}

QFuture<nlohmann::ordered_json> handleEvaluate(const std::string& script, nlohmann::ordered_json& config,
                                               std::chrono::milliseconds timeLimit)
{
    if (!config.is_object()) {
        config = nlohmann::ordered_json::object();
    }
    auto providers = config.find("proxy-providers");
    if (providers == config.end() || providers->is_null()) {
        config["proxy-providers"] = nlohmann::ordered_json::object();
    }
    // The future fails with the script's own error, not a wrapper.
    return common::runInWorker(
        [script, input = config, timeLimit] { return evaluateScript(script, input, timeLimit); });
}

}  // namespace quorvel::core
