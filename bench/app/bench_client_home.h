#pragma once
// An empty home of its own for a client started by a benchmark: every folder the
// client and the desktop's tools write to lies in a temporary folder, the desktop
// tools it runs are stubs, and no session bus is reached.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sched.h>

#include <cstdio>
#include <cstdlib>

namespace quorvel::bench {

/// Pins the benchmark, and so every child it starts, to one CPU (QUORVEL_BENCH_CPU,
/// or the last one allowed: the first is where interrupts land). Compared runs then
/// share that CPU, and the scheduler cannot give one an idle core and another a busy one.
inline void pinToOneCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) != 0 || CPU_COUNT(&allowed) <= 1)
        return;
    int chosen = -1;
    if (const char *wanted = std::getenv("QUORVEL_BENCH_CPU"))
        chosen = std::atoi(wanted);
    else
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                chosen = cpu;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(chosen, &one);
    if (::sched_setaffinity(0, sizeof(one), &one) == 0)
        std::printf("pinned to CPU %d\n", chosen);
}

/// The baseline both app benchmarks measure the client against: a bare
/// Material window, with nothing of the client in it. It is 960 x 640; the
/// client's root opens at 1000 x 700 (14 % more pixels for a software renderer).
inline constexpr char kBareQml[] = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    width: 960
    height: 640
    visible: true
    Material.theme: Material.System
    Material.accent: Material.Indigo
}
)";

/// The least the client's first screen draws, plainly and with no client code: the
/// bare window plus one full-window rectangle, one line of text in the client's
/// font, one small picture (the client's logo, decoded off the GUI thread as the
/// client does) and one rounded bordered rectangle. Under a software renderer each
/// kind of content costs its own first draw, so this says how much of the client's
/// ratio the first screen's content alone spends.
inline constexpr char kFloorQml[] = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    width: 960
    height: 640
    visible: true
    Material.theme: Material.System
    Material.accent: Material.Indigo

    Rectangle {
        anchors.fill: parent
        color: "#fdfcff"
    }
    Image {
        x: 437; y: 160
        width: 86; height: 86
        source: "qrc:/quorvel/images/icon.png"
        sourceSize: Qt.size(172, 172)
        asynchronous: true
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 290
        text: "Quorvel"
        font.family: "Roboto"
        font.pixelSize: 22
        color: "#2f8af7"
    }
    Rectangle {
        x: 280; y: 350
        width: 400; height: 52
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: "#79747e"
    }
}
)";

/// Stubs of the desktop tools the client runs (xdg-mime for its URL schemes,
/// gsettings for the system proxy), first on PATH: the user's desktop is never
/// touched and no run waits for a missing tool.
inline bool installToolStubs(const QString &bin)
{
    if (!QDir().mkpath(bin))
        return false;
    for (const char *tool : {"xdg-mime", "gsettings"}) {
        QFile stub(QDir(bin).filePath(QLatin1String(tool)));
        const QByteArray script = "#!/bin/sh\nexit 0\n";
        if (!stub.open(QIODevice::WriteOnly) || stub.write(script) != script.size())
            return false;
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
    return true;
}

/// Points the process's environment at `home` (a first start). Call before the
/// application object exists.
inline bool enterClientHome(const QTemporaryDir &home)
{
    if (!home.isValid())
        return false;
    // The compiled shaders stay where the other modes (and every later start of
    // the client) find them: an empty home would otherwise make each run compile
    // every shader again, which only a user's very first start pays. Two caches
    // hold them: the driver's and Qt's own store of linked programs, which lives
    // in the cache folder and so is reached through a link from the empty home.
    const QByteArray sharedCache = qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") ? qgetenv("HOME") + "/.cache"
                                                                                : qgetenv("XDG_CACHE_HOME");
    if (qEnvironmentVariableIsEmpty("MESA_SHADER_CACHE_DIR"))
        qputenv("MESA_SHADER_CACHE_DIR", sharedCache + "/mesa_shader_cache");
    QDir().mkpath(home.filePath(QStringLiteral("cache")));
    const QDir sharedCacheDir(QString::fromLocal8Bit(sharedCache));
    for (const QString &programs :
         sharedCacheDir.entryList({QStringLiteral("qtshadercache-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::link(sharedCacheDir.filePath(programs), home.filePath(QStringLiteral("cache/") + programs));
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/run");
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-bus");
    // The credential store's wallet route answers "no bus" at once.
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KDE_SESSION_VERSION", "5");
    return installToolStubs(home.filePath(QStringLiteral("bin")));
}

} // namespace quorvel::bench
