#include "fake_panel.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject ok(const QJsonValue &data)
{
    return QJsonObject{{QStringLiteral("status"), QStringLiteral("success")},
                       {QStringLiteral("message"), QStringLiteral("操作成功")},
                       {QStringLiteral("data"), data}};
}

// Canned panel data: one account, two plans, orders, tickets and a subscription.
// Numbers come in the mixed forms real panels send (integers, texts, reals).
QJsonValue canned(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object().value(QStringLiteral("v"));
}

const char *kUserInfo = R"({"v":{"email":"demo@example.com","balance":"1250","commission_balance":320.0,
  "plan_id":1,"expired_at":1893456000,"transfer_enable":"107374182400","uuid":"u-1","avatar_url":""}})";
const char *kSubscribe = R"({"v":{"plan_id":"1","token":"tok/en+1","expired_at":"1893456000","u":1024,"d":"2048",
  "transfer_enable":107374182400,"email":"demo@example.com","subscribe_url":"",
  "plan":{"id":1,"name":"Standard","transfer_enable":100}}})";
const char *kComm = R"({"v":{"tos_url":"","is_email_verify":0,"is_invite_force":"0","email_whitelist_suffix":0,
  "app_description":"demo"}})";

// The envelope around canned data kept as raw text, so numbers keep the form a
// real panel sends (1500, "1500", 15.0 and 15.00 read differently) and keys their order.
QByteArray okRaw(const QByteArray &data)
{
    return R"({"status":"success","data":)" + data + "}";
}

const char *kNodes = R"([{"id":12,"name":"🇭🇰 香港 01 | 2x","type":"vmess","rate":"2","tags":"[\"流媒体\",\"游戏\"]"},
  {"id":"13","name":"HK-Node-03 [x1.5]","type":"trojan","rate":1.5,"tags":"流媒体，游戏"},
  {"name":"   ","type":"ss","id":14},"bad",
  {"name":"日本 倍率 2","type":"","id":15,"rate":null},
  {"id":16,"name":"🇭🇰 香港 01 | 3x","type":"vmess"}])";
const char *kPlanList = R"([{"id":2,"name":"Premium","sort":1,"sell":0,"month_price":"2990","year_price":29900.4,
  "content":"[{\"feature\":\"不限设备\",\"support\":true},{\"text\":\"专线\",\"support\":false},{\"name\":\"\"}]"},
  {"id":"1","name":"Standard","sort":"1","renew":false,"month_price":1500,"quarter_price":0,"reset_price":null,
  "content":"高速节点\n\n  客服支持  "},
  {"id":3,"name":"NoPrice","sort":0,"month_price":0},"bad",
  {"id":4,"name":"","sort":-1,"onetime_price":"9900"}])";
const char *kPlanOne = R"({"id":1,"name":"Standard","sort":1,"month_price":1500,"quarter_price":"4000"})";
const char *kPlanNoPrice = R"({"id":3,"name":"NoPrice","month_price":null})";
const char *kPaymentMethods = R"([{"id":1,"name":"支付宝"},{"id":0,"name":"zero"},{"id":"2"},{"name":"no id"},"x",
  {"id":3,"name":"  余额  "}])";
const char *kOrderList = R"([{"trade_no":"T0999","status":3,"total_amount":4000,"period":"quarter_price",
  "created_at":"1690000000","plan":{"id":1,"name":"Standard"}},
  {"trade_no":"  ","status":0,"total_amount":1},
  {"tradeNo":"T1001","status":"1","total_amount":"15.00","paid_amount":null,"paidAmount":1500,"balance_amount":0.5,
  "period":"month_price","created_at":1700000000000,"plan":"Standard"},
  {"trade_no":"T1000","status":0,"total_amount":"1500","period":"month_price","createdAt":"2024-01-02T03:04:05Z",
  "plan":{"name":" Standard "}},"x"])";
const char *kNoticeList = R"([{"title":"","content":"  正文  ","updated_at":"","created_at":1700000000,"tags":["a",1]},
  {"title":" 维护 ","body":"b","updatedAt":"2024-01-02T03:04:05Z","tags":"a,b"},"x"])";
