#pragma once
// System-wide hot keys: a key with modifiers that reaches the client while
// another program has the keyboard focus. The settings store keys as USB HID
// usage codes (keyboard page) so that a binding means the same physical key on
// every platform and keyboard layout; each platform maps the code to its own
// key identifier here.
#include "enum/enums.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvel::platform {

/// One physical key: its HID usage code and the platform identifiers it maps to.
struct HidKey
{
    std::uint32_t usage = 0;   // USB HID keyboard page usage, e.g. 0x04 for A
    std::uint32_t x11Keysym = 0;
    std::uint32_t windowsVirtualKey = 0;
};

/// The key for a HID usage code, or none when the code names no key we map.
[[nodiscard]] std::optional<HidKey> hidKey(std::uint32_t usage);

/// Why a registration did not take.
enum class HotKeyError {
    unsupported,   // the desktop offers no global hot keys (Wayland, no display)
    unknownKey,    // the usage code names no key of the table
    noModifier,    // no modifier the platform can express: a bare key would be taken from every program
    conflict,      // another program holds the same key and modifiers
};

[[nodiscard]] const char *hotKeyErrorText(HotKeyError error);

/// `GlobalHotKeys`: registers and unregisters system-wide hot keys by
/// identifier and reports presses. UI thread only.
class GlobalHotKeys : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalHotKeys() override = default;

    /// Whether this desktop can deliver global hot keys at all.
    [[nodiscard]] virtual bool supported() const = 0;

    /// Registers `id` for the key with these modifiers. `fn` has no meaning
    /// outside the keyboard's firmware and is ignored; caps lock is honoured
    /// where the platform can express it. A held key reports one press.
    [[nodiscard]] virtual std::optional<HotKeyError>
    registerHotKey(const QString &id, std::uint32_t hidUsage, const QSet<models::KeyboardModifier> &modifiers) = 0;

    virtual void unregisterHotKey(const QString &id) = 0;
    virtual void unregisterAll() = 0;

Q_SIGNALS:
    /// A registered hot key was pressed; delivered through the event loop.
    void activated(const QString &id);
};

/// The implementation for the running desktop: Win32 `RegisterHotKey` on
/// Windows, key grabs on the X11 root window on Linux, and an implementation
/// that refuses every registration as unsupported elsewhere (Wayland has no
/// general API for them).
[[nodiscard]] std::unique_ptr<GlobalHotKeys> makePlatformGlobalHotKeys(QObject *parent = nullptr);

/// The refusing implementation, for desktops without global hot keys.
[[nodiscard]] std::unique_ptr<GlobalHotKeys> makeUnsupportedGlobalHotKeys(QObject *parent = nullptr);

} // namespace quorvel::platform
