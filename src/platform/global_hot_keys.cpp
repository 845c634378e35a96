#include "platform/global_hot_keys.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>

namespace quorvel::platform {

namespace {

// HID keyboard-page usages with their X11 keysyms and Windows virtual keys.
// Letters map to the lower-case keysym: X resolves the key from its unshifted
// symbol. Keypad Enter shares Enter's virtual key on Windows (it differs only
// by the extended flag, which RegisterHotKey cannot express).
constexpr std::array kKeys = std::to_array<HidKey>({
    {0x28, 0xff0d, 0x0d}, // Enter
    {0x29, 0xff1b, 0x1b}, // Escape
    {0x2a, 0xff08, 0x08}, // Backspace
    {0x2b, 0xff09, 0x09}, // Tab
    {0x2c, 0x0020, 0x20}, // Space
    {0x2d, 0x002d, 0xbd}, // - _
    {0x2e, 0x003d, 0xbb}, // = +
    {0x2f, 0x005b, 0xdb}, // [ {
    {0x30, 0x005d, 0xdd}, // ] }
    {0x31, 0x005c, 0xdc}, // \ |
    {0x33, 0x003b, 0xba}, // ; :
    {0x34, 0x0027, 0xde}, // ' "
    {0x35, 0x0060, 0xc0}, // ` ~
    {0x36, 0x002c, 0xbc}, // , <
    {0x37, 0x002e, 0xbe}, // . >
    {0x38, 0x002f, 0xbf}, // / ?
    {0x39, 0xffe5, 0x14}, // Caps Lock
    {0x46, 0xff61, 0x2c}, // Print Screen
    {0x47, 0xff14, 0x91}, // Scroll Lock
    {0x48, 0xff13, 0x13}, // Pause
    {0x49, 0xff63, 0x2d}, // Insert
    {0x4a, 0xff50, 0x24}, // Home
    {0x4b, 0xff55, 0x21}, // Page Up
    {0x4c, 0xffff, 0x2e}, // Delete
    {0x4d, 0xff57, 0x23}, // End
    {0x4e, 0xff56, 0x22}, // Page Down
    {0x4f, 0xff53, 0x27}, // Right
    {0x50, 0xff51, 0x25}, // Left
    {0x51, 0xff54, 0x28}, // Down
    {0x52, 0xff52, 0x26}, // Up
    {0x53, 0xff7f, 0x90}, // Num Lock
    {0x54, 0xffaf, 0x6f}, // Keypad /
    {0x55, 0xffaa, 0x6a}, // Keypad *
    {0x56, 0xffad, 0x6d}, // Keypad -
    {0x57, 0xffab, 0x6b}, // Keypad +
    {0x58, 0xff8d, 0x0d}, // Keypad Enter
    {0x62, 0xffb0, 0x60}, // Keypad 0
    {0x63, 0xffae, 0x6e}, // Keypad .
    {0x65, 0xff67, 0x5d}, // Application (menu)
});

} // namespace

std::optional<HidKey> hidKey(std::uint32_t usage)
{
    if (usage >= 0x04 && usage <= 0x1d) // a..z
        return HidKey{usage, 'a' + (usage - 0x04), 'A' + (usage - 0x04)};
    if (usage >= 0x1e && usage <= 0x26) // 1..9
        return HidKey{usage, '1' + (usage - 0x1e), '1' + (usage - 0x1e)};
    if (usage == 0x27) // 0 follows 9 on the keyboard page
        return HidKey{usage, '0', '0'};
    if (usage >= 0x3a && usage <= 0x45) // F1..F12
        return HidKey{usage, 0xffbe + (usage - 0x3a), 0x70 + (usage - 0x3a)};
    if (usage >= 0x68 && usage <= 0x73) // F13..F24
        return HidKey{usage, 0xffca + (usage - 0x68), 0x7c + (usage - 0x68)};
    if (usage >= 0x59 && usage <= 0x61) // Keypad 1..9
        return HidKey{usage, 0xffb1 + (usage - 0x59), 0x61 + (usage - 0x59)};
    const auto *it = std::find_if(kKeys.begin(), kKeys.end(), [usage](const HidKey &k) { return k.usage == usage; });
    if (it == kKeys.end())
        return std::nullopt;
    return *it;
}

const char *hotKeyErrorText(HotKeyError error)
{
    switch (error) {
    case HotKeyError::unsupported:
        return "global hot keys are not supported on this desktop";
    case HotKeyError::unknownKey:
        return "the key has no mapping on this platform";
    case HotKeyError::noModifier:
        return "a global hot key needs a modifier";
    case HotKeyError::conflict:
        return "the hot key is already taken by another program";
    }
    return "hot key error";
}

namespace {

class UnsupportedGlobalHotKeys final : public GlobalHotKeys
{
public:
    using GlobalHotKeys::GlobalHotKeys;
    [[nodiscard]] bool supported() const override { return false; }
    [[nodiscard]] std::optional<HotKeyError> registerHotKey(const QString &, std::uint32_t,
                                                            const QSet<models::KeyboardModifier> &) override
    {
        return HotKeyError::unsupported;
    }
    void unregisterHotKey(const QString &) override {}
    void unregisterAll() override {}
};

} // namespace

std::unique_ptr<GlobalHotKeys> makeUnsupportedGlobalHotKeys(QObject *parent)
{
    return std::make_unique<UnsupportedGlobalHotKeys>(parent);
}

} // namespace quorvel::platform

#include "moc_global_hot_keys.cpp"
