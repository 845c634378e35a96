#pragma once
// Where the TUN check finds the virtual adapters. On Windows it asks PowerShell
// for the adapters whose name or description names the client's TUN driver; on
// Linux it reads the network devices under /sys, running no tool. Both give the
// listing as lines of name, description and status, so one set of rules reads it.
#include "platform/command_runner.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace quorvel::monitoring {

/// How long the listing may take; a listing still running then is stopped.
inline constexpr std::chrono::milliseconds kTunListingLimit{15000};

class TunAdapterLister
{
public:
    virtual ~TunAdapterLister() = default;
    /// The listing's text. Throws std::exception when it cannot be had.
    [[nodiscard]] virtual QCoro::Task<QString> listAdapters() = 0;
};

/// PowerShell started by its full system path, never found through PATH, so a
/// program of that name elsewhere is never run.
/// `systemDirectory` is the System32 folder ("" gives the default one).
[[nodiscard]] QString windowsPowerShellPath(const QString &systemDirectory);
/// The arguments: no profile, no prompt, and the adapter query.
[[nodiscard]] QStringList tunListingArguments();

class PowerShellTunAdapterLister final : public TunAdapterLister
{
public:
    /// `runner` must kill a program that outlives kTunListingLimit.
    PowerShellTunAdapterLister(QString powerShell, platform::CommandRunner &runner);
    [[nodiscard]] QCoro::Task<QString> listAdapters() override;

private:
    QString m_powerShell;
    platform::CommandRunner &m_runner;
};

/// The devices under a /sys/class/net folder whose name names the TUN driver.
class SysfsTunAdapterLister final : public TunAdapterLister
{
public:
    explicit SysfsTunAdapterLister(QString netRoot = QStringLiteral("/sys/class/net"));
    [[nodiscard]] QCoro::Task<QString> listAdapters() override;
    /// The listing, synchronously (reading /sys does not block).
    [[nodiscard]] QString listing() const;

private:
    QString m_netRoot;
};

/// The platform's lister.
[[nodiscard]] std::shared_ptr<TunAdapterLister> makePlatformTunAdapterLister();

} // namespace quorvel::monitoring
