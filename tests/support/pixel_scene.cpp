#include "pixel_scene.h"

#include "widgets/theme.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlError>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace quorvel::testing::pixels {

QString Look::sizeClass() const
{
    return width > 600 ? QStringLiteral("desktop") : QStringLiteral("mobile");
}

QString Look::scheme() const
{
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QColor pixelAt(const QImage &image, const QQuickItem *item, QPointF local)
{
    const QPointF p = item->mapToScene(local);
    return QColor(image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())));
}

int distance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

::testing::AssertionResult near(const QColor &actual, const QColor &expected, int tolerance)
{
    if (distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

void expectNear(const QColor &actual, const QColor &expected, const std::string &what, int tolerance)
{
    EXPECT_LE(distance(actual, expected), tolerance)
        << what << ": got " << actual.name().toStdString() << ", want " << expected.name().toStdString();
}

QColor over(const QColor &top, double alpha, const QColor &bottom)
{
    return QColor::fromRgbF(static_cast<float>(top.redF() * alpha + bottom.redF() * (1 - alpha)),
                            static_cast<float>(top.greenF() * alpha + bottom.greenF() * (1 - alpha)),
                            static_cast<float>(top.blueF() * alpha + bottom.blueF() * (1 - alpha)));
}

QColor over(const QColor &top, const QColor &bottom)
{
    return over(top, top.alphaF(), bottom);
}

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool waitForFrames(QQuickWindow *window, int count, int timeoutMs)
{
    // Frames are swapped on the render thread, which may still be emitting while
    // this function returns: a spy on the stack would be destroyed under it. The
    // counter lives as long as the connection's own copy of the lambda.
    auto swapped = std::make_shared<std::atomic<int>>(0);
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [swapped] { ++*swapped; }, Qt::DirectConnection);
    // One frame is asked for at a time. Asking on every turn of the wait queued
    // another frame behind the one being drawn, and each is a whole software render:
    // a wait for 2 drew 4 or 5. A request not answered in kAskAgainMs is made again,
    // in case it came before the window could take it.
    constexpr qint64 kAskAgainMs = 250;
    QElapsedTimer timer;
    timer.start();
    qint64 askedAt = 0;
    int seen = 0;
    window->update();
    while (*swapped < count && timer.elapsed() < timeoutMs) {
        QTest::qWait(10);
        const int now = *swapped;
        if (now != seen || timer.elapsed() - askedAt >= kAskAgainMs) {
            seen = now;
            askedAt = timer.elapsed();
            if (now < count)
                window->update();
        }
    }
    QObject::disconnect(connection);
    return *swapped >= count;
}

void saveScreenshot(const QImage &image, const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

PixelScene::PixelScene(QString screenshotFolder) : m_folder(std::move(screenshotFolder)) {}

PixelScene::~PixelScene() = default;

bool PixelScene::load(const QUrl &source, const Look &look, const QVariantMap &properties)
{
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    QVariantMap initial = properties;
    initial.insert(QStringLiteral("dark"), look.dark);
    initial.insert(QStringLiteral("textScale"), look.textScale);
    m_view->setInitialProperties(initial);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setSource(source);
    if (m_view->status() != QQuickView::Ready) {
        QStringList errors;
        for (const QQmlError &e : m_view->errors())
            errors << e.toString();
        ADD_FAILURE() << source.toString().toStdString() << " did not load: " << errors.join(u'\n').toStdString();
        return false;
    }
    m_window = m_view.get();
    m_root = m_view->rootObject();
    return show(look.size());
}

bool PixelScene::loadQml(const QByteArray &qml, const Look &look, const QVariantMap &properties)
{
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_view->engine());
    component.setData(qml, QUrl());
    if (component.status() != QQmlComponent::Ready) {
        ADD_FAILURE() << "the scene did not load: " << component.errorString().toStdString();
        return false;
    }
    QVariantMap initial = properties;
    initial.insert(QStringLiteral("dark"), look.dark);
    initial.insert(QStringLiteral("textScale"), look.textScale);
    m_ownedRoot.reset(component.createWithInitialProperties(initial));
    m_root = qobject_cast<QQuickItem *>(m_ownedRoot.get());
    if (!m_root) {
        ADD_FAILURE() << "the scene's root is not an item: " << component.errorString().toStdString();
        return false;
    }
    m_root->setParentItem(m_view->contentItem());
    m_root->setSize(look.size());
    m_window = m_view.get();
    return show(look.size());
}

bool PixelScene::adopt(QQuickWindow *window, QSize size)
{
    m_window = window;
    m_root = window->contentItem();
    return show(size);
}

bool PixelScene::show(QSize size)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        ADD_FAILURE() << "pixel checks need a real X server: run under xvfb-run with QT_QPA_PLATFORM=xcb";
        return false;
    }
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window)) {
        ADD_FAILURE() << "the window was not exposed";
        return false;
    }
    return true;
}

QQmlEngine *PixelScene::engine() const
{
    if (m_view)
        return m_view->engine();
    return m_window ? qmlEngine(m_root) : nullptr;
}

widgets::Theme *PixelScene::theme() const
{
    QQmlEngine *e = engine();
    return e ? e->singletonInstance<widgets::Theme *>(qmlTypeId("Quorvel.Widgets", 1, 0, "Theme")) : nullptr;
}

const QImage &PixelScene::grab(const QString &name, int settleMs)
{
    EXPECT_TRUE(waitForFrames(m_window, 2)) << "no frames drawn before " << name.toStdString();
    if (settleMs > 0) {
        QTest::qWait(settleMs);
        EXPECT_TRUE(waitForFrames(m_window, 2)) << "no frames drawn before " << name.toStdString();
    }
    capture();
    if (!name.isEmpty())
        saveScreenshot(m_image, m_folder, name);
    return m_image;
}

const QImage &PixelScene::capture()
{
    m_image = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
    return m_image;
}

QQuickItem *PixelScene::find(const char *name) const
{
    const QString wanted = QString::fromLatin1(name);
    QQuickItem *item = findItem(m_root, wanted);
    // Items a popup shows sit in the window's overlay, outside the root's visual tree.
    if (!item && m_root)
        item = m_root->findChild<QQuickItem *>(wanted);
    EXPECT_NE(item, nullptr) << name;
    return item;
}

} // namespace quorvel::testing::pixels
