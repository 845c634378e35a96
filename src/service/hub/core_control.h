#pragma once

#include "service/hub/core_log_ring.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quorvel::service {

namespace detail {
struct RunningCore;
struct RunningCoreDeleter {
    void operator()(RunningCore *core) const;
};
} // namespace detail

/// A decoded start request: the executable to check and start, and its one
/// command-line argument.
struct StartParams {
    std::string path;
    std::string arg;
    bool operator==(const StartParams &) const = default;
};

/// The largest program the helper reads: it is copied into memory whole
/// before it is checked, and a core is far smaller.
inline constexpr std::uint64_t kMaxCoreProgramSize = 128ull * 1024 * 1024;

/// SHA-256 of the file's content as 64 lower-case hexadecimal characters, or
/// the empty text when it cannot be opened or read, or is refused as a start
/// would refuse it: not a regular file (a FIFO, a device, a folder), larger
/// than kMaxCoreProgramSize, or named with a NUL character.
[[nodiscard]] std::string FileDigest(const std::string &path);

/// The reply to a start whose program does not carry the expected digest.
[[nodiscard]] std::string mismatchText(const std::string &computed, const std::string &expected);

/// Runs at most one proxy core, only when its bytes carry the digest fixed at
/// build time, and keeps the last lines of its standard error.
///
/// What is started is exactly what was hashed: on Linux the file is read once
/// into a sealed in-memory copy that is both hashed and executed; on Windows
/// the file stays open without write or delete sharing from hashing until the
/// process exists.
///
/// Locks: the slot's lock may be held while the ring's lock is taken, never
/// the other way round.
class CoreControl {
public:
    /// `maxProgramSize`: files larger than this are refused unread.
    explicit CoreControl(std::string expectedDigest, std::uint64_t maxProgramSize = kMaxCoreProgramSize);
    /// Stops a running core, so none outlives its controller.
    ~CoreControl();
    CoreControl(const CoreControl &) = delete;
    CoreControl &operator=(const CoreControl &) = delete;

    /// The reply text of the start route: empty when started, else the
    /// mismatch text or the system's error text.
    [[nodiscard]] std::string StartCore(const StartParams &params);
    /// Terminates and waits for the recorded core, if any, and empties the slot.
    void StopCore();
    /// StopCore, answering the stop route's empty body.
    [[nodiscard]] std::string StopRoute();
    /// Adds `line` and "\n" to the ring.
    void AppendCoreLog(std::string_view line);

    [[nodiscard]] const CoreLogRing &logRing() const { return *ring_; }
    [[nodiscard]] const std::string &expectedDigest() const { return expected_; }

    /// The recorded core's process id, also after it ended by itself.
    [[nodiscard]] std::optional<std::int64_t> recordedProcessId() const;
    /// Blocks until every reader thread has reached the end of its core's
    /// output; lets tests and shutdown wait without guessing durations.
    void waitForReaders();
    /// The same with a time limit: false when a reader is still busy then.
    [[nodiscard]] bool waitForReaders(std::chrono::milliseconds limit);
    /// Runs between the digest check and the start; tests use it to swap the
    /// file in that window.
    void setAfterDigestHook(std::function<void()> hook) { afterDigest_ = std::move(hook); }

private:
    struct Readers;
    void stopLocked();
    void startReader(std::intptr_t pipe);

    const std::string expected_;
    const std::uint64_t maxProgramSize_;
    std::shared_ptr<CoreLogRing> ring_;
    std::shared_ptr<Readers> readers_;
    mutable std::mutex slotMutex_;
    std::unique_ptr<detail::RunningCore, detail::RunningCoreDeleter> slot_;
    std::function<void()> afterDigest_;
};

} // namespace quorvel::service
