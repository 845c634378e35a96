// The QR decoder on ZXing, on small images that the test draws with ZXing's
// own writer, and the QR import of the picker through it.
#include "common/picker.h"
#include "common/qr_decoder.h"
#include "common/wait_for_task.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTransform>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <functional>

using namespace quorvel::common;

namespace {

// The code as black modules on white, with a quiet zone, scaled to about `size` pixels.
QImage qrImage(const std::string &text, int size = 120)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(8);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(text, size, size);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

// Dark modules on a transparent background, as screenshots often come.
QImage onTransparent(const QImage &code)
{
    QImage out(code.size(), QImage::Format_ARGB32);
    for (int y = 0; y < code.height(); ++y) {
        for (int x = 0; x < code.width(); ++x)
            out.setPixelColor(x, y, qGray(code.pixel(x, y)) < 128 ? QColor(0, 0, 0, 255) : QColor(0, 0, 0, 0));
    }
    return out;
}

QImage blank()
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class OneImageDialogs : public FileDialogs
{
public:
    std::optional<QString> image;
    QCoro::Task<std::optional<QString>> openFile(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickImage() override { co_return image; }
};

const std::string kUrl = "https://sub.example:8443/api/v1/client/subscribe?token=Zq81fA7";

} // namespace

struct QrCase
{
    const char *name;
    std::function<QImage()> image; // null: the file holds `raw` instead
    QByteArray raw;
    const char *format;
    std::optional<std::string> expected;
};

TEST(ZxingQrDecoder, ReadsTheFirstCodeOfAnImage)
{
    const std::vector<QrCase> cases{
        {"address as PNG", [] { return qrImage(kUrl); }, {}, "PNG", kUrl},
        {"plain text", [] { return qrImage("just some words"); }, {}, "PNG", "just some words"},
        {"non-ASCII text", [] { return qrImage("vmess://профиль-🙂"); }, {}, "PNG", "vmess://профиль-🙂"},
        {"rotated a quarter turn", [] { return qrImage(kUrl).transformed(QTransform().rotate(90)); }, {}, "PNG", kUrl},
        {"upside down", [] { return qrImage(kUrl).transformed(QTransform().rotate(180)); }, {}, "PNG", kUrl},
        {"transparent background", [] { return onTransparent(qrImage(kUrl)); }, {}, "PNG", kUrl},
        {"scaled up as JPEG", [] { return qrImage(kUrl).scaled(400, 400); }, {}, "JPG", kUrl},
        {"no code", [] { return blank(); }, {}, "PNG", std::nullopt},
        {"not an image", nullptr, "proxies: []\n", nullptr, std::nullopt},
        {"empty file", nullptr, "", nullptr, std::nullopt},
        {"truncated PNG", nullptr, QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"), nullptr, std::nullopt},
    };
    QTemporaryDir dir;
    ZxingQrDecoder decoder;
    int index = 0;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("image%1").arg(index++));
        if (c.image) {
            ASSERT_TRUE(c.image().save(path, c.format)) << c.name;
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.raw);
        }
        const auto text = decoder.decodeFirst(path);
        ASSERT_EQ(text.has_value(), c.expected.has_value()) << c.name;
        if (text) {
            EXPECT_EQ(text->toStdString(), *c.expected) << c.name;
        }
    }
    EXPECT_EQ(decoder.decodeFirst(dir.filePath("missing.png")), std::nullopt);
}

TEST(ZxingQrDecoder, PickerImportsTheAddressWithItsOwnDecoder)
{
    QTemporaryDir dir;
    AppPath paths{{dir.filePath("home"), dir.filePath("dl"), dir.filePath("tmp"), dir.filePath("cache"), {}}};
    OneImageDialogs dialogs;
    Picker picker(dialogs, paths); // no decoder given: the built-in one

    const QString withUrl = dir.filePath("url.png");
    ASSERT_TRUE(qrImage(kUrl).save(withUrl, "PNG"));
    dialogs.image = withUrl;
    EXPECT_EQ(waitForTask(picker.pickerConfigQRCode()), QString::fromStdString(kUrl));

    const QString withText = dir.filePath("text.png");
    ASSERT_TRUE(qrImage("not an address").save(withText, "PNG"));
    const QString withoutCode = dir.filePath("blank.png");
    ASSERT_TRUE(blank().save(withoutCode, "PNG"));
    for (const QString &image : {withText, withoutCode}) {
        dialogs.image = image;
        EXPECT_THROW((void)waitForTask(picker.pickerConfigQRCode()), QrCodeError) << image.toStdString();
    }
    dialogs.image = std::nullopt;
    EXPECT_EQ(waitForTask(picker.pickerConfigQRCode()), std::nullopt);
}
