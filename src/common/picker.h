#pragma once

#include "common/app_path.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::common {

/// The platform's dialogs, provided by the window layer.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    /// The chosen file, or none when cancelled.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> openFile(QString startDir) = 0;
    /// The chosen target, or none when cancelled.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QString startDir) = 0;
    /// One picked image, or none.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> pickImage() = 0;
};

/// Reads the text of the first QR code in an image; none when there is none.
class QrDecoder
{
public:
    virtual ~QrDecoder() = default;
    [[nodiscard]] virtual std::optional<QString> decodeFirst(const QString &imagePath) = 0;
};

/// The image held no QR code with an address; the message is the user's text.
class QrCodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct PickedFile
{
    QString name;
    QString path;
    std::optional<QByteArray> bytes;
};

/// Opening and saving files and importing a configuration address from a QR
/// code, through the dialogs the window layer provides.
class Picker
{
public:
    /// Without a decoder of its own the picker reads QR codes with ZXing.
    Picker(FileDialogs &dialogs, AppPath &paths, QrDecoder *qrDecoder = nullptr);
    ~Picker();

    [[nodiscard]] QCoro::Task<std::optional<PickedFile>> pickerFile(bool withData = true);
    /// Writes `bytes` to the chosen target; none when cancelled.
    [[nodiscard]] QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QByteArray bytes);
    /// Copies the file at `path` to the chosen target and deletes it either way.
    [[nodiscard]] QCoro::Task<std::optional<QString>> saveFileWithPath(QString suggestedName, QString path);
    /// The address in the picked image's QR code; none when no image was
    /// picked. Throws QrCodeError when there is no code or it holds no address.
    [[nodiscard]] QCoro::Task<std::optional<QString>> pickerConfigQRCode();

private:
    FileDialogs &m_dialogs;
    AppPath &m_paths;
    std::unique_ptr<QrDecoder> m_ownQrDecoder;
    QrDecoder *m_qrDecoder;
};

} // namespace quorvel::common
