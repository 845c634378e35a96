#include "auth_service.h"

#include "common/common_print.h"
#include "common/json_decode.h"
#include "core/yaml/yaml_reader.h"
#include "core/yaml/plain_scalar.h"
#include "core/yaml/yaml_spans.h"

#include <quorvel/build_settings.h>

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <openssl/evp.h>
#include <qcoro/qcoronetworkreply.h>

namespace quorvel::panel {

namespace {
constexpr auto kApiBaseKey = "quorvel_api_base_url";
constexpr auto kListTextKey = "quorvel_remote_api_config_text";
constexpr auto kListFetchedKey = "quorvel_remote_api_config_fetched_at";
const QByteArray kUserAgent = "Quorvel/4.3.7";

QStringList splitSetting(const char *value)
{
    QStringList out;
    for (const QString &piece : QString::fromUtf8(value).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!piece.trimmed().isEmpty())
            out.append(piece.trimmed());
    return out;
}

std::optional<Json> parseJson(const QByteArray &bytes)
{
    try {
        return common::parseOutsideJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

// The socket error's message, made from its kind alone (never Qt's text, which
// names the URL).
HttpClientError errorOf(QNetworkReply::NetworkError code, std::optional<QuorvelHttpClient::Phase> timedOutIn,
                        int status, QByteArray body)
{
    HttpClientError error;
    error.status = status;
    error.body = std::move(body);
    if (timedOutIn) {
        switch (*timedOutIn) {
        case QuorvelHttpClient::Phase::connecting:
            error.kind = HttpClientError::Kind::connectTimeout;
            break;
        case QuorvelHttpClient::Phase::sending:
            error.kind = HttpClientError::Kind::sendTimeout;
            break;
        case QuorvelHttpClient::Phase::receiving:
            error.kind = HttpClientError::Kind::receiveTimeout;
            break;
        }
        return error;
    }
    if (status != 0 && (status < 200 || status > 299)) {
        error.kind = HttpClientError::Kind::badResponse;
        return error;
    }
    error.kind = HttpClientError::Kind::connectionError;
    switch (code) {
    case QNetworkReply::HostNotFoundError:
        error.cause = HttpClientError::Cause::socket;
        error.causeMessage = QStringLiteral("Failed host lookup");
        break;
    case QNetworkReply::ConnectionRefusedError:
        error.cause = HttpClientError::Cause::socket;
        error.causeMessage = QStringLiteral("Connection refused");
        break;
    case QNetworkReply::RemoteHostClosedError:
        error.cause = HttpClientError::Cause::socket;
        error.causeMessage = QStringLiteral("Connection closed");
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        error.cause = HttpClientError::Cause::socket;
        error.causeMessage = QStringLiteral("Network is unreachable");
        break;
    case QNetworkReply::SslHandshakeFailedError:
        error.cause = HttpClientError::Cause::tls;
        break;
    case QNetworkReply::TimeoutError:
        error.kind = HttpClientError::Kind::receiveTimeout;
        break;
    case QNetworkReply::OperationCanceledError:
        error.kind = HttpClientError::Kind::cancelled;
        break;
    default:
        break;
    }
    return error;
}
} // namespace

std::optional<Json> HttpReply::json() const
{
    if (body.trimmed().isEmpty())
        return std::nullopt;
    return parseJson(body);
}

QByteArray HttpReply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QuorvelHttpClient::QuorvelHttpClient(QString baseUrl, std::chrono::milliseconds connectTimeout,
                                     std::chrono::milliseconds receiveTimeout, qint64 maxBytes,
                                     std::chrono::milliseconds totalTimeout)
    : m_baseUrl(std::move(baseUrl)), m_connectTimeout(connectTimeout), m_receiveTimeout(receiveTimeout),
      m_maxBytes(maxBytes), m_totalTimeout(totalTimeout), m_manager(std::make_unique<QNetworkAccessManager>())
{
    // Panel traffic never goes through the client's own proxy.
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

void QuorvelHttpClient::abortAll()
{
    // Qt makes every reply a child of the manager that sent it.
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly))
        reply->abort();
}

namespace {
// Qt's own limit on redirects in a row.
constexpr int kMaxRedirects = 50;

int portOf(const QUrl &url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

QCoro::Task<QuorvelHttpClient::Exchange> QuorvelHttpClient::exchange(QNetworkRequest request, QByteArray method,
                                                                     QByteArray body,
                                                                     std::chrono::milliseconds receive,
                                                                     qint64 maxBytes,
                                                                     std::chrono::milliseconds total)
{
    // A request without content goes without an upload device: Qt 6.4 signals
    // requestSent for it only then (an empty device keeps it silent), and that
    // signal is the one moment it gives at which the connection is made. Methods
    // that carry content still say that theirs is empty, as before.
    QNetworkReply *started = nullptr;
    if (body.isEmpty()) {
        if (method != "GET" && method != "HEAD")
            request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        started = m_manager->sendCustomRequest(request, method);
    } else {
        started = m_manager->sendCustomRequest(request, method, body);
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(started, [](QNetworkReply *r) { r->deleteLater(); });
    QPointer<QNetworkReply> guard(reply.get());
    // The connection gets the connect time-out; once it is made (the TLS handshake
    // is done, the first bytes of a body leave, or the whole request is written),
    // every wait for progress gets the receive time-out. A time-out names the
    // phase it ended.
    Exchange out;
    Phase phase = Phase::connecting;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&] {
        if (!out.timedOutIn)
            out.timedOutIn = phase;
        if (guard)
            guard->abort();
    });
    timer.start(m_connectTimeout);
    const auto advance = [&](Phase reached) {
        if (out.timedOutIn)
            return;
        phase = std::max(phase, reached);
        timer.start(receive);
    };
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &timer, [&](qint64 bytesSent, qint64) {
        if (bytesSent > 0)
            advance(Phase::sending);
    });
    QObject::connect(reply.get(), &QNetworkReply::encrypted, &timer, [&] { advance(Phase::sending); });
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &timer, [&] { advance(Phase::receiving); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &timer, [&] { advance(Phase::receiving); });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &timer, [&] { advance(Phase::receiving); });
    // The reply is held whole in memory: its size is capped, and a server that
    // sends a byte now and then cannot keep the exchange alive for ever.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &timer, [&](qint64 received, qint64 announced) {
        if (!out.tooLarge && (received > maxBytes || announced > maxBytes)) {
            out.tooLarge = true;
            if (guard)
                guard->abort();
        }
    });
    QTimer whole;
    whole.setSingleShot(true);
    QObject::connect(&whole, &QTimer::timeout, reply.get(), [&] {
        if (!out.timedOutIn)
            out.timedOutIn = phase;
        if (guard)
            guard->abort();
    });
    whole.start(total);
    if (!reply->isFinished()) {
        auto finished = qCoro(reply.get()).waitForFinished();
        co_await finished;
    }
    timer.stop();
    whole.stop();
    if (out.tooLarge || reply->bytesAvailable() > maxBytes) {
        out.tooLarge = true;
        co_return out;
    }

    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.error = reply->error();
    // An aborted reply (a time-out) is closed: reading it would only print Qt's
    // "device not open" warning.
    if (reply->isOpen())
        out.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        out.headers.append(pair);
    co_return out;
}

