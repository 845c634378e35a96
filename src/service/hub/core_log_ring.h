#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::service {

/// The last lines a core wrote to its standard error (and the error texts of
/// failed starts), kept in memory only so the logs route can show them.
class CoreLogRing {
public:
    static constexpr std::size_t kCapacity = 100;

    /// Appends `line` followed by "\n"; the oldest entry goes first when full.
    void append(std::string_view line);
    /// The entries, oldest first.
    [[nodiscard]] std::vector<std::string> snapshot() const;
    /// The entries joined with "\n", the body of the logs route.
    [[nodiscard]] std::string joined() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> entries_;
};

/// Splits a byte stream into lines: "\n" ends a line and is removed, so is a
/// "\r" right before it; a last unterminated line is delivered by finish()
/// when it is not empty.
class LineSplitter {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit LineSplitter(Sink sink) : sink_(std::move(sink)) {}

    void feed(const char *data, std::size_t size);
    void finish();

private:
    Sink sink_;
    std::string pending_;
};

/// True when `text` is well-formed UTF-8 (no overlongs, surrogates or values
/// above U+10FFFF).
[[nodiscard]] bool isValidUtf8(std::string_view text);

/// Feeds one core's standard error into the ring: every line that is valid
/// UTF-8 is appended, an invalid one is skipped. Draining never stops early, so
/// the core can never block on a full pipe or die writing to a closed one.
class StderrCollector {
public:
    explicit StderrCollector(CoreLogRing &ring);
    void feed(const char *data, std::size_t size) { splitter_.feed(data, size); }
    void finish() { splitter_.finish(); }

private:
    LineSplitter splitter_;
};

} // namespace quorvel::service
