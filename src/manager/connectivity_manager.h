// Reports changes of the machine's network connections. The platform's
// network information only tells the kind of the one transport in use, so the
// list holds that kind (or none); an event equal to the last is not passed on.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::manager {

class ConnectivityManager : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QStringList &kinds)>;

    /// Subscribes to the platform's network information when it has a backend.
    explicit ConnectivityManager(Callback onConnectivityChanged, QObject *parent = nullptr);

    /// One event from the platform: passed on unless equal to the last one.
    void report(const QStringList &kinds);

private:
    void readPlatform();

    Callback m_callback;
    std::optional<QStringList> m_last;
};

} // namespace quorvel::manager
