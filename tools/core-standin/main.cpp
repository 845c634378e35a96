// The stand-in QuorvelCore: connects to the pipe named by its only argument and
// answers the client there until the pipe closes.
#include "faults.h"
#include "standin_core.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: QuorvelCore <pipe name>\n");
        return 64;
    }
    const auto faults = quorvel::standin::Faults::parse(qEnvironmentVariable("QUORVEL_STANDIN_FAULTS"));
    if (faults.exitBeforeConnect)
        return 3;
    if (faults.stallBeforeConnect)
        return app.exec();
    quorvel::standin::StandinCore core(faults);
    if (!core.connectTo(args.at(1))) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(args.at(1)));
        return 4;
    }
    return app.exec();
}
