#include "manager/theme_manager.h"

#include "common/extensions.h"
#include "providers/settings_providers.h"

#include <algorithm>

namespace quorvel::manager {

double effectiveTextScale(const models::TextScale &setting, double platformScale)
{
    const double scale = setting.enable ? setting.scale : platformScale;
    return common::NumExt::clampTextScale(scale);
}

double adjustedTopInset(double topInset, double screenHeight)
{
    return topInset > screenHeight * 0.3 ? 20.0 : topInset;
}

TextScaleFeed::TextScaleFeed(state::Container &container, double platformScale, std::function<void(double)> apply)
{
    m_subscription = container.listen<models::ThemeProps>(
        providers::themeSettingProvider,
        [platformScale, apply = std::move(apply)](const std::optional<models::ThemeProps> &previous,
                                                  const models::ThemeProps &next) {
            if (!previous || previous->textScale != next.textScale)
                apply(effectiveTextScale(next.textScale, platformScale));
        },
        true);
}

} // namespace quorvel::manager