const char *kTicketList = R"([{"id":7,"subject":"Slow nodes","level":"1","status":0,"reply_status":1,
  "created_at":1700000000,"updated_at":1700003600},{"id":0,"subject":"zero"},{"subject":"no id"},
  {"id":"8","subject":"  ","level":"2","status":1,"reply_status":null,"replyStatus":"0","createdAt":"1700000000"}])";
const char *kTicket7 = R"({"id":7,"subject":"Slow nodes","level":1,"status":0,"reply_status":1,"created_at":1700000000,
  "message":[{"message":"  我的问题  ","is_me":1,"created_at":1700000000},
  {"content":"answer","is_me":false,"is_from_user":true,"created_at":"1700000100"},"x",{"is_me":true}]})";
const char *kTicket8 = R"({"id":8,"subject":"Other","message":"not a list"})";
const char *kInvite = R"({"codes":[{"code":" ABC "},{"x":1},"bad"],"stat":[3,"12.50",100]})";
const char *kCommission = R"([{"trade_no":"T1","order_amount":1500,"get_amount":"1.50","created_at":1700000000},
  {"tradeNo":" ","order_amount":"x"},"y"])";
const char *kTrafficLog = R"([{"record_at":1700000000,"u":"100","d":200,"server_rate":"1.5"},{"u":1},
  {"record_at":null,"recordAt":"2024-01-01","u":null}])";
const char *kVersion = R"({"windows_version":"v9.0.1","linux_version":"v9.0.1","macos_version":"v9.0.1",
  "version":"1.0.0","changelog":"- fixes","windows_download_url":"https://example.com/q.exe",
  "linux_download_url":"https://example.com/q.deb","macos_download_url":"https://example.com/q.dmg"})";

} // namespace

FakePanel::FakePanel(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakePanel::onConnection);
    m_mirrors.insert(1, QByteArray());
    m_mirrors.insert(2, QByteArray());
}

bool FakePanel::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakePanel::setFaults(const QString &script)
{
    m_faults.clear();
    for (const QString &rule : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = rule.lastIndexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        FakeFault fault;
        QString left = rule.left(eq).trimmed();
        fault.kind = rule.mid(eq + 1).trimmed();
        const qsizetype colon = left.indexOf(QLatin1Char(':'));
        if (colon >= 0 && !left.startsWith(QLatin1Char('/'))) {
            fault.node = left.left(colon);
            left = left.mid(colon + 1);
        }
        fault.path = left;
        m_faults.append(fault);
    }
}

void FakePanel::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0)
                    continue;
                const QByteArray name = line.left(colon).trimmed();
                const QByteArray value = line.mid(colon + 1).trimmed();
                request.headers.append({name, value});
                if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                    length = value.toLongLong();
            }
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            buffer->clear();
            const Reply reply = handle(request);
            if (reply.drop) {
                socket->abort();
                return;
            }
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nConnection: close\r\n";
            if (!reply.body.isEmpty())
                out += "Content-Type: " + reply.contentType + "\r\n";
            for (const auto &[name, value] : reply.headers)
                out += name + ": " + value + "\r\n";
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
            QPointer<QTcpSocket> guard(socket);
            auto send = [guard, out] {
                if (!guard)
                    return;
                guard->write(out);
                guard->disconnectFromHost();
            };
            if (reply.delayMs > 0)
                QTimer::singleShot(reply.delayMs, socket, send);
            else
                send();
        });
    }
}

