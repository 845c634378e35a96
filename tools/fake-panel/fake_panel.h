#pragma once
// A loopback stand-in for the provider's panel. One process serves several "panel
// addresses" at once: a path that starts with "/n-<name>/" is the panel at address
// <name>, so tests can make one address fail and another answer. Faults are rules
// "[<name>:]<path>=<kind>" (kind: a status such as 404 or 502, "empty", "bare", "text500",
// "fail", "slow:<ms>", "drop", "wrap:<key>", "redirect<status>:<address>"); "*" as path matches every path. The image host's
// upload route (/1/upload) is served at every address too.
// Orders are canned unless "/__orders" is posted "live": then orders are kept as they
// are created, paid ("/__orders/pay" with a trade number, or a GET of the payment page
// "/pay/<trade number>") and cancelled, and the subscription follows the last paid plan.
// "/__notices" replaces the notices (a JSON array; empty: the canned ones) and
// "/__commission" keeps commission that really moves to the balance on a transfer.
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QTcpServer>

#include <optional>

struct FakeFault
{
    QString node; // empty: every address
    QString path; // "*": every path
    QString kind;
};

class FakePanel : public QObject
{
    Q_OBJECT
public:
    explicit FakePanel(QObject *parent = nullptr);
    bool listen(quint16 port);
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    void setFaults(const QString &script);

private:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        bool drop = false;
    };
    void onConnection();
    Reply handle(const Request &request);
    Reply route(const QString &node, const QString &path, const QString &query, const Request &request);
    /// The signed-in user's calls (path below /api/v1); false when the path is not one.
    bool routeAccount(const QString &path, const QString &query, const Request &request, Reply &reply);

    /// The live order book; false: the canned replies.
    bool routeLiveOrders(const QString &path, const QString &query, const Request &request, Reply &reply);
    struct LiveOrder
    {
        QString tradeNo;
        qint64 planId = 0;
        QString planName;
        QString period;
        qint64 totalCents = 0;
        int status = 0;
        qint64 createdAt = 0;
    };
    /// The commission kept for real ("/__commission" posted "<available>,<balance>" in
    /// cents): the invite statistics and the user's balance follow its transfers.
    bool routeLiveCommission(const QString &path, const Request &request, Reply &reply);
    struct LiveCommission
    {
        qint64 available = 0;
        qint64 balance = 0;
    };
    std::optional<LiveCommission> m_commission;
    /// Notices posted to "/__notices" (a JSON array), served instead of the canned ones.
    QByteArray m_notices;

    bool m_liveOrders = false;
    QList<LiveOrder> m_orders;
    int m_nextOrder = 2001;
    std::optional<LiveOrder> m_paidPlan;

    QTcpServer m_server;
    QList<FakeFault> m_faults;
    QJsonArray m_log;
    QHash<int, QByteArray> m_mirrors;
};
