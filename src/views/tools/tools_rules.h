#pragma once
// The rules of the tools page, the settings hub and the hot-key, theme, about and developer
// screens as plain functions, so each can be checked without a window: which rows the hub
// holds in which state, the language choice, the recorder's reading of key events and its
// verdicts, the palette's edits, the colour grid and the links the client may open. The
// pages reach them through the ToolsRules singleton.
#include "common/timer_source.h"
#include "enum/enums.h"
#include "models/config.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvel::tools {

// ---------------------------------------------------------------------------
// Pages the hub and the tools page open

/// Every page the two lists open, by a name of our own. The table of their URLs lives in
/// one place (pageUrl) so a page written later is one line; a name without a page yet
/// opens the placeholder page.
[[nodiscard]] QString pageUrl(const QString &page);
[[nodiscard]] QString placeholderPageUrl();

// ---------------------------------------------------------------------------
// Settings hub

enum class HubSection { settings, more, other };

/// One row of the hub as the page draws it: texts are catalogue keys (`titleKey`,
/// `subtitleKey`) or fixed texts (`title`, `subtitle`), so they follow a language change.
struct HubRow
{
    QString id;
    HubSection section = HubSection::settings;
    QString icon; // name in the kit's Icons
    QString titleKey;
    QString title;
    QString subtitleKey;
    QString subtitle;
    QString page; // pageUrl() name; empty for rows that run their own action
    bool dividerAfter = false;
    bool operator==(const HubRow &) const = default;
};

/// One more-tools navigation item as the hub needs it.
struct MoreItem
{
    models::PageLabel label = models::PageLabel::requests;
    QString icon;
    std::optional<QString> description;
};

/// The hub's rows in order: the eight settings rows (the loopback tool only where the
/// platform has one), the more-tools rows with dividers between neighbours, then the
/// developer row (developer mode only) and the about row.
[[nodiscard]] QList<HubRow> hubRows(bool developerMode, const QList<MoreItem> &more, bool loopbackAvailable);
/// The UWP loopback exemption is a Windows facility: elsewhere its row is left out.
[[nodiscard]] bool loopbackToolAvailable();
/// The page name a more-tools label opens.
[[nodiscard]] QString morePage(models::PageLabel label);

// ---------------------------------------------------------------------------
// Language

/// The dialog's options in order; "" stands for none ("Default").
[[nodiscard]] QStringList languageOptions();
/// The option a stored language marks ("" for none), after the reading of
/// Utils.getLocaleForString ("zh-CN" and "zh_CN" are one locale); none when no option is it.
[[nodiscard]] std::optional<QString> languageOption(const std::optional<QString> &stored);
/// The catalogue key of a language's text: "defaultText" for none, else the stored text,
/// which the catalogue shows unchanged when it has no message of that name.
[[nodiscard]] QString languageTextKey(const std::optional<QString> &stored);

/// What the dialog's result writes. A dismissal keeps the stored language; only the
/// "Default" option resets it.
struct LanguageWrite
{
    bool write = false;
    std::optional<QString> locale;
    bool operator==(const LanguageWrite &) const = default;
};
/// `result`: none for a dismissal, "" for "Default", else the chosen option.
[[nodiscard]] LanguageWrite languageResult(const std::optional<QString> &result);

// ---------------------------------------------------------------------------
// Hot keys

/// The actions in the screen's order.
[[nodiscard]] QList<models::HotAction> hotActions();
/// HID usage code (keyboard page) of a Qt key code; none for a key we do not map.
[[nodiscard]] std::optional<qint64> hidUsageForQtKey(int qtKey);
/// The label of a stored key: "Unknown" outside the label table.
[[nodiscard]] QString hidKeyLabel(qint64 usage);
/// The first physical key of a modifier (what the recorder shows for it).
[[nodiscard]] qint64 modifierKey(models::KeyboardModifier modifier);
/// A binding's text: modifier labels joined by one blank, "+", the key's label; none
/// without a key (the row shows "No HotKey").
[[nodiscard]] std::optional<QString> hotKeySubtitle(const models::HotKeyAction &entry);

/// The recorder's view of the keyboard: which physical keys are held, fed by every key
/// event of the open dialog, and the combination recorded so far.
class KeyRecorder
{
public:
    explicit KeyRecorder(models::HotKeyAction start) : m_value(std::move(start)) {}
    /// A key press or repeat: the event's key becomes the key, the other held modifiers
    /// its modifiers. `modifiers` are the event's Qt modifier flags, which also report
    /// modifiers held down before the dialog opened.
    void press(int qtKey, int modifiers);
    /// A key release changes nothing recorded.
    void release(int qtKey);
    [[nodiscard]] const models::HotKeyAction &value() const { return m_value; }

private:
    models::HotKeyAction m_value;
    QList<qint64> m_held;
};