QCoro::Task<HttpReply> QuorvelHttpClient::send(HttpRequestSpec spec)
{
    const bool absolute = spec.target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                          || spec.target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const QString base = m_baseUrl;
    QUrl url(absolute ? spec.target : base + spec.target, QUrl::StrictMode);
    QByteArray method = spec.method;
    QByteArray body;
    QByteArray contentType;
    if (spec.jsonBody) {
        body = QByteArray::fromStdString(spec.jsonBody->dump());
        contentType = "application/json";
    } else if (spec.rawBody) {
        body = *spec.rawBody;
        contentType = spec.contentType;
    }
    const auto receive = spec.receiveTimeout.count() > 0 ? spec.receiveTimeout : m_receiveTimeout;
    const auto fail = [&](HttpClientError error) {
        error.base = absolute ? QString() : base;
        return error;
    };

    const qint64 maxBytes = spec.maxBytes > 0 ? spec.maxBytes : m_maxBytes;
    // One time limit for the whole exchange, redirects included.
    const auto total = spec.totalTimeout.count() > 0 ? spec.totalTimeout : m_totalTimeout;
    QElapsedTimer started;
    started.start();

    // Redirects are followed here, not by Qt: Qt would hand the Authorization
    // header (the session's bearer) to whatever origin a server names.
    bool credentials = true;
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("User-Agent", kUserAgent);
        if (!contentType.isEmpty())
            request.setRawHeader("Content-Type", contentType);
        for (const auto &[name, value] : spec.headers)
            if (credentials || name.compare("Authorization", Qt::CaseInsensitive) != 0)
                request.setRawHeader(name, value);

        const auto left = std::max(total - std::chrono::milliseconds(started.elapsed()), std::chrono::milliseconds(1));
        const Exchange reply = co_await exchange(request, method, body, receive, maxBytes, left);
        if (reply.tooLarge) {
            HttpClientError error;
            error.kind = HttpClientError::Kind::tooLarge;
            throw fail(error);
        }
        QByteArray location;
        for (const auto &[name, value] : reply.headers)
            if (name.compare("Location", Qt::CaseInsensitive) == 0)
                location = value;
        if (!reply.timedOutIn && isRedirect(reply.status) && !location.isEmpty()) {
            const QUrl next = url.resolved(QUrl::fromEncoded(location.trimmed()));
            const QString scheme = next.scheme().toLower();
            // As Qt's no-less-safe policy: web addresses only, never from https to http.
            const bool allowed = next.isValid() && !next.host().isEmpty()
                                 && (scheme == QLatin1String("https")
                                     || (scheme == QLatin1String("http")
                                         && url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0));
            if (!allowed || hop >= kMaxRedirects) {
                HttpClientError error;
                error.kind = HttpClientError::Kind::connectionError;
                throw fail(error);
            }
            if (!sameOrigin(url, next))
                credentials = false;
            // A 303, and a 301 or 302 after a POST, continue as a GET without body (as browsers do).
            if (reply.status == 303 || ((reply.status == 301 || reply.status == 302) && method == "POST")) {
                method = "GET";
                body.clear();
                contentType.clear();
            }
            url = next;
            continue;
        }

        HttpReply out;
        out.status = reply.status;
        out.body = reply.body;
        out.headers = reply.headers;
        const bool statusOk = out.status >= 200 && out.status <= 299;
        if (reply.timedOutIn || (reply.error != QNetworkReply::NoError && out.status == 0)
            || (out.status != 0 && !statusOk && !spec.acceptAnyStatus))
            throw fail(errorOf(reply.error, reply.timedOutIn, out.status, out.body));
        co_return out;
    }
}

QuorvelServiceConfig QuorvelServiceConfig::fromBuildSettings(common::SettingsStore *store)
{
    QuorvelServiceConfig config;
    config.mirrorUrls = splitSetting(build::kProviderMirrorUrls);
    config.deprecatedHosts = splitSetting(build::kProviderDeprecatedHosts);
    config.listKey = QByteArray(build::kProviderListKey);
    config.imageHostBaseUrl = QString::fromUtf8(build::kImageHostBaseUrl).trimmed();
    config.imageHostKey = QByteArray(build::kImageHostKey).trimmed();
    config.giftCardCode = QString::fromUtf8(build::kGiftCardCode).trimmed();
    config.store = store;
    return config;
}

QuorvelAuthService::QuorvelAuthService(QuorvelServiceConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config)),
      m_apiClient({}, m_config.connectTimeout, m_config.receiveTimeout, m_config.maxReplyBytes, m_config.totalTimeout),
      m_mirrorClient({}, m_config.connectTimeout, m_config.receiveTimeout, m_config.maxListBytes, m_config.totalTimeout)
{
    for (QString &host : m_config.deprecatedHosts)
        host = host.toLower();
}

