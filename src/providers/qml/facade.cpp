#include "providers/qml/facade.h"

namespace quorvel::providers::qml {

namespace {
struct Installed {
    state::Container *container = nullptr;
};
Installed &installed()
{
    static Installed i;
    return i;
}
} // namespace

void installContainer(state::Container *root)
{
    installed().container = root;
}

state::Container *installedContainer()
{
    return installed().container;
}

void resetFacade()
{
    installed() = Installed{};
}

} // namespace quorvel::providers::qml
