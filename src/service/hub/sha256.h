#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvel::service {

/// Streaming SHA-256 over the platform's own crypto: OpenSSL libcrypto on Linux,
/// CNG (bcrypt) on Windows. The helper must not carry its own hash code.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void update(const void *data, std::size_t size);
    /// Ends the stream; returns 64 lower-case hexadecimal characters.
    [[nodiscard]] std::string finishHex();

    [[nodiscard]] static std::string hexOf(const void *data, std::size_t size);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Lower-case hexadecimal form of raw bytes.
[[nodiscard]] std::string toLowerHex(const std::uint8_t *data, std::size_t size);

} // namespace quorvel::service
