#include "update_check.h"

#include "common/common_print.h"
#include "common/utils.h"

#include <stdexcept>

namespace quorvel::panel {

namespace {
// The first key present in the record (null counts as absent).
const Json *firstOf(const Json &record, const QStringList &keys)
{
    for (const QString &key : keys)
        if (const Json *value = field(record, key.toUtf8().constData()); value && !value->is_null())
            return value;
    return nullptr;
}
} // namespace

QString quorvelPlatformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#else
    return QStringLiteral("linux");
#endif
}

std::optional<Json> _readUpdateRecord(const Json &record, const QString &runningVersion, const QString &platform)
{
    const Json *version = firstOf(record, {platform + QStringLiteral("_version"), QStringLiteral("version"),
                                           QStringLiteral("latest_version")});
    if (!version || !version->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(version->get<std::string>());
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QString candidate = QString(text).remove(QLatin1Char('v'));
    if (common::Utils::compareVersions(candidate, runningVersion) <= 0)
        return std::nullopt;
    Json result = Json::object();
    result["tag_name"] = (text.startsWith(QLatin1Char('v')) ? text : QStringLiteral("v") + text).toStdString();
    const Json *body = firstOf(record, {platform + QStringLiteral("_changelog"), QStringLiteral("changelog"),
                                        QStringLiteral("description")});
    result["body"] = body ? (body->is_string() ? *body : Json(body->dump())) : Json("");
    const Json *download = firstOf(record, {platform + QStringLiteral("_download_url"),
                                            QStringLiteral("download_url"), QStringLiteral("url")});
    // Only a web address is ever opened: another scheme could start any program.
    if (download && download->is_string() && _looksLikeUrl(QString::fromStdString(download->get<std::string>())))
        result["download_url"] = QString::fromStdString(download->get<std::string>()).trimmed().toStdString();
    else
        result["download_url"] = nullptr;
    return result;
}

QCoro::Task<QuorvelUpdateCheck> checkForUpdate(QuorvelAuthService &service, QString runningVersion)
{
    QuorvelUpdateCheck check;
    try {
        const Json record = co_await service.fetchAppVersion();
        check.update = _readUpdateRecord(record, runningVersion, quorvelPlatformName());
        co_return check;
    } catch (const std::invalid_argument &) {
        check.failure = QStringLiteral("无法识别新版本的版本号");
    } catch (...) {
        check.failure = quorvelFriendlyError(std::current_exception());
    }
    common::CommonPrint::instance().log(QStringLiteral("checkForUpdate failed"), models::LogLevel::warning);
    co_return check;
}

} // namespace quorvel::panel
