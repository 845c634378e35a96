#pragma once
// The scene and the checks the pixel tests of pages pushed on a navigator share: the page
// as the navigator's first page under a root that follows the look, the pointer resting
// outside every control before the grab, and the rows' fit (inside the window, each text
// inside its row and no wider than its box).
#include "pixel_scene.h"

#include <QList>

#include <functional>
#include <string>

namespace quorvel::testing::pixels {

/// Every visible text item with a text below `item`, in the visual tree.
void visibleTexts(QQuickItem *item, QList<QQuickItem *> &out);
/// The visible items below `item` whose object name `matches`, in the visual tree.
[[nodiscard]] QList<QQuickItem *> visibleNamed(QQuickItem *item, const std::function<bool(const QString &)> &matches);

/// A scene of `page` (a type of the QML module `module`) as the first page of a
/// navigator, its object name "page", under a root whose `dark` and `textScale` drive
/// the theme.
[[nodiscard]] QByteArray navigatorPageScene(const QByteArray &module, const QByteArray &page);

/// Loads `qml` at the look into `scene`, moves the pointer to the window's bottom-right
/// corner so that no control shows its hover layer, runs `settle` (the state's posted
/// work) and grabs the frame as `name` (not saved when empty).
bool showPage(PixelScene &scene, const QByteArray &qml, const Look &look, const QString &name,
              const std::function<void()> &settle = {}, int settleMs = 400);

/// Each row inside the window's width and each of its texts inside it, no wider than its
/// box. With `height` above 0 the rows that start below it (scrolled away) are skipped.
void expectRowsFit(const QList<QQuickItem *> &rows, int width, int height, const std::string &what);

} // namespace quorvel::testing::pixels
