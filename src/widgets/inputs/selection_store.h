#pragma once
// Where the input pages keep their selections, one set of keys per page. The kit never sees
// the application's state: the application sets a store that keeps the sets there (so that
// other watchers see a page's selection), and until it does, and in tests, the kit's own
// store keeps them in memory.

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace quorvel::widgets {

class SelectionStore
{
public:
    /// Held by a page: the page's set lives, and `changed` is called after each change of
    /// it, for as long as the handle does.
    using Watch = std::shared_ptr<void>;

    virtual ~SelectionStore() = default;

    [[nodiscard]] virtual QSet<QString> read(const QString &key) const = 0;
    virtual void write(const QString &key, QSet<QString> set) = 0;
    [[nodiscard]] virtual Watch watch(const QString &key, std::function<void()> changed) = 0;

    /// The store new pages use: the one set, or the kit's own in memory.
    [[nodiscard]] static std::shared_ptr<SelectionStore> current();
    /// Null goes back to the kit's own store. Pages made before keep the store they started with.
    static void setCurrent(std::shared_ptr<SelectionStore> store);
};

/// The kit's own store: sets in memory, dropped with the last watch of their key.
class MemorySelectionStore final : public SelectionStore
{
public:
    MemorySelectionStore();
    ~MemorySelectionStore() override;

    [[nodiscard]] QSet<QString> read(const QString &key) const override;
    void write(const QString &key, QSet<QString> set) override;
    [[nodiscard]] Watch watch(const QString &key, std::function<void()> changed) override;

private:
    struct Entries;
    std::shared_ptr<Entries> m_entries;
};

} // namespace quorvel::widgets
