#include "manager/theme_manager.h"

#include <algorithm>

namespace quorvel::manager {

double effectiveTextScale(const models::TextScale &setting, double platformScale)
{
    const double scale = setting.enable ? setting.scale : platformScale;
    return std::clamp(scale, 0.8, 1.4);
}

double adjustedTopInset(double topInset, double screenHeight)
{
    return topInset > screenHeight * 0.3 ? 20.0 : topInset;
}

} // namespace quorvel::manager
