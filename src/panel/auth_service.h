#pragma once
// The client's only door to the provider's panel: its HTTP clients, the API address
// in use and how it is found, and the request wrapper every call goes through.
// Lives on the UI thread for the life of the process.
#include "common/completion.h"
#include "common/credential_store.h"
#include "common/request.h"
#include "common/settings_store.h"
#include "panel/api.h"
#include "panel/records.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::panel {

/// What a request sends. `target` is a path under the active API address, or an
/// absolute URL (subscription download, image host).
struct HttpRequestSpec
{
    QByteArray method = "GET";
    QString target;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<Json> jsonBody;
    /// Sent as it stands with `contentType` when there is no JSON body (a multipart form).
    std::optional<QByteArray> rawBody;
    QByteArray contentType;
    std::chrono::milliseconds receiveTimeout{0}; // 0: the client's own
    std::chrono::milliseconds totalTimeout{0};   // 0: the client's own
    qint64 maxBytes = 0;                         // 0: the client's own
    bool acceptAnyStatus = false;
};

struct HttpReply
{
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    [[nodiscard]] std::optional<Json> json() const;
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
};

/// The largest reply of the panel's API, and of an address list, that the client reads.
inline constexpr qint64 kMaxPanelReplyBytes = 4LL * 1024 * 1024;
inline constexpr qint64 kMaxAddressListBytes = 1024LL * 1024;

/// One client of the service: direct connections only, certificates verified.
/// A reply is read whole into memory, so its size is capped, and the whole
/// exchange has a time limit besides the wait for each chunk.
class QuorvelHttpClient
{
public:
    QuorvelHttpClient(QString baseUrl, std::chrono::milliseconds connectTimeout,
                      std::chrono::milliseconds receiveTimeout, qint64 maxBytes = kMaxPanelReplyBytes,
                      std::chrono::milliseconds totalTimeout = std::chrono::milliseconds(60000));
    void setBaseUrl(QString baseUrl) { m_baseUrl = std::move(baseUrl); }
    [[nodiscard]] const QString &baseUrl() const { return m_baseUrl; }
    /// Sends `spec`; throws HttpClientError on a transport failure or an unaccepted status.
    QCoro::Task<HttpReply> send(HttpRequestSpec spec);
    /// Ends every exchange under way at once; each fails as cancelled.
    void abortAll();

    /// How far an exchange got, in order; a time-out is named after it.
    enum class Phase { connecting, sending, receiving };

private:
    /// One request and its reply as it came, redirects not followed.
    struct Exchange
    {
        int status = 0;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        /// Set when a time-out ended the exchange: the phase it was in.
        std::optional<Phase> timedOutIn;
        bool tooLarge = false;
    };
    QCoro::Task<Exchange> exchange(QNetworkRequest request, QByteArray method, QByteArray body,
                                   std::chrono::milliseconds receive, qint64 maxBytes,
                                   std::chrono::milliseconds total);

