#include "common/request.h"

#include "common/common_print.h"
#include "common/completion.h"
#include "common/http_overrides.h"
#include "common/redact.h"
#include "l10n/app_localizations.h"

#include <quorvel/build_settings.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>

#include <qcoro/qcoronetworkreply.h>

#include <map>

namespace quorvel::common {

using models::IpInfo;
using models::LogLevel;
using models::Result;

const QString Request::browserUserAgent = QStringLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
    "Safari/537.36");

std::optional<QString> HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value);
    }
    return std::nullopt;
}

HttpError::HttpError(Kind kind, const QString &message, int statusCode)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_statusCode(statusCode)
{
}

struct CancelToken::State
{
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};

CancelToken::CancelToken()
    : d(std::make_shared<State>())
{
}

void CancelToken::cancel()
{
    if (d->cancelled)
        return;
    d->cancelled = true;
    auto callbacks = std::move(d->callbacks);
    d->callbacks.clear();
    for (auto &[id, callback] : callbacks)
        callback();
}

bool CancelToken::isCancelled() const
{
    return d->cancelled;
}

int CancelToken::onCancel(std::function<void()> callback)
{
    if (d->cancelled) {
        callback();
        return 0;
    }
    const int id = d->nextId++;
    d->callbacks.emplace(id, std::move(callback));
    return id;
}

void CancelToken::removeCallback(int id)
{
    d->callbacks.erase(id);
}

QString packageUserAgent(const QString &version)
{
#if defined(Q_OS_WIN)
    const QString platform = QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    const QString platform = QStringLiteral("macos");
#else
    const QString platform = QStringLiteral("linux");
#endif
    return QStringLiteral("Quorvel/v%1 ridiv-odida Platform/%2").arg(version, platform);
}

QList<IpService> parseIpServices(const QString &text)
{
    QList<IpService> services;
    for (const QString &entry : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.trimmed().split(u'|');
        if (parts.size() != 3 || parts.contains(QString()))
            continue;
        const QUrl url(parts.at(0), QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            continue;
        services.append({parts.at(0), parts.at(1), parts.at(2)});
    }
    return services;
}

QList<IpService> Request::defaultIpServices()
{
    return parseIpServices(QString::fromUtf8(build::kIpCheckServices));
}

void Request::setIpServices(QList<IpService> services)
{
    m_options.ipServices = std::move(services);
}

Request::Request(TimerSource &timers, Options options)
    : m_timers(timers)
    , m_options(std::move(options))
    , m_general(TolvaneHttpOverrides::createHttpClient())
    , m_coreAware(TolvaneHttpOverrides::createHttpClient())
{
    if (!m_options.userAgent) {
        m_options.userAgent = [] { return packageUserAgent(QCoreApplication::applicationVersion()); };
    }
}

Request::~Request() = default;

Request &Request::instance()
{
    // Its network managers must go while the application object still exists.
    static Request *request = nullptr;
    if (!request) {
        // Only the services are set: braces for the time-outs would make them zero.
        Options options;
        options.ipServices = defaultIpServices();
        request = new Request(QtTimerSource::instance(), std::move(options));
        qAddPostRoutine([] {
            delete request;
            request = nullptr;
        });
    }
    return *request;
}

void Request::setUserAgent(std::function<QString()> userAgent)
{
    m_options.userAgent = std::move(userAgent);
}

namespace {

constexpr const char *kNetworkException = "Network exception, please check your connection and try again";
constexpr const char *kUnknown = "Unknown network error";

HttpError::Kind classify(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return HttpError::Kind::Certificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError:
        return HttpError::Kind::Connection;
    default:
        return HttpError::Kind::Other;
    }
}

QList<QPair<QByteArray, QByteArray>> headersOf(const QNetworkReply &reply)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const auto &pair : reply.rawHeaderPairs())
        headers.append({pair.first.toLower(), pair.second});
    return headers;
}

// The user's text for a failure; the English text when no locale is loaded
// yet (a download during start-up).
QString networkText(const QString &key, const char *english)
{
    try {
        return l10n::currentAppLocalizations().text(key);
    } catch (const std::logic_error &) {
        return QString::fromLatin1(english);
    }
}

} // namespace

