// The final configuration build on a large profile (10,000 proxies, 100 groups,
// 50,000 rules), the YAML writer alone, and the baseline of libyaml reading the
// same text and writing it back through its own emitter.
#include "bench_stats.h"
#include "core/yaml/yaml_reader.h"
#include "core/yaml/yaml_writer.h"

#ifdef QUORVEL_BENCH_BUILD
#include "core/config/real_profile.h"
#endif

#include <benchmark/benchmark.h>
#include <yaml.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <malloc.h>
#include <stdexcept>
#include <vector>
#include <string>

namespace {

using json = nlohmann::ordered_json;

// Appends instead of operator+ on temporaries, which trips a false -Wrestrict in GCC 12.
std::string numbered(const char* prefix, int n, const char* suffix = "")
{
    std::string out(prefix);
    out += std::to_string(n);
    out += suffix;
    return out;
}

const char* const kRegion = " \xe9\xa6\x99\xe6\xb8\xaf";

// `scale` times 10,000 proxies, 100 groups and 50,000 rules.
json largeProfile(int scale = 1)
{
    const int proxyCount = 10'000 * scale;
    json config = json::object();
    config["mixed-port"] = 7890;
    config["mode"] = "rule";
    json proxies = json::array();
    for (int i = 0; i < proxyCount; ++i) {
        proxies.push_back({{"name", numbered("Node ", i, kRegion)},
                           {"type", i % 2 ? "vmess" : "ss"},
                           {"server", numbered("s", i, ".example.com")},
                           {"port", 10'000 + i},
                           {"cipher", "aes-128-gcm"},
                           {"password", numbered("p@ss:", i)},
                           {"udp", true},
                           {"ws-opts", {{"path", "/ws"}, {"headers", {{"Host", "cdn.example.com"}}}}}});
    }
    config["proxies"] = std::move(proxies);
    json groups = json::array();
    for (int g = 0; g < 100; ++g) {
        json members = json::array();
        for (int i = g; i < proxyCount; i += 100) {
            members.push_back(numbered("Node ", i, kRegion));
        }
        groups.push_back({{"name", numbered("Group ", g)},
                          {"type", g % 3 ? "select" : "url-test"},
                          {"proxies", std::move(members)},
                          {"url", "https://cp.example/generate_204"},
                          {"interval", 300}});
    }
    config["proxy-groups"] = std::move(groups);
    json rules = json::array();
    for (int r = 0; r < 50'000 * scale - 1; ++r) {
        rules.push_back(numbered("DOMAIN-SUFFIX,site", r, ".example,") + numbered("Group ", r % 100));
    }
    rules.push_back("MATCH,Group 0");
    config["rules"] = std::move(rules);
    return config;
}

const json& profile()
{
    static const json config = largeProfile();
    return config;
}

const std::string& profileText()
{
    static const std::string text = quorvel::yaml::Yaml::encode(profile());
    return text;
}

int collect(void* data, unsigned char* buffer, size_t size)
{
    static_cast<std::string*>(data)->append(reinterpret_cast<const char*>(buffer), size);
    return 1;
}

// libyaml parse events fed straight to libyaml's emitter: the cheapest read and
// write-back that library offers.
std::string libyamlRoundTrip(const std::string& text)
{
    yaml_parser_t parser;
    yaml_emitter_t emitter;
    yaml_parser_initialize(&parser);
    yaml_emitter_initialize(&emitter);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::string out;
    out.reserve(text.size());
    yaml_emitter_set_output(&emitter, &collect, &out);
    yaml_emitter_set_unicode(&emitter, 1);
    bool done = false;
    while (!done) {
        yaml_event_t event;
        if (!yaml_parser_parse(&parser, &event)) {
            throw std::runtime_error("libyaml parse failed");
        }
        done = event.type == YAML_STREAM_END_EVENT;
        if (!yaml_emitter_emit(&emitter, &event)) {  // takes the event
            throw std::runtime_error("libyaml emit failed");
        }
    }
    yaml_emitter_delete(&emitter);
    yaml_parser_delete(&parser);
    return out;
}

void BM_YamlWriter(benchmark::State& state)
{
    const json& config = profile();
    for (auto _ : state) {
        std::string text = quorvel::yaml::Yaml::encode(config);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(profileText().size()));
}
BENCHMARK(BM_YamlWriter)->Unit(benchmark::kMillisecond);

void BM_LibyamlReadAndWriteBack(benchmark::State& state)
{
    const std::string& text = profileText();
    for (auto _ : state) {
        std::string out = libyamlRoundTrip(text);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LibyamlReadAndWriteBack)->Unit(benchmark::kMillisecond);

void BM_YamlReader(benchmark::State& state)
{
    const std::string& text = profileText();
    for (auto _ : state) {
        json value = quorvel::yaml::load(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_YamlReader)->Unit(benchmark::kMillisecond);

#ifdef QUORVEL_BENCH_BUILD
quorvel::core::MakeRealProfileState buildInput(int scale)
{
    quorvel::core::MakeRealProfileState input;
    input.profilesPath = QStringLiteral("/home/user/.quorvel/profiles");
    input.profileId = 1;
    input.rawConfig = scale == 1 ? profile() : largeProfile(scale);
    input.defaultUA = QStringLiteral("Quorvel/0.1.0");
    input.addedRules.append(quorvel::models::Rule::parse(QStringLiteral("DOMAIN,added.example,MATCH"), 1));
    return input;
}

using quorvel::bench::medianOf;

double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The configuration steps (the build on a record it takes over, as the worker
// does, writer and change key included) against the writer alone on the same
// configuration, interleaved in every iteration so that the ratio holds on a
// loaded machine. The record's copy is made outside the timing: reading the
// profile is not a step. Arg: the profile's size in multiples of 10,000 proxies.
void BM_ConfigStepsVsWriter(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const quorvel::core::MakeRealProfileState input = buildInput(scale);
    using Clock = std::chrono::steady_clock;
    std::vector<double> steps;
    std::vector<double> writer;
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    for (auto _ : state) {
        state.PauseTiming();
        quorvel::core::MakeRealProfileState copy = input;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const double c0 = threadCpuMs();
        std::string text = quorvel::yaml::Yaml::encode(input.rawConfig);
        const auto t1 = Clock::now();
        const double c1 = threadCpuMs();
        quorvel::core::RealProfile out = quorvel::core::makeRealProfile(std::move(copy));
        const auto t2 = Clock::now();
        const double c2 = threadCpuMs();
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(out);
        state.PauseTiming();
        {
            // Freed outside the timing: neither side pays for the other's garbage.
            const std::string dropText = std::move(text);
            const quorvel::core::RealProfile dropOut = std::move(out);
            // The build leaves the configuration to its owner, who frees it once
            // the text is handed over (the worker does so after its result).
            const quorvel::core::MakeRealProfileState dropInput = std::move(copy);
        }
        state.ResumeTiming();
        const double w = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double m = std::chrono::duration<double, std::milli>(t2 - t1).count();
        writer.push_back(w);
        steps.push_back(m);
        ratios.push_back(m / w);
        cpuRatios.push_back((c2 - c1) / (c1 - c0));
    }
    state.counters["writer_ms"] = medianOf(writer);
    state.counters["steps_ms"] = medianOf(steps);
    state.counters["ratio"] = medianOf(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    // The same on the thread's CPU time, which other loads on the CPU move least.
    state.counters["cpu_ratio"] = medianOf(cpuRatios);
    state.counters["cpu_ratio_min"] = *std::min_element(cpuRatios.begin(), cpuRatios.end());
    state.counters["cpu_ratio_max"] = *std::max_element(cpuRatios.begin(), cpuRatios.end());
}
BENCHMARK(BM_ConfigStepsVsWriter)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(9);
#endif

}  // namespace

int main(int argc, char** argv)
{
    // The heap keeps what it frees and serves large blocks itself: otherwise
    // whichever side runs after a large free pays the kernel for fresh pages (a
    // third of the writer's time on a virtual machine), and the ratio follows
    // the allocator's trimming rather than the code.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_THRESHOLD, std::numeric_limits<int>::max());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
