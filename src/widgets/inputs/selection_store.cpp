#include "widgets/inputs/selection_store.h"

#include <QHash>

#include <list>

namespace quorvel::widgets {

namespace {
std::shared_ptr<SelectionStore> &installed()
{
    static std::shared_ptr<SelectionStore> store;
    return store;
}
} // namespace

std::shared_ptr<SelectionStore> SelectionStore::current()
{
    if (const auto &store = installed())
        return store;
    static const auto own = std::make_shared<MemorySelectionStore>();
    return own;
}

void SelectionStore::setCurrent(std::shared_ptr<SelectionStore> store)
{
    installed() = std::move(store);
}

struct MemorySelectionStore::Entries {
    struct Entry {
        QSet<QString> set;
        // One per live watch; a listener is removed by its watch's end.
        std::list<std::function<void()>> listeners;
    };
    QHash<QString, Entry> byKey;
};

MemorySelectionStore::MemorySelectionStore() : m_entries(std::make_shared<Entries>()) {}

MemorySelectionStore::~MemorySelectionStore() = default;

QSet<QString> MemorySelectionStore::read(const QString &key) const
{
    const auto it = m_entries->byKey.constFind(key);
    return it == m_entries->byKey.cend() ? QSet<QString>() : it->set;
}

void MemorySelectionStore::write(const QString &key, QSet<QString> set)
{
    auto it = m_entries->byKey.find(key);
    // Nothing watches the key: nothing keeps its set either.
    if (it == m_entries->byKey.end() || it->set == set)
        return;
    it->set = std::move(set);
    // A listener may end its own watch: call copies.
    const auto listeners = it->listeners;
    for (const auto &listener : listeners)
        listener();
}

SelectionStore::Watch MemorySelectionStore::watch(const QString &key, std::function<void()> changed)
{
    auto &entry = m_entries->byKey[key];
    const auto at = entry.listeners.insert(entry.listeners.end(), std::move(changed));
    const std::weak_ptr<Entries> entries = m_entries;
    return std::shared_ptr<void>(nullptr, [entries, key, at](void *) {
        const auto alive = entries.lock();
        if (!alive)
            return;
        auto it = alive->byKey.find(key);
        if (it == alive->byKey.end())
            return;
        it->listeners.erase(at);
        if (it->listeners.empty())
            alive->byKey.erase(it);
    });
}

} // namespace quorvel::widgets
