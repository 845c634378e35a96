#pragma once
// Encrypts an address list the way the provider publishes it (AES-128-CBC, key = IV).
#include <QByteArray>
#include <openssl/evp.h>
#include <memory>

/// `pad` false encrypts the bytes as they are (whole blocks), for texts whose
/// padding a test writes itself.
inline QByteArray encryptList(const QByteArray &plain, const QByteArray &key, bool pad = true)
{
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX *)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, k);
    EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0);
    QByteArray out(plain.size() + 32, Qt::Uninitialized);
    int n = 0, tail = 0;
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &n,
                      reinterpret_cast<const unsigned char *>(plain.constData()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + n, &tail);
    out.resize(n + tail);
    return out.toBase64();
}
