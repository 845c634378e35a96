#pragma once

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QString>
#include <QUrl>

#include <memory>
#include <mutex>

namespace quorvel::common {

/// The process-wide proxy choice for the client's own HTTP requests: direct,
/// or through the core's mixed port while the proxy runs and is not suspended.
/// The application state keeps the snapshot current (it lives in a higher
/// layer); requests may be opened on any thread, so the snapshot is locked.
class TolvaneHttpOverrides
{
public:
    struct ProxyState
    {
        bool started = false;
        bool suspended = false;
        int mixedPort = 7890;
        bool operator==(const ProxyState &) const = default;
    };

    /// Makes every network access manager of the process ask this choice,
    /// unless it sets a proxy of its own.
    static void install();

    /// A network access manager that asks this choice for every request.
    /// Qt's application-wide factory is never asked for loopback hosts, so the
    /// client's own managers carry the factory themselves.
    [[nodiscard]] static std::unique_ptr<QNetworkAccessManager> createHttpClient();

    static void setProxyState(const ProxyState &state);
    [[nodiscard]] static ProxyState proxyState();

    /// "DIRECT", or "PROXY localhost:" and the mixed port.
    [[nodiscard]] static QString handleFindProxy(const QUrl &url);
    /// The same choice in Qt's form.
    [[nodiscard]] static QNetworkProxy proxyFor(const QUrl &url);

private:
    static std::mutex s_mutex;
    static ProxyState s_state;
};

/// The factory that carries the choice into Qt's networking.
class OverridesProxyFactory final : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;
};

} // namespace quorvel::common
