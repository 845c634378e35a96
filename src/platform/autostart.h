#pragma once
// Starting the client at login: the XDG autostart entry on Linux, the Run key
// (approved in StartupApproved) on Windows.
#include <QByteArray>
#include <QString>

#include <memory>

namespace quorvel::platform {

class AutoLaunchFacility
{
public:
    virtual ~AutoLaunchFacility() = default;
    /// On only while the entry starts exactly this client's command and is approved.
    [[nodiscard]] virtual bool isEnabled() = 0;
    /// True when done. Errors of the system are thrown.
    virtual bool enable() = 0;
    virtual bool disable() = 0;
};

/// The Run-key value for the command: the path quoted, so that a path with
/// spaces cannot be read as another program followed by arguments.
[[nodiscard]] QString windowsRunValue(const QString &executable);
/// StartupApproved's value for an approved (enabled) entry.
[[nodiscard]] QByteArray windowsStartupApprovedEnabled();

/// The platform's facility for the application name and the running executable.
[[nodiscard]] std::unique_ptr<AutoLaunchFacility> makePlatformAutoLaunch(const QString &appName,
                                                                         const QString &executable);

#ifndef Q_OS_WIN
/// Linux: "<appName>.desktop" in the user's autostart folder.
class XdgAutostart final : public AutoLaunchFacility
{
public:
    XdgAutostart(QString autostartFolder, QString appName, QString executable);
    [[nodiscard]] bool isEnabled() override;
    bool enable() override;
    bool disable() override;
    [[nodiscard]] QString entryPath() const;

private:
    QString m_folder;
    QString m_appName;
    QString m_executable;
};
#endif

/// `AutoLaunch`: the application name "Quorvel" and the running executable.
class AutoLaunch
{
public:
    explicit AutoLaunch(std::unique_ptr<AutoLaunchFacility> facility);
    [[nodiscard]] static AutoLaunch &instance();

    [[nodiscard]] bool isEnable();
    bool enable();
    bool disable();
    /// Changes the facility only when `on` differs from its state; errors pass on.
    void updateStatus(bool on);

private:
    std::unique_ptr<AutoLaunchFacility> m_facility;
};

} // namespace quorvel::platform
