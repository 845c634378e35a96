// Global hot keys: the HID key table, and real key grabs on the X server
// (Xvfb), with key presses sent from a second client through XTEST as a
// keyboard would.
#include "platform/global_hot_keys.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>

using namespace quorvel::platform;
using quorvel::models::KeyboardModifier;

namespace {

struct KeyRow
{
    std::uint32_t usage;
    std::optional<std::uint32_t> keysym;
    std::uint32_t virtualKey;
};

TEST(HidKeyTable, MapsUsagesToBothPlatforms)
{
    const KeyRow rows[] = {
        {0x04, 'a', 'A'},       {0x1d, 'z', 'Z'},       {0x1e, '1', '1'},       {0x26, '9', '9'},
        {0x27, '0', '0'},       {0x28, 0xff0d, 0x0d},   {0x2c, ' ', 0x20},      {0x38, '/', 0xbf},
        {0x3a, 0xffbe, 0x70},   {0x45, 0xffc9, 0x7b},   {0x68, 0xffca, 0x7c},   {0x73, 0xffd5, 0x87},
        {0x4c, 0xffff, 0x2e},   {0x52, 0xff52, 0x26},   {0x58, 0xff8d, 0x0d},   {0x59, 0xffb1, 0x61},
        {0x61, 0xffb9, 0x69},   {0x62, 0xffb0, 0x60},   {0x00, std::nullopt, 0}, {0x03, std::nullopt, 0},
        {0x32, std::nullopt, 0}, {0x74, std::nullopt, 0}, {0xe0, std::nullopt, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.usage);
        const auto key = hidKey(row.usage);
        ASSERT_EQ(key.has_value(), row.keysym.has_value());
        if (!key)
            continue;
        EXPECT_EQ(key->usage, row.usage);
        EXPECT_EQ(key->x11Keysym, *row.keysym);
        EXPECT_EQ(key->windowsVirtualKey, row.virtualKey);
    }
}

TEST(GlobalHotKeys, UnsupportedDesktopRefusesEveryRegistration)
{
    const auto keys = makeUnsupportedGlobalHotKeys();
    EXPECT_FALSE(keys->supported());
    EXPECT_EQ(keys->registerHotKey("a", 0x04, {KeyboardModifier::control}), HotKeyError::unsupported);
}

constexpr std::uint32_t kF9 = 0x42;
constexpr std::uint32_t kF10 = 0x43;
constexpr std::uint32_t kK = 0x0e;
constexpr std::uint32_t kF11 = 0x44;

/// A second X client: presses keys through XTEST and can hold grabs of its own.
class OtherClient
{
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_symbols(xcb_key_symbols_alloc(m_connection))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
    {
    }
    ~OtherClient()
    {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    [[nodiscard]] xcb_keycode_t code(xcb_keysym_t sym) const
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, sym);
        const xcb_keycode_t first = codes != nullptr ? codes[0] : 0;
        std::free(codes);
        return first;
    }
    void key(xcb_keysym_t sym, bool down)
    {
        xcb_test_fake_input(m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code(sym), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        sync();
    }
    void tap(xcb_keysym_t sym)
    {
        key(sym, true);
        key(sym, false);
    }
    /// Holds the modifiers, taps the key (or holds it long enough for the
    /// server's auto-repeat to start), and lets go in reverse order.
    void chord(std::initializer_list<xcb_keysym_t> modifiers, xcb_keysym_t sym, int holdMs = 0)
    {
        for (auto m : modifiers)
            key(m, true);
        key(sym, true);
        if (holdMs > 0)
            QTest::qWait(holdMs);
        key(sym, false);
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
            key(*it, false);
    }
    [[nodiscard]] bool grab(xcb_keysym_t sym, std::uint16_t modifiers)
    {
        auto cookie = xcb_grab_key_checked(m_connection, 1, m_root, modifiers, code(sym), XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }
    void ungrab(xcb_keysym_t sym, std::uint16_t modifiers)
    {
        xcb_ungrab_key(m_connection, code(sym), m_root, modifiers);
        sync();
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
    xcb_window_t m_root;
};

constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kAltL = 0xffe9;
constexpr xcb_keysym_t kShiftL = 0xffe1;
constexpr xcb_keysym_t kNumLock = 0xff7f;
constexpr xcb_keysym_t kF9Sym = 0xffc6;
constexpr xcb_keysym_t kF10Sym = 0xffc7;
constexpr xcb_keysym_t kKSym = 'k';
constexpr xcb_keysym_t kF11Sym = 0xffc8;

class X11HotKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (runs under xvfb-run with the xcb platform)";
        keys = makePlatformGlobalHotKeys();
        ASSERT_TRUE(keys->supported());
        spy = std::make_unique<QSignalSpy>(keys.get(), &GlobalHotKeys::activated);
    }

    /// Activations seen so far. A sentinel hot key pressed last marks the end:
    /// the server delivers events in order, so once it arrives every earlier
    /// press has been handled, without guessing a wait.
    QList<QString> settle()
    {
        static const QString sentinel = QStringLiteral("sentinel");
        EXPECT_EQ(keys->registerHotKey(sentinel, kF11, {KeyboardModifier::control, KeyboardModifier::shift}),
                  std::nullopt);
        other.chord({kControlL, kShiftL}, kF11Sym);
        const auto arrived = [this] {
            return std::any_of(spy->cbegin(), spy->cend(),
                               [](const QList<QVariant> &args) { return args.at(0).toString() == sentinel; });
        };
        EXPECT_TRUE(QTest::qWaitFor(arrived, 10000));
        QList<QString> ids;
        for (const auto &args : std::as_const(*spy)) {
            if (args.at(0).toString() == sentinel)
                break;
            ids.append(args.at(0).toString());
        }
        spy->clear();
        return ids;
    }

    std::unique_ptr<GlobalHotKeys> keys;
    std::unique_ptr<QSignalSpy> spy;
    OtherClient other;
};

TEST_F(X11HotKeys, PressReachesTheBindingOnlyWithItsModifiers)
{
    // Not an F key: the server's keymap keeps Ctrl+Alt+F1..F12 for switching terminals.
    ASSERT_EQ(keys->registerHotKey("view", kK, {KeyboardModifier::control, KeyboardModifier::alt}), std::nullopt);

    other.chord({kControlL, kAltL}, kKSym);
    EXPECT_EQ(settle(), QList<QString>{"view"});

    other.chord({kControlL}, kKSym);
    other.chord({kControlL, kAltL, kShiftL}, kKSym);
    other.tap(kKSym);
    EXPECT_TRUE(settle().isEmpty());

    // Num Lock on must not disable the hot key.
    other.tap(kNumLock);
    other.chord({kControlL, kAltL}, kKSym);
    other.tap(kNumLock);
    EXPECT_EQ(settle(), QList<QString>{"view"});

    // A held key repeats (auto-repeat starts after 660 ms); the binding runs once.
    other.chord({kControlL, kAltL}, kKSym, 1500);
    EXPECT_EQ(settle(), QList<QString>{"view"});
}

TEST_F(X11HotKeys, UnregisterReleasesTheGrab)
{
    ASSERT_EQ(keys->registerHotKey("a", kF9, {KeyboardModifier::control}), std::nullopt);
    ASSERT_EQ(keys->registerHotKey("b", kF10, {KeyboardModifier::control}), std::nullopt);
    EXPECT_FALSE(other.grab(kF9Sym, XCB_MOD_MASK_CONTROL)) << "our grab must hold the key";

    keys->unregisterHotKey("a");
    other.chord({kControlL}, kF9Sym);
    other.chord({kControlL}, kF10Sym);
    EXPECT_EQ(settle(), QList<QString>{"b"});
    EXPECT_TRUE(other.grab(kF9Sym, XCB_MOD_MASK_CONTROL));
    other.ungrab(kF9Sym, XCB_MOD_MASK_CONTROL);

    keys->unregisterAll();
    other.chord({kControlL}, kF10Sym);
    EXPECT_TRUE(settle().isEmpty());
    EXPECT_TRUE(other.grab(kF10Sym, XCB_MOD_MASK_CONTROL));
    other.ungrab(kF10Sym, XCB_MOD_MASK_CONTROL);
}

TEST_F(X11HotKeys, KeyHeldByAnotherProgramIsAConflictAndNothingIsLeftGrabbed)
{
    ASSERT_TRUE(other.grab(kF10Sym, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2));

    EXPECT_EQ(keys->registerHotKey("mode", kF10, {KeyboardModifier::control, KeyboardModifier::shift}),
              HotKeyError::conflict);
    // The variants taken before the refusal were given back.
    EXPECT_TRUE(other.grab(kF10Sym, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    other.ungrab(kF10Sym, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    other.ungrab(kF10Sym, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2);

    EXPECT_EQ(keys->registerHotKey("mode", kF10, {KeyboardModifier::control, KeyboardModifier::shift}), std::nullopt);
}

TEST_F(X11HotKeys, BindingsThatCannotBeGrabbedAreRefused)
{
    EXPECT_EQ(keys->registerHotKey("x", kF9, {}), HotKeyError::noModifier);
    EXPECT_EQ(keys->registerHotKey("x", kF9, {KeyboardModifier::fn}), HotKeyError::noModifier);
    EXPECT_EQ(keys->registerHotKey("x", 0x00, {KeyboardModifier::control}), HotKeyError::unknownKey);
    // Nothing was grabbed by the refusals.
    EXPECT_TRUE(other.grab(kF9Sym, 0));
    other.ungrab(kF9Sym, 0);
}

} // namespace
