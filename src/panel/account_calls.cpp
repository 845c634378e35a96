// The account, commerce and support calls of the provider screens. Each is one
// request through the request wrapper with the session's authorization; every
// reply's envelope is read, so a panel that says "fail" with HTTP 200 fails the call.
#include "auth_service.h"

#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

namespace quorvel::panel {

namespace {

// `query` is already encoded ("id=3&x=y").
HttpRequestSpec userGet(const QuorvelSession &session, const QString &path, const QString &query = {})
{
    HttpRequestSpec spec;
    spec.target = query.isEmpty() ? path : path + QLatin1Char('?') + query;
    spec.headers.append(qMakePair(QByteArray("Authorization"), session.authorization.toUtf8()));
    return spec;
}

HttpRequestSpec userPost(const QuorvelSession &session, const QString &path, Json body)
{
    HttpRequestSpec spec = userGet(session, path);
    spec.method = "POST";
    spec.jsonBody = std::move(body);
    return spec;
}

// A JSON object in the order of its arguments: key, value, key, value, ...
inline void addEntries(Json &) {}
template<typename V, typename... Rest>
void addEntries(Json &body, const char *key, V &&value, Rest &&...rest)
{
    body[key] = std::forward<V>(value);
    addEntries(body, std::forward<Rest>(rest)...);
}
template<typename... Entries>
Json bodyOf(Entries &&...entries)
{
    Json body = Json::object();
    addEntries(body, std::forward<Entries>(entries)...);
    return body;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

QCoro::Task<void> QuorvelAuthService::_command(HttpRequestSpec spec)
{
    const HttpReply reply = co_await _request(std::move(spec));
    // A reply without a JSON body carries no verdict; one that says it failed is a failure.
    if (auto body = reply.json(); body && body->is_object())
        (void)_responseMap(std::move(body));
}

// ---- subscription and plan reading ----

QCoro::Task<QuorvelSubscription> QuorvelAuthService::getSubscription(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/getSubscribe")));
    const Json data = _dataMap(body);
    QuorvelSubscription subscription;
    subscription.token = _firstString({field(data, "token"), field(body, "token")});
    const QString raw = _firstString({field(data, "subscribe_url"), field(data, "subscribeUrl"), field(data, "url"),
                                      field(body, "subscribe_url"), field(body, "subscribeUrl"), field(body, "url")})
                            .value_or(QString());
    // The host of the panel's address is never used: the subscription always comes
    // from the active API address.
    const auto url = _localSubscribeUrl(raw, subscription.token);
    if (!url)
        throw QuorvelServiceError(_message(body, QStringLiteral("未获取到订阅链接")));
    subscription.subscribeUrl = *url;
    if (!subscription.token)
        subscription.token = _readSubscribeToken(*url);
    subscription.planId = _readPlanId(data);
    subscription.planName = _readPlanName(data);
    subscription.plan = _readSubscriptionPlan(data);
    subscription.uploadBytes = _readInt(field(data, "u"));
    subscription.downloadBytes = _readInt(field(data, "d"));
    subscription.totalBytes = _readInt(field(data, "transfer_enable"));
    subscription.expiresAt = _readDateTime(field(data, "expired_at"));
    subscriptionNotifier.publish(subscription);
    _refreshNodeMetasInBackground(session);
    co_return subscription;
}

// ---- node metadata ----

QCoro::Task<QuorvelNodeMetaMap> QuorvelAuthService::refreshNodeMetas(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/server/fetch")));
    QuorvelNodeMetaMap map = _readNodeMetaMap(body);
    nodeMetaNotifier.publish(map);
    co_return map;
}

QCoro::Task<void> QuorvelAuthService::_refreshNodeMetasInBackground(QuorvelSession session)
{
    ++m_backgroundRefreshes;
    try {
        (void)co_await refreshNodeMetas(std::move(session));
    } catch (...) {
        // Not reported: the previous map stays.
    }
    --m_backgroundRefreshes;
}

// ---- update check ----

QCoro::Task<std::optional<QString>> QuorvelAuthService::_clientTokenForVersionCheck()
{
    const auto tokenOf = [](const QuorvelSubscription &subscription) -> std::optional<QString> {
        if (subscription.token && !subscription.token->isEmpty())
            return subscription.token;
        return _readSubscribeToken(subscription.subscribeUrl);
    };
    if (const auto &current = subscriptionNotifier.value()) {
        if (auto token = tokenOf(*current); token && !token->isEmpty())
            co_return token;
    }
    std::optional<QuorvelSession> session = sessionNotifier.value();
    if (!session)
        session = co_await restoreSession();
    if (!session)
        co_return std::nullopt;
    const QuorvelSubscription subscription = co_await getSubscription(*session);
    co_return tokenOf(subscription);
}

QCoro::Task<Json> QuorvelAuthService::fetchAppVersion()
{
    const auto token = co_await _clientTokenForVersionCheck();
    if (!token || token->isEmpty())
        throw QuorvelServiceError(QStringLiteral("请先登录后检测更新"));
    HttpRequestSpec spec;
    spec.target = QStringLiteral("/api/v1/client/app/getVersion?token=")
                  + QString::fromLatin1(QUrl::toPercentEncoding(*token));
    co_return _dataMap(co_await _call(spec));
}

// ---- commerce ----

QCoro::Task<QList<QuorvelPlan>> QuorvelAuthService::fetchPlans(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/plan/fetch")));
    const Json *list = field(body, "data");
    if (list && list->is_object())
        list = field(*list, "plans");
    QList<QuorvelPlan> plans;
    if (list && list->is_array()) {
        for (const Json &element : *list) {
            if (!element.is_object())
                continue;
            QuorvelPlan plan = _readPlan(element);
            if (!plan.prices.isEmpty())
                plans.append(std::move(plan));
        }
    }
    std::stable_sort(plans.begin(), plans.end(), [](const QuorvelPlan &a, const QuorvelPlan &b) {
        return a.sort != b.sort ? a.sort < b.sort : a.id < b.id;
    });
    co_return plans;
}

QCoro::Task<QuorvelPlan> QuorvelAuthService::fetchPlan(QuorvelSession session, qint64 planId)
{
    const Json body = co_await _call(
        userGet(session, QStringLiteral("/api/v1/user/plan/fetch"), QStringLiteral("id=%1").arg(planId)));
    QuorvelPlan plan = _readPlan(_dataMap(body));
    if (plan.id <= 0 || plan.prices.isEmpty())
        throw QuorvelServiceError(_message(body, QStringLiteral("当前套餐暂不可在 App 内续费")));
    co_return plan;
}

QCoro::Task<QList<QuorvelPaymentMethod>> QuorvelAuthService::fetchPaymentMethods(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/order/getPaymentMethod")));
    QList<QuorvelPaymentMethod> methods;
    for (const Json *element : _dataList(body))
        if (QuorvelPaymentMethod method = _readPaymentMethod(*element); method.id > 0)
            methods.append(std::move(method));
    co_return methods;
}

QCoro::Task<QuorvelCoupon> QuorvelAuthService::checkCoupon(QuorvelSession session, QString code, QuorvelPlan plan,
                                                           QuorvelPlanPrice price)
{
    const QString trimmed = code.trimmed();
    const Json body = co_await _call(userPost(session, QStringLiteral("/api/v1/user/coupon/check"),
                                              bodyOf("code", utf8(trimmed), "coupon_code", utf8(trimmed), "plan_id", plan.id, "period", utf8(price.period))));
    co_return _readCoupon(_dataMap(body), trimmed);
}

QCoro::Task<QuorvelOrder> QuorvelAuthService::createOrder(QuorvelSession session, std::optional<QString> couponCode,
                                                          QuorvelPlan plan, QuorvelPlanPrice price)
{
    Json request = bodyOf("plan_id", plan.id, "period", utf8(price.period));
    if (couponCode && !couponCode->trimmed().isEmpty())
        request["coupon_code"] = utf8(couponCode->trimmed());
    const Json body = co_await _call(userPost(session, QStringLiteral("/api/v1/user/order/save"), std::move(request)));
    if (const Json *data = field(body, "data"); data && data->is_string()) {
        const QString tradeNo = QString::fromStdString(data->get<std::string>()).trimmed();
        if (!tradeNo.isEmpty()) {
            QuorvelOrder order;
            order.tradeNo = tradeNo;
            order.totalAmountCents = price.amountCents;
            order.status = 0;
            order.planName = plan.name;
            order.period = price.period;
            co_return order;
        }
    }
    Json data = _dataMap(body);
    const auto tradeNo = _firstString(
        {field(data, "trade_no"), field(data, "tradeNo"), field(body, "trade_no"), field(body, "tradeNo")});
    if (!tradeNo)
        throw QuorvelServiceError(_message(body, QStringLiteral("订单创建失败")));
    data["trade_no"] = utf8(*tradeNo);
    co_return _readOrder(data);
}

QCoro::Task<QList<QuorvelOrder>> QuorvelAuthService::fetchOrders(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/order/fetch")));
    QList<QuorvelOrder> orders;
    for (const Json *element : _dataList(body))
        if (QuorvelOrder order = _readOrder(*element); !order.tradeNo.isEmpty())
            orders.append(std::move(order));
    co_return orders;
}

QCoro::Task<std::optional<QuorvelOrder>> QuorvelAuthService::fetchOrder(QuorvelSession session, QString tradeNo)
{
    for (const QuorvelOrder &order : co_await fetchOrders(std::move(session)))
        if (order.tradeNo == tradeNo)
            co_return order;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QuorvelOrder>> QuorvelAuthService::fetchLatestUnpaidOrder(QuorvelSession session)
{
    for (const QuorvelOrder &order : co_await fetchOrders(std::move(session)))
        if (order.status == 0 || order.status == 1)
            co_return order;
    co_return std::nullopt;
}

QCoro::Task<void> QuorvelAuthService::cancelOrder(QuorvelSession session, QuorvelOrder order)
{
    co_await _command(userPost(session, QStringLiteral("/api/v1/user/order/cancel"),
                               bodyOf("trade_no", utf8(order.tradeNo))));
}

QCoro::Task<QuorvelCheckout> QuorvelAuthService::checkoutOrder(QuorvelSession session, QuorvelPaymentMethod method,
                                                               QuorvelOrder order)
{
    const Json body = co_await _call(userPost(session, QStringLiteral("/api/v1/user/order/checkout"),
                                              bodyOf("trade_no", utf8(order.tradeNo), "method", method.id)));
    co_return _readCheckout(body);
}

// ---- support and account ----

QCoro::Task<QList<QuorvelNotice>> QuorvelAuthService::fetchNotices(QuorvelSession session)
{
    const Json body = co_await _call(
        userGet(session, QStringLiteral("/api/v1/user/notice/fetch"), QStringLiteral("current=1")));
    QList<QuorvelNotice> notices;
    for (const Json *element : _dataList(body))
        notices.append(_readNotice(*element));
    co_return notices;
}

QCoro::Task<QList<QuorvelTicket>> QuorvelAuthService::fetchTickets(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/ticket/fetch")));
    QList<QuorvelTicket> tickets;
    for (const Json *element : _dataList(body))
        if (QuorvelTicket ticket = _readTicket(*element); ticket.id > 0)
            tickets.append(std::move(ticket));
    co_return tickets;
}

QCoro::Task<QuorvelTicketDetail> QuorvelAuthService::fetchTicket(QuorvelSession session, qint64 ticketId)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/ticket/fetch"),
                                             QStringLiteral("id=%1").arg(ticketId)));
    const Json data = _dataMap(body);
    QuorvelTicketDetail detail;
    detail.ticket = _readTicket(data);
    if (const Json *messages = field(data, "message"); messages && messages->is_array())
        for (const Json &element : *messages)
            if (element.is_object())
                detail.messages.append(_readTicketMessage(element));
    co_return detail;
}

QCoro::Task<void> QuorvelAuthService::createTicket(QuorvelSession session, QString subject, qint64 level,
                                                   QString message)
{
    co_await _command(userPost(
        session, QStringLiteral("/api/v1/user/ticket/save"),
        bodyOf("subject", utf8(subject.trimmed()), "level", level, "message", utf8(message.trimmed()))));
}

QCoro::Task<void> QuorvelAuthService::replyTicket(QuorvelSession session, qint64 ticketId, QString message)
{
    co_await _command(userPost(session, QStringLiteral("/api/v1/user/ticket/reply"),
                               bodyOf("id", ticketId, "message", utf8(message.trimmed()))));
}

QCoro::Task<void> QuorvelAuthService::closeTicket(QuorvelSession session, qint64 ticketId)
{
    co_await _command(userPost(session, QStringLiteral("/api/v1/user/ticket/close"), bodyOf("id", ticketId)));
}

QCoro::Task<QString> QuorvelAuthService::uploadImageToImgbb(QByteArray bytes, QString fileName)
{
    if (m_config.imageHostBaseUrl.isEmpty())
        throw QuorvelServiceError(QStringLiteral("图片上传失败"));
    // A client of its own for each upload, dropped when it ends; direct, certificates verified.
    QuorvelHttpClient client(m_config.imageHostBaseUrl, m_config.uploadConnectTimeout, m_config.uploadReceiveTimeout,
                             m_config.maxReplyBytes, m_config.uploadTotalTimeout);
    QByteArray boundary = "----QuorvelUpload";
    boundary += QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // Quotes and line breaks in a file name would break the part's header.
    QString safeName = fileName;
    safeName.replace(QLatin1Char('"'), QLatin1Char('_')).replace(QLatin1Char('\r'), QLatin1Char('_'))
        .replace(QLatin1Char('\n'), QLatin1Char('_'));
    QByteArray form;
    form += "--" + boundary + "\r\n";
    form += "Content-Disposition: form-data; name=\"image\"; filename=\"" + safeName.toUtf8() + "\"\r\n";
    form += "Content-Type: application/octet-stream\r\n\r\n";
    form += bytes;
    form += "\r\n--" + boundary + "--\r\n";
    HttpRequestSpec spec;
    spec.method = "POST";
    spec.target = QStringLiteral("/1/upload?key=") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                         QString::fromLatin1(m_config.imageHostKey)));
    spec.rawBody = form;
    spec.contentType = "multipart/form-data; boundary=" + boundary;
    // The image host is not the panel: its failures never move the panel's address.
    const HttpReply reply = co_await _request(std::move(spec), Target::outside, &client);
    const Json body = _responseMap(reply.json());
    const auto url = _readImageUrl(_dataMap(body));
    if (!url)
        throw QuorvelServiceError(_message(body, QStringLiteral("图片上传失败")));
    co_return *url;
}

