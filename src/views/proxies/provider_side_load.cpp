#include "provider_side_load.h"

#include "actions/core_api.h"
#include "common/file_ext.h"
#include "providers/runtime_providers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace quorvel::proxies {

namespace {
// The path with its deepest existing folder replaced by that folder's real
// location, so a link inside the tree cannot lead out of it.
QString resolveExisting(const QString &cleaned)
{
    QString head = cleaned;
    QString tail;
    while (!head.isEmpty()) {
        const QFileInfo info(head);
        if (info.exists()) {
            const QString real = info.canonicalFilePath();
            return tail.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + tail);
        }
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        tail = tail.isEmpty() ? head.mid(slash + 1) : head.mid(slash + 1) + QLatin1Char('/') + tail;
        head = head.left(slash);
    }
    return cleaned;
}
} // namespace

std::optional<QString> sideLoadTarget(const QString &homeDir, const QString &providersRoot, const QString &reportedPath)
{
    if (reportedPath.trimmed().isEmpty() || providersRoot.isEmpty())
        return std::nullopt;
    const QString absolute = QDir::isAbsolutePath(reportedPath) ? reportedPath
                                                                : QDir(homeDir).filePath(reportedPath);
    const QString target = resolveExisting(QDir::cleanPath(absolute));
    const QString root = resolveExisting(QDir::cleanPath(providersRoot));
    if (!target.startsWith(root + QLatin1Char('/')) || target.size() <= root.size() + 1)
        return std::nullopt;
    return target;
}

std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QCoro::Task<QString> sideLoadProvider(state::Container &c, models::ExternalProvider provider, QByteArray bytes,
                                      QString homeDir, QString providersRoot)
{
    if (bytes.isEmpty() || !provider.path || provider.path->isEmpty())
        co_return QString();
    const auto target = sideLoadTarget(homeDir, providersRoot, *provider.path);
    if (!target)
        co_return QStringLiteral("The provider's file lies outside the providers folder");
    const auto text = decodeUtf8(bytes);
    if (!text)
        co_return QStringLiteral("The file is not UTF-8 text");
    const auto alive = c.token();
    auto core = c.read(actions::coreControllerProvider);
    auto loading = core->sideLoadExternalProvider(provider.name, *text);
    const QString refused = co_await loading;
    if (!refused.isEmpty())
        co_return refused;
    try {
        common::FileExt::writeAtomically(*target, bytes);
    } catch (const std::exception &e) {
        co_return QString::fromUtf8(e.what());
    }
    auto reading = core->getExternalProvider(provider.name);
    const auto fresh = co_await reading;
    if (!alive.expired())
        c.notifier(providers::providersProvider)->setProvider(fresh);
    co_return QString();
}

} // namespace quorvel::proxies