QCoro::Task<HttpResponse> Request::send(QNetworkAccessManager &client, QNetworkRequest request,
                                        std::optional<CancelToken> token, TransferLimits limits)
{
    const qint64 maxBytes = limits.maxBytes;
    const QUrl url = request.url();
    if (token && token->isCancelled())
        throw HttpError(HttpError::Kind::Cancelled, QStringLiteral("Request cancelled: %1").arg(redactUrl(url)));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(client.get(request),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    QPointer<QNetworkReply> guard(reply.get());
    bool timedOut = false;
    bool cancelled = false;
    bool tooLarge = false;

    TimerSource::TimerId timer = 0;
    std::function<void()> armTimer;
    armTimer = [&] {
        if (timer)
            m_timers.cancel(timer);
        timer = m_timers.startSingleShot(limits.idle, [&] {
            timer = 0;
            timedOut = true;
            if (guard)
                guard->abort();
        });
    };
    armTimer();
    TimerSource::TimerId wholeTimer = m_timers.startSingleShot(limits.total, [&] {
        wholeTimer = 0;
        timedOut = true;
        if (guard)
            guard->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 received, qint64 total) {
        if (timedOut || cancelled || tooLarge)
            return;
        if (received > maxBytes || total > maxBytes) {
            tooLarge = true;
            if (guard)
                guard->abort();
            return;
        }
        armTimer();
    });
    int cancelId = 0;
    if (token) {
        cancelId = token->onCancel([&] {
            cancelled = true;
            if (guard)
                guard->abort();
        });
    }

    if (!reply->isFinished()) {
        auto finished = qCoro(reply.get()).waitForFinished();
        co_await finished;
    }

    if (timer)
        m_timers.cancel(timer);
    if (wholeTimer)
        m_timers.cancel(wholeTimer);
    if (token)
        token->removeCallback(cancelId);
    QObject::disconnect(reply.get(), &QNetworkReply::downloadProgress, nullptr, nullptr);

    const QString where = redactUrl(url);
    if (timedOut)
        throw HttpError(HttpError::Kind::Timeout, QStringLiteral("Request timed out: %1").arg(where));
    if (cancelled)
        throw HttpError(HttpError::Kind::Cancelled, QStringLiteral("Request cancelled: %1").arg(where));
    if (tooLarge)
        throw HttpError(HttpError::Kind::TooLarge,
                        QStringLiteral("Response larger than %1 bytes: %2").arg(maxBytes).arg(where));

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (status != 0 && (status < 200 || status > 299)) {
        throw HttpError(HttpError::Kind::BadResponse,
                        QStringLiteral("Bad response status %1: %2").arg(status).arg(where), status);
    }
    if (reply->error() != QNetworkReply::NoError) {
        QString reason = reply->errorString();
        for (const QString &spelling : {url.toString(), url.toDisplayString(), QString::fromUtf8(url.toEncoded())})
            if (!spelling.isEmpty())
                reason.replace(spelling, where);
        reason = redactAddressesIn(reason);
        throw HttpError(classify(reply->error()), QStringLiteral("%1: %2").arg(reason, where), status);
    }
    HttpResponse response;
    response.statusCode = status;
    response.headers = headersOf(*reply);
    response.body = reply->readAll();
    // The last chunk may arrive with the end of the reply, after the last progress report.
    if (response.body.size() > maxBytes)
        throw HttpError(HttpError::Kind::TooLarge,
                        QStringLiteral("Response larger than %1 bytes: %2").arg(maxBytes).arg(where));
    co_return response;
}

QCoro::Task<HttpResponse> Request::getFileResponseForUrl(QString url)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent());
    try {
        co_return co_await send(*m_coreAware, request, std::nullopt, downloadLimits());
    } catch (const HttpError &error) {
        commonPrint().log(QStringLiteral("getFileResponseForUrl error %1")
                              .arg(redactAddressesIn(QString::fromUtf8(error.what()))));
        if (error.kind() == HttpError::Kind::BadResponse)
            throw NetworkMessageError(networkText(QStringLiteral("networkException"), kNetworkException).toStdString());
        if (error.kind() == HttpError::Kind::Other)
            throw NetworkMessageError(networkText(QStringLiteral("unknownNetworkError"), kUnknown).toStdString());
        throw;
    } catch (const std::exception &error) {
        commonPrint().log(QStringLiteral("getFileResponseForUrl error %1")
                              .arg(redactAddressesIn(QString::fromUtf8(error.what()))));
        throw NetworkMessageError(networkText(QStringLiteral("unknownNetworkError"), kUnknown).toStdString());
    }
}

