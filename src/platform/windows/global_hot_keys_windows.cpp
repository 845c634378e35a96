// Global hot keys on Windows: RegisterHotKey for the UI thread (no window), so
// WM_HOTKEY arrives as a thread message, which Qt's dispatcher hands to native
// event filters. MOD_NOREPEAT makes a held key report one press.
#include "platform/global_hot_keys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QPointer>

#include <windows.h>

namespace quorvel::platform {

namespace {

using models::KeyboardModifier;

class WindowsGlobalHotKeys final : public GlobalHotKeys, public QAbstractNativeEventFilter
{
public:
    explicit WindowsGlobalHotKeys(QObject *parent)
        : GlobalHotKeys(parent)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~WindowsGlobalHotKeys() override
    {
        if (auto *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        unregisterAll();
    }

    [[nodiscard]] bool supported() const override { return true; }

    [[nodiscard]] std::optional<HotKeyError> registerHotKey(const QString &id, std::uint32_t hidUsage,
                                                            const QSet<KeyboardModifier> &modifiers) override
    {
        unregisterHotKey(id);
        const auto key = hidKey(hidUsage);
        if (!key)
            return HotKeyError::unknownKey;
        UINT mods = 0;
        if (modifiers.contains(KeyboardModifier::alt))
            mods |= MOD_ALT;
        if (modifiers.contains(KeyboardModifier::control))
            mods |= MOD_CONTROL;
        if (modifiers.contains(KeyboardModifier::shift))
            mods |= MOD_SHIFT;
        if (modifiers.contains(KeyboardModifier::meta))
            mods |= MOD_WIN;
        // Caps lock and fn have no hot-key modifier on Windows.
        if (mods == 0)
            return HotKeyError::noModifier;
        const int atom = m_nextAtom++;
        if (!::RegisterHotKey(nullptr, atom, mods | MOD_NOREPEAT, key->windowsVirtualKey))
            return ::GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? HotKeyError::conflict
                                                                      : HotKeyError::unknownKey;
        m_ids.insert(atom, id);
        return std::nullopt;
    }

    void unregisterHotKey(const QString &id) override
    {
        for (auto it = m_ids.begin(); it != m_ids.end(); ++it) {
            if (it.value() == id) {
                ::UnregisterHotKey(nullptr, it.key());
                m_ids.erase(it);
                return;
            }
        }
    }

    void unregisterAll() override
    {
        for (auto it = m_ids.constBegin(); it != m_ids.constEnd(); ++it)
            ::UnregisterHotKey(nullptr, it.key());
        m_ids.clear();
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_HOTKEY)
            return false;
        const auto it = m_ids.constFind(static_cast<int>(msg->wParam));
        if (it == m_ids.constEnd())
            return false;
        QPointer<GlobalHotKeys> self(this);
        QMetaObject::invokeMethod(
            this, [self, id = it.value()] { if (self) Q_EMIT self->activated(id); }, Qt::QueuedConnection);
        return true;
    }

private:
    QHash<int, QString> m_ids;
    int m_nextAtom = 1; // RegisterHotKey ids of an application lie in 0x0000..0xBFFF
};

} // namespace

std::unique_ptr<GlobalHotKeys> makePlatformGlobalHotKeys(QObject *parent)
{
    return std::make_unique<WindowsGlobalHotKeys>(parent);
}

} // namespace quorvel::platform
