#pragma once
// The stand-in core: answers the client's requests on the pipe with the data types the
// client expects, keeps the configuration it is given, and reports the traffic and
// connections of its mixed port.
#include "faults.h"
#include "mixed_port.h"

#include "core/bridge/frame_stream.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <nlohmann/json.hpp>

namespace quorvel::standin {

class StandinCore : public QObject
{
    Q_OBJECT
public:
    StandinCore(Faults faults, QObject *parent = nullptr);
    // False when the pipe cannot be reached.
    bool connectTo(const QString &pipeName);

private:
    struct Reply
    {
        json data;
        int code = 0;
        bool deferred = false; // answered later through send()
    };
    void onMessage(const QByteArray &message);
    void handle(const json &request);
    void handle(const QString &method, const std::string &id, const json &data);
    Reply dispatch(const QString &method, const json &data, const std::string &id);
    void sendReply(const QString &method, const std::string &id, const Reply &reply);
    void writeMessage(QByteArrayView bytes);
    void sendEvent(const char *type, const json &data);
    void log(const char *level, const QString &text);

    Reply initClash(const json &data);
    Reply validateConfig(const json &data);
    Reply updateConfig(const json &data);
    Reply getConfig(const json &data);
    Reply setupConfig(const json &data);
    Reply getProxies();
    Reply changeProxy(const json &data);
    Reply testDelay(const json &data, const std::string &id);
    Reply externalProviders(const QString &method, const json &data);
    Reply updateGeoData(const json &data);
    Reply startListener();
    Reply deleteFile(const json &data);

    [[nodiscard]] QString textArg(const json &data) const;
    [[nodiscard]] json objectArg(const json &data) const;
    [[nodiscard]] QString groupNow(const json &group) const;
    [[nodiscard]] json proxyObject(const json &proxy) const;
    [[nodiscard]] const json *findProxy(const QString &name) const;
    [[nodiscard]] const json *findGroup(const QString &name) const;
    void indexConfig();
    void sampleTraffic();

    Faults m_faults;
    core::FrameStream m_link;
    // The reply being written, kept for the next one (written out at once).
    std::string m_replyText;
    int m_answered = 0;
    bool m_initialized = false;
    QString m_homeDir;
    json m_config = json::object();
    // Positions in the configuration's lists by name (the first entry of a name
    // wins): a delay test of every node of a large profile asks once per node.
    QHash<QString, std::size_t> m_proxyAt;
    QHash<QString, std::size_t> m_groupAt;
    json m_patch = json::object();
    QHash<QString, QString> m_selected;
    QString m_testUrl;
    bool m_logging = false;
    MixedPort m_mixedPort;
    QTimer m_trafficTimer;
    qint64 m_lastUp = 0;
    qint64 m_lastDown = 0;
    double m_rateUp = 0;
    double m_rateDown = 0;
};

} // namespace quorvel::standin
