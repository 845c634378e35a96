// The editor page on a real X server at desktop and mobile widths, light and dark, text
// scale 0.8 and 1.4, with the find panel open: saved as PNG next to the test, and
// concrete colours read where the match highlight, the gutter and the panel must be.
#include "qml_plugins.h"
#include "widgets/editor/code_view.h"

#include "pixel_scene.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

using quorvel::testing::pixels::Look;
using quorvel::testing::pixels::PixelScene;
using quorvel::widgets::editor::CodeView;

namespace {

struct Variant {
    const char *name;
    int width;
    bool dark;
    double textScale;
};

QRgb rgb(const QImage &image, QPointF p)
{
    return image.pixel(p.toPoint()) & 0xFFFFFF;
}

} // namespace

TEST(EditorPagePixels, FindHighlightGutterAndPanel)
{
    const Variant variants[] = {
        {"editor_desktop_light_0.8", 1000, false, 0.8},
        {"editor_desktop_dark_1.4", 1000, true, 1.4},
        {"editor_mobile_light_1.4", 400, false, 1.4},
        {"editor_mobile_dark_0.8", 400, true, 0.8},
    };
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.name);
        PixelScene scene(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        ASSERT_TRUE(scene.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_TEST_DIR "/EditorPageHost.qml")),
                               Look{v.width, 700, v.dark, v.textScale}, {{QStringLiteral("mobile"), v.width <= 600}}));
        QQuickItem *root = scene.root();
        auto *page = root->findChild<QQuickItem *>(QStringLiteral("page"));
        auto *code = root->findChild<CodeView *>(QStringLiteral("codeView"));
        auto *panel = root->findChild<QQuickItem *>(QStringLiteral("findPanelBox"));
        ASSERT_TRUE(page && code && panel);
        QMetaObject::invokeMethod(page, "handleSearch");
        auto *field = root->findChild<QQuickItem *>(QStringLiteral("findField"));
        ASSERT_TRUE(field);
        field->setProperty("text", QStringLiteral("example.com"));
        code->findNext(); // the second match is current, the others plain
        // The loading cover and the panel settle.
        const QImage &image = scene.grab(QString::fromLatin1(v.name), 400);

        ASSERT_EQ(code->matchCount(), 3);
        ASSERT_EQ(code->currentMatch(), 1);
        const QPointF origin = code->mapToScene({0, 0});
        const auto at = [&](int position) {
            // A point inside the band, just above the text's baseline area.
            const QRectF r = code->positionRect(position);
            return origin + QPointF(r.x() + 3, r.y() + 2);
        };
        const auto &matches = code->matches();
        EXPECT_EQ(rgb(image, at(matches[1].start)), 0xF2C94Cu);   // the current match
        EXPECT_EQ(rgb(image, at(matches[0].start)), 0xF8E6A0u);   // another match
        EXPECT_EQ(rgb(image, at(matches[2].start)), 0xF8E6A0u);
        // The code area keeps the Atom One Light background in both themes.
        EXPECT_EQ(rgb(image, origin + QPointF(code->width() - 20, code->height() - 10)), 0xFAFAFAu);
        // The gutter: grey line numbers left of the text, nothing else there.
        int grey = 0;
        for (int y = 0; y < static_cast<int>(code->lineHeight() * 4); ++y)
            for (int x = 0; x < static_cast<int>(code->gutterWidth()); ++x)
                if (rgb(image, origin + QPointF(x, y)) == 0x9D9D9Fu)
                    ++grey;
        EXPECT_GT(grey, 10);
        // The find panel sits on the scheme's surface, above the code.
        const QPointF panelPoint = panel->mapToScene({panel->width() - 4, 4});
        EXPECT_EQ(rgb(image, panelPoint), v.dark ? 0x10131Au : 0xF9F9FFu) << std::hex << rgb(image, panelPoint);
        EXPECT_GE(origin.y(), panel->mapToScene({0, panel->height()}).y());
        EXPECT_EQ(code->fontFamily(), QStringLiteral("JetBrains Mono"));
        // The code follows the text scale: 16 px scaled by (scale - 1) / 2 + 1.
        EXPECT_EQ(code->fontPixelSize(), std::lround(16 * ((v.textScale - 1) * 0.5 + 1)));
    }
}