FakePanel::Reply FakePanel::handle(const Request &request)
{
    const QString target = QString::fromUtf8(request.target);
    const qsizetype q = target.indexOf(QLatin1Char('?'));
    QString path = q < 0 ? target : target.left(q);
    const QString query = q < 0 ? QString() : target.mid(q + 1);
    QString node;
    if (path.startsWith(QLatin1String("/n-"))) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), 1);
        node = path.mid(3, slash < 0 ? -1 : slash - 3);
        path = slash < 0 ? QStringLiteral("/") : path.mid(slash);
    }
    if (!path.startsWith(QLatin1String("/__"))) {
        QJsonObject headers;
        for (const auto &[name, value] : request.headers)
            headers.insert(QString::fromUtf8(name).toLower(), QString::fromUtf8(value));
        m_log.append(QJsonObject{{QStringLiteral("method"), QString::fromUtf8(request.method)},
                                 {QStringLiteral("node"), node},
                                 {QStringLiteral("path"), path},
                                 {QStringLiteral("query"), query},
                                 {QStringLiteral("headers"), headers},
                                 {QStringLiteral("body"), QString::fromUtf8(request.body)}});
    }
    for (const FakeFault &fault : std::as_const(m_faults)) {
        if (!fault.node.isEmpty() && fault.node != node)
            continue;
        if (fault.path != QLatin1String("*") && fault.path != path)
            continue;
        Reply reply;
        if (fault.kind == QLatin1String("empty")) {
            reply.body.clear();
        } else if (fault.kind == QLatin1String("drop")) {
            reply.drop = true;
        } else if (fault.kind == QLatin1String("fail")) {
            reply.body = json({{QStringLiteral("status"), QStringLiteral("FAIL")},
                               {QStringLiteral("message"), QStringLiteral(" 余额不足 ")}});
        } else if (fault.kind == QLatin1String("bare")) {
            // Success with nothing in it: readers must fall back to their own texts.
            reply.body = R"({"status":"success","data":{}})";
        } else if (fault.kind == QLatin1String("text500")) {
            reply.status = 500;
            reply.contentType = "text/plain";
            reply.body = " 服务维护中 ";
        } else if (fault.kind.startsWith(QLatin1String("wrap:"))) {
            // The usual answer with its data one level down, under the given key.
            reply = route(node, path, query, request);
            const QByteArray head = R"({"status":"success","data":)";
            if (reply.body.startsWith(head))
                reply.body = head + "{\"" + fault.kind.mid(5).toUtf8() + "\":" + reply.body.mid(head.size()) + "}";
        } else if (fault.kind.startsWith(QLatin1String("slow:"))) {
            reply = route(node, path, query, request);
            reply.delayMs = fault.kind.mid(5).toInt();
        } else if (fault.kind.startsWith(QLatin1String("redirect"))) {
            // "redirect<status>:<address>": the request sent on elsewhere.
            const qsizetype colon = fault.kind.indexOf(QLatin1Char(':'));
            reply.status = fault.kind.mid(8, colon - 8).toInt();
            reply.headers.append(qMakePair(QByteArray("Location"), fault.kind.mid(colon + 1).toUtf8()));
        } else if (fault.kind.startsWith(QLatin1String("msg"))) {
            reply.status = fault.kind.mid(3).toInt();
            reply.body = json({{QStringLiteral("message"), QStringLiteral("令牌无效")}});
        } else {
            reply.status = fault.kind.toInt();
        }
        return reply;
    }
    return route(node, path, query, request);
}