    QString m_baseUrl;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_receiveTimeout;
    qint64 m_maxBytes;
    std::chrono::milliseconds m_totalTimeout;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

/// A value the screens watch: listeners hear of every change to a different value, at once.
template<typename T>
class ChangeNotifier
{
public:
    [[nodiscard]] const T &value() const { return m_value; }
    void setValue(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        for (const auto &listener : m_listeners)
            listener(m_value);
    }
    /// Sets the value and tells every listener, even when it did not change.
    void publish(T value)
    {
        m_value = std::move(value);
        for (const auto &listener : m_listeners)
            listener(m_value);
    }
    void addListener(std::function<void(const T &)> listener) { m_listeners.push_back(std::move(listener)); }

private:
    T m_value{};
    std::vector<std::function<void(const T &)>> m_listeners;
};

/// The signed-in session. Its authorization is a secret: it has no text form.
struct QuorvelSession
{
    QString email;
    QString authorization; // always "Bearer ..."
    bool operator==(const QuorvelSession &) const = default;
};

struct QuorvelGuestConfig
{
    bool emailVerify = false;
    bool inviteForce = false;
    QStringList emailSuffixes;
    std::optional<QString> appName;
    std::optional<QString> appDescription;
    std::optional<QString> termsUrl;
};

/// A downloaded Clash profile and its traffic header.
struct QuorvelDownloadedProfile
{
    QByteArray bytes;
    std::optional<QString> subscriptionUserInfo;
};

inline constexpr const char *quorvelSubscriptionUserAgent = "Quorvel/4.3.7";

/// Build-time and test settings of the service.
struct QuorvelServiceConfig
{
    QStringList mirrorUrls;
    QStringList deprecatedHosts;
    QByteArray listKey;
    common::SettingsStore *store = nullptr;
    /// Where the bearer value lives; never the settings file.
    common::CredentialStore *credentials = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds receiveTimeout{30000};
    std::chrono::milliseconds healthConnectTimeout{6000};
    std::chrono::milliseconds healthReceiveTimeout{8000};
    /// The addresses are checked side by side and the first healthy one in list order
    /// is taken; once a later one has answered healthy, an earlier one still silent
    /// gets this long before it is passed over.
    std::chrono::milliseconds healthPreferenceWait{1000};
    std::chrono::milliseconds mirrorTimeout{8000};
    /// Size and whole-time limits: a panel reply, an address list, a profile.
    qint64 maxReplyBytes = kMaxPanelReplyBytes;
    qint64 maxListBytes = kMaxAddressListBytes;
    qint64 maxProfileBytes = common::kMaxProfileBytes;
    std::chrono::milliseconds totalTimeout{60000};
    std::chrono::milliseconds profileTotalTimeout{300000};
    /// The image host's upload API (origin) and key; never logged.
    QString imageHostBaseUrl;
    QByteArray imageHostKey;
    std::chrono::milliseconds uploadConnectTimeout{20000};
    std::chrono::milliseconds uploadReceiveTimeout{45000};
    std::chrono::milliseconds uploadTotalTimeout{180000};
    /// The check-in's gift-card code, fixed when the client is built; never logged.
    QString giftCardCode;
    /// The defaults from the build settings.
    [[nodiscard]] static QuorvelServiceConfig fromBuildSettings(common::SettingsStore *store);
};

class QuorvelAuthService : public QObject
{
    Q_OBJECT
public:
    explicit QuorvelAuthService(QuorvelServiceConfig config, QObject *parent = nullptr);
    /// The process-wide service; `store` is taken on the first call only.
    static QuorvelAuthService &instance(common::SettingsStore *store = nullptr);

    /// Whom a request is aimed at: only panel requests resolve, switch and retry
    /// addresses; a third-party URL never marks a panel address as failed.
    enum class Target { panel, outside };

    /// The request wrapper: resolves an address, sends, and on a network failure
    /// of a panel request switches the address once and retries.
    /// `client` is the service's API client unless given (the image host's own).
    QCoro::Task<HttpReply> _request(HttpRequestSpec spec, Target target = Target::panel,
                                    QuorvelHttpClient *client = nullptr);
    /// A panel call with the envelope read: the body as returned by _responseMap.
    QCoro::Task<Json> _call(HttpRequestSpec spec);
    /// A panel call without a result: a body that reports a failure fails it even
    /// with HTTP 200; an empty or non-JSON body is accepted.
    QCoro::Task<void> _command(HttpRequestSpec spec);

    QCoro::Task<void> _ensureApiConfig(bool force = false);
    QCoro::Task<void> refreshApiConfig(bool force = false) { return _ensureApiConfig(force); }

