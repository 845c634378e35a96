// Draws the client's icon: a rounded square in the accent with a white "Q", the
// same mark the interface draws when the picture cannot be loaded. Writes
//   <dir>/icon.png       512 x 512, the application picture (window, about page, sign-in)
//   <dir>/tray_icon.ico  16, 24, 32, 48, 64 and 256 px in one file, the notification-area icon
// Every size is drawn at its own size, not scaled down from the large one, so the
// small tray sizes get a larger letter on whole pixels and stay legible.
#include <QBuffer>
#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QColor kAccent(0x2F, 0x8A, 0xF7);
constexpr double kCornerRatio = 0.22;
constexpr int kTraySizes[] = {16, 24, 32, 48, 64, 256};

// The letter's share of the side: 55 % from 32 px up; below that the same share
// would leave the Q's counter one or two pixels wide, so it grows.
double letterRatio(int size)
{
    if (size <= 16)
        return 0.75;
    if (size <= 24)
        return 0.66;
    return 0.55;
}

// Below this side the letter is drawn hinted, its stems snapped to whole pixels.
constexpr int kHintedBelow = 32;

QFont letterFont(int size)
{
    // Roboto Black as the interface's heaviest face; any bold face where it is missing.
    QFont font(QStringLiteral("Roboto"));
    font.setWeight(QFont::Black);
    font.setPixelSize(std::max(1, int(std::lround(size * letterRatio(size)))));
    font.setHintingPreference(size < kHintedBelow ? QFont::PreferFullHinting : QFont::PreferNoHinting);
    return font;
}

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    const double radius = size * kCornerRatio;
    painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);

    const QFont font = letterFont(size);
    QPainterPath letter;
    letter.addText(0, 0, font, QStringLiteral("Q"));
    // Centred on the bowl: the cap height around the middle, the tail hanging below
    // it as it does in text; across, on the ink. Small sizes sit on whole pixels.
    const QRectF ink = letter.boundingRect();
    const double capHeight = QFontMetricsF(font).capHeight();
    double dx = size / 2.0 - ink.center().x();
    double dy = size / 2.0 + capHeight / 2.0;
    if (size < 64) {
        dx = std::round(dx);
        dy = std::round(dy);
    }
    if (size < kHintedBelow) {
        // A path has no hinting; text drawn as text has.
        painter.setPen(Qt::white);
        painter.setFont(font);
        painter.drawText(QPointF(dx, dy), QStringLiteral("Q"));
    } else {
        painter.setBrush(Qt::white);
        painter.drawPath(letter.translated(dx, dy));
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// One single-picture .ico as Qt's ico writer makes it.
QByteArray icoOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image)) {
        std::fprintf(stderr, "ico writer: %s\n", qPrintable(writer.errorString()));
        return {};
    }
    return bytes;
}

// Qt's ico writer leaves the padding at the end of each row of the transparency mask as
// it found it in memory; it is zeroed so the same drawing always gives the same file.
bool clearMaskPadding(QByteArray &bitmap)
{
    constexpr int infoSize = 40;
    if (bitmap.size() < infoSize || qFromLittleEndian<quint32>(bitmap.constData()) != infoSize
        || qFromLittleEndian<quint16>(bitmap.constData() + 14) != 32)
        return bitmap.startsWith("\x89PNG"); // a PNG picture has no mask
    const int width = qFromLittleEndian<qint32>(bitmap.constData() + 4);
    const int height = qFromLittleEndian<qint32>(bitmap.constData() + 8) / 2; // colours and mask
    const int maskRow = (width + 31) / 32 * 4;
    const int maskStart = infoSize + width * height * 4;
    if (width <= 0 || height <= 0 || maskStart + maskRow * height != bitmap.size())
        return false;
    const int used = (width + 7) / 8;
    for (int row = 0; row < height; ++row)
        std::fill_n(bitmap.data() + maskStart + row * maskRow + used, maskRow - used, '\0');
    return true;
}

// Qt's ico writer puts one picture in a file; the directories of several such
// files are joined into one (6-byte header, 16-byte entries, then the pictures).
QByteArray joinIcos(const QList<QByteArray> &icos)
{
    constexpr int headerSize = 6;
    constexpr int entrySize = 16;
    QByteArray header(headerSize, '\0');
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<quint16>(quint16(icos.size()), header.data() + 4);
    QByteArray entries;
    QByteArray pictures;
    const int dataStart = headerSize + entrySize * int(icos.size());
    for (const QByteArray &ico : icos) {
        if (ico.size() < headerSize + entrySize || qFromLittleEndian<quint16>(ico.constData() + 4) != 1)
            return {};
        QByteArray entry = ico.mid(headerSize, entrySize);
        const quint32 length = qFromLittleEndian<quint32>(entry.constData() + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry.constData() + 12);
        if (qint64(offset) + length > ico.size())
            return {};
        QByteArray picture = ico.mid(offset, length);
        if (!clearMaskPadding(picture))
            return {};
        qToLittleEndian<quint32>(quint32(dataStart + pictures.size()), entry.data() + 12);
        entries += entry;
        pictures += picture;
    }
    return header + entries + pictures;
}

bool save(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// The written .ico must give back every size, or the tray shows a blank on some screens.
bool checkIco(const QString &path)
{
    QImageReader reader(path, "ico");
    QList<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull() || image.width() != image.height())
            break;
        sizes.append(image.width());
    }
    const QList<int> expected(std::begin(kTraySizes), std::end(kTraySizes));
    if (sizes != expected) {
        std::fprintf(stderr, "%s reads back with %lld of %lld sizes\n", qPrintable(path), qint64(sizes.size()),
                     qint64(expected.size()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws icon.png and tray_icon.ico."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("dir"), QStringLiteral("Folder to write into (assets/images)."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QDir dir(parser.positionalArguments().constFirst());
    if (!dir.exists()) {
        std::fprintf(stderr, "no folder %s\n", qPrintable(dir.path()));
        return 1;
    }
    if (!QFontDatabase::families().contains(QStringLiteral("Roboto")))
        std::fprintf(stderr, "Roboto is not installed: the letter uses a stand-in face\n");

    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!drawIcon(512).save(&buffer, "PNG"))
            return 1;
    }
    QList<QByteArray> icos;
    for (const int size : kTraySizes) {
        icos.append(icoOf(drawIcon(size)));
        if (icos.back().isEmpty())
            return 1;
    }
    const QByteArray ico = joinIcos(icos);
    if (ico.isEmpty()) {
        std::fprintf(stderr, "the ico writer's output has an unexpected layout\n");
        return 1;
    }
    const QString icoPath = dir.filePath(QStringLiteral("tray_icon.ico"));
    if (!save(dir.filePath(QStringLiteral("icon.png")), png) || !save(icoPath, ico) || !checkIco(icoPath))
        return 1;
    return 0;
}
