#include "loopback_profile_sources.h"

namespace quorvel::actions::testing {

QCoro::Task<panel::QuorvelDownloadedProfile> LoopbackProfileSources::downloadProfile(QString url)
{
    // Awaited through a named local: GCC 12 may destroy a temporary awaiter twice.
    auto fetching = m_request.getFileResponseForUrl(url);
    const auto response = co_await fetching;
    co_return panel::QuorvelDownloadedProfile{response.body, response.header("subscription-userinfo")};
}

QCoro::Task<bool> LoopbackProfileSources::restoreSession()
{
    co_return false;
}

QCoro::Task<> LoopbackProfileSources::ensureApiConfig()
{
    co_return;
}

QCoro::Task<models::Profile> LoopbackProfileSources::saveFile(models::Profile profile, QByteArray bytes)
{
    auto saving = m_files.saveFile(std::move(profile), std::move(bytes));
    co_return co_await saving;
}

QCoro::Task<models::Profile> LoopbackProfileSources::update(models::Profile profile)
{
    auto updating = m_files.update(std::move(profile));
    co_return co_await updating;
}

QString LoopbackProfileSources::profilePath(qint64 id) const
{
    return m_paths.getProfilePath(QString::number(id));
}

QString LoopbackProfileSources::providersDirPath(qint64 id) const
{
    return m_paths.getProvidersDirPath(QString::number(id));
}

} // namespace quorvel::actions::testing
