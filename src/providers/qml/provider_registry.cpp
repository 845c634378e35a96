#include "providers/qml/provider_registry.h"

#include "providers/qml/provider_adapters.h"

namespace quorvel::providers::qml {

namespace {

// Every provider a screen may name, one line each. The injected services
// (database, core queries, IP lookup, timers, clock) stay out of QML.
registry::Table makeTable()
{
    registry::Table t;
    registry::addSettingsAndRunTime(t);
    registry::addViewState(t);
    registry::addListsAndProfiles(t);
    registry::addProxiesState(t);
    return t;
}

const registry::Table &table()
{
    static const registry::Table t = makeTable();
    return t;
}

} // namespace

const ProviderAdapter *findProvider(const QString &name)
{
    const auto &t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

QStringList providerNames()
{
    QStringList out;
    for (const auto &[name, adapter] : table())
        out.append(name);
    return out;
}

} // namespace quorvel::providers::qml
