#include "common/icon_cache.h"

#include "common/common_print.h"
#include "common/extensions.h"
#include "common/file_ext.h"
#include "common/redact.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorvel::common {

IconCache::IconCache(QString folder, Request &request, Options options)
    : m_folder(std::move(folder))
    , m_request(request)
    , m_options(options)
{
}

QString IconCache::filePathFor(const QString &url) const
{
    return QDir(m_folder).filePath(StringExtension::toMd5(url));
}

std::optional<CachedFile> IconCache::lookup(const QString &url) const
{
    const QFileInfo info(filePathFor(url));
    if (!info.isFile())
        return std::nullopt;
    return CachedFile{info.absoluteFilePath(), info.lastModified().addSecs(m_options.validFor.count())};
}

QCoro::Task<> IconCache::getFileStreamV2(QString url, std::function<void(const CachedFile &)> onFile,
                                         std::function<void()> onFirstDownload, QDateTime now)
{
    std::optional<CachedFile> cached;
    try {
        cached = lookup(url);
    } catch (const std::exception &) {
        cached.reset();
    }
    if (cached)
        onFile(*cached);
    if (cached && cached->validTill >= now)
        co_return;

    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") {
        commonPrint().log(QStringLiteral("icon address refused: %1").arg(redactUrl(address)), models::LogLevel::warning);
        co_return;
    }
    try {
        const HttpResponse response =
            co_await m_request.send(m_request.coreAwareClient(), QNetworkRequest(address), std::nullopt,
                                    {m_options.timeout, m_options.totalTimeout, m_options.maxBytes});
        const QString path = filePathFor(url);
        FileExt::writeAtomically(path, response.body);
        onFile(CachedFile{QFileInfo(path).absoluteFilePath(), QDateTime::currentDateTime().addSecs(m_options.validFor.count())});
        if (!cached && onFirstDownload)
            onFirstDownload();
    } catch (const std::exception &error) {
        commonPrint().log(QStringLiteral("icon download failed: %1").arg(QString::fromUtf8(error.what())),
                          models::LogLevel::warning);
    }
}

} // namespace quorvel::common
