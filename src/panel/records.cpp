#include "records.h"

#include "common/json_decode.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::panel {

namespace {

bool present(const Json *value)
{
    return value && !value->is_null();
}

// The first of `keys` whose value is present and not null, or null.
const Json *firstPresent(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (const Json *value = field(object, key); present(value))
            return value;
    return nullptr;
}

QString textForm(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

std::optional<qint64> roundedToInt(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return std::nullopt;
    return static_cast<qint64>(std::llround(value)); // halves away from zero
}

// A decimal text times 100, rounded half away from zero, without the error of a
// binary fraction ("0.145" is 15 cents, not 14).
std::optional<qint64> decimalTextToCents(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d*)\\.(\\d*)$"));
    const auto match = decimal.match(text);
    if (!match.hasMatch()) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? roundedToInt(d * 100.0) : std::nullopt;
    }
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    bool ok = true;
    const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok || units > std::numeric_limits<qint64>::max() / 100 - 1)
        return std::nullopt;
    const QString padded = (fraction + QStringLiteral("00")).left(2);
    qint64 cents = units * 100 + padded.toLongLong();
    if (fraction.size() > 2 && fraction.at(2).digitValue() >= 5)
        cents += 1;
    return match.captured(1) == QLatin1String("-") ? -cents : cents;
}

// A time read from the first of `key` and `fallback` that is present: a present
// value that does not read as a time gives none without trying the fallback.
std::optional<QDateTime> timeOf(const Json &object, const char *key, const char *fallback)
{
    const Json *value = field(object, key);
    if (!present(value))
        value = field(object, fallback);
    return _readDateTime(value);
}

bool falseOnlyWhenBooleanFalse(const Json *value)
{
    return !(value && value->is_boolean() && !value->get<bool>());
}

bool isTrue(const Json *value)
{
    return value && value->is_boolean() && value->get<bool>();
}

const char *const kPeriods[][2] = {
    {"month_price", "月付"},      {"quarter_price", "季付"},   {"half_year_price", "半年"},
    {"year_price", "年付"},       {"two_year_price", "两年"},  {"three_year_price", "三年"},
    {"onetime_price", "一次性"},  {"reset_price", "重置流量"},
};

} // namespace

// ---- money ----

std::optional<qint64> _readCents(const Json *value)
{
    if (!present(value))
        return std::nullopt;
    std::optional<qint64> amount;
    if (value->is_number_integer()) {
        amount = value->get<qint64>();
    } else if (value->is_number_float()) {
        amount = roundedToInt(value->get<double>());
    } else if (value->is_string()) {
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
        const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
        if (number.match(text).hasMatch())
            amount = roundedToInt(text.toDouble());
    }
    if (amount && *amount > 0)
        return amount;
    return std::nullopt;
}

std::optional<qint64> _readMoneyCents(const Json *value)
{
    if (!present(value))
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_float()) {
        // The shortest text of the number, so 19.99 is 1999 and not 1998.
        return decimalTextToCents(QString::fromStdString(value->dump()));
    }
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        if (!text.contains(QLatin1Char('.'))) {
            bool ok = false;
            const qint64 n = text.toLongLong(&ok, 10);
            return ok ? std::optional<qint64>(n) : std::nullopt;
        }
        return decimalTextToCents(text);
    }
    return std::nullopt;
}

// ---- plans and subscription ----

QList<QuorvelPlanPrice> _readPlanPrices(const Json &object)
{
    QList<QuorvelPlanPrice> out;
    for (const auto &[key, label] : kPeriods)
        if (const auto cents = _readCents(field(object, key)))
            out.append({QString::fromLatin1(key), QString::fromUtf8(label), *cents});
    return out;
}

QList<QuorvelPlanFeature> _readPlanFeatures(const Json *value)
{
    QList<QuorvelPlanFeature> out;
    if (!present(value))
        return out;
    Json list;
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>());
        try {
            list = common::parseOutsideJson(value->get<std::string>());
        } catch (const nlohmann::json::exception &) {
            static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
            for (const QString &line : text.split(lineBreak))
                if (!line.trimmed().isEmpty())
                    out.append({line.trimmed(), true});
            return out;
        }
    } else {
        list = *value;
    }
    if (!list.is_array())
        return out;
    for (const Json &element : list) {
        if (!element.is_object())
            continue;
        const QString text =
            _firstString({field(element, "feature"), field(element, "text"), field(element, "name")}).value_or(QString());
        if (!text.isEmpty())
            out.append({text, falseOnlyWhenBooleanFalse(field(element, "support"))});
    }
    return out;
}

