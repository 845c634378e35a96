// The monitoring pages on a real X server at 1280 and 400 px, light and dark, text
// scale 0.8 and 1.4, saved as PNG next to the test: the connections page on a
// scripted core, the requests and logs pages on their provider lists, and the
// connection detail sheet. Colours are read at known places (page surface, the
// log payload in its level's colour, the follow button), and every text of a row
// stays inside the window.
#include "views/monitoring/connections_view_state.h"
#include "views/monitoring/diagnostics_view_state.h"
#include "views/monitoring/monitoring_rules.h"

#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"
#include "qml_plugins.h"

#include "fake_timer_source.h"
#include "pixel_scene.h"
#include "provider_fakes.h"

#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quorvel::testing::pixels;
namespace pr = quorvel::providers;
namespace st = quorvel::state;
namespace models = quorvel::models;
namespace mon = quorvel::monitoring;

namespace {

models::TrackerInfo pixelConnection(int n)
{
    models::TrackerInfo info;
    info.id = QStringLiteral("conn-%1").arg(n);
    info.start = QDateTime::currentDateTime().addSecs(-150);
    info.metadata.network = QStringLiteral("tcp");
    info.metadata.host = QStringLiteral("a-rather-long-host-name-for-wrapping-%1.example.test").arg(n);
    info.metadata.destinationIP = QStringLiteral("203.0.113.%1").arg(n);
    info.metadata.destinationPort = QStringLiteral("443");
    info.metadata.sourceIP = QStringLiteral("127.0.0.1");
    info.metadata.sourcePort = QStringLiteral("50%1").arg(n, 3, 10, QLatin1Char('0'));
    info.metadata.process = QStringLiteral("firefox-esr");
    info.metadata.uid = 1000;
    info.upload = 1536LL * n;
    info.download = (3LL << 20) * n;
    info.rule = QStringLiteral("DOMAIN-SUFFIX");
    info.rulePayload = QStringLiteral("example.test");
    info.chains = {QStringLiteral("Proxy"), QStringLiteral("Auto"), QStringLiteral("node-%1").arg(n)};
    return info;
}

class PixelConnectionsCore final : public mon::ConnectionsCore
{
public:
    QCoro::Task<std::optional<QList<models::TrackerInfo>>> getConnections() override
    {
        std::optional<QList<models::TrackerInfo>> answer{QList<models::TrackerInfo>{}};
        for (int n = 1; n <= 6; ++n) {
            answer->append(pixelConnection(n));
        }
        co_return answer;
    }
    QCoro::Task<> closeConnection(QString) override { co_return; }
    QCoro::Task<> closeConnections() override { co_return; }
};

/// Every visible text item below `item` (Text and TextEdit alike).
void collectTexts(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible()) {
        return;
    }
    if ((item->inherits("QQuickText") || item->inherits("QQuickTextEdit"))
        && !item->property("text").toString().isEmpty()) {
        out.append(item);
    }
    for (QQuickItem *child : item->childItems()) {
        collectTexts(child, out);
    }
}

