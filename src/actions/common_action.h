// Start toggle, mode cycling, the update-check result, and the run-time
// clock's two sampling steps.
#pragma once

#include "actions/action_base.h"

namespace quorvel::actions {

/// The release check of the provider's update service: the newer release
/// ("tag_name", "body", "download_url"), or none when there is no newer
/// version or the check failed.
class UpdateChecker
{
public:
    virtual ~UpdateChecker() = default;
    virtual QCoro::Task<std::optional<Json>> checkForUpdate() = 0;
};

extern const st::Computed<std::shared_ptr<UpdateChecker>> updateCheckerProvider;

class CommonAction : public ActionBase
{
    Q_OBJECT
public:
    Q_INVOKABLE void updateRunTime();
    QCoro::Task<> updateTraffic();
    Q_INVOKABLE void updateStart();
    Q_INVOKABLE void updateMode();
    QCoro::Task<> autoCheckUpdate();
    QCoro::Task<> checkUpdateResultHandle(std::optional<Json> data, bool isUser = false);

    /// The rich text of a release: its tag as a headline, then one line per item of its notes.
    [[nodiscard]] static QList<MessageSpan> releaseMessage(const Json &data);
};

extern const st::NotifierProvider<CommonAction> commonActionProvider;

} // namespace quorvel::actions
