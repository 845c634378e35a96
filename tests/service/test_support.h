#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quorvel::service::test {

/// How long a test waits for a child process at most: generous, since the
/// children run under the sanitizers or wine on a shared machine.
inline constexpr std::chrono::milliseconds kChildLimit{30'000};

/// A fresh private folder under the system's temporary folder, removed again
/// with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    [[nodiscard]] const std::filesystem::path &path() const { return path_; }
    /// "<folder>/QuorvelCore_<n>", a pipe name of the client's form.
    [[nodiscard]] std::string pipe(int n) const;

private:
    std::filesystem::path path_;
};

[[nodiscard]] std::string readFile(const std::filesystem::path &path);
void writeFile(const std::filesystem::path &path, const std::string &content, unsigned mode = 0600);

/// Lines of the ".args" file a fixture core wrote for pipe `pipe`.
[[nodiscard]] std::string fixtureArgs(const std::string &pipe);
/// Makes the FIFO a mode-0 fixture reports to, starting `pipe`'s core next.
void prepareReady(const std::string &pipe);
/// Waits until the mode-0 fixture on `pipe` has written its ".args" file;
/// false when it has not reported within `limit`.
[[nodiscard]] bool awaitReady(const std::string &pipe, std::chrono::milliseconds limit = kChildLimit);

/// Whether `pid` names a live process that is not a zombie.
[[nodiscard]] bool isRunning(long pid);

/// A child process whose standard output is read through a pipe and whose
/// standard error goes to a file. Every wait on it is bounded; after a failed
/// wait, errorOutput() tells what the child said. A child still running when
/// this is destroyed is killed and reaped.
class Child {
public:
    /// Runs argv[0] with `argv`, in `folder` when it is not empty. With
    /// `withInput` its standard input is a pipe written by write(), else
    /// /dev/null. Throws std::runtime_error when it cannot be started.
    Child(const std::vector<std::string> &argv, const std::filesystem::path &errFile,
          const std::filesystem::path &folder = {}, bool withInput = false);
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    /// The next line of standard output without "\n" (and a "\r" before it);
    /// nullopt when the output ended or no line came within `limit`.
    [[nodiscard]] std::optional<std::string> readLine(std::chrono::milliseconds limit = kChildLimit);
    /// The rest of standard output; nullopt when it did not end within `limit`.
    [[nodiscard]] std::optional<std::string> readAll(std::chrono::milliseconds limit = kChildLimit);
    /// Writes to standard input; false when that fails.
    bool write(const std::string &text);
    void closeInput();
    /// The exit status, 128 + the signal's number when a signal ended it, or
    /// nullopt when it did not end within `limit` (it is then killed).
    [[nodiscard]] std::optional<int> wait(std::chrono::milliseconds limit = kChildLimit);
    /// What the child wrote to its standard error so far.
    [[nodiscard]] std::string errorOutput() const;

private:
    /// Reads what is available within `limit` into the buffer; false on timeout.
    bool fill(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool ended_ = false; // standard output reached its end
    std::optional<int> status_;
    std::string buffer_;
    std::filesystem::path errFile_;
};

inline constexpr const char *kSecret = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
inline const std::string kTokenHeader = std::string("X-Quorvel-Helper-Token: ") + kSecret + "\r\n";

} // namespace quorvel::service::test
