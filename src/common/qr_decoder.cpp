// ZXing-cpp's texts as UTF-8 (std::string), the form its next releases keep.
#define ZX_USE_UTF8 1

#include "common/qr_decoder.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <ZXing/ReadBarcode.h>

namespace quorvel::common {

namespace {

// Screenshots of a code are often transparent around it; over black (what a
// plain grey conversion gives) the dark modules would vanish.
QImage onWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

} // namespace

std::optional<QString> ZxingQrDecoder::decodeFirst(const QString &imagePath)
{
    QImageReader reader(imagePath);
    // Photos from a phone carry their rotation in the metadata.
    reader.setAutoTransform(true);
    const QImage read = reader.read();
    if (read.isNull())
        return std::nullopt;
    const QImage grey = onWhite(read).convertToFormat(QImage::Format_Grayscale8);

    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

} // namespace quorvel::common