QuorvelAuthService &QuorvelAuthService::instance(common::SettingsStore *store)
{
    static auto *service = [store] {
        static common::KeychainCredentialStore keychain;
        QuorvelServiceConfig config = QuorvelServiceConfig::fromBuildSettings(store);
        config.credentials = &keychain;
        return new QuorvelAuthService(std::move(config));
    }();
    return *service;
}

// ---- request wrapper ----

QCoro::Task<HttpReply> QuorvelAuthService::_request(HttpRequestSpec spec, Target target, QuorvelHttpClient *client)
{
    if (target == Target::outside) {
        // Third-party addresses never touch the panel's address state.
        try {
            co_return co_await (client ? client : &m_apiClient)->send(spec);
        } catch (const HttpClientError &error) {
            throw QuorvelServiceError(_dioErrorMessage(error));
        }
    }
    co_await _ensureApiConfig(false);
    for (int attempt = 0;; ++attempt) {
        std::optional<HttpClientError> failure;
        const QString startedOn = m_activeApiBaseUrl;
        try {
            co_return co_await m_apiClient.send(spec);
        } catch (const HttpClientError &error) {
            failure = error;
        }
        // The address the request went to, even when another request has moved the active one since.
        const QString used = failure->base.isEmpty() ? startedOn : failure->base;
        if (attempt == 0 && _shouldSwitchApi(*failure) && co_await _switchApiAfterFailure(used))
            continue;
        throw QuorvelServiceError(_dioErrorMessage(*failure));
    }
}

QCoro::Task<Json> QuorvelAuthService::_call(HttpRequestSpec spec)
{
    const HttpReply reply = co_await _request(std::move(spec));
    co_return _responseMap(reply.json());
}

QCoro::Task<bool> QuorvelAuthService::_switchApiAfterFailure(QString usedBase)
{
    // The address the failed request was sent to, which may no longer be the active one.
    const QString failed = usedBase.isEmpty() ? m_activeApiBaseUrl : usedBase;
    if (!m_failedApiBaseUrls.contains(failed))
        m_failedApiBaseUrls.append(failed);
    co_await _ensureApiConfig(true);
    co_return m_activeApiBaseUrl != failed;
}

// ---- session and sign-in ----

namespace {
constexpr auto kTokenKey = "quorvel_xboard_token";
constexpr auto kEmailKey = "quorvel_xboard_email";

HttpRequestSpec post(const QString &path, Json body)
{
    HttpRequestSpec spec;
    spec.method = "POST";
    spec.target = path;
    spec.jsonBody = std::move(body);
    return spec;
}

std::optional<QString> storedText(common::SettingsStore *store, const char *key)
{
    if (!store)
        return std::nullopt;
    const auto value = store->get(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}
} // namespace

static QString notPersistedText()
{
    return QStringLiteral("系统凭据存储不可用，登录状态不会保存，下次启动需要重新登录");
}

QStringList QuorvelAuthService::_readEmailSuffixes(const Json *value)
{
    QStringList out;
    if (!value || !value->is_array())
        return out;
    static const QRegularExpression at(QStringLiteral("^@+"));
    for (const Json &element : *value) {
        if (!element.is_string())
            continue;
        const QString suffix = QString::fromStdString(element.get<std::string>()).trimmed().remove(at);
        if (!suffix.isEmpty() && !out.contains(suffix))
            out.append(suffix);
    }
    return out;
}

QCoro::Task<QuorvelGuestConfig> QuorvelAuthService::getGuestConfig()
{
    HttpRequestSpec spec;
    spec.target = QStringLiteral("/api/v1/guest/comm/config");
    const Json data = _dataMap(co_await _call(spec));
    QuorvelGuestConfig config;
    config.emailVerify = _readBool(field(data, "is_email_verify"));
    config.inviteForce = _readBool(field(data, "is_invite_force"));
    config.emailSuffixes = _readEmailSuffixes(field(data, "email_whitelist_suffix"));
    config.appName = _firstString({field(data, "app_name"), field(data, "name"), field(data, "title")});
    config.appDescription =
        _firstString({field(data, "app_description"), field(data, "description"), field(data, "subtitle")});
    config.termsUrl = _firstString(
        {field(data, "tos_url"), field(data, "tosUrl"), field(data, "terms_url"), field(data, "termsUrl")});
    co_return config;
}

QCoro::Task<void> QuorvelAuthService::sendEmailVerifyCode(QString email)
{
    const QString path = QStringLiteral("/api/v1/passport/comm/sendEmailVerify");
    Json body = Json::object();
    body["email"] = email.toStdString();
    (void)co_await _call(post(path, std::move(body)));
}

QCoro::Task<QuorvelSession> QuorvelAuthService::login(QString email, QString password)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    const QString path = QStringLiteral("/api/v1/passport/auth/login");
    const QString noToken = QStringLiteral("登录成功但未返回 token");
    QuorvelSession session = co_await _signIn(std::move(body), path, noToken);
    co_return session;
}

QCoro::Task<QuorvelSession> QuorvelAuthService::registerAccount(QString email, std::optional<QString> emailCode,
                                                                std::optional<QString> inviteCode, QString password)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    if (emailCode && !emailCode->trimmed().isEmpty())
        body["email_code"] = emailCode->trimmed().toStdString();
    if (inviteCode && !inviteCode->trimmed().isEmpty())
        body["invite_code"] = inviteCode->trimmed().toStdString();
    const QString path = QStringLiteral("/api/v1/passport/auth/register");
    const QString noToken = QStringLiteral("注册成功但未返回 token");
    QuorvelSession session = co_await _signIn(std::move(body), path, noToken);
    co_return session;
}