/// True when some pixel of the item's box is within `tolerance` of `colour`.
bool anyPixelNear(const QImage &image, const QQuickItem *item, const QColor &colour, int tolerance)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (int y = int(box.top()); y < int(box.bottom()) && y < image.height(); ++y) {
        for (int x = int(box.left()); x < int(box.right()) && x < image.width(); ++x) {
            if (x >= 0 && y >= 0 && distance(QColor(image.pixel(x, y)), colour) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

class MonitoringPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_container = std::make_unique<st::Container>(std::vector<st::Override>{
            pr::logsProvider.overrideWithValue(quorvel::common::FixedList<models::Log>(1000)),
            pr::requestsProvider.overrideWithValue(quorvel::common::FixedList<models::TrackerInfo>(1000))});
        pr::qml::installContainer(m_container.get());
        mon::installConnectionsCore(std::make_shared<PixelConnectionsCore>());
        const std::pair<models::LogLevel, const char *> logs[] = {
            {models::LogLevel::info, "[TCP] 127.0.0.1:50412 --> example.test:443 match DomainSuffix using Proxy"},
            {models::LogLevel::warning, "dial node-dead failed: connect: connection refused"},
            {models::LogLevel::error, "core stopped answering; a long payload that has to wrap on the narrow "
                                      "layout instead of running out of its row at 400 px"},
            {models::LogLevel::debug, "dns cache hit example.test"},
        };
        for (const auto &[level, text] : logs) {
            m_container->notifier(pr::logsProvider)
                ->add(models::Log{level, QString::fromUtf8(text), QStringLiteral("2026-03-04 05:06:07")});
        }
        for (int n = 1; n <= 4; ++n) {
            m_container->notifier(pr::requestsProvider)->addRequest(pixelConnection(n));
        }
    }
    void TearDown() override
    {
        m_scene.reset();
        mon::installConnectionsCore(nullptr);
        pr::qml::resetFacade();
        m_container.reset();
    }

    bool load(const Look &look, const QString &name, const QByteArray &page, const QVariantMap &properties = {})
    {
        m_scene = std::make_unique<PixelScene>(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        const bool shown = m_scene->loadQml(R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Monitoring
Item {
    id: root
    property bool dark: false
    property real textScale: 1
    property var detail: null
    property var diag: null
    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    )" + page + R"(
}
)",
                                            look, properties);
        if (shown) {
            // The pointer rests off every row, so none shows its hover layer.
            QCursor::setPos(m_scene->window()->mapToGlobal(QPoint(look.width - 2, 60)));
            QTest::mouseMove(m_scene->window(), QPoint(look.width - 2, 60));
            QTest::qWait(50);
            m_scene->grab(name, 600);
        }
        return shown;
    }

    QColor role(const char *name) const { return m_scene->theme()->scheme()->property(name).value<QColor>(); }

    /// Every text below `under` ends inside the window (cut or wrapped, never spilling).
    void expectTextsInside(const char *under)
    {
        QQuickItem *root = m_scene->find(under);
        ASSERT_NE(root, nullptr) << under;
        QList<QQuickItem *> texts;
        collectTexts(root, texts);
        EXPECT_FALSE(texts.isEmpty()) << under;
        const int width = m_scene->window()->width();
        for (QQuickItem *t : texts) {
            const QRectF box = t->mapRectToScene(QRectF(0, 0, t->width(), t->height()));
            const qreal painted = t->property("contentWidth").toReal();
            EXPECT_LE(box.left() + std::min<qreal>(painted, t->width()), width + 0.5)
                << t->property("text").toString().toStdString();
            EXPECT_LE(painted, t->width() + 1) << t->property("text").toString().toStdString();
        }
    }

    /// Scrolled to its end, the list's last row stands clear above the floating button.
    void expectEndClearOf(const char *listName, const char *buttonName)
    {
        QQuickItem *list = m_scene->find(listName);
        QQuickItem *button = m_scene->find(buttonName);
        ASSERT_TRUE(list && button);
        // The view's end places the last row at the bottom edge; the flick's end is past
        // it by the bottom margin.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        list->setProperty("contentY", list->property("originY").toReal() + list->property("contentHeight").toReal()
                                          + list->property("bottomMargin").toReal() - list->height());
        auto *content = list->property("contentItem").value<QQuickItem *>();
        ASSERT_NE(content, nullptr);
        QQuickItem *last = nullptr;
        for (QQuickItem *row : content->childItems()) {
            if (row->isVisible() && row->height() > 0 && (!last || row->y() > last->y())) {
                last = row;
            }
        }
        ASSERT_NE(last, nullptr);
        EXPECT_LE(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())).bottom(),
                  button->mapToScene(QPointF(0, 0)).y() + 0.5)
            << listName;
    }

    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

template <typename Check>
void forEveryLook(const char *prefix, Check check)
{
    for (const int width : {1280, 400}) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                const Look look{width, 800, dark, scale};
                const QString name = QStringLiteral("%1-%2-%3-%4").arg(QString::fromLatin1(prefix)).arg(width)
                                         .arg(look.scheme()).arg(scale);
                SCOPED_TRACE(name.toStdString());
                check(look, name);
            }
        }
    }
}

} // namespace

