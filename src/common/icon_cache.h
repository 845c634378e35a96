#pragma once

#include "common/request.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel::common {

/// A cached icon file and the time until which it is fresh.
struct CachedFile
{
    QString path;
    QDateTime validTill;
    bool operator==(const CachedFile &) const = default;
};

/// The file cache of downloaded icons, keyed by URL. Only http and https
/// addresses are fetched, with a size and time limit and normal certificate
/// checks; a failed download leaves the cached copy as it was.
class IconCache
{
public:
    struct Options
    {
        std::chrono::seconds validFor{std::chrono::hours(24 * 7)};
        qint64 maxBytes = 2 * 1024 * 1024;
        /// No data for this long ends a download; `totalTimeout` bounds the whole of it.
        std::chrono::milliseconds timeout{30000};
        std::chrono::milliseconds totalTimeout{60000};
    };

    IconCache(QString folder, Request &request, Options options);

    /// Emits the cached copy when there is one; then, when there was none or
    /// it has expired, downloads and emits the fresh copy, running
    /// `onFirstDownload` when there had been no copy at all. Failures emit
    /// nothing more. The task ends when the stream closes.
    [[nodiscard]] QCoro::Task<> getFileStreamV2(QString url, std::function<void(const CachedFile &)> onFile,
                                                std::function<void()> onFirstDownload = {},
                                                QDateTime now = QDateTime::currentDateTime());

    [[nodiscard]] QString filePathFor(const QString &url) const;
    [[nodiscard]] std::optional<CachedFile> lookup(const QString &url) const;

private:
    QString m_folder;
    Request &m_request;
    Options m_options;
};

} // namespace quorvel::common
