#include "core/config/controller_secret.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace quorvel::core {

QString generateControllerSecret()
{
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("No random source for the controller secret");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size() * 2));
    for (const unsigned char b : bytes) {
        out += QLatin1Char(kHex[b >> 4]);
        out += QLatin1Char(kHex[b & 0xF]);
    }
    return out;
}

}  // namespace quorvel::core
