#pragma once
// A web site over https on 127.0.0.1 for the chat window's tests: fixed pages by
// path, a certificate made for one host name when the site starts (thrown away with
// it, signed by itself, so only a browser told to overlook that accepts it), and
// the paths of the requests it got.
#include <QHash>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

class LoopbackHttpsSite : public QObject
{
public:
    /// Serves `pages` (path without query -> HTML) as `hostName`; other paths get 404.
    bool start(const QByteArray &hostName, QHash<QByteArray, QByteArray> pages)
    {
        m_pages = std::move(pages);
        QSslCertificate certificate;
        QSslKey key;
        if (!makeCertificate(hostName, certificate, key))
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate);
        config.setPrivateKey(key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    /// The paths asked for, in order.
    [[nodiscard]] const QStringList &requested() const { return m_requested; }

private:
    struct Freer
    {
        void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
        void operator()(X509 *p) const { X509_free(p); }
        void operator()(BIO *p) const { BIO_free(p); }
        void operator()(X509_EXTENSION *p) const { X509_EXTENSION_free(p); }
    };

    static QByteArray drain(BIO *bio)
    {
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        return QByteArray(data, int(size));
    }

    static bool makeCertificate(const QByteArray &hostName, QSslCertificate &certificate, QSslKey &key)
    {
        std::unique_ptr<EVP_PKEY, Freer> pkey(EVP_EC_gen("P-256"));
        std::unique_ptr<X509, Freer> cert(X509_new());
        if (!pkey || !cert)
            return false;
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
        X509_set_pubkey(cert.get(), pkey.get());
        X509_NAME *name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>(hostName.constData()), -1, -1, 0);
        X509_set_issuer_name(cert.get(), name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
        const QByteArray altName = "DNS:" + hostName;
        std::unique_ptr<X509_EXTENSION, Freer> extension(
            X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, altName.constData()));
        if (!extension || !X509_add_ext(cert.get(), extension.get(), -1) || !X509_sign(cert.get(), pkey.get(), EVP_sha256()))
            return false;
        std::unique_ptr<BIO, Freer> certPem(BIO_new(BIO_s_mem()));
        std::unique_ptr<BIO, Freer> keyPem(BIO_new(BIO_s_mem()));
        if (!PEM_write_bio_X509(certPem.get(), cert.get())
            || !PEM_write_bio_PrivateKey(keyPem.get(), pkey.get(), nullptr, nullptr, 0, nullptr, nullptr))
            return false;
        certificate = QSslCertificate(drain(certPem.get()), QSsl::Pem);
        key = QSslKey(drain(keyPem.get()), QSsl::Ec, QSsl::Pem);
        return !certificate.isNull() && !key.isNull();
    }

    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        auto head = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            head->append(socket->readAll());
            if (!head->contains("\r\n\r\n"))
                return;
            QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
            // "GET /path?query HTTP/1.1"
            const QList<QByteArray> words = head->left(head->indexOf("\r\n")).split(' ');
            const QByteArray target = words.size() > 1 ? words.at(1) : QByteArray();
            const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
            m_requested << QString::fromUtf8(path);
            const auto page = m_pages.constFind(path);
            const bool found = page != m_pages.constEnd();
            const QByteArray body = found ? *page : QByteArrayLiteral("not here");
            socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                          + QByteArrayLiteral("Content-Type: text/html; charset=utf-8\r\nContent-Length: ")
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    }

    QSslServer m_server;
    QHash<QByteArray, QByteArray> m_pages;
    QStringList m_requested;
};
