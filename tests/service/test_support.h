#pragma once

#include <filesystem>
#include <string>

namespace quorvel::service::test {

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
/// Blocks until the mode-0 fixture on `pipe` has written its ".args" file.
void awaitReady(const std::string &pipe);

/// Whether `pid` names a live process that is not a zombie.
[[nodiscard]] bool isRunning(long pid);

inline constexpr const char *kSecret = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
inline const std::string kTokenHeader = std::string("X-Quorvel-Helper-Token: ") + kSecret + "\r\n";

} // namespace quorvel::service::test