FakePanel::Reply FakePanel::route(const QString &node, const QString &path, const QString &query,
                                  const Request &request)
{
    Q_UNUSED(node);
    Reply reply;
    // Test control: fault script, mirror contents, the request log.
    if (path == QLatin1String("/__faults")) {
        setFaults(QString::fromUtf8(request.body));
        return reply;
    }
    if (path.startsWith(QLatin1String("/__mirror/"))) {
        m_mirrors.insert(path.mid(10).toInt(), request.body);
        return reply;
    }
    if (path == QLatin1String("/__orders")) {
        m_liveOrders = request.body == "live";
        m_orders.clear();
        m_paidPlan.reset();
        return reply;
    }
    if (path == QLatin1String("/__notices")) {
        m_notices = request.body;
        return reply;
    }
    if (path == QLatin1String("/__commission")) {
        // "<available cents>,<balance cents>": commission kept and transferred for real.
        const QList<QByteArray> parts = request.body.split(',');
        m_commission.reset();
        if (parts.size() == 2)
            m_commission = LiveCommission{parts[0].trimmed().toLongLong(), parts[1].trimmed().toLongLong()};
        return reply;
    }
    if (m_liveOrders && routeLiveOrders(path, query, request, reply))
        return reply;
    if (path == QLatin1String("/__log")) {
        reply.body = QJsonDocument(m_log).toJson(QJsonDocument::Compact);
        if (request.method == "DELETE")
            m_log = QJsonArray();
        return reply;
    }
    if (path == QLatin1String("/mirror1/ovcache.txt") || path == QLatin1String("/mirror2/ovcache.txt")) {
        const int index = path.at(7).digitValue();
        reply.contentType = "text/plain";
        reply.body = m_mirrors.value(index);
        if (reply.body.isEmpty())
            reply.status = 404;
        return reply;
    }
    const QString api = QStringLiteral("/api/v1");
    const bool authorised = [&] {
        for (const auto &[name, value] : request.headers)
            if (name.compare("authorization", Qt::CaseInsensitive) == 0 && value == "Bearer demo-auth-token")
                return true;
        return false;
    }();
    if (path == api + QLatin1String("/guest/comm/config")) {
        reply.body = json(ok(canned(kComm)));
    } else if (path == api + QLatin1String("/passport/auth/login")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value(QStringLiteral("email")).toString() == QLatin1String("demo@example.com")
            && body.value(QStringLiteral("password")).toString() == QLatin1String("demo-password"))
            reply.body = json(ok(QJsonObject{{QStringLiteral("token"), QStringLiteral("tok/en+1")},
                                             {QStringLiteral("auth_data"), QStringLiteral("Bearer demo-auth-token")},
                                             {QStringLiteral("is_admin"), 0}}));
        else {
            reply.status = 422;
            reply.body = json({{QStringLiteral("message"), QStringLiteral("邮箱或密码错误")}});
        }
    } else if (path == api + QLatin1String("/passport/auth/register")) {
        // The token form depends on the address, so clients can be tried on each.
        const QString email = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("email")).toString();
        QJsonObject data;
        if (email.startsWith(QLatin1String("token-only")))
            data.insert(QStringLiteral("token"), QStringLiteral("abc"));
        else if (email.startsWith(QLatin1String("lower")))
            data.insert(QStringLiteral("auth_data"), QStringLiteral("bearer xyz"));
        else if (email.startsWith(QLatin1String("none")))
            data.insert(QStringLiteral("is_admin"), 0);
        else
            data.insert(QStringLiteral("auth_data"), QStringLiteral("Bearer demo-auth-token"));
        reply.body = json(ok(data));
    } else if (path == api + QLatin1String("/passport/auth/forget")
               || path == api + QLatin1String("/passport/comm/sendEmailVerify")) {
        reply.body = json(ok(true));
    } else if (path.startsWith(api + QLatin1String("/user/")) && !authorised) {
        reply.status = 403;
        reply.body = json({{QStringLiteral("message"), QStringLiteral("未登录或登陆已过期")}});
    } else if (path == api + QLatin1String("/client/app/getVersion")) {
        if (QUrlQuery(query).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded) == QLatin1String("tok/en+1"))
            reply.body = okRaw(kVersion);
        else {
            reply.status = 403;
            reply.body = json({{QStringLiteral("message"), QStringLiteral("token is error")}});
        }
    } else if (path == QLatin1String("/1/upload")) {
        // The image host: a JSON reply in its own shape, picked by the file name.
        if (QUrlQuery(query).queryItemValue(QStringLiteral("key")) != QLatin1String("test-image-key")) {
            reply.status = 400;
            reply.body = R"({"status_code":400,"error":{"message":"Invalid API v1 key."},"status_txt":"Bad Request"})";
        } else if (request.body.contains("filename=\"thumb.png\"")) {
            reply.body = R"({"data":{"thumb":{"url":" https://i.example.com/t.png "}},"success":true,"status":200})";
        } else if (request.body.contains("filename=\"none.png\"")) {
            reply.body = R"({"data":{"id":"x"},"success":true,"status":200})";
        } else if (request.body.contains("name=\"image\"")) {
            reply.body = R"({"data":{"url":"","display_url":"https://i.example.com/d.png","image":{"url":"https://i.example.com/i.png"}},"success":true,"status":200})";
        } else {
            reply.status = 400;
            reply.body = R"({"success":false,"error":{"message":"Empty upload source."}})";
        }
    } else if (authorised && m_commission && routeLiveCommission(path, request, reply)) {
        // handled
    } else if (routeAccount(path.mid(api.size()), query, request, reply)) {
        // handled
    } else if (path == api + QLatin1String("/user/info")) {
        reply.body = json(ok(canned(kUserInfo)));
    } else if (path == api + QLatin1String("/user/getSubscribe")) {
        QJsonObject subscribe = canned(kSubscribe).toObject();
        subscribe.insert(QStringLiteral("subscribe_url"),
                         QStringLiteral("http://127.0.0.1:%1/api/v1/client/subscribe?token=tok%2Fen%2B1").arg(port()));
        reply.body = json(ok(subscribe));
    } else if (path == api + QLatin1String("/client/subscribe") || path == QLatin1String("/other/sub")) {
        // Tokens pick the answer: "b64first" gives a node list for flag=tolvane and
        // YAML otherwise, "b64only" always a node list, "empty" nothing.
        const QUrlQuery params(query);
        const QString token = params.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        const QString flag = params.queryItemValue(QStringLiteral("flag"));
        reply.contentType = "text/yaml";
        reply.headers.append(qMakePair(QByteArray("subscription-userinfo"),
                                       QByteArray("upload=1024; download=2048; total=107374182400; expire=1893456000")));
        if (token == QLatin1String("twoinfo"))
            reply.headers.append(qMakePair(QByteArray("subscription-userinfo"), QByteArray("upload=1; download=2")));
        if (token == QLatin1String("empty"))
            reply.body.clear();
        else if (token == QLatin1String("b64only") || (token == QLatin1String("b64first") && flag == QLatin1String("tolvane")))
            reply.body = QByteArray("ss://YWVzOnBhc3M@old.example.com:443#a\n").toBase64();
        else
            reply.body = "# provider profile\nproxies:\n  - {name: a, type: ss, server: old.example.com, port: 443}\n";
        if (path != QLatin1String("/other/sub") && !params.hasQueryItem(QStringLiteral("token")))
            reply.status = 403;
    } else {
        reply.status = 404;
        reply.body = json({{QStringLiteral("message"), QStringLiteral("Not Found")}});
    }
    return reply;
}

