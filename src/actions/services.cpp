#include "actions/app_services.h"
#include "actions/platform_services.h"
#include "actions/session_state.h"
#include "actions/uiservices.h"

namespace quorvel::actions {

const st::Computed<std::shared_ptr<common::AppPath>> appPathProvider{
    "appPathProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<common::AppPath>>("appPathProvider")};
const st::Computed<std::shared_ptr<common::ProfileService>> profileServiceProvider{
    "profileServiceProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<common::ProfileService>>("profileServiceProvider")};
const st::Computed<QString> packageUserAgentProvider{
    "packageUserAgentProvider", st::Lifetime::KeepAlive,
    [](st::Ref &) { return common::packageUserAgent(QCoreApplication::applicationVersion()); }};
const st::Computed<std::shared_ptr<PlatformServices>> platformServicesProvider{
    "platformServicesProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<PlatformServices>>("platformServicesProvider")};
const st::NotifierProvider<SessionStateNotifier> sessionStateProvider{"sessionStateProvider",
                                                                      st::Lifetime::KeepAlive};
const st::Computed<std::shared_ptr<UiServices>> uiServicesProvider{
    "uiServicesProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<UiServices>>("uiServicesProvider")};

} // namespace quorvel::actions
