#pragma once

#include "common/timer_source.h"
#include "models/core_protocol.h"
#include "models/runtime.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace quorvel::common {

/// A whole HTTP response.
struct HttpResponse
{
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    /// The first header of that name (case-insensitive), or none.
    [[nodiscard]] std::optional<QString> header(const QByteArray &name) const;
};

struct TextResponse
{
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString body;
};

/// A failure of the HTTP client, classified. Time-outs and cancellations are
/// told apart by the client's own flags, not by Qt's error code (Qt reports
/// both as an aborted operation).
class HttpError : public std::runtime_error
{
public:
    enum class Kind { Timeout, Certificate, BadResponse, Cancelled, Connection, TooLarge, Other };

    HttpError(Kind kind, const QString &message, int statusCode = 0);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] int statusCode() const { return m_statusCode; }

private:
    Kind m_kind;
    int m_statusCode;
};

/// A failure already turned into a text for the user.
class NetworkMessageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Cancels the requests it is handed to. Copies share one state.
class CancelToken
{
public:
    CancelToken();
    void cancel();
    [[nodiscard]] bool isCancelled() const;
    /// Runs `callback` on cancellation (at once when already cancelled);
    /// returns an id for removeCallback.
    int onCancel(std::function<void()> callback);
    void removeCallback(int id);

private:
    struct State;
    std::shared_ptr<State> d;
};

/// The largest profile the client downloads (a provider's or any subscription).
inline constexpr qint64 kMaxProfileBytes = 64LL * 1024 * 1024;

/// The bounds of one transfer. Its body is held whole in memory, so its size is
/// capped; a server that sends a byte now and then would restart the idle
/// time-out forever, so the whole transfer has a time limit too.
struct TransferLimits
{
    /// No data for this long ends the transfer (restarts with every chunk).
    std::chrono::milliseconds idle;
    /// The whole transfer, from the request to the last byte.
    std::chrono::milliseconds total;
    /// A body longer than this ends the transfer with HttpError::Kind::TooLarge.
    qint64 maxBytes;
};

/// One public-IP information service and the keys of its JSON reply.
struct IpService
{
    QString url;
    QString ipKey;
    QString countryKey;
};

/// ';'-separated "url|ip key|country key" entries; malformed ones and other
/// schemes than http and https are left out.
[[nodiscard]] QList<IpService> parseIpServices(const QString &text);

/// The client's HTTP facilities: subscription and text downloads through the
/// core-aware client, and the public-IP check through the general client.
/// Both follow the process-wide proxy choice (TolvaneHttpOverrides).
class Request
{
public:
    /// The browser text the general client sends.
    static const QString browserUserAgent;

    struct Options
    {
        /// Gives the client's own User-Agent; set by the application state.
        std::function<QString()> userAgent;
        QList<IpService> ipServices;
        /// A download is given up when no data arrives for this long.
        std::chrono::milliseconds downloadTimeout{60000};
        std::chrono::milliseconds ipCheckTimeout{10000};
        /// A download's whole time and size, and the size of an IP service's reply.
        std::chrono::milliseconds downloadTotalTimeout{300000};
        qint64 maxDownloadBytes = kMaxProfileBytes;
        qint64 maxIpReplyBytes = 64 * 1024;
    };

    Request(TimerSource &timers, Options options);
    ~Request();

    [[nodiscard]] static Request &instance();
    [[nodiscard]] const Options &options() const { return m_options; }
    /// The build's IP-check services (QUORVEL_IP_CHECK_SERVICES).
    [[nodiscard]] static QList<IpService> defaultIpServices();
    /// The services of later IP checks (tests: a loopback server).
    void setIpServices(QList<IpService> services);

    void setUserAgent(std::function<QString()> userAgent);

    /// GET through the core-aware client. A status outside 200-299 fails.
    /// Throws NetworkMessageError (a text for the user) or HttpError.
    [[nodiscard]] QCoro::Task<HttpResponse> getFileResponseForUrl(QString url);

    /// GET through the core-aware client; every HttpError reaches the caller.
    [[nodiscard]] QCoro::Task<TextResponse> getTextResponseForUrl(QString url);

    /// The first service to answer with an address and country wins; all
    /// failing gives a success without data; cancelling `token` gives the
    /// error "cancelled". The token is cancelled when the check ends.
    [[nodiscard]] QCoro::Task<models::Result<models::IpInfo>> checkIp(CancelToken token);

    /// Sends GET and classifies failures, within `limits`.
    [[nodiscard]] QCoro::Task<HttpResponse> send(QNetworkAccessManager &client, QNetworkRequest request,
                                                 std::optional<CancelToken> token, TransferLimits limits);

    /// The core-aware client, for other downloads of the client (icons).
    [[nodiscard]] QNetworkAccessManager &coreAwareClient() { return *m_coreAware; }

private:
    [[nodiscard]] TransferLimits downloadLimits() const
    {
        return {m_options.downloadTimeout, m_options.downloadTotalTimeout, m_options.maxDownloadBytes};
    }

    TimerSource &m_timers;
    Options m_options;
    std::unique_ptr<QNetworkAccessManager> m_general;
    std::unique_ptr<QNetworkAccessManager> m_coreAware;
};

/// The client's own User-Agent: "Quorvel/v<version> ridiv-odida Platform/<os>".
[[nodiscard]] QString packageUserAgent(const QString &version);

} // namespace quorvel::common
