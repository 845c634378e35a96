#include "common/picker.h"

#include "common/extensions.h"
#include "common/file_ext.h"

#include <QFileInfo>

namespace quorvel::common {

Picker::Picker(FileDialogs &dialogs, AppPath &paths, QrDecoder *qrDecoder)
    : m_dialogs(dialogs)
    , m_paths(paths)
    , m_qrDecoder(qrDecoder)
{
}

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
    const auto text = m_qrDecoder ? m_qrDecoder->decodeFirst(*image) : std::nullopt;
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