bool FakePanel::routeLiveOrders(const QString &path, const QString &query, const Request &request, Reply &reply)
{
    const QString api = QStringLiteral("/api/v1");
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const bool authorised = [&] {
        for (const auto &[name, value] : request.headers)
            if (name.compare("authorization", Qt::CaseInsensitive) == 0 && value == "Bearer demo-auth-token")
                return true;
        return false;
    }();
    auto find = [this](const QString &tradeNo) -> LiveOrder * {
        for (LiveOrder &order : m_orders)
            if (order.tradeNo == tradeNo)
                return &order;
        return nullptr;
    };
    auto markPaid = [&](const QString &tradeNo) {
        LiveOrder *order = find(tradeNo.trimmed());
        if (!order) {
            reply.status = 404;
            return;
        }
        order->status = 3;
        m_paidPlan = *order;
    };
    if (path == QLatin1String("/__orders/pay")) {
        markPaid(QString::fromUtf8(request.body));
        return true;
    }
    if (path.startsWith(QLatin1String("/pay/"))) {
        // The provider's payment page: opening it pays the order.
        markPaid(path.mid(5));
        reply.contentType = "text/html";
        reply.body = "<p>paid</p>";
        return true;
    }
    if (!path.startsWith(api + QLatin1String("/user/")) || !authorised)
        return false;
    const QString call = path.mid(api.size());
    if (call == QLatin1String("/user/order/save")) {
        for (const LiveOrder &order : std::as_const(m_orders)) {
            if (order.status == 0 || order.status == 1) {
                reply.status = 400;
                reply.body = json({{QStringLiteral("message"), QStringLiteral("您有未支付或开通中的订单，请稍后再试或取消")}});
                return true;
            }
        }
        const qint64 planId = body.value(QStringLiteral("plan_id")).toVariant().toLongLong();
        const QString period = body.value(QStringLiteral("period")).toString();
        LiveOrder order;
        bool known = false;
        for (const QJsonValue value : QJsonDocument::fromJson(kPlanList).array()) {
            const QJsonObject plan = value.toObject();
            if (plan.value(QStringLiteral("id")).toVariant().toLongLong() == planId) {
                known = true;
                order.planName = plan.value(QStringLiteral("name")).toString();
                order.totalCents = qRound64(plan.value(period).toVariant().toDouble());
            }
        }
        if (!known || order.totalCents <= 0) {
            reply.status = 400;
            reply.body = json({{QStringLiteral("message"), QStringLiteral("该订阅周期无法进行购买")}});
            return true;
        }
        // The canned coupon takes 3.00 off; "FREE" takes everything.
        const QString coupon = body.value(QStringLiteral("coupon_code")).toString();
        if (coupon == QLatin1String("SAVE3"))
            order.totalCents = std::max<qint64>(0, order.totalCents - 300);
        else if (coupon == QLatin1String("FREE"))
            order.totalCents = 0;
        order.tradeNo = QStringLiteral("L%1").arg(m_nextOrder++);
        order.planId = planId;
        order.period = period;
        order.createdAt = QDateTime::currentSecsSinceEpoch();
        // Nothing to pay: the balance settles it at once.
        if (order.totalCents == 0) {
            order.status = 3;
            m_paidPlan = order;
        }
        m_orders.prepend(order);
        reply.body = json(ok(order.tradeNo));
        return true;
    }
    if (call == QLatin1String("/user/coupon/check")
        && body.value(QStringLiteral("code")).toString() == QLatin1String("FREE")) {
        reply.body = okRaw(R"({"id":6,"code":"FREE","type":2,"value":100})");
        return true;
    }
    if (call == QLatin1String("/user/order/fetch")) {
        QJsonArray list;
        for (const LiveOrder &order : std::as_const(m_orders))
            list.append(QJsonObject{{QStringLiteral("trade_no"), order.tradeNo},
                                    {QStringLiteral("status"), order.status},
                                    {QStringLiteral("total_amount"), order.totalCents},
                                    {QStringLiteral("period"), order.period},
                                    {QStringLiteral("created_at"), order.createdAt},
                                    {QStringLiteral("plan"), QJsonObject{{QStringLiteral("id"), order.planId},
                                                                         {QStringLiteral("name"), order.planName}}}});
        reply.body = json(ok(list));
        return true;
    }
    if (call == QLatin1String("/user/order/checkout")) {
        const QString tradeNo = body.value(QStringLiteral("trade_no")).toString();
        if (!find(tradeNo)) {
            reply.status = 400;
            reply.body = json({{QStringLiteral("message"), QStringLiteral("订单不存在")}});
            return true;
        }
        // Method 1 pays on the panel's own page; the others answer as canned.
        if (body.value(QStringLiteral("method")).toInt() != 1)
            return false;
        reply.body = json(ok(QStringLiteral("http://127.0.0.1:%1/pay/%2").arg(port()).arg(tradeNo)));
        return true;
    }
    if (call == QLatin1String("/user/order/cancel")) {
        if (LiveOrder *order = find(body.value(QStringLiteral("trade_no")).toString()); order && order->status == 0)
            order->status = 2;
        reply.body = json(ok(true));
        return true;
    }
    if (call == QLatin1String("/user/getSubscribe") && m_paidPlan) {
        QJsonObject subscribe = canned(kSubscribe).toObject();
        subscribe.insert(QStringLiteral("subscribe_url"),
                         QStringLiteral("http://127.0.0.1:%1/api/v1/client/subscribe?token=tok%2Fen%2B1").arg(port()));
        subscribe.insert(QStringLiteral("plan_id"), m_paidPlan->planId);
        subscribe.insert(QStringLiteral("plan"), QJsonObject{{QStringLiteral("id"), m_paidPlan->planId},
                                                             {QStringLiteral("name"), m_paidPlan->planName}});
        reply.body = json(ok(subscribe));
        return true;
    }
    Q_UNUSED(query);
    return false;
}

