#include "widgets/editor/text_importer.h"

#include "common/extensions.h"
#include "common/request.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringDecoder>

#include <qcoro/qcorotask.h>

namespace quorvel::widgets::editor {
namespace {

bool isAllowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

} // namespace

TextImporter::TextImporter(QObject *parent) : QObject(parent) {}

void TextImporter::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QString TextImporter::validateUrl(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return tr("%1 cannot be empty").arg(tr("Value"));
    const QUrl parsed(trimmed, QUrl::StrictMode);
    // Only web addresses are fetched: file:, ftp: and the like could read local files or
    // reach services the user did not mean to.
    if (parsed.isValid() && !parsed.scheme().isEmpty() && !parsed.host().isEmpty() && !isAllowedScheme(parsed))
        return tr("Only http and https addresses can be imported");
    if (!common::StringExtension::isUrl(trimmed))
        return tr("%1 must be a url").arg(tr("Value"));
    return {};
}

std::optional<QString> TextImporter::decodeText(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

void TextImporter::importUrl(const QString &url)
{
    const QString problem = validateUrl(url);
    if (!problem.isEmpty()) {
        emit failed(problem);
        return;
    }
    setBusy(true);
    // Runs on; the guard drops the result when the page went away meanwhile.
    [](QPointer<TextImporter> self, common::Request *request, QString address) -> QCoro::Task<> {
        QString message;
        std::optional<QString> text;
        try {
            const common::HttpResponse response = co_await request->getFileResponseForUrl(address);
            text = decodeText(response.body);
            if (!text)
                message = tr("The downloaded content is not text");
        } catch (const std::exception &error) {
            message = tr("Download failed: %1").arg(QString::fromUtf8(error.what()));
        }
        if (!self)
            co_return;
        self->setBusy(false);
        if (text)
            emit self->imported(*text);
        else
            emit self->failed(message);
    }(this, m_request ? m_request : &common::Request::instance(), url.trimmed());
}

void TextImporter::importFile(const QString &pathOrUrl)
{
    const QUrl url(pathOrUrl);
    const QString path = url.isLocalFile() ? url.toLocalFile() : pathOrUrl;
    QFile file(path);
    if (QFileInfo(path).size() > maxFileBytes) {
        emit failed(tr("The file is too large to open"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        emit failed(tr("Cannot read the file: %1").arg(file.errorString()));
        return;
    }
    const std::optional<QString> text = decodeText(file.readAll());
    if (!text) {
        emit failed(tr("The file is not a text file"));
        return;
    }
    emit imported(*text);
}

void TextImporter::pickFile()
{
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Import from file"));
    if (!path.isEmpty())
        importFile(path);
}

} // namespace quorvel::widgets::editor

#include "moc_text_importer.cpp"
