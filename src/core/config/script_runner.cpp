#include "core/config/script_runner.h"

#include "common/worker_task.h"

extern "C" {
#include <quickjs.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#if defined(_WIN32)
#include <malloc.h>
#include <windows.h>
#else
#include <malloc.h>
#include <pthread.h>
#endif

namespace quorvel::core {

namespace {

// QuickJS writes its constant values as C compound literals, which C++ does not have.
JSValue undefinedValue()
{
    JSValue value{};
    value.tag = JS_TAG_UNDEFINED;
    return value;
}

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

// The engine's allocator: the engine's own limit check, plus a note that the
// limit was reached, so the error can say so even when the engine could not
// allocate its own "out of memory" error or the script caught it.
struct MemoryUse {
    bool limitHit = false;
};

// What the engine's default allocator adds per block for its bookkeeping.
constexpr std::size_t kBlockOverhead = 8;

std::size_t blockSize(const void* ptr)
{
#if defined(_WIN32)
    return _msize(const_cast<void*>(ptr));
#else
    return malloc_usable_size(const_cast<void*>(ptr));
#endif
}

void* refuse(JSMallocState* state)
{
    static_cast<MemoryUse*>(state->opaque)->limitHit = true;
    return nullptr;
}

void* jsMalloc(JSMallocState* state, std::size_t size)
{
    if (size == 0) {
        return nullptr;
    }
    if (state->malloc_size + size > state->malloc_limit) {
        return refuse(state);
    }
    void* ptr = std::malloc(size);
    if (!ptr) {
        return refuse(state);
    }
    state->malloc_count++;
    state->malloc_size += blockSize(ptr) + kBlockOverhead;
    return ptr;
}

void jsFree(JSMallocState* state, void* ptr)
{
    if (!ptr) {
        return;
    }
    state->malloc_count--;
    state->malloc_size -= blockSize(ptr) + kBlockOverhead;
    std::free(ptr);
}

void* jsRealloc(JSMallocState* state, void* ptr, std::size_t size)
{
    if (!ptr) {
        return jsMalloc(state, size);
    }
    const std::size_t old = blockSize(ptr);
    if (size == 0) {
        jsFree(state, ptr);
        return nullptr;
    }
    if (state->malloc_size + size - old > state->malloc_limit) {
        return refuse(state);
    }
    void* moved = std::realloc(ptr, size);
    if (!moved) {
        return refuse(state);
    }
    state->malloc_size += blockSize(moved);
    state->malloc_size -= old;
    return moved;
}

std::size_t jsBlockSize(const void* ptr)
{
    return ptr ? blockSize(ptr) : 0;
}

constexpr JSMallocFunctions kAllocator{&jsMalloc, &jsFree, &jsRealloc, &jsBlockSize};

// Bytes of stack left below the caller on this thread. A pool thread may have
// less than the engine's default limit (1 MiB threads on Windows), and the
// engine's check is only as good as the limit it is given.
std::size_t stackLeft()
{
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t low = 0;
#if defined(_WIN32)
    ULONG_PTR lowest = 0;
    ULONG_PTR highest = 0;
    GetCurrentThreadStackLimits(&lowest, &highest);
    low = lowest;
#else
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return 2 * kScriptStackLimit;
    }
    void* address = nullptr;
    std::size_t size = 0;
    const int got = pthread_attr_getstack(&attributes, &address, &size);
    pthread_attr_destroy(&attributes);
    if (got != 0) {
        return 2 * kScriptStackLimit;
    }
    low = reinterpret_cast<std::uintptr_t>(address);
#endif
    return here > low ? here - low : 0;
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

    MemoryUse memory;

    explicit Engine(std::size_t memoryLimit)
    {
        runtime = JS_NewRuntime2(&kAllocator, &memory);
        if (runtime) {
            JS_SetMemoryLimit(runtime, memoryLimit);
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

struct Limits {
    const Interrupt& interrupt;
    const MemoryUse& memory;
    std::chrono::milliseconds time;
    std::size_t bytes;
};

std::string shownMiB(std::size_t bytes)
{
    return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MiB";
}

[[noreturn]] void throwPending(JSContext* ctx, const Limits& limits)
{
    const Value exception(ctx, JS_GetException(ctx));
    const Interrupt& interrupt = limits.interrupt;
    const auto limit = limits.time;
    // The time limit comes first: a script that caught the memory error and
    // went on until the deadline ran out of time.
    if (!interrupt.fired && limits.memory.limitHit) {
        throw ScriptError(ScriptError::Kind::OutOfMemory,
                          "The override script was stopped: it needed more than " + shownMiB(limits.bytes)
                              + " of memory");
    }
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
void settle(JSRuntime* rt, JSContext* ctx, const Limits& limits)
{
    for (;;) {
        JSContext* jobContext = nullptr;
        const int ran = JS_ExecutePendingJob(rt, &jobContext);
        if (ran == 0) {
            return;
        }
        if (ran < 0) {
            throwPending(jobContext ? jobContext : ctx, limits);
        }
    }
}

}  // namespace

nlohmann::ordered_json evaluateScript(std::string_view script, const nlohmann::ordered_json& config,
                                      std::chrono::milliseconds timeLimit, std::size_t memoryLimit)
{
    std::string source;
    const std::string json = config.dump();
    source.reserve(script.size() + json.size() + 32);
    source.append("      ").append(script).append("\n      main(").append(json).append(")\n    ");

    Engine engine(memoryLimit);
    JSContext* ctx = engine.context;
    // The stack limit is measured from here; this thread may be a pool thread
    // that has run other work before. Half of what is left stays for the
    // engine's own calls between its checks and for ours.
    JS_SetMaxStackSize(engine.runtime, std::min(kScriptStackLimit, stackLeft() / 2));
    JS_UpdateStackTop(engine.runtime);
    Interrupt interrupt{Clock::now() + timeLimit, false};
    JS_SetInterruptHandler(engine.runtime, &onInterrupt, &interrupt);
    const Limits limits{interrupt, engine.memory, timeLimit, memoryLimit};

    Value result(ctx, JS_Eval(ctx, source.c_str(), source.size(), "<override>", JS_EVAL_TYPE_GLOBAL));
    if (JS_IsException(result.get())) {
        throwPending(ctx, limits);
    }

    JSValue value = result.get();
    std::unique_ptr<Value> settled;
    if (JS_IsObject(value) && static_cast<int>(JS_PromiseState(ctx, value)) >= 0) {
        settle(engine.runtime, ctx, limits);
        switch (JS_PromiseState(ctx, value)) {
        case JS_PROMISE_FULFILLED:
            settled = std::make_unique<Value>(ctx, JS_PromiseResult(ctx, value));
            value = settled->get();
            break;
        case JS_PROMISE_REJECTED: {
            const Value reason(ctx, JS_PromiseResult(ctx, value));
            if (interrupt.fired || engine.memory.limitHit) {
                // The stop surfaced as the rejection of the async main.
                throwPending(ctx, limits);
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
    // The conversion is native code, which the time check never interrupts: a
    // result that shares one object many times over (each level a pair of the
    // level below) would be written out for hours. A replacer puts a script
    // call, and with it the time check, on every value; it passes each through.
    static constexpr std::string_view kPassThrough = "(function (key, value) { return value; })";
    const Value replacer(ctx, JS_Eval(ctx, kPassThrough.data(), kPassThrough.size(), "<result>", JS_EVAL_TYPE_GLOBAL));
    if (JS_IsException(replacer.get())) {
        throwPending(ctx, limits);
    }
    const Value text(ctx, JS_JSONStringify(ctx, value, replacer.get(), undefinedValue()));
    if (JS_IsException(text.get())) {
        if (interrupt.fired || engine.memory.limitHit) {
            throwPending(ctx, limits);
        }
        const Value exception(ctx, JS_GetException(ctx));
        throw ScriptError(ScriptError::Kind::TypeError,
                          "The configuration returned by main cannot be converted: " + toText(ctx, exception.get()));
    }
    if (!JS_IsString(text.get())) {
        throw ScriptError(ScriptError::Kind::TypeError, "main did not return a configuration object");
    }
    nlohmann::ordered_json out;
    try {
        out = nlohmann::ordered_json::parse(toText(ctx, text.get()));
    } catch (const nlohmann::ordered_json::exception& error) {
        // Texts with a lone surrogate half are valid in JavaScript but have
        // no UTF-8 form.
        throw ScriptError(ScriptError::Kind::TypeError,
                          std::string("The configuration returned by main cannot be converted: ") + error.what());
    }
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
