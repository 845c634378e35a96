#pragma once
// What every pixel test shares. A scene is a QML file or text whose root takes `dark`
// and `textScale`; it is shown on a real X server (the offscreen software renderer
// leaves out the shaders that draw most shapes) at a given size, grabbed once fresh
// frames are drawn and its animations have had their time, and saved as PNG for
// looking at. The checks read colours under points of items and compare them within
// a tolerance, blend colours as the renderer does, and measure contrast.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QQuickView>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <string>

class QQmlEngine;
class QQuickWindow;

namespace quorvel::widgets {
class Theme;
}

namespace quorvel::testing::pixels {

/// The window size, the scheme and the text scale a scene is drawn at.
struct Look {
    int width = 1000;
    int height = 700;
    bool dark = false;
    double textScale = 1.0;

    [[nodiscard]] QSize size() const { return {width, height}; }
    /// "desktop" or "mobile" (600 px and less), as the layouts split them.
    [[nodiscard]] QString sizeClass() const;
    [[nodiscard]] QString scheme() const;
};

// ---- checks on a grabbed image

/// Walks the visual tree: items made by a Repeater are not QObject children of the scene.
QQuickItem *findItem(QQuickItem *item, const QString &name);
/// The colour at a point given in the item's own coordinates (device pixel ratio 1 under Xvfb).
QColor pixelAt(const QImage &image, const QQuickItem *item, QPointF local);
/// The largest difference of one channel.
int distance(const QColor &a, const QColor &b);
::testing::AssertionResult near(const QColor &actual, const QColor &expected, int tolerance = 3);
void expectNear(const QColor &actual, const QColor &expected, const std::string &what, int tolerance = 3);
/// `top` at `alpha` over an opaque `bottom`.
QColor over(const QColor &top, double alpha, const QColor &bottom);
QColor over(const QColor &top, const QColor &bottom);
/// The contrast ratio of two opaque colours (1 to 21) from their relative luminance:
/// text needs 4.5, marks and outlines 3.
double contrastRatio(const QColor &a, const QColor &b);

// ---- frames and screenshots

/// Asks for frames until `count` more have been drawn (or the time is up).
bool waitForFrames(QQuickWindow *window, int count, int timeoutMs = 10000);
/// Saves `image` as <folder>/<name>.png, making the folder.
void saveScreenshot(const QImage &image, const QString &folder, const QString &name);

/// One scene in its own window. Not copyable: it owns the window and, for scenes
/// given as text, the root object.
class PixelScene
{
public:
    /// Screenshots go to `screenshotFolder`.
    explicit PixelScene(QString screenshotFolder);
    ~PixelScene();
    PixelScene(const PixelScene &) = delete;
    PixelScene &operator=(const PixelScene &) = delete;

    /// Shows the QML file or resource `source` as the root of a view that sizes it,
    /// with the look's `dark` and `textScale` and `properties` as initial properties.
    /// False, with the reason recorded as a test failure, when it does not load or
    /// the window is not exposed.
    bool load(const QUrl &source, const Look &look, const QVariantMap &properties = {});
    /// The same for a scene given as QML text (its root is sized to the look).
    bool loadQml(const QByteArray &qml, const Look &look, const QVariantMap &properties = {});
    /// A window made elsewhere (a root module, the start-up failure window): resized
    /// to `size` and shown. The caller keeps owning it.
    bool adopt(QQuickWindow *window, QSize size);

    /// Waits for fresh frames, then `settleMs` for animations, then for frames again;
    /// grabs the window and saves it as `name` (unless empty).
    const QImage &grab(const QString &name, int settleMs = 300);
    /// The frame as it is now, without waiting or saving (for polling loops).
    const QImage &capture();

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    [[nodiscard]] QQuickView *view() const { return m_view.get(); }
    [[nodiscard]] QQmlEngine *engine() const;
    [[nodiscard]] QQuickItem *root() const { return m_root; }
    [[nodiscard]] const QImage &image() const { return m_image; }
    /// The scheme and text scale of this scene's engine.
    [[nodiscard]] widgets::Theme *theme() const;

    /// An item by object name below the root (visual tree first, then QObject
    /// children); a failure when there is none.
    QQuickItem *find(const char *name) const;
    /// The colour under `local` of `item` in the last grab.
    [[nodiscard]] QColor at(const QQuickItem *item, QPointF local) const { return pixelAt(m_image, item, local); }
    /// The colour at a window point (device pixels) of the last grab.
    [[nodiscard]] QColor at(int x, int y) const { return QColor(m_image.pixel(x, y)); }

private:
    bool show(QSize size);

    QString m_folder;
    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<QObject> m_ownedRoot;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_root = nullptr;
    QImage m_image;
};

} // namespace quorvel::testing::pixels