QuorvelPlan _readPlan(const Json &object)
{
    QuorvelPlan plan;
    plan.id = _readInt(field(object, "id")).value_or(0);
    plan.name = _firstString({field(object, "name")}).value_or(QStringLiteral("套餐"));
    plan.sort = _readInt(field(object, "sort")).value_or(0);
    plan.sell = falseOnlyWhenBooleanFalse(field(object, "sell"));
    plan.renew = falseOnlyWhenBooleanFalse(field(object, "renew"));
    plan.prices = _readPlanPrices(object);
    plan.features = _readPlanFeatures(field(object, "content"));
    return plan;
}

std::optional<QuorvelPlan> _readSubscriptionPlan(const Json &data)
{
    const Json *plan = field(data, "plan");
    if (!plan || !plan->is_object())
        return std::nullopt;
    QuorvelPlan read = _readPlan(*plan);
    if (read.id > 0 && !read.prices.isEmpty())
        return read;
    return std::nullopt;
}

std::optional<qint64> _readPlanId(const Json &data)
{
    if (const Json *plan = field(data, "plan"); plan && plan->is_object())
        return _readInt(field(*plan, "id"));
    return _readInt(firstPresent(data, {"plan_id", "planId"}));
}

std::optional<QString> _readPlanName(const Json &data)
{
    if (const Json *plan = field(data, "plan"); plan && plan->is_object())
        return _firstString({field(*plan, "name")});
    return _firstString({field(data, "plan_name"), field(data, "planName")});
}

// ---- node metadata ----

void QuorvelNodeMetaMap::insert(const QString &key, const QuorvelNodeMeta &meta)
{
    if (const auto it = m_index.constFind(key); it != m_index.cend()) {
        m_entries[*it].second = meta;
        return;
    }
    m_index.insert(key, m_entries.size());
    m_entries.emplace_back(key, meta);
}

const QuorvelNodeMeta *QuorvelNodeMetaMap::find(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_entries[*it].second;
}

QStringList QuorvelNodeMetaMap::keys() const
{
    QStringList out;
    for (const auto &entry : m_entries)
        out.append(entry.first);
    return out;
}

std::optional<QuorvelNodeMeta> _readNodeMeta(const Json &object)
{
    const auto name = _firstString({field(object, "name")});
    if (!name)
        return std::nullopt;
    QuorvelNodeMeta meta;
    meta.id = _readInt(field(object, "id"));
    meta.name = *name;
    meta.type = _firstString({field(object, "type")});
    meta.rate = _readDouble(field(object, "rate"));
    meta.tags = _readStringList(field(object, "tags"));
    return meta;
}

