#pragma once
// Runs the fake panel as a real process on 127.0.0.1 and drives its control paths.
#include "models/value_support.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

class FakePanelProcess
{
public:
    bool start()
    {
        m_process.setProgram(QStringLiteral(QUORVEL_FAKE_PANEL));
        m_process.start();
        // Generous waits: a sanitizer build on a loaded machine has been seen to take
        // more than five seconds to print the port; a healthy start takes well under one.
        if (!m_process.waitForStarted(30000))
            return false;
        while (m_process.waitForReadyRead(30000)) {
            const QString out = QString::fromUtf8(m_process.readAllStandardOutput());
            const auto match = QRegularExpression(QStringLiteral("FAKE_PANEL_PORT (\\d+)")).match(out);
            if (match.hasMatch()) {
                m_port = match.captured(1).toUShort();
                m_manager.setProxy(QNetworkProxy::NoProxy);
                return true;
            }
        }
        return false;
    }
    ~FakePanelProcess()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    [[nodiscard]] quint16 port() const { return m_port; }
    /// The panel served at address `node`.
    [[nodiscard]] QString node(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/n-%2").arg(m_port).arg(name);
    }
    [[nodiscard]] QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    void setFaults(const QString &script) { send("POST", "/__faults", script.toUtf8()); }
    void setMirror(int index, const QByteArray &text) { send("POST", "/__mirror/" + QString::number(index), text); }
    void clearLog() { send("DELETE", "/__log", {}); }
    /// "live": orders are kept, paid and cancelled; empty: the canned replies.
    void setOrders(const QByteArray &mode) { send("POST", "/__orders", mode); }
    /// Pays a live order, as its payment page would.
    void payOrder(const QString &tradeNo) { send("POST", "/__orders/pay", tradeNo.toUtf8()); }
    /// Notices served instead of the canned ones (a JSON array; empty: the canned ones).
    void setNotices(const QByteArray &array) { send("POST", "/__notices", array); }
    /// Commission kept for real: a transfer moves it to the balance (cents); a negative
    /// amount goes back to the canned replies.
    void setCommission(qint64 available, qint64 balance)
    {
        send("POST", "/__commission",
             available < 0 ? QByteArray() : QByteArray::number(available) + ',' + QByteArray::number(balance));
    }
    [[nodiscard]] quorvel::models::Json log() { return quorvel::models::Json::parse(send("GET", "/__log", {}).toStdString()); }
    /// The logged requests to `path`, optionally on one address only.
    [[nodiscard]] std::vector<quorvel::models::Json> requests(const std::string &path, const std::string &node = "*")
    {
        std::vector<quorvel::models::Json> out;
        for (const auto &entry : log())
            if (entry["path"] == path && (node == "*" || entry["node"] == node))
                out.push_back(entry);
        return out;
    }
    void reset()
    {
        setFaults({});
        setMirror(1, {});
        setMirror(2, {});
        setOrders({});
        setNotices({});
        setCommission(-1, 0);
        clearLog();
    }

private:
    QByteArray send(const QByteArray &method, const QString &path, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(url(path)));
        QNetworkReply *reply = m_manager.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray data = reply->readAll();
        reply->deleteLater();
        return data;
    }

    QProcess m_process;
    QNetworkAccessManager m_manager;
    quint16 m_port = 0;
};