QCoro::Task<QuorvelSession> QuorvelAuthService::_signIn(Json requestBody, QString path, QString noTokenText)
{
    const QString email = QString::fromStdString(requestBody["email"].get<std::string>());
    const Json body = co_await _call(post(path, std::move(requestBody)));
    const Json data = _dataMap(body);
    const auto token = _firstString({field(data, "auth_data"), field(data, "token"), field(body, "auth_data"),
                                     field(body, "token")});
    if (!token)
        throw QuorvelServiceError(_message(body, noTokenText));
    QuorvelSession session{email, token->startsWith(QLatin1String("Bearer ")) ? *token
                                                                               : QStringLiteral("Bearer ") + *token};
    co_await _saveSession(session);
    sessionNotifier.setValue(session);
    co_await _refreshApiConfigBestEffort();
    co_return session;
}

QCoro::Task<void> QuorvelAuthService::resetPassword(QString email, QString emailCode, QString password)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    body["email_code"] = emailCode.toStdString();
    const QString path = QStringLiteral("/api/v1/passport/auth/forget");
    (void)co_await _call(post(path, std::move(body)));
}

QCoro::Task<void> QuorvelAuthService::_saveSession(QuorvelSession session)
{
    const bool kept = m_config.credentials && co_await m_config.credentials->write(kTokenKey, session.authorization);
    if (m_config.store && !m_config.store->set(kEmailKey, session.email.toStdString()))
        throw QuorvelServiceError(texts::fileFailed);
    if (!kept) {
        // Never fall back to the settings file: the session lasts for this run only.
        const QString line = QStringLiteral("[Quorvel] no credential store: session not kept");
        common::CommonPrint::instance().log(line, models::LogLevel::warning);
        Q_EMIT sessionNotPersisted(notPersistedText());
    }
}

QCoro::Task<std::optional<QuorvelSession>> QuorvelAuthService::restoreSession()
{
    std::optional<QString> token;
    // A clear-text copy left by an earlier installation moves to the credential store
    // and leaves the settings file at once, whether or not the move succeeds.
    if (const auto legacy = storedText(m_config.store, kTokenKey)) {
        m_config.store->remove(kTokenKey);
        if (!legacy->isEmpty()) {
            token = *legacy;
            if (!m_config.credentials || !co_await m_config.credentials->write(kTokenKey, *legacy))
                Q_EMIT sessionNotPersisted(notPersistedText());
        }
    }
    if (!token && m_config.credentials)
        token = co_await m_config.credentials->read(kTokenKey);
    const auto email = storedText(m_config.store, kEmailKey);
    if (!token || token->isEmpty() || !email || email->isEmpty()) {
        sessionNotifier.setValue(std::nullopt);
        co_return std::nullopt;
    }
    QuorvelSession session{*email, *token};
    sessionNotifier.setValue(session);
    if (!m_refreshedAfterRestore) {
        m_refreshedAfterRestore = true;
        co_await _refreshApiConfigBestEffort();
    }
    co_return session;
}

QCoro::Task<void> QuorvelAuthService::logout()
{
    if (m_config.credentials)
        (void)co_await m_config.credentials->remove(kTokenKey);
    if (m_config.store) {
        m_config.store->remove(kTokenKey);
        m_config.store->remove(kEmailKey);
    }
    sessionNotifier.setValue(std::nullopt);
    subscriptionNotifier.setValue(std::nullopt);
    nodeMetaNotifier.publish({});
    m_refreshedAfterRestore = false;
}

QCoro::Task<void> QuorvelAuthService::_refreshApiConfigBestEffort()
{
    try {
        co_await _ensureApiConfig(true);
    } catch (...) {
    }
}

// ---- profile download ----

std::optional<QString> QuorvelAuthService::_readSubscribeToken(const QString &address)
{
    if (address.trimmed().isEmpty())
        return std::nullopt;
    const QUrl url(address.trimmed());
    if (!url.isValid())
        return std::nullopt;
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("token")))
        return std::nullopt;
    return query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
}

std::optional<QString> QuorvelAuthService::_buildSubscribeUrl(const std::optional<QString> &token) const
{
    if (!token || token->isEmpty())
        return std::nullopt;
    // The token is percent-encoded: one with "&", "#" or "+" must reach the panel whole.
    return m_activeApiBaseUrl + QStringLiteral("/api/v1/client/subscribe?token=")
           + QString::fromLatin1(QUrl::toPercentEncoding(*token)) + QStringLiteral("&flag=tolvane");
}

std::optional<QString> QuorvelAuthService::_localSubscribeUrl(const QString &address,
                                                              const std::optional<QString> &token) const
{
    if (const auto own = _readSubscribeToken(address))
        return _buildSubscribeUrl(own);
    return _buildSubscribeUrl(token);
}

QString QuorvelAuthService::_replaceQuery(const QString &address, const QList<QPair<QString, QString>> &parameters)
{
    const qsizetype q = address.indexOf(QLatin1Char('?'));
    const qsizetype hash = address.indexOf(QLatin1Char('#'), q < 0 ? 0 : q);
    const QString fragment = hash < 0 ? QString() : address.mid(hash);
    const QString head = q < 0 ? (hash < 0 ? address : address.left(hash)) : address.left(q);
    QStringList items;
    if (q >= 0)
        items = address.mid(q + 1, hash < 0 ? -1 : hash - q - 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    if (!QUrl(address).isValid())
        return address;
    for (const auto &[key, value] : parameters) {
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=')
                                + QString::fromLatin1(QUrl::toPercentEncoding(value));
        bool replaced = false;
        for (QString &item : items) {
            const QString itemKey = QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8());
            if (itemKey == key && !replaced) {
                item = encoded;
                replaced = true;
            }
        }
        if (!replaced)
            items.append(encoded);
    }
    return items.isEmpty() ? head + fragment : head + QLatin1Char('?') + items.join(QLatin1Char('&')) + fragment;
}

