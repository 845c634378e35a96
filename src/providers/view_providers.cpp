#include "providers/view_providers.h"

namespace quorvel::providers {

models::ViewMode viewModeOf(double width)
{
    if (width <= 600)
        return models::ViewMode::mobile;
    if (width <= 840)
        return models::ViewMode::laptop;
    return models::ViewMode::desktop;
}

} // namespace quorvel::providers
