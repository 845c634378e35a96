// The profile sources without a provider account: subscriptions come from any
// address over the real download path (a loopback server in tests) and go
// through the real profile files in the test's home.
#pragma once

#include "actions/profiles_action.h"
#include "common/app_path.h"
#include "common/profile_service.h"
#include "common/request.h"

namespace quorvel::actions::testing {

class LoopbackProfileSources final : public ProfileSources
{
public:
    LoopbackProfileSources(common::Request &request, common::ProfileService &files, const common::AppPath &paths)
        : m_request(request), m_files(files), m_paths(paths)
    {
    }

    QCoro::Task<panel::QuorvelDownloadedProfile> downloadProfile(QString url) override;
    [[nodiscard]] bool hasSession() const override { return false; }
    QCoro::Task<bool> restoreSession() override;
    QCoro::Task<> ensureApiConfig() override;
    QCoro::Task<models::Profile> saveFile(models::Profile profile, QByteArray bytes) override;
    QCoro::Task<models::Profile> update(models::Profile profile) override;
    [[nodiscard]] QString profilePath(qint64 id) const override;
    [[nodiscard]] QString providersDirPath(qint64 id) const override;

private:
    common::Request &m_request;
    common::ProfileService &m_files;
    const common::AppPath &m_paths;
};

} // namespace quorvel::actions::testing
