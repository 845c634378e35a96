// What ProviderWatch and ProviderListModel share: the provider's name and
// argument, the container they read (their scope's or the root), and the
// subscription, which is remade when any of them changes.
#pragma once

#include "providers/qml/provider_registry.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace quorvel::providers::qml {

class ProviderScope;

class WatchBinding
{
public:
    /// `changed` runs after each change of the value and after each (re)subscription.
    WatchBinding(QObject *owner, std::function<void()> changed);
    ~WatchBinding();
    WatchBinding(const WatchBinding &) = delete;
    WatchBinding &operator=(const WatchBinding &) = delete;

    QString provider;
    QVariant arg;

    [[nodiscard]] ProviderScope *scope() const { return m_scope; }
    void setScope(ProviderScope *scope);

    /// Called once the QML object is complete; before that nothing subscribes.
    void complete();
    /// Subscribes anew (after a change of provider, argument or scope).
    void subscribe();
    void release();

    [[nodiscard]] WatchHandle *handle() const { return m_handle.get(); }
    [[nodiscard]] QString error() const;
    /// Runs a write; an error becomes a JavaScript exception (false returned).
    bool write(const std::function<void(WatchHandle &)> &fn);

private:
    void follow(ProviderScope *scope);

    QObject *m_owner;
    std::function<void()> m_changed;
    QPointer<ProviderScope> m_scope;   // given explicitly
    QPointer<ProviderScope> m_followed; // the one whose resets we follow
    QMetaObject::Connection m_aboutToReset;
    QMetaObject::Connection m_reset;
    bool m_complete = false;
    QString m_setupError;
    std::unique_ptr<WatchHandle> m_handle;
};

} // namespace quorvel::providers::qml