QStringList QuorvelAuthService::_clashSubscribeUrls(const QString &address)
{
    const QStringList all = {
        _replaceQuery(address, {{QStringLiteral("flag"), QStringLiteral("tolvane")}}),
        address,
        _replaceQuery(address, {{QStringLiteral("flag"), QStringLiteral("clash")}}),
        _replaceQuery(address, {{QStringLiteral("flag"), QStringLiteral("clashmeta")}}),
        _replaceQuery(address, {{QStringLiteral("target"), QStringLiteral("clash")}}),
    };
    QStringList out;
    for (const QString &variant : all)
        if (!variant.isEmpty() && !out.contains(variant))
            out.append(variant);
    return out;
}

bool QuorvelAuthService::_looksLikeClashYaml(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    text = text.mid(start);
    if (text.isEmpty())
        return false;
    for (const char *key : {"proxies:", "proxy-groups:", "mixed-port:", "port:", "rules:"})
        if (text.startsWith(QLatin1String(key)))
            return true;
    for (const char *key : {"\nproxies:", "\nproxy-groups:", "\nrules:"})
        if (text.contains(QLatin1String(key)))
            return true;
    return false;
}

namespace {
// A host as the scalar it replaces is written: plain when it reads back as the
// same text, else quoted.
std::string hostScalar(const std::string &host, yaml::ScalarStyle style)
{
    static const QRegularExpression dotted(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$"));
    if (style == yaml::ScalarStyle::plain && dotted.match(QString::fromStdString(host)).hasMatch()
        && yaml::detail::resolvePlain(host) == Json(host))
        return host;
    if (style == yaml::ScalarStyle::singleQuoted) {
        std::string out = "'";
        for (const char ch : host)
            out += ch == '\'' ? std::string("''") : std::string(1, ch);
        return out + "'";
    }
    return Json(host).dump(); // a JSON string is a valid double-quoted YAML scalar
}
} // namespace

QByteArray QuorvelAuthService::_rewriteProfileNodeHosts(const QByteArray &bytes)
{
    _restoreNodeHostRewriteFromCache();
    if (m_nodeHostRewriteMap.isEmpty())
        return bytes;
    try {
        // Strict UTF-8: a profile that is not valid text passes unchanged.
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() != bytes)
            return bytes;
        const std::string original = bytes.toStdString();
        Json document = yaml::load(original);
        if (!document.is_object() || !document.contains("proxies") || !document["proxies"].is_array())
            return bytes;
        const auto replacementOf = [this](const QString &server) -> std::optional<QString> {
            const auto host = _normalizeNodeHost(server);
            if (!host)
                return std::nullopt;
            const auto it = m_nodeHostRewriteMap.constFind(*host);
            if (it == m_nodeHostRewriteMap.cend() || *it == *host)
                return std::nullopt;
            return *it;
        };
        bool changed = false;
        for (Json &proxy : document["proxies"]) {
            if (!proxy.is_object() || !proxy.contains("server"))
                continue;
            const Json &server = proxy["server"];
            const auto to = replacementOf(server.is_string() ? QString::fromStdString(server.get<std::string>())
                                                             : QString::fromStdString(server.dump()));
            if (!to)
                continue;
            proxy["server"] = to->toStdString();
            changed = true;
        }
        if (!changed)
            return bytes;
        // Only the hosts' own text changes: every other byte stays as downloaded,
        // so values such as `password: 0123` or `udp: yes` keep their exact text.
        std::string edited = original;
        const std::vector<yaml::ScalarSpan> spans = yaml::scalarSpans(original);
        for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
            if (it->path.size() != 3 || it->path[0] != "proxies" || it->path[2] != "server" || it->hasProperties)
                continue;
            if (const auto to = replacementOf(QString::fromStdString(it->value)))
                edited.replace(it->begin, it->end - it->begin, hostScalar(to->toStdString(), it->style));
        }
        // A server reached through an anchor or a merge key cannot be changed in
        // place alone: then the profile stays as it came.
        if (yaml::load(edited) != document) {
            common::CommonPrint::instance().log(
                QStringLiteral("[Quorvel] node hosts not rewritten: the profile shares its server values"),
                models::LogLevel::warning);
            return bytes;
        }
        return QByteArray::fromStdString(edited);
    } catch (...) {
        return bytes;
    }
}

bool QuorvelAuthService::_isPanelSubscribeAddress(const QString &address) const
{
    const QUrl url(address.trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return false;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.endsWith(QLatin1String("/api/v1/client/subscribe")))
        return true;
    const QString host = url.host().toLower();
    if (m_config.deprecatedHosts.contains(host))
        return true;
    // The panel's addresses: in use, stored, listed by the mirrors, failed in this run.
    QStringList known = m_failedApiBaseUrls;
    known.append(m_activeApiBaseUrl);
    if (m_config.store)
        if (const auto stored = storedText(m_config.store, kApiBaseKey))
            known.append(*stored);
    if (const auto cached = _readCachedRemoteApiConfig(false))
        known.append(_readApiBaseUrls(*cached));
    for (const QString &panel : std::as_const(known)) {
        const QUrl panelUrl(panel);
        if (panel.isEmpty() || panelUrl.host().compare(host, Qt::CaseInsensitive) != 0)
            continue;
        // A port written on either side must agree (other services may share the host).
        if ((url.port() == -1 && panelUrl.port() == -1) || portOf(panelUrl) == portOf(url))
            return true;
    }
    return false;
}

