#pragma once

#include "common/picker.h"

namespace quorvel::common {

/// The QR decoder of the client, on ZXing-cpp: reads the picked image with
/// Qt's image readers and looks for QR codes only (rotated ones too). Used by
/// Picker unless another decoder is handed in.
class ZxingQrDecoder final : public QrDecoder
{
public:
    /// The text of the first QR code in the image; none when the file is not an
    /// image Qt can read, or no QR code is found in it.
    [[nodiscard]] std::optional<QString> decodeFirst(const QString &imagePath) override;
};

} // namespace quorvel::common
