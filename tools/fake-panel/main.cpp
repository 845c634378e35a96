// quorvel-fake-panel [--port N] [--faults "rules"]
// Prints "FAKE_PANEL_PORT <n>" once listening. FAKE_PANEL_FAULTS holds rules too.
#include "fake_panel.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    quint16 port = 0;
    QString faults = qEnvironmentVariable("FAKE_PANEL_FAULTS");
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--port"))
            port = static_cast<quint16>(args[i + 1].toUShort());
        else if (args[i] == QLatin1String("--faults"))
            faults = args[i + 1];
    }
    FakePanel panel;
    panel.setFaults(faults);
    if (!panel.listen(port)) {
        std::fprintf(stderr, "fake panel: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("FAKE_PANEL_PORT %u\n", panel.port());
    std::fflush(stdout);
    return app.exec();
}
