// Global hot keys on X11: a passive key grab on the root window for each
// binding. Grabs are per modifier state, so each binding is grabbed once for
// every combination of the lock modifiers the user did not ask for (Num Lock,
// and Caps Lock unless the binding names it); otherwise a hot key would stop
// working whenever Num Lock is on.
#include "platform/global_hot_keys.h"

#include "common/common_print.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace quorvel::platform {

namespace {

using models::KeyboardModifier;

constexpr std::uint16_t kNumLockMask = XCB_MOD_MASK_2;

struct Grab
{
    xcb_keycode_t keycode = 0;
    std::uint16_t modifiers = 0; // without the lock variants
    bool ignoresCapsLock = true;
};

class X11GlobalHotKeys final : public GlobalHotKeys, public QAbstractNativeEventFilter
{
public:
    X11GlobalHotKeys(xcb_connection_t *connection, QObject *parent)
        : GlobalHotKeys(parent)
        , m_connection(connection)
        , m_symbols(xcb_key_symbols_alloc(connection))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11GlobalHotKeys() override
    {
        if (auto *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        unregisterAll();
        xcb_key_symbols_free(m_symbols);
    }

    [[nodiscard]] bool supported() const override { return true; }

    [[nodiscard]] std::optional<HotKeyError> registerHotKey(const QString &id, std::uint32_t hidUsage,
                                                            const QSet<KeyboardModifier> &modifiers) override
    {
        unregisterHotKey(id);
        const auto key = hidKey(hidUsage);
        if (!key)
            return HotKeyError::unknownKey;
        std::uint16_t mask = 0;
        if (modifiers.contains(KeyboardModifier::alt))
            mask |= XCB_MOD_MASK_1;
        if (modifiers.contains(KeyboardModifier::control))
            mask |= XCB_MOD_MASK_CONTROL;
        if (modifiers.contains(KeyboardModifier::shift))
            mask |= XCB_MOD_MASK_SHIFT;
        if (modifiers.contains(KeyboardModifier::meta))
            mask |= XCB_MOD_MASK_4;
        const bool capsLock = modifiers.contains(KeyboardModifier::capsLock);
        if (mask == 0)
            return HotKeyError::noModifier;
        if (capsLock)
            mask |= XCB_MOD_MASK_LOCK;

        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, key->x11Keysym);
        if (codes == nullptr || codes[0] == XCB_NO_SYMBOL) {
            std::free(codes);
            return HotKeyError::unknownKey;
        }
        const Grab grab{codes[0], mask, !capsLock};
        std::free(codes);

        QList<std::uint16_t> taken;
        for (const auto variant : lockVariants(grab)) {
            // owner_events off: while the grab is active every key event goes to
            // the root window, the release included. With it on, a release while
            // one of our own windows has the focus went to that window, the key
            // stayed "down" here and every later press counted as a repeat.
            const auto cookie = xcb_grab_key_checked(m_connection, 0, m_root, grab.modifiers | variant, grab.keycode,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
                std::free(error);
                for (const auto done : taken)
                    xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers | done);
                xcb_flush(m_connection);
                return HotKeyError::conflict;
            }
            taken.append(variant);
        }
        xcb_flush(m_connection);
        m_grabs.insert(id, grab);
        return std::nullopt;
    }

    void unregisterHotKey(const QString &id) override
    {
        const auto it = m_grabs.constFind(id);
        if (it == m_grabs.constEnd())
            return;
        for (const auto variant : lockVariants(*it))
            xcb_ungrab_key(m_connection, it->keycode, m_root, it->modifiers | variant);
        xcb_flush(m_connection);
        m_down.remove(it->keycode);
        m_grabs.erase(it);
    }

    void unregisterAll() override
    {
        const auto ids = m_grabs.keys();
        for (const auto &id : ids)
            unregisterHotKey(id);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const auto type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (type == XCB_KEY_RELEASE) {
            // A release ends the press wherever it is reported (a grab taken by
            // an older build, or the focus moving during the press, can send it
            // to a client window); only the root's belongs to the hot key alone.
            if (!m_down.contains(key->detail) && key->event != m_root)
                return false;
            // Without detectable auto-repeat a held key sends release and press
            // pairs with one time stamp; remembering the release tells them apart.
            m_down.remove(key->detail);
            m_lastRelease.insert(key->detail, key->time);
            return key->event == m_root && matchId(key->detail, key->state).has_value();
        }
        if (key->event != m_root)
            return false;
        const auto id = matchId(key->detail, key->state);
        if (!id)
            return false;
        const bool repeat = m_down.contains(key->detail) || m_lastRelease.value(key->detail, 0) == key->time;
        m_down.insert(key->detail);
        if (!repeat) {
            QPointer<GlobalHotKeys> self(this);
            QMetaObject::invokeMethod(
                this, [self, id = *id] { if (self) Q_EMIT self->activated(id); }, Qt::QueuedConnection);
        }
        return true;
    }

private:
    [[nodiscard]] static QList<std::uint16_t> lockVariants(const Grab &grab)
    {
        if (!grab.ignoresCapsLock)
            return {0, kNumLockMask};
        return {0, kNumLockMask, XCB_MOD_MASK_LOCK, static_cast<std::uint16_t>(kNumLockMask | XCB_MOD_MASK_LOCK)};
    }

    [[nodiscard]] std::optional<QString> matchId(xcb_keycode_t keycode, std::uint16_t state) const
    {
        constexpr std::uint16_t relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                           XCB_MOD_MASK_4 | XCB_MOD_MASK_LOCK;
        for (auto it = m_grabs.constBegin(); it != m_grabs.constEnd(); ++it) {
            std::uint16_t mask = relevant;
            if (it->ignoresCapsLock)
                mask &= ~XCB_MOD_MASK_LOCK;
            if (it->keycode == keycode && (state & mask) == it->modifiers)
                return it.key();
        }
        return std::nullopt;
    }

    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
    xcb_window_t m_root = 0;
    QHash<QString, Grab> m_grabs;
    QSet<xcb_keycode_t> m_down;
    QHash<xcb_keycode_t, xcb_timestamp_t> m_lastRelease;
};

} // namespace

std::unique_ptr<GlobalHotKeys> makePlatformGlobalHotKeys(QObject *parent)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (app != nullptr) {
        if (auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>()) {
            if (auto *connection = x11->connection())
                return std::make_unique<X11GlobalHotKeys>(connection, parent);
        }
    }
    common::CommonPrint::instance().log(
        QStringLiteral("global hot keys are not supported on the %1 platform")
            .arg(app != nullptr ? QGuiApplication::platformName() : QStringLiteral("headless")),
        models::LogLevel::warning);
    return makeUnsupportedGlobalHotKeys(parent);
}

} // namespace quorvel::platform