bool FakePanel::routeAccount(const QString &path, const QString &query, const Request &request, Reply &reply)
{
    if (!path.startsWith(QLatin1String("/user/")))
        return false;
    const QUrlQuery params(query);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (path == QLatin1String("/user/server/fetch")) {
        reply.body = okRaw(kNodes);
    } else if (path == QLatin1String("/user/plan/fetch")) {
        const QString id = params.queryItemValue(QStringLiteral("id"));
        if (id.isEmpty())
            reply.body = okRaw(kPlanList);
        else if (id == QLatin1String("1"))
            reply.body = okRaw(kPlanOne);
        else
            reply.body = okRaw(kPlanNoPrice);
    } else if (path == QLatin1String("/user/order/getPaymentMethod")) {
        reply.body = okRaw(kPaymentMethods);
    } else if (path == QLatin1String("/user/coupon/check")) {
        reply.body = okRaw(R"({"id":5,"code":"SAVE3","type":"1","value":"3.00","limit_plan_ids":null})");
    } else if (path == QLatin1String("/user/order/save")) {
        const QString period = body.value(QStringLiteral("period")).toString();
        if (period == QLatin1String("year_price"))
            reply.body = okRaw(R"({"tradeNo":"T1003","total_amount":"29.90","status":"0","plan":{"name":"Premium"}})");
        else if (period == QLatin1String("onetime_price"))
            reply.body = okRaw(R"({"id":1})");
        else
            reply.body = okRaw(R"(" T1002 ")");
    } else if (path == QLatin1String("/user/order/fetch")) {
        reply.body = okRaw(kOrderList);
    } else if (path == QLatin1String("/user/order/checkout")) {
        switch (body.value(QStringLiteral("method")).toInt()) {
        case 1:
            reply.body = okRaw(R"(" https://pay.example.com/t/T1002 ")");
            break;
        case 2:
            reply.body = okRaw(R"({"qrcode":"https://qr.example.com/x"})");
            break;
        case 3:
            reply.body = okRaw(R"("alipays://platformapi/startapp?x=1")");
            break;
        case 5:
            reply.body = okRaw(R"({"qrcode":"weixin://pay"})");
            break;
        default:
            reply.body = okRaw(R"J({"url":"javascript:alert(1)","pay_url":"http://pay.example.com/p"})J");
            break;
        }
    } else if (path == QLatin1String("/user/notice/fetch")) {
        reply.body = okRaw(m_notices.isEmpty() ? QByteArray(kNoticeList) : m_notices);
    } else if (path == QLatin1String("/user/ticket/fetch")) {
        const QString id = params.queryItemValue(QStringLiteral("id"));
        reply.body = okRaw(id.isEmpty() ? kTicketList : id == QLatin1String("7") ? kTicket7 : kTicket8);
    } else if (path == QLatin1String("/user/invite/fetch")) {
        reply.body = okRaw(kInvite);
    } else if (path == QLatin1String("/user/invite/details")) {
        reply.body = okRaw(kCommission);
    } else if (path == QLatin1String("/user/stat/getTrafficLog")) {
        reply.body = okRaw(kTrafficLog);
    } else if (path == QLatin1String("/user/gift-card/redeem")) {
        if (body.value(QStringLiteral("code")).toString() == QLatin1String("GIFT-OK"))
            reply.body = okRaw(R"({"template_name":"每日签到","rewards":{"balance":100,"transfer":"1GB"}})");
        else
            reply.body = R"({"status":"fail","message":"兑换码无效"})";
    } else if (path == QLatin1String("/user/order/cancel") || path == QLatin1String("/user/ticket/save")
               || path == QLatin1String("/user/ticket/reply") || path == QLatin1String("/user/ticket/close")
               || path == QLatin1String("/user/invite/save") || path == QLatin1String("/user/transfer")) {
        reply.body = okRaw("true");
    } else {
        return false;
    }
    return true;
}

bool FakePanel::routeLiveCommission(const QString &path, const Request &request, Reply &reply)
{
    static const QString api = QStringLiteral("/api/v1");
    LiveCommission &live = *m_commission;
    if (path == api + QLatin1String("/user/info")) {
        QJsonObject info = canned(kUserInfo).toObject();
        info.insert(QStringLiteral("balance"), QString::number(live.balance));
        info.insert(QStringLiteral("commission_balance"), double(live.available));
        reply.body = json(ok(info));
        return true;
    }
    if (path == api + QLatin1String("/user/invite/fetch")) {
        // Registered users, commission earned, pending, rate in percent, available.
        reply.body = okRaw(R"({"codes":[{"code":"ABC"},{"code":"XYZ"}],"stat":[3,4000,"150",20,)"
                           + QByteArray::number(live.available) + "]}");
        return true;
    }
    if (path == api + QLatin1String("/user/transfer")) {
        const QJsonValue amount = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("transfer_amount"));
        const qint64 cents = amount.isDouble() ? qint64(amount.toDouble()) : -1;
        if (cents <= 0 || cents > live.available) {
            reply.body = R"({"status":"fail","message":"可用佣金不足"})";
            return true;
        }
        live.available -= cents;
        live.balance += cents;
        reply.body = okRaw("true");
        return true;
    }
    return false;
}

#include "moc_fake_panel.cpp"
