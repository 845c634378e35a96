#pragma once
// The provider's records as the client holds them, and the readers that make them
// from the panel's loosely typed replies. Readers never fail on a missing or
// unreadable field: it becomes none or the record's default. Money is integer cents.
#include "panel/api.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quorvel::panel {

struct QuorvelPlanPrice
{
    QString period; // the panel's key, also sent back as an order's `period`
    QString label;
    qint64 amountCents = 0;
    bool operator==(const QuorvelPlanPrice &) const = default;
};

struct QuorvelPlanFeature
{
    QString text;
    bool supported = true;
    bool operator==(const QuorvelPlanFeature &) const = default;
};

struct QuorvelPlan
{
    qint64 id = 0;
    QString name;
    qint64 sort = 0;
    bool sell = true;
    bool renew = true;
    QList<QuorvelPlanPrice> prices;
    QList<QuorvelPlanFeature> features;
    bool operator==(const QuorvelPlan &) const = default;
};

struct QuorvelSubscription
{
    QString subscribeUrl; // always on the active API address
    std::optional<QString> token;
    std::optional<qint64> planId;
    std::optional<QString> planName;
    std::optional<QuorvelPlan> plan;
    std::optional<qint64> uploadBytes;
    std::optional<qint64> downloadBytes;
    std::optional<qint64> totalBytes;
    std::optional<QDateTime> expiresAt;
    bool operator==(const QuorvelSubscription &) const = default;
};

struct QuorvelNodeMeta
{
    std::optional<qint64> id;
    QString name;
    std::optional<QString> type;
    std::optional<double> rate;
    QStringList tags;
    bool operator==(const QuorvelNodeMeta &) const = default;
};

/// Node metadata under several keys per node. Keys keep the place of their first
/// entry (the proxy card walks them in order); a later node under the same key
/// replaces the earlier one.
class QuorvelNodeMetaMap
{
public:
    void insert(const QString &key, const QuorvelNodeMeta &meta);
    [[nodiscard]] const QuorvelNodeMeta *find(const QString &key) const;
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] qsizetype size() const { return static_cast<qsizetype>(m_entries.size()); }
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }
    [[nodiscard]] const std::vector<std::pair<QString, QuorvelNodeMeta>> &entries() const { return m_entries; }
    bool operator==(const QuorvelNodeMetaMap &other) const { return m_entries == other.m_entries; }

private:
    std::vector<std::pair<QString, QuorvelNodeMeta>> m_entries;
    QHash<QString, std::size_t> m_index;
};

struct QuorvelPaymentMethod
{
    qint64 id = 0;
    QString name;
    bool operator==(const QuorvelPaymentMethod &) const = default;
};

struct QuorvelCoupon
{
    QString code;
    std::optional<qint64> type;
    std::optional<qint64> value;
    std::optional<qint64> discountAmountCents;
    std::optional<qint64> finalAmountCents;
    /// The discount on `priceCents`, never below 0 nor above the price.
    [[nodiscard]] qint64 discountFor(qint64 priceCents) const;
    bool operator==(const QuorvelCoupon &) const = default;
};

struct QuorvelOrder
{
    QString tradeNo;
    std::optional<qint64> totalAmountCents;
    std::optional<qint64> paidAmountCents;
    std::optional<qint64> balanceAmountCents;
    std::optional<qint64> status;
    std::optional<QString> planName;
    std::optional<QString> period;
    std::optional<QDateTime> createdAt;
    bool operator==(const QuorvelOrder &) const = default;
};

/// What the panel gave to pay an order with: a web page to open, or a payload
/// such as a QR code's text ("weixin://...") that is shown, never opened.
struct QuorvelCheckout
{
    enum class Kind { none, webAddress, payload };
    std::optional<QString> paymentUrl;
    /// Whether `paymentUrl` may be opened in a browser (http or https only:
    /// another scheme could start any program registered for it).
    [[nodiscard]] Kind kind() const;
    bool operator==(const QuorvelCheckout &) const = default;
};

struct QuorvelNotice
{
    QString title;
    QString content;
    std::optional<QDateTime> date;
    QStringList tags;
    bool operator==(const QuorvelNotice &) const = default;
};

struct QuorvelTicket
{
    qint64 id = 0;
    QString subject;
    qint64 level = 0;  // 0 normal, 1 important, 2 urgent
    qint64 status = 0; // 1 closed
    std::optional<qint64> replyStatus;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    bool operator==(const QuorvelTicket &) const = default;
};

struct QuorvelTicketMessage
{
    QString message;
    bool isMine = false;
    std::optional<QDateTime> createdAt;
    bool operator==(const QuorvelTicketMessage &) const = default;
};

