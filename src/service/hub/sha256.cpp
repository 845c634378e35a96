#include "service/hub/sha256.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <openssl/evp.h>
#endif

namespace quorvel::service {

std::string toLowerHex(const std::uint8_t *data, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[data[i] >> 4]);
        out.push_back(kDigits[data[i] & 0x0f]);
    }
    return out;
}

#ifdef _WIN32

struct Sha256::Impl {
    BCRYPT_ALG_HANDLE alg = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : impl_(std::make_unique<Impl>())
{
    if (BCryptOpenAlgorithmProvider(&impl_->alg, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0
        || BCryptCreateHash(impl_->alg, &impl_->hash, nullptr, 0, nullptr, 0, 0) < 0) {
        throw std::runtime_error("SHA-256 is not available");
    }
}

Sha256::~Sha256()
{
    if (impl_->hash)
        BCryptDestroyHash(impl_->hash);
    if (impl_->alg)
        BCryptCloseAlgorithmProvider(impl_->alg, 0);
}

void Sha256::update(const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const UCHAR *>(data);
    while (size > 0) {
        const ULONG chunk = size > 0x40000000u ? 0x40000000u : static_cast<ULONG>(size);
        BCryptHashData(impl_->hash, const_cast<PUCHAR>(bytes), chunk, 0);
        bytes += chunk;
        size -= chunk;
    }
}

std::string Sha256::finishHex()
{
    std::array<std::uint8_t, 32> digest{};
    BCryptFinishHash(impl_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    return toLowerHex(digest.data(), digest.size());
}

#else

struct Sha256::Impl {
    EVP_MD_CTX *ctx = nullptr;
};

Sha256::Sha256() : impl_(std::make_unique<Impl>())
{
    impl_->ctx = EVP_MD_CTX_new();
    if (!impl_->ctx || EVP_DigestInit_ex(impl_->ctx, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(impl_->ctx);
}

void Sha256::update(const void *data, std::size_t size)
{
    EVP_DigestUpdate(impl_->ctx, data, size);
}

std::string Sha256::finishHex()
{
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(impl_->ctx, digest.data(), &length);
    return toLowerHex(digest.data(), length);
}

#endif

std::string Sha256::hexOf(const void *data, std::size_t size)
{
    Sha256 hash;
    hash.update(data, size);
    return hash.finishHex();
}

} // namespace quorvel::service