enum class HotKeyVerdict { store, incorrect, conflict };
/// Confirm's judgement: no usable key or no modifier is incorrect; the same key and set of
/// modifiers as any stored entry (its own too) is a conflict.
[[nodiscard]] HotKeyVerdict confirmVerdict(const models::HotKeyAction &recorded,
                                           const QList<models::HotKeyAction> &stored);
/// The list with the action's first entry replaced, or the entry appended.
[[nodiscard]] QList<models::HotKeyAction> updateOrAdd(const QList<models::HotKeyAction> &list,
                                                      const models::HotKeyAction &entry);

// ---------------------------------------------------------------------------
// Theme

inline constexpr qint64 kOpaque = 0xFF000000;
/// The palette keeps opaque colours: what is added is stored fully opaque.
[[nodiscard]] qint64 opaque(qint64 argb);
/// Two colours are one when their red, green and blue are.
[[nodiscard]] bool sameColor(qint64 a, qint64 b);
[[nodiscard]] bool sameColor(const std::optional<qint64> &a, const std::optional<qint64> &b);

[[nodiscard]] bool isPaletteDefault(const models::ThemeProps &props);
/// The list with the colour appended (opaque), or none when it holds that colour already.
[[nodiscard]] std::optional<QList<qint64>> addColor(const QList<qint64> &colors, qint64 argb);
/// Removal of the marked colour (its first occurrence); the primary colour falls back to
/// the default colour while the list still holds it, else to none.
[[nodiscard]] models::ThemeProps deleteColor(const models::ThemeProps &props, qint64 marked);
/// Primary colour, palette and variant to their defaults; the rest kept.
[[nodiscard]] models::ThemeProps resetPalette(const models::ThemeProps &props);
/// Where the palette dialog starts: the current primary colour (the system's without
/// one), fully opaque.
[[nodiscard]] qint64 paletteStart(const std::optional<qint64> &primary, qint64 systemSeed);

struct ColorGrid
{
    int columns = 0;
    double side = 0;
    bool operator==(const ColorGrid &) const = default;
};
inline constexpr double kGridSpacing = 16;
[[nodiscard]] ColorGrid colorGrid(double width);

[[nodiscard]] QList<models::DynamicSchemeVariant> schemeVariants();
[[nodiscard]] QString variantKey(models::DynamicSchemeVariant variant);
inline constexpr double kMinTextScale = 0.8;
inline constexpr double kMaxTextScale = 1.4;
[[nodiscard]] double clampTextScale(double scale);
[[nodiscard]] QString scalePercent(double scale);

// ---------------------------------------------------------------------------
// About

/// Only web links leave the client for the browser.
[[nodiscard]] bool isOpenableUrl(const QUrl &url);
/// The website row's title: the host in Unicode form.
[[nodiscard]] QString unicodeHost(const QUrl &url);

/// The about header's tap counter: five taps, each within a second of the one before,
/// switch developer mode on. The caller runs the one-second timer.
class TapCounter
{
public:
    static constexpr int kTaps = 5;
    /// Counts a tap; true when this tap completes the five (the counter then starts over).
    bool tap();
    void reset() { m_count = 0; }
    [[nodiscard]] int count() const { return m_count; }

private:
    int m_count = 0;
};

/// The counter with its one-second reset on a timer source; `onFive` runs when a tap
/// completes the five. Destroying it cancels the pending reset.
class TapDetector
{
public:
    TapDetector(common::TimerSource &timers, std::function<void()> onFive);
    ~TapDetector();
    TapDetector(const TapDetector &) = delete;
    TapDetector &operator=(const TapDetector &) = delete;

    void tap();
    void reset();
    [[nodiscard]] int count() const { return m_counter.count(); }

private:
    void cancelTimer();
    common::TimerSource &m_timers;
    std::function<void()> m_onFive;
    TapCounter m_counter;
    std::optional<common::TimerSource::TimerId> m_timer;
};

/// The developer screen's rows in order; the crash test only in a pre-release build.
[[nodiscard]] QStringList developerRows(bool preRelease);
/// The logs test's payload prefix for entry `i`.
[[nodiscard]] QString logsTestPrefix(int i);

} // namespace quorvel::tools