QString quorvelNodeMetaKey(const QString &name)
{
    static const QRegularExpression emoji(QStringLiteral("[\\x{1F1E6}-\\x{1F1FF}\\x{1F300}-\\x{1FAFF}]"));
    static const QRegularExpression rate(QStringLiteral("(\\d+(?:\\.\\d+)?\\s*x|x\\s*\\d+(?:\\.\\d+)?|倍率\\s*\\d+(?:\\.\\d+)?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression node(QStringLiteral("节点|node"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression punctuation(
        QStringLiteral("[\\s\\-_|\\[\\]【】()（）{}<>《》:：,，.。/\\\\]+"));
    QString key = name.toLower();
    key.remove(emoji).remove(rate).remove(node).remove(punctuation);
    return key.trimmed();
}

QuorvelNodeMetaMap _readNodeMetaMap(const Json &body)
{
    QuorvelNodeMetaMap map;
    const Json *nodes = field(body, "data");
    if (!nodes || !nodes->is_array())
        return map;
    for (const Json &element : *nodes) {
        if (!element.is_object())
            continue;
        const auto meta = _readNodeMeta(element);
        if (!meta)
            continue;
        map.insert(meta->name, *meta);
        if (const QString key = quorvelNodeMetaKey(meta->name); !key.isEmpty())
            map.insert(key, *meta);
        if (meta->id && meta->type && !meta->type->isEmpty())
            map.insert(*meta->type + QLatin1Char(':') + QString::number(*meta->id), *meta);
    }
    return map;
}

// ---- commerce ----

QuorvelPaymentMethod _readPaymentMethod(const Json &object)
{
    return {_readInt(field(object, "id")).value_or(0),
            _firstString({field(object, "name")}).value_or(QStringLiteral("支付方式"))};
}

QuorvelCoupon _readCoupon(const Json &data, const QString &sentCode)
{
    QuorvelCoupon coupon;
    coupon.type = _readInt(field(data, "type"));
    const Json sent(sentCode.trimmed().toStdString());
    coupon.code = _firstString({field(data, "code"), field(data, "coupon_code"), &sent}).value_or(QString());
    coupon.value = coupon.type == 1 ? _readMoneyCents(field(data, "value")) : _readInt(field(data, "value"));
    for (const char *key : {"discount_amount", "discountAmount", "discount"})
        if ((coupon.discountAmountCents = _readMoneyCents(field(data, key))))
            break;
    for (const char *key : {"final_amount", "finalAmount", "pay_amount", "paid_amount", "total_amount"})
        if ((coupon.finalAmountCents = _readMoneyCents(field(data, key))))
            break;
    return coupon;
}

qint64 QuorvelCoupon::discountFor(qint64 priceCents) const
{
    const auto clamp = [priceCents](qint64 v) { return std::clamp<qint64>(v, 0, std::max<qint64>(priceCents, 0)); };
    if (discountAmountCents && *discountAmountCents > 0)
        return clamp(*discountAmountCents);
    if (finalAmountCents && *finalAmountCents >= 0)
        return clamp(priceCents - *finalAmountCents);
    if (!type || !value)
        return 0;
    if (*type == 1)
        return clamp(*value);
    if (*type == 2)
        return clamp(roundedToInt(static_cast<double>(priceCents) * static_cast<double>(*value) / 100.0).value_or(0));
    return 0;
}

QuorvelOrder _readOrder(const Json &object)
{
    QuorvelOrder order;
    order.tradeNo = _firstString({field(object, "trade_no"), field(object, "tradeNo")}).value_or(QString());
    order.totalAmountCents = _readMoneyCents(field(object, "total_amount"));
    order.paidAmountCents = _readMoneyCents(field(object, "paid_amount"));
    if (!order.paidAmountCents)
        order.paidAmountCents = _readMoneyCents(field(object, "paidAmount"));
    order.balanceAmountCents = _readMoneyCents(field(object, "balance_amount"));
    order.status = _readInt(field(object, "status"));
    if (const Json *plan = field(object, "plan"); plan && plan->is_object())
        order.planName = _firstString({field(*plan, "name")});
    order.period = _firstString({field(object, "period")});
    order.createdAt = timeOf(object, "created_at", "createdAt");
    return order;
}

bool _looksLikeUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QuorvelCheckout::Kind QuorvelCheckout::kind() const
{
    if (!paymentUrl || paymentUrl->isEmpty())
        return Kind::none;
    return _looksLikeUrl(*paymentUrl) ? Kind::webAddress : Kind::payload;
}

QuorvelCheckout _readCheckout(const Json &body)
{
    const Json *data = field(body, "data");
    if (data && data->is_string() && !QString::fromStdString(data->get<std::string>()).trimmed().isEmpty()) {
        const QString text = QString::fromStdString(data->get<std::string>()).trimmed();
        return {_looksLikeUrl(text) ? std::optional<QString>(text) : std::nullopt};
    }
    const Json &inner = data && data->is_object() ? *data : body;
    // Any text is kept (a QR payload is no web address); `kind` tells the caller
    // whether it may be opened.
    return {_firstString({field(inner, "url"), field(inner, "checkout_url"), field(inner, "payment_url"),
                          field(inner, "pay_url"), field(inner, "qrcode"), field(body, "url"),
                          field(body, "checkout_url"), field(body, "payment_url"), field(body, "pay_url")})};
}

// ---- support and account ----

std::vector<const Json *> _dataList(const Json &body)
{
    std::vector<const Json *> out;
    const Json *data = field(body, "data");
    if (!data || !data->is_array())
        return out;
    for (const Json &element : *data)
        if (element.is_object())
            out.push_back(&element);
    return out;
}

QuorvelNotice _readNotice(const Json &object)
{
    QuorvelNotice notice;
    notice.title = _firstString({field(object, "title")}).value_or(QStringLiteral("系统公告"));
    notice.content = _firstString({field(object, "content"), field(object, "body")}).value_or(QString());
    notice.date = _readDateTime(firstPresent(object, {"updated_at", "updatedAt", "created_at", "createdAt"}));
    if (const Json *tags = field(object, "tags"); tags && tags->is_array())
        for (const Json &tag : *tags)
            notice.tags.append(textForm(tag));
    return notice;
}

QuorvelTicket _readTicket(const Json &object)
{
    QuorvelTicket ticket;
    ticket.id = _readInt(field(object, "id")).value_or(0);
    ticket.level = _readInt(field(object, "level")).value_or(0);
    ticket.status = _readInt(field(object, "status")).value_or(0);
    ticket.subject = _firstString({field(object, "subject")}).value_or(QStringLiteral("工单"));
    ticket.replyStatus = _readInt(firstPresent(object, {"reply_status", "replyStatus"}));
    ticket.createdAt = timeOf(object, "created_at", "createdAt");
    ticket.updatedAt = timeOf(object, "updated_at", "updatedAt");
    return ticket;
}

QuorvelTicketMessage _readTicketMessage(const Json &object)
{
    QuorvelTicketMessage message;
    message.message = _firstString({field(object, "message"), field(object, "content")}).value_or(QString());
    message.isMine = isTrue(field(object, "is_me")) || isTrue(field(object, "is_from_user"));
    message.createdAt = timeOf(object, "created_at", "createdAt");
    return message;
}

QuorvelCommissionRecord _readCommissionRecord(const Json &object)
{
    QuorvelCommissionRecord record;
    record.tradeNo = _firstString({field(object, "trade_no"), field(object, "tradeNo")});
    record.orderAmountCents = _readMoneyCents(field(object, "order_amount")).value_or(0);
    record.commissionCents = _readMoneyCents(field(object, "get_amount")).value_or(0);
    record.createdAt = timeOf(object, "created_at", "createdAt");
    return record;
}

std::optional<QuorvelTrafficLog> _readTrafficLog(const Json &object)
{
    const auto at = timeOf(object, "record_at", "recordAt");
    if (!at)
        return std::nullopt;
    QuorvelTrafficLog log;
    log.recordAt = *at;
    log.uploadBytes = _readInt(field(object, "u")).value_or(0);
    log.downloadBytes = _readInt(field(object, "d")).value_or(0);
    log.serverRate = _readDouble(field(object, "server_rate")).value_or(1.0);
    return log;
}

QuorvelInviteData _readInviteData(const Json &data)
{
    QuorvelInviteData invite;
    if (const Json *codes = field(data, "codes"); codes && codes->is_array())
        for (const Json &element : *codes)
            if (element.is_object())
                invite.codes.append({_firstString({field(element, "code")}).value_or(QString())});
    if (const Json *stat = field(data, "stat"); stat && stat->is_array()) {
        const auto at = [stat](std::size_t i) -> const Json * { return i < stat->size() ? &(*stat)[i] : nullptr; };
        invite.stats.registeredUsers = _readInt(at(0)).value_or(0);
        invite.stats.commissionCents = _readMoneyCents(at(1)).value_or(0);
        invite.stats.pendingCommissionCents = _readMoneyCents(at(2)).value_or(0);
        invite.stats.commissionRate = _readInt(at(3)).value_or(0);
        invite.stats.availableCommissionCents = _readMoneyCents(at(4)).value_or(0);
    }
    return invite;
}

QuorvelGiftCardRedeemResult _readGiftCardRedeemResult(const Json &body)
{
    const Json data = _dataMap(body);
    QuorvelGiftCardRedeemResult result;
    result.message = _firstString({field(data, "message"), field(body, "message"), field(body, "msg")})
                         .value_or(QStringLiteral("兑换成功"));
    result.templateName = _firstString({field(data, "template_name"), field(data, "templateName")});
    if (const Json *rewards = field(data, "rewards"); rewards && rewards->is_object())
        result.rewards = *rewards;
    return result;
}

std::optional<QString> _readImageUrl(const Json &data)
{
    QList<const Json *> candidates = {field(data, "url"), field(data, "display_url")};
    if (const Json *image = field(data, "image"); image && image->is_object())
        candidates.append(field(*image, "url"));
    if (const Json *thumb = field(data, "thumb"); thumb && thumb->is_object())
        candidates.append(field(*thumb, "url"));
    return _firstString(candidates);
}

} // namespace quorvel::panel
