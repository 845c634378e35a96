#pragma once
// The provider service against the fake panel run as a real process: one panel for
// the whole suite, its faults, mirrors and request log reset before every test.
#include "fake_panel_process.h"

#include "common/wait_for_task.h"
#include "panel/auth_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::panel;
using quorvel::common::waitForTask;

class QuorvelServiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        panel = new FakePanelProcess;
        ASSERT_TRUE(panel->start());
    }
    static void TearDownTestSuite()
    {
        delete panel;
        panel = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(panel);
        panel->reset();
        ASSERT_TRUE(dir.isValid());
        store = quorvel::common::SettingsStore::open(dir.filePath("settings.json"));
        ASSERT_TRUE(store);
    }
    QuorvelServiceConfig config()
    {
        QuorvelServiceConfig c;
        c.mirrorUrls = {panel->url("/mirror1/ovcache.txt"), panel->url("/mirror2/ovcache.txt")};
        c.listKey = "pelmoraste.net47";
        c.store = &*store;
        c.now = [this] { return now; };
        c.connectTimeout = std::chrono::milliseconds(1500);
        c.receiveTimeout = std::chrono::milliseconds(1500);
        c.healthReceiveTimeout = std::chrono::milliseconds(1500);
        return c;
    }
    std::optional<QString> stored(const char *key)
    {
        const auto value = store->get(key);
        if (!value || !value->is_string())
            return std::nullopt;
        return QString::fromStdString(value->get<std::string>());
    }
    static QString errorOf(QCoro::Task<Json> task)
    {
        try {
            (void)waitForTask(std::move(task));
        } catch (const QuorvelServiceError &e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }
    static QString errorOfReply(QCoro::Task<HttpReply> task)
    {
        try {
            (void)waitForTask(std::move(task));
        } catch (const QuorvelServiceError &e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }
    /// The error text of any call, or "<no error>".
    template<typename T>
    static QString failureOf(QCoro::Task<T> task)
    {
        try {
            (void)waitForTask(std::move(task));
        } catch (const QuorvelServiceError &e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }
    /// Lets the background work a call started end before the service goes.
    static void settle(const QuorvelAuthService &service)
    {
        QDeadlineTimer deadline(5000);
        while (service.backgroundRefreshes() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static QuorvelSession demoSession() { return {"demo@example.com", "Bearer demo-auth-token"}; }
    static HttpRequestSpec get(const QString &path)
    {
        HttpRequestSpec spec;
        spec.target = path;
        return spec;
    }

    static inline FakePanelProcess *panel = nullptr;
    QTemporaryDir dir;
    std::optional<quorvel::common::SettingsStore> store;
    QDateTime now = QDateTime::currentDateTime();
};