    // Pieces of the resolution, public for tests.
    [[nodiscard]] static std::optional<QString> _normalizeApiBaseUrl(const QString &text);
    [[nodiscard]] static std::optional<QString> _normalizeNodeHost(const QString &text);
    /// The bytes without their PKCS#7 padding; none when the padding is not
    /// valid (no bytes, a last byte outside 1 to 16 or longer than the bytes,
    /// or padding bytes that differ from it).
    [[nodiscard]] static std::optional<QByteArray> _stripPkcs7Padding(QByteArray bytes);
    [[nodiscard]] static QString _normalizeBase64Text(const QString &text);
    [[nodiscard]] std::optional<QString> _decryptRemoteApiConfigPayload(const QString &text) const;
    [[nodiscard]] Json _decodeRemoteApiConfig(const QString &text) const;
    [[nodiscard]] static QStringList _readApiBaseUrls(const Json &configuration);
    [[nodiscard]] static QMap<QString, QString> _readNodeHostRewrite(const Json &configuration);
    [[nodiscard]] bool _isDeprecatedApiBaseUrl(const QString &address) const;
    [[nodiscard]] bool _isApiConfigCacheFresh() const;

    // Session and sign-in.
    QCoro::Task<QuorvelGuestConfig> getGuestConfig();
    QCoro::Task<void> sendEmailVerifyCode(QString email);
    QCoro::Task<QuorvelSession> login(QString email, QString password);
    QCoro::Task<QuorvelSession> registerAccount(QString email, std::optional<QString> emailCode,
                                                std::optional<QString> inviteCode, QString password);
    QCoro::Task<void> resetPassword(QString email, QString emailCode, QString password);
    QCoro::Task<std::optional<QuorvelSession>> restoreSession();
    QCoro::Task<void> logout();
    [[nodiscard]] static QStringList _readEmailSuffixes(const Json *value);

    // Profile download.
    QCoro::Task<QuorvelDownloadedProfile> downloadProfile(QString address);
    [[nodiscard]] static std::optional<QString> _readSubscribeToken(const QString &address);
    /// Whether `address` is one of the panel's subscriptions: it has the panel's
    /// subscribe path or names one of the panel's known addresses.
    [[nodiscard]] bool _isPanelSubscribeAddress(const QString &address) const;
    [[nodiscard]] std::optional<QString> _buildSubscribeUrl(const std::optional<QString> &token) const;
    [[nodiscard]] std::optional<QString> _localSubscribeUrl(const QString &address,
                                                            const std::optional<QString> &token) const;
    [[nodiscard]] static QString _replaceQuery(const QString &address, const QList<QPair<QString, QString>> &parameters);
    [[nodiscard]] static QStringList _clashSubscribeUrls(const QString &address);
    [[nodiscard]] static bool _looksLikeClashYaml(const QByteArray &bytes);
    [[nodiscard]] QByteArray _rewriteProfileNodeHosts(const QByteArray &bytes);

    // Subscription and plan reading.
    QCoro::Task<QuorvelSubscription> getSubscription(QuorvelSession session);

    // Node metadata.
    QCoro::Task<QuorvelNodeMetaMap> refreshNodeMetas(QuorvelSession session);
    /// Background node-metadata refreshes still running (they end on their own).
    [[nodiscard]] int backgroundRefreshes() const { return m_backgroundRefreshes; }

    // Update check.
    QCoro::Task<Json> fetchAppVersion();
    QCoro::Task<std::optional<QString>> _clientTokenForVersionCheck();

    // Commerce.
    QCoro::Task<QList<QuorvelPlan>> fetchPlans(QuorvelSession session);
    QCoro::Task<QuorvelPlan> fetchPlan(QuorvelSession session, qint64 planId);
    QCoro::Task<QList<QuorvelPaymentMethod>> fetchPaymentMethods(QuorvelSession session);
    QCoro::Task<QuorvelCoupon> checkCoupon(QuorvelSession session, QString code, QuorvelPlan plan,
                                           QuorvelPlanPrice price);
    QCoro::Task<QuorvelOrder> createOrder(QuorvelSession session, std::optional<QString> couponCode,
                                          QuorvelPlan plan, QuorvelPlanPrice price);
    QCoro::Task<QList<QuorvelOrder>> fetchOrders(QuorvelSession session);
    QCoro::Task<std::optional<QuorvelOrder>> fetchOrder(QuorvelSession session, QString tradeNo);
    QCoro::Task<std::optional<QuorvelOrder>> fetchLatestUnpaidOrder(QuorvelSession session);
    QCoro::Task<void> cancelOrder(QuorvelSession session, QuorvelOrder order);
    QCoro::Task<QuorvelCheckout> checkoutOrder(QuorvelSession session, QuorvelPaymentMethod method,
                                               QuorvelOrder order);