TEST_F(MonitoringPixels, ConnectionsPage)
{
    forEveryLook("connections", [this](const Look &look, const QString &name) {
        ASSERT_TRUE(load(look, name, "ConnectionsPage { objectName: \"page\"; anchors.fill: parent }"));
        PixelScene &s = *m_scene;
        QQuickItem *list = s.find("connectionsList");
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        expectNear(s.at(2, s.window()->height() - 2), role("surface"), "page surface");
        QQuickItem *desc = s.find("connectionDesc");
        ASSERT_NE(desc, nullptr);
        EXPECT_TRUE(anyPixelNear(s.image(), desc, role("onSurface"), 40)) << "description drawn";
        QQuickItem *subtitle = s.find("connectionSubtitle");
        ASSERT_NE(subtitle, nullptr);
        EXPECT_TRUE(subtitle->property("text").toString().startsWith(QStringLiteral("2 minutes ago · firefox-esr(1000) · ")))
            << subtitle->property("text").toString().toStdString();
        QQuickItem *close = s.find("closeConnection");
        ASSERT_NE(close, nullptr);
        EXPECT_LE(close->mapToScene(QPointF(close->width(), 0)).x(), look.width - 16 + 0.5) << "close button inside";
        expectTextsInside("connectionsList");
    });
}

TEST_F(MonitoringPixels, RequestsAndLogsPages)
{
    forEveryLook("requests", [this](const Look &look, const QString &name) {
        ASSERT_TRUE(load(look, name, "RequestsPage { objectName: \"page\"; anchors.fill: parent }"));
        PixelScene &s = *m_scene;
        QQuickItem *fab = s.find("followButton");
        ASSERT_NE(fab, nullptr);
        expectNear(s.at(fab, {4, fab->height() / 2}), role("primaryContainer"), "follow button", 8);
        QQuickItem *close = findItem(s.root(), QStringLiteral("closeConnection"));
        EXPECT_TRUE(close == nullptr || !close->isVisible()) << "no close button on requests";
        expectTextsInside("requestsList");
        expectEndClearOf("requestsList", "followButton");
    });
    forEveryLook("logs", [this](const Look &look, const QString &name) {
        ASSERT_TRUE(load(look, name, "LogsPage { objectName: \"page\"; anchors.fill: parent }"));
        PixelScene &s = *m_scene;
        expectNear(s.at(2, s.window()->height() - 2), role("surface"), "page surface");
        // Newest first: the debug line on top, then the error line in the error colour.
        QQuickItem *list = s.find("logsList");
        ASSERT_NE(list, nullptr);
        QList<QQuickItem *> texts;
        collectTexts(list, texts);
        QQuickItem *error = nullptr;
        for (QQuickItem *t : texts) {
            if (t->objectName() == QLatin1String("logPayload") && t->property("text").toString().startsWith("core stopped")) {
                error = t;
            }
        }
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(anyPixelNear(s.image(), error, role("error"), 40)) << "error payload in the error colour";
        EXPECT_LE(error->mapToScene(QPointF(error->width(), 0)).x(), look.width - 16 + 0.5);
        expectTextsInside("logsList");
        expectEndClearOf("logsList", "followButton");
    });
}

TEST_F(MonitoringPixels, ConnectionDetailSheet)
{
    forEveryLook("detail", [this](const Look &look, const QString &name) {
        const QByteArray sheet = R"(
    ConnectionsPage { id: page; visible: false }
    ConnectionDetailSheet {
        objectName: "sheet"
        anchors.fill: parent
        title: "Connection details"
        detail: page.viewState.model.count > 0 ? page.viewState.model.detailOf("conn-3") : ({ lines: [], chains: [] })
    })";
        ASSERT_TRUE(load(look, name, sheet));
        PixelScene &s = *m_scene;
        QQuickItem *rule = s.find("detailLine_rule");
        ASSERT_NE(rule, nullptr);
        QQuickItem *chains = s.find("detailLine_proxyChains");
        ASSERT_NE(chains, nullptr);
        EXPECT_GT(chains->mapToScene(QPointF(0, 0)).y(), rule->mapToScene(QPointF(0, 0)).y()) << "chains last";
        QQuickItem *chip = s.find("detailChain");
        ASSERT_NE(chip, nullptr);
        EXPECT_LE(chip->mapToScene(QPointF(chip->width(), 0)).x(), look.width - 16 + 0.5) << "chips end at the margin";
        expectNear(s.at(2, s.window()->height() - 2), role("surface"), "sheet surface");
        expectTextsInside("detailList");
    });
}

