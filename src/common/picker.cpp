#include "common/picker.h"

#include "common/extensions.h"
#include "common/file_ext.h"
#include "common/qr_decoder.h"
#include "common/worker_task.h"

#include <QFileInfo>

#include <qcoro/qcorofuture.h>

namespace quorvel::common {

Picker::Picker(FileDialogs &dialogs, AppPath &paths, QrDecoder *qrDecoder)
    : m_dialogs(dialogs)
    , m_paths(paths)
    , m_ownQrDecoder(qrDecoder ? nullptr : std::make_unique<ZxingQrDecoder>())
    , m_qrDecoder(qrDecoder ? qrDecoder : m_ownQrDecoder.get())
{
}

Picker::~Picker() = default;

namespace {

// A photo of several megapixels takes a noticeable while to search.
QFuture<std::optional<QString>> decodeInWorker(QrDecoder *decoder, const QString &image)
{
    return runInWorker([decoder, image] { return decoder->decodeFirst(image); });
}

} // namespace

QCoro::Task<std::optional<PickedFile>> Picker::pickerFile(bool withData)
{
    const auto path = co_await m_dialogs.openFile(m_paths.downloadDirPath());
    if (!path)
        co_return std::nullopt;
    PickedFile file{QFileInfo(*path).fileName(), *path, std::nullopt};
    if (withData) {
        file.bytes = FileExt::readIfExists(*path);
        if (!file.bytes)
            throw FileError(QStringLiteral("Cannot read %1: missing").arg(*path).toStdString());
    }
    co_return file;
}

QCoro::Task<std::optional<QString>> Picker::saveFile(QString suggestedName, QByteArray bytes)
{
    const auto target = co_await m_dialogs.saveFile(suggestedName, m_paths.downloadDirPath());
    if (!target)
        co_return std::nullopt;
    FileExt::safeWriteAsBytes(*target, bytes);
    co_return target;
}

QCoro::Task<std::optional<QString>> Picker::saveFileWithPath(QString suggestedName, QString path)
{
    if (!QFileInfo::exists(path))
        FileExt::safeWriteAsBytes(path, QByteArray());
    std::optional<QString> target;
    try {
        target = co_await m_dialogs.saveFile(suggestedName, m_paths.downloadDirPath());
        if (target) {
            const auto bytes = FileExt::readIfExists(path);
            FileExt::safeWriteAsBytes(*target, bytes.value_or(QByteArray()));
        }
    } catch (...) {
        FileExt::safeDelete(path);
        throw;
    }
    FileExt::safeDelete(path);
    co_return target;
}

QCoro::Task<std::optional<QString>> Picker::pickerConfigQRCode()
{
    const auto image = co_await m_dialogs.pickImage();
    if (!image)
        co_return std::nullopt;
    auto decoding = decodeInWorker(m_qrDecoder, *image);
    const std::optional<QString> text = co_await decoding;
    if (!text || !StringExtension::isUrl(*text)) {
        QString message;
        try {
            message = l10n::currentAppLocalizations().text(QStringLiteral("pleaseUploadValidQrcode"));
        } catch (const std::logic_error &) {
            message = QStringLiteral("pleaseUploadValidQrcode");
        }
        throw QrCodeError(message.toStdString());
    }
    co_return text;
}

} // namespace quorvel::common
