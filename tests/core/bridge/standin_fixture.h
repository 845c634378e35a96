#pragma once
// A real pipe server and core service driving the stand-in core process.
#include "bridge_test_support.h"

#include "core/bridge/core_controller.h"
#include "core/bridge/local_pipe_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <unistd.h>

namespace quorvel::core::testing {

struct StandinFixture
{
    QTemporaryDir root;
    LocalPipeServer server;
    CoreEventManager events;
    EventLog eventLog;
    std::unique_ptr<CoreService> service;
    std::unique_ptr<CoreController> controller;
    int handled = 0;

    StandinFixture(common::TimerSource &timers, const QString &faults)
    {
        static std::atomic<int> counter{0};
        if (faults.isEmpty())
            qunsetenv("QUORVEL_STANDIN_FAULTS");
        else
            qputenv("QUORVEL_STANDIN_FAULTS", faults.toUtf8());
        CoreServiceOptions options;
        options.pipeName = pipeNameFor(static_cast<int>(::getpid() % 100000)) + QStringLiteral("_it%1").arg(counter++);
        options.corePath = QStringLiteral(QUORVEL_STANDIN_PATH);
        service = std::make_unique<CoreService>(server, events, options, timers);
        events.addListener(&eventLog);
        QObject::connect(service.get(), &CoreService::messageHandled, [this] { ++handled; });
        const QDir dir(root.path());
        dir.mkpath(QStringLiteral("assets"));
        for (const QString &name : CoreController::geoDataFiles()) {
            QFile file(dir.filePath(QStringLiteral("assets/") + name));
            file.open(QIODevice::WriteOnly);
            file.write("placeholder");
        }
        controller = std::make_unique<CoreController>(
            *service, CoreControllerPaths{home(), dir.filePath(QStringLiteral("assets")), dir.filePath(QStringLiteral("tmp"))});
    }
    ~StandinFixture() { qunsetenv("QUORVEL_STANDIN_FAULTS"); }

    [[nodiscard]] QString home() const { return QDir(root.path()).filePath(QStringLiteral("home")); }

    // Starts the stand-in and waits until it is connected; false on failure.
    bool startCore()
    {
        auto start = launch(service->start());
        if (!spinUntil([&] { return start->done; }))
            return false;
        return !start->error && service->isConnected();
    }
};

} // namespace quorvel::core::testing