QCoro::Task<QuorvelInviteData> QuorvelAuthService::fetchInviteData(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/invite/fetch")));
    QuorvelInviteData invite = _readInviteData(_dataMap(body));
    const QuorvelUserInfo info = co_await fetchUserInfo(session);
    invite.stats = invite.stats.copyWith(info.balanceCents);
    co_return invite;
}

QCoro::Task<QList<QuorvelCommissionRecord>> QuorvelAuthService::fetchCommissionRecords(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/invite/details"),
                                             QStringLiteral("current=1&page_size=10")));
    QList<QuorvelCommissionRecord> records;
    for (const Json *element : _dataList(body))
        records.append(_readCommissionRecord(*element));
    co_return records;
}

QCoro::Task<void> QuorvelAuthService::createInviteCode(QuorvelSession session)
{
    co_await _command(userGet(session, QStringLiteral("/api/v1/user/invite/save")));
}

QCoro::Task<void> QuorvelAuthService::transferCommissionToBalance(QuorvelSession session, qint64 amountCents)
{
    co_await _command(
        userPost(session, QStringLiteral("/api/v1/user/transfer"), bodyOf("transfer_amount", amountCents)));
}

QCoro::Task<QuorvelUserInfo> QuorvelAuthService::fetchUserInfo(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/info")));
    co_return QuorvelUserInfo{_readMoneyCents(field(_dataMap(body), "balance")).value_or(0)};
}

QCoro::Task<QList<QuorvelTrafficLog>> QuorvelAuthService::fetchTrafficLogs(QuorvelSession session)
{
    const Json body = co_await _call(userGet(session, QStringLiteral("/api/v1/user/stat/getTrafficLog")));
    QList<QuorvelTrafficLog> logs;
    for (const Json *element : _dataList(body))
        if (auto log = _readTrafficLog(*element))
            logs.append(std::move(*log));
    co_return logs;
}

QCoro::Task<QuorvelGiftCardRedeemResult> QuorvelAuthService::redeemGiftCard(QuorvelSession session)
{
    const Json body = co_await _call(userPost(session, QStringLiteral("/api/v1/user/gift-card/redeem"),
                                              bodyOf("code", utf8(m_config.giftCardCode.trimmed()))));
    co_return _readGiftCardRedeemResult(body);
}

} // namespace quorvel::panel
