#include "app/client_startup.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Quorvel_AppPlugin)

namespace {

TEST(ClientStartup, NamesTheApplicationAndLoadsTheMaterialWindow)
{
    quorvel::app::configureApplication(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quorvel"));

    QQmlApplicationEngine engine;
    const QString error = quorvel::app::loadRootModule(engine);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(QQuickStyle::name(), QStringLiteral("Material"));

    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Quorvel"));
    EXPECT_TRUE(window->isVisible());
    auto *indicator = window->findChild<QQuickItem *>(QStringLiteral("startupIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->property("running").toBool());

    // Closing the only window ends the event loop with exit code 0. The guard
    // timer turns a loop that would never end into a failure.
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