QCoro::Task<QuorvelDownloadedProfile> QuorvelAuthService::downloadProfile(QString address)
{
    // Only the panel's own subscriptions move to the active API address; another
    // provider's address keeps its host (its `token` is that provider's, never sent to ours).
    const std::optional<QString> token =
        _isPanelSubscribeAddress(address) ? _readSubscribeToken(address) : std::nullopt;
    const QString base = token ? _localSubscribeUrl(address, std::nullopt).value_or(address) : address;
    const QStringList variants = _clashSubscribeUrls(base);
    std::optional<QString> lastError;
    bool otherFormat = false;
    for (const QString &variant : variants) {
        QString target = variant;
        if (token) {
            QString own;
            if (token->isEmpty())
                own = variant;
            else if (m_activeApiBaseUrl.isEmpty())
                own = QStringLiteral("/api/v1/client/subscribe?token=")
                      + QString::fromLatin1(QUrl::toPercentEncoding(*token)) + QStringLiteral("&flag=tolvane");
            else
                own = *_buildSubscribeUrl(token);
            QList<QPair<QString, QString>> overlay;
            for (const auto &item : QUrlQuery(QUrl(variant)).queryItems(QUrl::FullyDecoded))
                overlay.append(item);
            target = _replaceQuery(own, overlay);
        }
        HttpRequestSpec spec;
        spec.target = target;
        spec.headers = {qMakePair(QByteArray("Accept"), QByteArray("text/yaml, application/yaml, text/plain, */*")),
                        qMakePair(QByteArray("User-Agent"), QByteArray(quorvelSubscriptionUserAgent)),
                        qMakePair(QByteArray("Profile-Update-Interval"), QByteArray("24"))};
        spec.maxBytes = m_config.maxProfileBytes;
        spec.totalTimeout = m_config.profileTotalTimeout;
        // Only provider addresses (with a token) are panel requests; another
        // provider's subscription never touches the panel's addresses.
        const Target aim = token ? Target::panel : Target::outside;
        HttpReply reply;
        try {
            reply = co_await _request(spec, aim);
        } catch (const QuorvelServiceError &e) {
            lastError = e.textForm();
            continue;
        }
        // Qt joins a header sent twice with ", "; one traffic value never holds a
        // comma, so a comma means the reply carried two values, which one can't tell apart.
        if (reply.header("subscription-userinfo").contains(',')) {
            lastError = QuorvelServiceError(texts::tryLater).textForm();
            continue;
        }
        if (reply.body.isEmpty())
            continue;
        if (_looksLikeClashYaml(reply.body)) {
            QuorvelDownloadedProfile profile;
            profile.bytes = _rewriteProfileNodeHosts(reply.body);
            const QByteArray info = reply.header("subscription-userinfo");
            if (!info.isEmpty())
                profile.subscriptionUserInfo = QString::fromUtf8(info);
            co_return profile;
        }
        otherFormat = true;
    }
    if (otherFormat)
        throw QuorvelServiceError(
            QStringLiteral("订阅返回的是通用节点列表，不是 Clash 配置。请检查 Xboard 是否支持 Clash 订阅格式。"));
    if (!lastError)
        throw QuorvelServiceError(QStringLiteral("订阅内容为空"));
    throw QuorvelServiceError(quorvelFriendlyError(*lastError));
}

// ---- address resolution ----

bool QuorvelAuthService::_isApiConfigCacheFresh() const
{
    if (!m_apiConfigResolved || !m_apiConfigResolvedAt)
        return false;
    return m_apiConfigResolvedAt->msecsTo(m_config.now()) < 3'600'000;
}

QCoro::Task<void> QuorvelAuthService::_ensureApiConfig(bool force)
{
    if (!force && _isApiConfigCacheFresh()) {
        _restoreNodeHostRewriteFromCache();
        co_return;
    }
    if (m_pendingApiConfig) {
        const auto error = co_await m_pendingApiConfig->wait();
        if (error && !error->isEmpty())
            throw QuorvelServiceError(*error);
        co_return;
    }
    common::Completion<QString> pending;
    m_pendingApiConfig = pending;
    QString error;
    try {
        co_await _resolveApiConfig(force);
    } catch (const QuorvelServiceError &e) {
        error = e.message();
    } catch (...) {
        error = texts::noRoute;
    }
    m_pendingApiConfig.reset();
    pending.complete(error);
    if (!error.isEmpty())
        throw QuorvelServiceError(error);
}

QCoro::Task<void> QuorvelAuthService::_resolveApiConfig(bool force)
{
    if (force)
        m_apiConfigResolved = false;
    std::optional<QString> stored;
    if (m_config.store) {
        if (const auto value = m_config.store->get(kApiBaseKey); value && value->is_string()) {
            stored = _normalizeApiBaseUrl(QString::fromStdString(value->get<std::string>()));
            if (stored && _isDeprecatedApiBaseUrl(*stored)) {
                m_config.store->remove(kApiBaseKey);
                stored.reset();
            }
        }
    }
    if (stored)
        _setActiveApiBaseUrl(*stored);

    QStringList candidates;
    for (const QString &address : co_await _fetchRemoteApiBaseUrls(force))
        if (!_isDeprecatedApiBaseUrl(address) && !candidates.contains(address))
            candidates.append(address);
    if (stored && !candidates.contains(*stored))
        candidates.append(*stored);
    QStringList toCheck;
    for (const QString &candidate : std::as_const(candidates))
        if (!m_failedApiBaseUrls.contains(candidate))
            toCheck.append(candidate);
    if (toCheck.isEmpty())
        toCheck = candidates;

    const std::optional<QString> healthy = co_await _firstHealthyApiBaseUrl(toCheck);
    if (healthy) {
        _setActiveApiBaseUrl(*healthy);
        m_failedApiBaseUrls.removeAll(*healthy);
        if (m_config.store)
            m_config.store->set(kApiBaseKey, healthy->toStdString());
    } else {
        if (stored)
            _setActiveApiBaseUrl(*stored);
        else if (m_activeApiBaseUrl.isEmpty())
            throw QuorvelServiceError(texts::noRoute);
    }
    m_apiConfigResolved = true;
    m_apiConfigResolvedAt = m_config.now();
}

namespace {
// The health checks of one resolution, run side by side. The verdicts come in any
// order; the address taken is still the first healthy one in list order.
struct HealthCheckRace
{
    std::vector<std::optional<bool>> verdicts;
    common::Completion<int> decided; // the index taken; -1: none is healthy
    bool preferenceOver = false;
    bool preferenceWaiting = false;
    QObject timerContext;

