#include "service/hub/core_control.h"

#include "service/hub/core_process.h"
#include "service/hub/sha256.h"

#include <thread>

namespace quorvel::service {

struct CoreControl::Readers {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};

std::string FileDigest(const std::string &path)
{
    std::string digest;
    [[maybe_unused]] const auto held = detail::holdProgram(path, digest, kMaxCoreProgramSize);
    return digest;
}

std::string mismatchText(const std::string &computed, const std::string &expected)
{
    return "The SHA256 hash of the program requesting execution is: " + computed
        + ". The helper program only allows execution of applications with the SHA256 hash: "
        + expected + ".";
}

CoreControl::CoreControl(std::string expectedDigest, std::uint64_t maxProgramSize)
    : expected_(std::move(expectedDigest)),
      maxProgramSize_(maxProgramSize),
      ring_(std::make_shared<CoreLogRing>()),
      readers_(std::make_shared<Readers>())
{
}

CoreControl::~CoreControl()
{
    StopCore();
}

std::string CoreControl::StartCore(const StartParams &params)
{
    std::string digest;
    auto program = detail::holdProgram(params.path, digest, maxProgramSize_);
    if (afterDigest_)
        afterDigest_();
    // An unreadable file has the empty digest; it must never pass, even when
    // the expected digest was configured empty by mistake.
    if (!program || digest.empty() || digest != expected_)
        return mismatchText(digest, expected_);

    std::lock_guard lock(slotMutex_);
    stopLocked();
    auto result = detail::launch(*program, params.path, params.arg);
    program.reset();
    if (!result.core) {
        ring_->append(result.error);
        return result.error;
    }
    slot_ = std::move(result.core);
    startReader(result.stderrRead);
    return {};
}

void CoreControl::startReader(std::intptr_t pipe)
{
    {
        std::lock_guard lock(readers_->mutex);
        ++readers_->running;
    }
    auto ring = ring_;
    auto readers = readers_;
    auto body = [ring, readers, pipe] {
        StderrCollector collector(*ring);
        detail::drainPipe(pipe, collector);
        std::lock_guard lock(readers->mutex);
        --readers->running;
        readers->idle.notify_all();
    };
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error &) {
        // Without a reader the pipe is closed at once: the core then sees a
        // broken pipe on its error output instead of blocking on a full one.
        detail::closePipe(pipe);
        {
            std::lock_guard lock(readers_->mutex);
            --readers_->running;
            readers_->idle.notify_all();
        }
        ring_->append("cannot start a reader for the core's error output");
    }
}

void CoreControl::StopCore()
{
    std::lock_guard lock(slotMutex_);
    stopLocked();
}

void CoreControl::stopLocked()
{
    if (!slot_)
        return;
    auto core = std::move(slot_);
    detail::terminateAndWait(*core);
}

std::string CoreControl::StopRoute()
{
    StopCore();
    return {};
}

void CoreControl::AppendCoreLog(std::string_view line)
{
    ring_->append(line);
}

std::optional<std::int64_t> CoreControl::recordedProcessId() const
{
    std::lock_guard lock(slotMutex_);
    if (!slot_)
        return std::nullopt;
    return detail::processId(*slot_);
}

void CoreControl::waitForReaders()
{
    std::unique_lock lock(readers_->mutex);
    readers_->idle.wait(lock, [this] { return readers_->running == 0; });
}

bool CoreControl::waitForReaders(std::chrono::milliseconds limit)
{
    std::unique_lock lock(readers_->mutex);
    return readers_->idle.wait_for(lock, limit, [this] { return readers_->running == 0; });
}

} // namespace quorvel::service
