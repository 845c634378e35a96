// The sign-in pages on a real X server at the two size classes (1000 × 700 and
// 400 × 800), light and dark, text scale 0.8 and 1.4, saved as PNG next to the test;
// concrete colours are read at known places: the pages stay white in dark mode, the
// primary button is the accent, the strength bar takes the score's colour.
#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Quorvel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_AccountPlugin)

namespace {

struct Rendered {
    std::unique_ptr<QQuickView> view;
    QImage image;
    QQuickItem *root = nullptr;
};

Rendered render(const QString &page, QSize size, bool dark, double textScale)
{
    Rendered r;
    r.view = std::make_unique<QQuickView>();
    r.view->engine()->addImportPath(QStringLiteral("qrc:/"));
    r.view->setInitialProperties({{QStringLiteral("page"), page},
                                  {QStringLiteral("dark"), dark},
                                  {QStringLiteral("textScale"), textScale}});
    r.view->setResizeMode(QQuickView::SizeRootObjectToView);
    r.view->setSource(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)));
    if (r.view->status() != QQuickView::Ready) {
        ADD_FAILURE() << "scene did not load";
        return r;
    }
    r.view->resize(size);
    r.view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(r.view.get()));
    QTest::qWait(300);
    r.image = r.view->grabWindow().convertToFormat(QImage::Format_RGB32);
    r.root = r.view->rootObject();
    QDir().mkpath(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    r.image.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/%1-%2x%3-%4-%5.png")
                     .arg(page)
                     .arg(size.width())
                     .arg(size.height())
                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                     .arg(textScale));
    return r;
}

// Searches the visual tree: a Repeater's items are not QObject children of the scene.
QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name))
            return found;
    return nullptr;
}

QQuickItem *find(const Rendered &r, const char *name)
{
    auto *item = findIn(r.root, QString::fromLatin1(name));
    EXPECT_NE(item, nullptr) << name;
    return item;
}

QColor pixelAt(const Rendered &r, QQuickItem *item, QPointF local)
{
    const QPointF p = item->mapToScene(local);
    return QColor(r.image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())));
}

void expectNear(const QColor &actual, const QColor &expected, const std::string &what)
{
    const int d = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                            std::abs(actual.blue() - expected.blue())});
    EXPECT_LE(d, 3) << what << ": got " << actual.name().toStdString() << ", want " << expected.name().toStdString();
}

const QColor kAccent(0xFF0C84FF);
const QColor kWhite(Qt::white);

} // namespace

TEST(AuthPixels, PagesAtBothSizesLightAndDark)
{
    const QSize sizes[] = {{1000, 700}, {400, 800}};
    for (const QString &page : {QStringLiteral("login"), QStringLiteral("register"), QStringLiteral("forgot"),
                               QStringLiteral("loading")}) {
        for (const QSize size : sizes) {
            for (const bool dark : {false, true}) {
                for (const double scale : {0.8, 1.4}) {
                    const std::string what = QStringLiteral("%1 %2x%3 %4 %5")
                                                 .arg(page)
                                                 .arg(size.width())
                                                 .arg(size.height())
                                                 .arg(dark ? "dark" : "light")
                                                 .arg(scale)
                                                 .toStdString();
                    SCOPED_TRACE(what);
                    const Rendered r = render(page, size, dark, scale);
                    ASSERT_FALSE(r.image.isNull());
                    // The sign-in look is fixed: white even in dark mode.
                    expectNear(QColor(r.image.pixel(size.width() - 3, size.height() / 2)), kWhite, what + " page");
                    if (page == u"login") {
                        auto *button = find(r, "loginButton");
                        expectNear(pixelAt(r, button, {8, button->height() / 2}), kAccent, what + " login button");
                    } else if (page == u"register") {
                        auto *bar = findIn(find(r, "passwordStrength"), QStringLiteral("segment0"));
                        // "abcdEF12" scores 3: three yellow segments, two empty.
                        expectNear(pixelAt(r, bar, {bar->width() / 2, 3}), QColor(0xFFFFD43B), what + " strength");
                        auto *bars = find(r, "passwordStrength");
                        auto *last = findIn(bars, QStringLiteral("segment4"));
                        ASSERT_NE(last, nullptr);
                        // The border grey at 55 % over white.
                        const QColor empty(qRound(0xE2 * 0.55 + 255 * 0.45), qRound(0xE7 * 0.55 + 255 * 0.45),
                                           qRound(0xEC * 0.55 + 255 * 0.45));
                        expectNear(pixelAt(r, last, {last->width() / 2, 3}), empty, what + " empty segment");
                        auto *back = find(r, "backFace");
                        expectNear(pixelAt(r, back, {4, back->height() / 2}), kWhite, what + " back button");
                    } else if (page == u"forgot") {
                        auto *button = find(r, "resetSubmit");
                        expectNear(pixelAt(r, button, {8, button->height() / 2}), kAccent, what + " reset button");
                    } else {
                        auto *name = find(r, "loadingAppName");
                        EXPECT_EQ(name->property("text").toString(), "Quorvel");
                    }
                }
            }
        }
    }
}
