#include "manager/connectivity_manager.h"

#include <QNetworkInformation>

namespace quorvel::manager {

ConnectivityManager::ConnectivityManager(Callback onConnectivityChanged, QObject *parent)
    : QObject(parent)
    , m_callback(std::move(onConnectivityChanged))
{
    if (!QNetworkInformation::loadDefaultBackend() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    auto *info = QNetworkInformation::instance();
    if (info == nullptr)
        return;
    connect(info, &QNetworkInformation::reachabilityChanged, this, &ConnectivityManager::readPlatform);
    connect(info, &QNetworkInformation::transportMediumChanged, this, &ConnectivityManager::readPlatform);
}

void ConnectivityManager::readPlatform()
{
    auto *info = QNetworkInformation::instance();
    if (info == nullptr)
        return;
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
        report({QStringLiteral("none")});
        return;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        report({QStringLiteral("wifi")});
        break;
    case QNetworkInformation::TransportMedium::Ethernet:
        report({QStringLiteral("ethernet")});
        break;
    case QNetworkInformation::TransportMedium::Cellular:
        report({QStringLiteral("mobile")});
        break;
    case QNetworkInformation::TransportMedium::Bluetooth:
        report({QStringLiteral("bluetooth")});
        break;
    case QNetworkInformation::TransportMedium::Unknown:
        report({QStringLiteral("other")});
        break;
    }
}

void ConnectivityManager::report(const QStringList &kinds)
{
    if (m_last == kinds)
        return;
    m_last = kinds;
    if (m_callback)
        m_callback(kinds);
}

} // namespace quorvel::manager

#include "moc_connectivity_manager.cpp"