    // Support and account.
    QCoro::Task<QList<QuorvelNotice>> fetchNotices(QuorvelSession session);
    QCoro::Task<QList<QuorvelTicket>> fetchTickets(QuorvelSession session);
    QCoro::Task<QuorvelTicketDetail> fetchTicket(QuorvelSession session, qint64 ticketId);
    QCoro::Task<void> createTicket(QuorvelSession session, QString subject, qint64 level, QString message);
    QCoro::Task<void> replyTicket(QuorvelSession session, qint64 ticketId, QString message);
    QCoro::Task<void> closeTicket(QuorvelSession session, qint64 ticketId);
    QCoro::Task<QString> uploadImageToImgbb(QByteArray bytes, QString fileName);
    QCoro::Task<QuorvelInviteData> fetchInviteData(QuorvelSession session);
    QCoro::Task<QList<QuorvelCommissionRecord>> fetchCommissionRecords(QuorvelSession session);
    QCoro::Task<void> createInviteCode(QuorvelSession session);
    QCoro::Task<void> transferCommissionToBalance(QuorvelSession session, qint64 amountCents);
    QCoro::Task<QuorvelUserInfo> fetchUserInfo(QuorvelSession session);
    QCoro::Task<QList<QuorvelTrafficLog>> fetchTrafficLogs(QuorvelSession session);
    QCoro::Task<QuorvelGiftCardRedeemResult> redeemGiftCard(QuorvelSession session);

    ChangeNotifier<std::optional<QuorvelSession>> sessionNotifier;
    ChangeNotifier<std::optional<QuorvelSubscription>> subscriptionNotifier;
    ChangeNotifier<QuorvelNodeMetaMap> nodeMetaNotifier;

    [[nodiscard]] const QString &activeApiBaseUrl() const { return m_activeApiBaseUrl; }
    [[nodiscard]] const QMap<QString, QString> &nodeHostRewriteMap() const { return m_nodeHostRewriteMap; }
    [[nodiscard]] const QStringList &failedApiBaseUrls() const { return m_failedApiBaseUrls; }
    [[nodiscard]] bool apiConfigResolved() const { return m_apiConfigResolved; }

Q_SIGNALS:
    /// The system has no usable credential store: the session lives for this run only.
    void sessionNotPersisted(const QString &message);

private:
    QCoro::Task<QuorvelSession> _signIn(Json body, QString path, QString noTokenText);
    QCoro::Task<void> _saveSession(QuorvelSession session);
    QCoro::Task<void> _refreshApiConfigBestEffort();
    QCoro::Task<void> _resolveApiConfig(bool force);
    QCoro::Task<QStringList> _fetchRemoteApiBaseUrls(bool force);
    QCoro::Task<Json> _fetchRemoteApiConfig(bool force);
    [[nodiscard]] std::optional<Json> _readCachedRemoteApiConfig(bool fresh) const;
    QCoro::Task<std::optional<QString>> _firstHealthyApiBaseUrl(QStringList candidates);
    void _setActiveApiBaseUrl(const QString &address);
    void _restoreNodeHostRewriteFromCache();
    QCoro::Task<bool> _switchApiAfterFailure(QString usedBase);
    QCoro::Task<void> _refreshNodeMetasInBackground(QuorvelSession session);

    QuorvelServiceConfig m_config;
    QuorvelHttpClient m_apiClient;
    QuorvelHttpClient m_mirrorClient;
    QString m_activeApiBaseUrl;
    QMap<QString, QString> m_nodeHostRewriteMap;
    bool m_apiConfigResolved = false;
    std::optional<QDateTime> m_apiConfigResolvedAt;
    std::optional<common::Completion<QString>> m_pendingApiConfig; // value: error text, empty on success
    QStringList m_failedApiBaseUrls;
    bool m_refreshedAfterRestore = false;
    int m_backgroundRefreshes = 0;
};

} // namespace quorvel::panel
