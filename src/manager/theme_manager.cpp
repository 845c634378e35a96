#include "manager/theme_manager.h"

#include "common/extensions.h"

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

} // namespace quorvel::manager
