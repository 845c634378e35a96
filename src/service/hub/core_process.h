#pragma once

// Platform half of the core control: holding the checked program, creating,
// terminating and reading the core process.

#include "service/hub/core_control.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvel::service::detail {

struct HeldProgram;
struct HeldProgramDeleter {
    void operator()(HeldProgram *program) const;
};
using HeldProgramPtr = std::unique_ptr<HeldProgram, HeldProgramDeleter>;
using RunningCorePtr = std::unique_ptr<RunningCore, RunningCoreDeleter>;

/// Opens the program so that its content cannot change before it starts and
/// hashes that content in 4096-byte chunks. Refuses, without blocking and
/// before reading, a name with a NUL character, anything but a regular file
/// and a file larger than `maxSize` bytes. On failure returns null and an
/// empty digest.
HeldProgramPtr holdProgram(const std::string &path, std::string &digest, std::uint64_t maxSize);

struct LaunchResult {
    RunningCorePtr core;
    std::intptr_t stderrRead = -1;
    std::string error; // the system's error text when `core` is null
};

/// Starts the held program with `arg` as its only argument; standard error goes
/// to a new pipe whose read end is returned.
LaunchResult launch(HeldProgram &program, const std::string &path, const std::string &arg);

/// Terminates the core (exit code 1 on Windows, SIGKILL on Linux) and waits for
/// it without a time limit; failures are ignored.
void terminateAndWait(RunningCore &core);

std::int64_t processId(const RunningCore &core);

/// Reads the pipe through an 8192-byte buffer until its end or a read failure,
/// feeding every chunk to `sink`, then closes it.
void drainPipe(std::intptr_t pipe, StderrCollector &sink);

/// Closes a pipe end that will not be read.
void closePipe(std::intptr_t pipe);

/// "<system message> (os error <n>)".
std::string systemErrorText(int code);

} // namespace quorvel::service::detail
