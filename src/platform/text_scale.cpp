#include "platform/text_scale.h"

#include <QProcess>

#include <cmath>

namespace quorvel::platform {

std::optional<double> parseTextScalingFactor(const QByteArray &output)
{
    bool ok = false;
    const double value = output.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

namespace {

double readPlatformTextScaleFactor()
{
#ifdef Q_OS_WIN
    return 1.0;
#else
    // Once per process, before the first frame: a desktop without GNOME's
    // settings answers at once with an error, which counts as 1.
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                                                  QStringLiteral("text-scaling-factor")});
    if (!gsettings.waitForFinished(2000)) {
        gsettings.kill();
        gsettings.waitForFinished(1000);
        return 1.0;
    }
    if (gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0)
        return 1.0;
    return parseTextScalingFactor(gsettings.readAllStandardOutput()).value_or(1.0);
#endif
}

} // namespace

double platformTextScaleFactor()
{
    static const double factor = readPlatformTextScaleFactor();
    return factor;
}

} // namespace quorvel::platform