struct QuorvelTicketDetail
{
    QuorvelTicket ticket;
    QList<QuorvelTicketMessage> messages;
    bool operator==(const QuorvelTicketDetail &) const = default;
};

struct QuorvelInviteCode
{
    QString code;
    bool operator==(const QuorvelInviteCode &) const = default;
};

struct QuorvelInviteStats
{
    qint64 registeredUsers = 0;
    qint64 commissionCents = 0;
    qint64 pendingCommissionCents = 0;
    qint64 commissionRate = 0;
    qint64 availableCommissionCents = 0;
    qint64 balanceCents = 0;
    [[nodiscard]] QuorvelInviteStats copyWith(qint64 balance) const
    {
        QuorvelInviteStats copy = *this;
        copy.balanceCents = balance;
        return copy;
    }
    bool operator==(const QuorvelInviteStats &) const = default;
};

struct QuorvelInviteData
{
    QList<QuorvelInviteCode> codes;
    QuorvelInviteStats stats;
    bool operator==(const QuorvelInviteData &) const = default;
};

struct QuorvelCommissionRecord
{
    std::optional<QString> tradeNo;
    qint64 orderAmountCents = 0;
    qint64 commissionCents = 0;
    std::optional<QDateTime> createdAt;
    bool operator==(const QuorvelCommissionRecord &) const = default;
};

struct QuorvelUserInfo
{
    qint64 balanceCents = 0;
    bool operator==(const QuorvelUserInfo &) const = default;
};

struct QuorvelTrafficLog
{
    QDateTime recordAt;
    qint64 uploadBytes = 0;
    qint64 downloadBytes = 0;
    double serverRate = 1.0;
    bool operator==(const QuorvelTrafficLog &) const = default;
};

struct QuorvelGiftCardRedeemResult
{
    QString message;
    std::optional<QString> templateName;
    Json rewards = Json::object();
    bool operator==(const QuorvelGiftCardRedeemResult &) const = default;
};

// ---- readers ----

/// Plan prices as the panel gives them (already cents); texts and reals are rounded.
[[nodiscard]] std::optional<qint64> _readCents(const Json *value);
/// Money of orders, coupons and commissions: integers are cents, reals and decimal
/// texts are units (times 100).
[[nodiscard]] std::optional<qint64> _readMoneyCents(const Json *value);
[[nodiscard]] QList<QuorvelPlanPrice> _readPlanPrices(const Json &object);
[[nodiscard]] QList<QuorvelPlanFeature> _readPlanFeatures(const Json *value);
[[nodiscard]] QuorvelPlan _readPlan(const Json &object);
[[nodiscard]] std::optional<QuorvelPlan> _readSubscriptionPlan(const Json &data);
[[nodiscard]] std::optional<qint64> _readPlanId(const Json &data);
[[nodiscard]] std::optional<QString> _readPlanName(const Json &data);

[[nodiscard]] std::optional<QuorvelNodeMeta> _readNodeMeta(const Json &object);
/// The matching key of a node name: lower case, without flag emoji, rate markers,
/// "node"/"节点", blanks and punctuation. May be empty.
[[nodiscard]] QString quorvelNodeMetaKey(const QString &name);
/// The map of a server list reply's `data` (a list; anything else gives an empty map).
[[nodiscard]] QuorvelNodeMetaMap _readNodeMetaMap(const Json &body);

[[nodiscard]] QuorvelPaymentMethod _readPaymentMethod(const Json &object);
[[nodiscard]] QuorvelCoupon _readCoupon(const Json &data, const QString &sentCode);
[[nodiscard]] QuorvelOrder _readOrder(const Json &object);
/// True for an absolute http or https address, the only kind the client opens.
[[nodiscard]] bool _looksLikeUrl(const QString &text);
[[nodiscard]] QuorvelCheckout _readCheckout(const Json &body);

[[nodiscard]] QuorvelNotice _readNotice(const Json &object);
[[nodiscard]] QuorvelTicket _readTicket(const Json &object);
[[nodiscard]] QuorvelTicketMessage _readTicketMessage(const Json &object);
[[nodiscard]] QuorvelCommissionRecord _readCommissionRecord(const Json &object);
[[nodiscard]] std::optional<QuorvelTrafficLog> _readTrafficLog(const Json &object);
[[nodiscard]] QuorvelInviteData _readInviteData(const Json &data);
[[nodiscard]] QuorvelGiftCardRedeemResult _readGiftCardRedeemResult(const Json &body);
/// The image address of an image-host reply's data, or none.
[[nodiscard]] std::optional<QString> _readImageUrl(const Json &data);

/// The object elements of the body's `data` when it is a list.
[[nodiscard]] std::vector<const Json *> _dataList(const Json &body);

} // namespace quorvel::panel