    void settle(std::chrono::milliseconds preferenceWait)
    {
        if (decided.isCompleted())
            return;
        bool pending = false; // before the first healthy one, or anywhere when none is
        for (std::size_t i = 0; i < verdicts.size(); ++i) {
            if (!verdicts[i]) {
                pending = true;
                continue;
            }
            if (!*verdicts[i])
                continue;
            if (!pending || preferenceOver) {
                decided.complete(static_cast<int>(i));
            } else if (!preferenceWaiting) {
                // A later address is healthy while an earlier one is still silent: the
                // earlier one keeps its place for a short while only, so one that never
                // answers does not hold the sign-in for its whole time-out.
                preferenceWaiting = true;
                QTimer::singleShot(preferenceWait, &timerContext, [this, preferenceWait] {
                    preferenceOver = true;
                    settle(preferenceWait);
                });
            }
            return;
        }
        if (!pending)
            decided.complete(-1);
    }
};

QCoro::Task<bool> isHealthyPanel(QuorvelHttpClient &client)
{
    try {
        HttpRequestSpec spec;
        spec.target = QStringLiteral("/api/v1/guest/comm/config");
        spec.acceptAnyStatus = true;
        const HttpReply reply = co_await client.send(spec);
        const auto body = reply.json();
        if (reply.status != 200 || !body)
            co_return false;
        const Json *status = field(*body, "status");
        const Json *data = field(*body, "data");
        co_return status && status->is_string()
            && QString::fromStdString(status->get<std::string>()).compare(QLatin1String("success"), Qt::CaseInsensitive) == 0
            && data && data->is_object();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<void> runHealthCheck(std::shared_ptr<HealthCheckRace> race, std::size_t index,
                                 QuorvelHttpClient *client, std::chrono::milliseconds preferenceWait)
{
    const bool healthy = co_await isHealthyPanel(*client);
    race->verdicts[index] = healthy;
    race->settle(preferenceWait);
}
} // namespace

QCoro::Task<std::optional<QString>> QuorvelAuthService::_firstHealthyApiBaseUrl(QStringList candidates)
{
    if (candidates.isEmpty())
        co_return std::nullopt;
    // Every address is asked at once: an address that does not answer costs its
    // time-out once, not once for every address after it.
    auto race = std::make_shared<HealthCheckRace>();
    race->verdicts.resize(static_cast<std::size_t>(candidates.size()));
    std::vector<std::unique_ptr<QuorvelHttpClient>> clients;
    std::vector<QCoro::Task<void>> checks;
    for (const QString &candidate : std::as_const(candidates))
        clients.push_back(std::make_unique<QuorvelHttpClient>(candidate, m_config.healthConnectTimeout,
                                                              m_config.healthReceiveTimeout, m_config.maxReplyBytes,
                                                              m_config.totalTimeout));
    for (std::size_t i = 0; i < clients.size(); ++i)
        checks.push_back(runHealthCheck(race, i, clients[i].get(), m_config.healthPreferenceWait));
    const int taken = (co_await race->decided.wait()).value_or(-1);
    // The checks still under way are no longer needed; each ends at once, before
    // its client goes.
    for (const auto &client : clients)
        client->abortAll();
    for (auto &check : checks)
        co_await check;
    if (taken < 0)
        co_return std::nullopt;
    co_return candidates.at(taken);
}


QCoro::Task<QStringList> QuorvelAuthService::_fetchRemoteApiBaseUrls(bool force)
{
    try {
        const Json configuration = co_await _fetchRemoteApiConfig(force);
        if (configuration.empty())
            co_return QStringList{};
        m_nodeHostRewriteMap = _readNodeHostRewrite(configuration);
        co_return _readApiBaseUrls(configuration);
    } catch (...) {
        co_return QStringList{};
    }
}

QCoro::Task<Json> QuorvelAuthService::_fetchRemoteApiConfig(bool force)
{
    if (!force) {
        if (auto cached = _readCachedRemoteApiConfig(true))
            co_return *cached;
    }
    const std::optional<Json> fallback = _readCachedRemoteApiConfig(false);
    for (const QString &mirror : std::as_const(m_config.mirrorUrls)) {
        try {
            HttpRequestSpec spec;
            spec.target = mirror;
            spec.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-cache")));
            spec.receiveTimeout = m_config.mirrorTimeout;
            const HttpReply reply = co_await m_mirrorClient.send(spec);
            const QString text = QString::fromUtf8(reply.body).trimmed();
            if (text.isEmpty())
                continue;
            const Json configuration = _decodeRemoteApiConfig(text);
            if (configuration.empty())
                continue;
            if (m_config.store) {
                m_config.store->set(kListTextKey, text.toStdString());
                m_config.store->set(kListFetchedKey, m_config.now().toMSecsSinceEpoch());
            }
            co_return configuration;
        } catch (const HttpClientError &) {
            continue;
        }
    }
    co_return fallback.value_or(Json::object());
}

std::optional<Json> QuorvelAuthService::_readCachedRemoteApiConfig(bool fresh) const
{
    if (!m_config.store)
        return std::nullopt;
    const auto text = m_config.store->get(kListTextKey);
    if (!text || !text->is_string() || QString::fromStdString(text->get<std::string>()).trimmed().isEmpty())
        return std::nullopt;
    if (fresh) {
        const auto fetched = m_config.store->get(kListFetchedKey);
        if (!fetched || !fetched->is_number_integer())
            return std::nullopt;
        const qint64 age = m_config.now().toMSecsSinceEpoch() - fetched->get<qint64>();
        if (age < -300'000 || age >= 3'600'000)
            return std::nullopt;
    }
    Json configuration = _decodeRemoteApiConfig(QString::fromStdString(text->get<std::string>()));
    if (configuration.empty())
        return std::nullopt;
    return configuration;
}

void QuorvelAuthService::_setActiveApiBaseUrl(const QString &address)
{
    if (address != m_activeApiBaseUrl)
        common::CommonPrint::instance().log(QStringLiteral("[Quorvel] API address now %1").arg(QUrl(address).host()));
    m_activeApiBaseUrl = address;
    m_apiClient.setBaseUrl(address);
}

void QuorvelAuthService::_restoreNodeHostRewriteFromCache()
{
    if (!m_nodeHostRewriteMap.isEmpty())
        return;
    if (const auto cached = _readCachedRemoteApiConfig(true)) {
        auto map = _readNodeHostRewrite(*cached);
        if (!map.isEmpty())
            m_nodeHostRewriteMap = std::move(map);
    }
}

bool QuorvelAuthService::_isDeprecatedApiBaseUrl(const QString &address) const
{
    const QUrl url(address);
    if (!url.isValid())
        return false;
    return m_config.deprecatedHosts.contains(url.host().toLower());
}

std::optional<QString> QuorvelAuthService::_normalizeApiBaseUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    static const QRegularExpression trailing(QStringLiteral("/+$"));
    return QString(trimmed).remove(trailing);
}

std::optional<QString> QuorvelAuthService::_normalizeNodeHost(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression path(QStringLiteral("/.*$"));
    static const QRegularExpression port(QStringLiteral(":\\d+$"));
    QString host = text.trimmed();
    host.remove(scheme).remove(path).remove(port);
    host = host.toLower();
    if (host.isEmpty())
        return std::nullopt;
    return host;
}

std::optional<QByteArray> QuorvelAuthService::_stripPkcs7Padding(QByteArray bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    const int n = static_cast<unsigned char>(bytes.back());
    if (n < 1 || n > 16 || n > bytes.size())
        return std::nullopt;
    for (qsizetype i = bytes.size() - n; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != n)
            return std::nullopt;
    bytes.chop(n);
    return bytes;
}

QString QuorvelAuthService::_normalizeBase64Text(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.trimmed().remove(space);
}

std::optional<QString> QuorvelAuthService::_decryptRemoteApiConfigPayload(const QString &text) const
{
    const QByteArray b64 = _normalizeBase64Text(text).toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        decoded = QByteArray::fromBase64Encoding(b64, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || (*decoded).isEmpty() || m_config.listKey.size() != 16)
        return std::nullopt;
    const QByteArray cipher = *decoded;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX *)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto *key = reinterpret_cast<const unsigned char *>(m_config.listKey.constData());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, key) != 1)
        return std::nullopt;
    // The padding is removed once, here, and checked whole: the plain text may
    // itself end in bytes that look like padding.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    if (cipher.size() % 16 != 0)
        return std::nullopt;
    QByteArray plain(cipher.size() + 16, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &written,
                          reinterpret_cast<const unsigned char *>(cipher.constData()), static_cast<int>(cipher.size()))
            != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + written, &tail) != 1)
        return std::nullopt;
    plain.resize(written + tail);
    const std::optional<QByteArray> unpadded = _stripPkcs7Padding(plain);
    if (!unpadded)
        return std::nullopt;
    const QString result = QString::fromUtf8(*unpadded);
    if (result.toUtf8() != *unpadded)
        return std::nullopt;
    return result.trimmed();
}