namespace {

/// A diagnostics screen after a typed run of three attempts (two answered, one
/// refused) and both checks, all on fakes.
class FilledDiagnostics
{
public:
    explicit FilledDiagnostics(st::Container &container)
    {
        mon::DiagnosticsDeps deps;
        deps.timers = &m_timers;
        deps.attempt = [](mon::TcpingTarget, int sequence) -> QCoro::Task<mon::TcpingAttempt> {
            if (sequence == 3) {
                co_return mon::TcpingAttempt::failed(sequence, QString::fromUtf8("端口连接失败：端口拒绝连接"),
                                                     QStringLiteral("203.0.113.7, 2001:db8::1"));
            }
            co_return mon::TcpingAttempt::succeeded(sequence, QStringLiteral("203.0.113.7"), 30 + 11 * sequence);
        };
        deps.diagnoseProxy = [](int port) -> QCoro::Task<quorvel::platform::ProxyDiagnostics> {
            co_return quorvel::platform::makeProxyDiagnostics(port, false, false);
        };
        deps.tunAdapters = std::make_shared<FixedTunLister>();
        state.attach(&container, deps);
        state.setTargetText(QStringLiteral("a-long-node-entry-host-name.example.test"));
        state.setPortText(QStringLiteral("8443"));
        state.setCountText(QStringLiteral("3"));
        state.runTcping();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            m_timers.advance(std::chrono::milliseconds(450));
            QCoreApplication::processEvents();
        }
        state.runTunDiagnostics();
        state.runSystemProxyDiagnostics();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    mon::NetworkDiagnosticsViewState state;

private:
    class FixedTunLister final : public mon::TunAdapterLister
    {
    public:
        QCoro::Task<QString> listAdapters() override
        {
            co_return QStringLiteral("Quorvel   Quorvel Tunnel Adapter with a long description   Up");
        }
    };
    quorvel::testing::FakeTimerSource m_timers;
};

} // namespace

TEST_F(MonitoringPixels, NetworkDiagnostics)
{
    // The screen reads the profile and the groups: a container with the
    // database and core fakes behind them.
    pr::testing::Harness harness;
    const auto container = harness.make();
    pr::qml::installContainer(container.get());
    FilledDiagnostics filled(*container);
    ASSERT_EQ(filled.state.attempts().size(), 3);
    ASSERT_TRUE(filled.state.tunResult().has_value());
    ASSERT_TRUE(filled.state.proxyResult().has_value());
    const QByteArray page = "NetworkDiagnosticsView { objectName: \"page\"; anchors.fill: parent; viewState: root.diag; "
                            "manualUnfolded: true }";
    forEveryLook("diagnostics", [&](const Look &look, const QString &name) {
        ASSERT_TRUE(load(look, name, page, {{QStringLiteral("diag"), QVariant::fromValue(&filled.state)}}));
        PixelScene &s = *m_scene;
        QQuickItem *node = s.find("currentNodePanel");
        ASSERT_NE(node, nullptr);
        const QRectF panel = node->mapRectToScene(QRectF(0, 0, node->width(), node->height()));
        EXPECT_LE(panel.width(), 560.5) << "at most 560 wide";
        EXPECT_NEAR(panel.center().x(), look.width / 2.0, 1) << "centred";
        EXPECT_GE(panel.left(), 15.5);
        QQuickItem *button = s.find("currentNodeButton");
        ASSERT_NE(button, nullptr);
        expectNear(s.at(button, {6, button->height() / 2}), mon::MonitoringRules::diagnosticsAccent(), "main button", 12);
        // Scroll the results into view and look at the attempt icons.
        QQuickItem *list = s.find("diagnosticsList");
        ASSERT_NE(list, nullptr);
        QQuickItem *results = s.find("resultPanel");
        ASSERT_NE(results, nullptr);
        EXPECT_TRUE(results->isVisible());
        list->setProperty("contentY",
                          std::max<qreal>(0, list->property("contentHeight").toReal() - list->height()));
        s.grab(name + QStringLiteral("-end"), 300);
        QList<QQuickItem *> icons;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("attemptIcon") && item->isVisible()) {
                icons.append(item);
            }
            for (QQuickItem *child : item->childItems()) {
                collect(child);
            }
        };
        collect(results);
        ASSERT_EQ(icons.size(), 3);
        EXPECT_TRUE(anyPixelNear(s.image(), icons[0], mon::MonitoringRules::diagnosticsSuccess(), 40)) << "green check";
        EXPECT_TRUE(anyPixelNear(s.image(), icons[2], role("error"), 40)) << "failure in the error colour";
        expectTextsInside("diagnosticsList");
    });
    // The scene goes before the container its screen follows.
    m_scene.reset();
    pr::qml::resetFacade();
}
