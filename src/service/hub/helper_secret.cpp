#include "service/hub/helper_secret.h"

#include "service/hub/sha256.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::service {

std::string parseSecret(std::string_view content)
{
    if (content.ends_with('\n'))
        content.remove_suffix(1);
    if (content.ends_with('\r'))
        content.remove_suffix(1);
    if (content.size() != kSecretHexLength)
        return {};
    for (char c : content) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return {};
    }
    return std::string(content);
}

bool constantTimeEquals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    volatile unsigned char result = diff;
    return result == 0;
}

std::string generateSecret()
{
    std::array<std::uint8_t, kSecretHexLength / 2> bytes{};
#ifdef _WIN32
    if (BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)
        < 0) {
        throw std::runtime_error("the system's random source failed");
    }
#else
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const auto got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("the system's random source failed");
        }
        filled += static_cast<std::size_t>(got);
    }
#endif
    return toLowerHex(bytes.data(), bytes.size());
}

std::string loadSecretFile(const std::string &path, std::string &error)
{
#ifdef _WIN32
    // The file's access list is set when it is created; Windows offers no
    // cheap mode check like the one below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the helper secret file " + path;
        return {};
    }
    std::ostringstream content;
    content << in.rdbuf();
    auto secret = parseSecret(content.str());
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "cannot open the helper secret file " + path + ": " + std::strerror(errno);
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "the helper secret file " + path + " is not a regular file";
        return {};
    }
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IRWXO)) != 0) {
        ::close(fd);
        error = "the helper secret file " + path
            + " must belong to this service's user and be closed to other users (mode 0640 or 0600)";
        return {};
    }
    std::array<char, 256> buffer{};
    std::string content;
    while (true) {
        const auto got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer.data(), static_cast<std::size_t>(got));
        if (content.size() > 1024)
            break;
    }
    ::close(fd);
    auto secret = parseSecret(content);
#endif
    if (secret.empty())
        error = "the helper secret file " + path + " does not hold 64 lower-case hexadecimal characters";
    return secret;
}

} // namespace quorvel::service