Json QuorvelAuthService::_decodeRemoteApiConfig(const QString &text) const
{
    const QString trimmed = text.trimmed();
    std::optional<Json> value = parseJson(trimmed.toUtf8());
    if (!value) {
        if (const auto plain = _decryptRemoteApiConfigPayload(trimmed); plain && !plain->isEmpty()) {
            value = parseJson(plain->toUtf8());
            if (!value)
                value = Json(plain->toStdString());
        }
    }
    if (!value || value->is_null()) {
        QString b = trimmed;
        if (const auto decoded = QByteArray::fromBase64Encoding(_normalizeBase64Text(trimmed).toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors)) {
            const QString utf8 = QString::fromUtf8(*decoded);
            if (utf8.toUtf8() == *decoded)
                b = utf8.trimmed();
        }
        value = parseJson(b.toUtf8());
        if (!value)
            value = Json(b.toStdString());
    }
    if (value->is_object())
        return std::move(*value);
    if (value->is_string()) {
        static const QRegularExpression separators(QStringLiteral("[\\s,，|｜]+"));
        Json urls = Json::array();
        for (const QString &piece : QString::fromStdString(value->get<std::string>()).split(separators, Qt::SkipEmptyParts))
            urls.push_back(piece.trimmed().toStdString());
        return urls.empty() ? Json::object() : Json{{"urls", urls}};
    }
    if (value->is_array()) {
        Json configuration = Json::object();
        configuration["urls"] = std::move(*value);
        return configuration;
    }
    return Json::object();
}

QStringList QuorvelAuthService::_readApiBaseUrls(const Json &configuration)
{
    QStringList out;
    for (const char *key : {"urls", "api_base_urls", "url", "api_base_url"}) {
        const Json *value = field(configuration, key);
        if (!value || value->is_null())
            continue;
        const auto asText = [](const Json &v) {
            return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
        };
        if (value->is_array()) {
            for (const Json &element : *value)
                if (const auto normalized = _normalizeApiBaseUrl(asText(element)))
                    out.append(*normalized);
        } else if (const auto normalized = _normalizeApiBaseUrl(asText(*value))) {
            out.append(*normalized);
        }
        break;
    }
    return out;
}

QMap<QString, QString> QuorvelAuthService::_readNodeHostRewrite(const Json &configuration)
{
    QMap<QString, QString> out;
    for (const char *key : {"nodeHostRewrite", "node_host_rewrite", "node_host_rewrites"}) {
        const Json *value = field(configuration, key);
        if (!value || value->is_null())
            continue;
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it) {
                const QString to = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                   : QString::fromStdString(it->dump());
                const auto from = _normalizeNodeHost(QString::fromStdString(it.key()));
                const auto target = _normalizeNodeHost(to);
                if (from && target)
                    out.insert(*from, *target);
            }
        }
        break;
    }
    return out;
}

} // namespace quorvel::panel

#include "moc_auth_service.cpp"