QCoro::Task<TextResponse> Request::getTextResponseForUrl(QString url)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent());
    HttpResponse response = co_await send(*m_coreAware, request, std::nullopt, downloadLimits());
    co_return TextResponse{response.statusCode, response.headers, QString::fromUtf8(response.body)};
}

namespace {

// The shared state of one IP check: every service may settle it, only the
// first does; the check's coroutine waits on the outcome.
struct IpCheck
{
    int failures = 0;
    int total = 0;
    Completion<Result<IpInfo>> outcome;

    void settle(Result<IpInfo> result) { outcome.complete(std::move(result)); }
    void fail()
    {
        ++failures;
        if (failures == total)
            settle(Result<IpInfo>{std::nullopt, models::ResultType::success, QString()});
    }
};

IpInfo readIpInfo(const QByteArray &body, const IpService &service)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        throw std::runtime_error("invalid json");
    const auto ip = document.object().value(service.ipKey);
    const auto country = document.object().value(service.countryKey);
    if (!ip.isString() || !country.isString())
        throw std::runtime_error("invalid json");
    return IpInfo{ip.toString(), country.toString()};
}

QCoro::Task<> runIpService(Request &request, QNetworkAccessManager &client, IpService service,
                           std::shared_ptr<IpCheck> check, CancelToken token, TransferLimits limits)
{
    QNetworkRequest networkRequest{QUrl(service.url)};
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, Request::browserUserAgent);
    networkRequest.setRawHeader("Accept", "application/json");
    try {
        const HttpResponse response = co_await request.send(client, networkRequest, token, limits);
        if (response.statusCode != 200 || response.body.isEmpty()) {
            commonPrint().log(QStringLiteral("checkIp data empty"));
            check->fail();
            co_return;
        }
        check->settle(Result<IpInfo>::success(readIpInfo(response.body, service)));
    } catch (const HttpError &error) {
        if (error.kind() == HttpError::Kind::Cancelled) {
            ++check->failures;
            check->settle(Result<IpInfo>::error(QStringLiteral("cancelled")));
            co_return;
        }
        commonPrint().log(QStringLiteral("checkIp error %1").arg(QString::fromUtf8(error.what())), LogLevel::warning);
        check->fail();
    } catch (const std::exception &error) {
        commonPrint().log(QStringLiteral("checkIp error %1").arg(QString::fromUtf8(error.what())), LogLevel::warning);
        check->fail();
    }
}

} // namespace

QCoro::Task<Result<IpInfo>> Request::checkIp(CancelToken token)
{
    auto check = std::make_shared<IpCheck>();
    check->total = static_cast<int>(m_options.ipServices.size());
    if (check->total == 0)
        co_return Result<IpInfo>{std::nullopt, models::ResultType::success, QString()};
    std::vector<QCoro::Task<>> running;
    running.reserve(m_options.ipServices.size());
    for (const auto &service : m_options.ipServices)
        running.push_back(runIpService(*this, *m_general, service, check, token,
                                       {m_options.ipCheckTimeout, m_options.ipCheckTimeout, m_options.maxIpReplyBytes}));
    auto settled = check->outcome.wait();
    co_await settled;
    // Ends the requests still running; their outcomes no longer matter.
    token.cancel();
    for (auto &task : running) {
        if (!task.isReady())
            co_await task;
    }
    co_return *check->outcome.value();
}

} // namespace quorvel::common
