#include "tools_rules.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvel::tools {

using models::DynamicSchemeVariant;
using models::HotAction;
using models::HotKeyAction;
using models::KeyboardModifier;
using models::PageLabel;

// ---------------------------------------------------------------------------
// Pages

namespace {

// Pages of other areas not written yet map to "" and open the placeholder.
const QHash<QString, QString> &pageTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("settingsHub"), QStringLiteral("qrc:/Quorvel/Views/Tools/SettingsHub.qml")},
        {QStringLiteral("theme"), QStringLiteral("qrc:/Quorvel/Views/Tools/ThemeView.qml")},
        {QStringLiteral("hotKeys"), QStringLiteral("qrc:/Quorvel/Views/Tools/HotKeyView.qml")},
        {QStringLiteral("about"), QStringLiteral("qrc:/Quorvel/Views/Tools/AboutView.qml")},
        {QStringLiteral("developer"), QStringLiteral("qrc:/Quorvel/Views/Tools/DeveloperView.qml")},
        {QStringLiteral("accountRows"), QStringLiteral("qrc:/Quorvel/Views/Account/AccountRows.qml")},
        {QStringLiteral("trafficDetails"), QStringLiteral("qrc:/Quorvel/Views/Dashboard/TrafficDetailsPage.qml")},
        {QStringLiteral("config"), QStringLiteral("qrc:/Quorvel/Views/Settings/ConfigView.qml")},
        {QStringLiteral("networkDiagnostics"), QStringLiteral("qrc:/Quorvel/Views/Monitoring/NetworkDiagnosticsView.qml")},
        {QStringLiteral("advancedConfig"), QStringLiteral("qrc:/Quorvel/Views/Settings/AdvancedConfigView.qml")},
        {QStringLiteral("application"), QStringLiteral("qrc:/Quorvel/Views/Settings/ApplicationSettingView.qml")},
        {QStringLiteral("override"), QStringLiteral("qrc:/Quorvel/Views/Overrides/OverrideView.qml")},
        {QStringLiteral("invite"), QStringLiteral("qrc:/Quorvel/Views/Account/InvitePage.qml")},
        {QStringLiteral("tickets"), QStringLiteral("qrc:/Quorvel/Views/Account/TicketsPage.qml")},
        {QStringLiteral("announcements"), QStringLiteral("qrc:/Quorvel/Views/Account/AnnouncementsPage.qml")},
        {QStringLiteral("requests"), QStringLiteral("qrc:/Quorvel/Views/Monitoring/RequestsPage.qml")},
        {QStringLiteral("logs"), QStringLiteral("qrc:/Quorvel/Views/Monitoring/LogsPage.qml")},
        {QStringLiteral("resources"), QStringLiteral("qrc:/Quorvel/Views/Settings/ResourcesView.qml")},
        {QStringLiteral("connections"), QStringLiteral("qrc:/Quorvel/Views/Monitoring/ConnectionsPage.qml")},
    };
    return table;
}

} // namespace

QString placeholderPageUrl()
{
    return QStringLiteral("qrc:/Quorvel/Views/Tools/ToolsPlaceholderPage.qml");
}

QString pageUrl(const QString &page)
{
    const QString url = pageTable().value(page);
    return url.isEmpty() ? placeholderPageUrl() : url;
}

// ---------------------------------------------------------------------------
// Hub

bool loopbackToolAvailable()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QString morePage(PageLabel label)
{
    switch (label) {
    case PageLabel::requests: return QStringLiteral("requests");
    case PageLabel::connections: return QStringLiteral("connections");
    case PageLabel::resources: return QStringLiteral("resources");
    case PageLabel::logs: return QStringLiteral("logs");
    default: return QString();
    }
}

QList<HubRow> hubRows(bool developerMode, const QList<MoreItem> &more, bool loopbackAvailable)
{
    using S = HubSection;
    QList<HubRow> rows;
    auto add = [&rows](HubRow row) { rows.append(std::move(row)); };
    add({"locale", S::settings, "language", "language", {}, {}, {}, {}, false});
    add({"theme", S::settings, "palette", "theme", {}, "themeDesc", {}, "theme", false});
    add({"hotKeys", S::settings, "keyboard", "hotkeyManagement", {}, "hotkeyManagementDesc", {}, "hotKeys", false});
    if (loopbackAvailable) {
        add({"loopback", S::settings, "lock", "loopback", {}, "loopbackDesc", {}, {}, false});
    }
    add({"networkDiagnostics", S::settings, "networkCheck", {}, QString::fromUtf8("网络诊断"), {},
         QString::fromUtf8("检测域名或IP的TCP端口连通性"), "networkDiagnostics", false});
    add({"config", S::settings, "edit", "basicConfig", {}, "basicConfigDesc", {}, "config", false});
    add({"advancedConfig", S::settings, "construction", "advancedConfig", {}, "advancedConfigDesc", {},
         "advancedConfig", false});
    add({"application", S::settings, "settings", "application", {}, "applicationDesc", {}, "application", false});
    for (qsizetype i = 0; i < more.size(); ++i) {
        const MoreItem &item = more[i];
        add({QStringLiteral("more_") + QString::fromLatin1(models::enumName(item.label)), S::more, item.icon, {}, models::PageLabelExt::caption(item.label),
             item.description.value_or(QString()), {}, morePage(item.label), i + 1 < more.size()});
    }
    if (developerMode) {
        add({"developer", S::other, "terminal", "developerMode", {}, {}, {}, "developer", false});
    }
    add({"about", S::other, "info", "about", {}, {}, {}, "about", false});
    return rows;
}

// ---------------------------------------------------------------------------
// Language

QStringList languageOptions()
{
    return {QString(), QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("ru"), QStringLiteral("zh_CN")};
}

std::optional<QString> languageOption(const std::optional<QString> &stored)
{
    if (!stored) {
        return QString();
    }
    QString name = stored->trimmed();
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const qsizetype cut = name.indexOf(QLatin1Char('_'));
    if (cut >= 0) {
        name = name.left(cut).toLower() + name.mid(cut).toUpper();
    } else {
        name = name.toLower();
    }
    if (!name.isEmpty() && languageOptions().contains(name)) {
        return name;
    }
    return std::nullopt;
}

QString languageTextKey(const std::optional<QString> &stored)
{
    return stored ? *stored : QStringLiteral("defaultText");
}

LanguageWrite languageResult(const std::optional<QString> &result)
{
    if (!result) {
        return {};
    }
    if (result->isEmpty()) {
        return {true, std::nullopt};
    }
    return {true, *result};
}

// ---------------------------------------------------------------------------
// Hot keys

QList<HotAction> hotActions()
{
    return {HotAction::start, HotAction::view, HotAction::mode, HotAction::proxy, HotAction::tun};
}

namespace {

struct KeyRow
{
    qint64 usage;
    int qtKey;
    const char16_t *label = nullptr; // none: the Qt key's own character
};

// HID keyboard-page usages of the keys the label table knows, with the Qt key each
// arrives as; the left key of a pair stands for both sides.
const QList<KeyRow> &keyRows()
{
    static const QList<KeyRow> rows = [] {
        QList<KeyRow> r;
        for (int i = 0; i < 26; ++i) {
            r.append({0x04 + i, Qt::Key_A + i, nullptr});
        }
        for (int i = 0; i < 9; ++i) {
            r.append({0x1e + i, Qt::Key_1 + i, nullptr});
        }
        r.append({0x27, Qt::Key_0, nullptr});
        static const char16_t *const fKeys[] = {u"F1", u"F2", u"F3", u"F4",  u"F5",  u"F6",
                                                 u"F7", u"F8", u"F9", u"F10", u"F11", u"F12"};
        for (int i = 0; i < 12; ++i) {
            r.append({0x3a + i, Qt::Key_F1 + i, fKeys[i]});
        }
        const KeyRow fixed[] = {
            {0x28, Qt::Key_Return, u"ENTER"}, {0x28, Qt::Key_Enter, u"ENTER"}, {0x29, Qt::Key_Escape, u"ESCAPE"},
            {0x2a, Qt::Key_Backspace, u"BACKSPACE"}, {0x2b, Qt::Key_Tab, u"TAB"}, {0x2c, Qt::Key_Space, u"SPACE"},
            {0x2d, Qt::Key_Minus, u"-"}, {0x2e, Qt::Key_Equal, u"="}, {0x2f, Qt::Key_BracketLeft, u"["},
            {0x30, Qt::Key_BracketRight, u"]"}, {0x31, Qt::Key_Backslash, u"\\"}, {0x33, Qt::Key_Semicolon, u";"},
            {0x34, Qt::Key_Apostrophe, u"'"}, {0x35, Qt::Key_QuoteLeft, u"`"}, {0x36, Qt::Key_Comma, u","},
            {0x37, Qt::Key_Period, u"."}, {0x38, Qt::Key_Slash, u"/"}, {0x39, Qt::Key_CapsLock, u"CAPSLOCK"},
            {0x46, Qt::Key_Print, u"PRINTSCREEN"}, {0x47, Qt::Key_ScrollLock, u"SCROLLLOCK"},
            {0x48, Qt::Key_Pause, u"PAUSE"}, {0x49, Qt::Key_Insert, u"INSERT"}, {0x4a, Qt::Key_Home, u"HOME"},
            {0x4b, Qt::Key_PageUp, u"PAGEUP"}, {0x4c, Qt::Key_Delete, u"DELETE"}, {0x4d, Qt::Key_End, u"END"},
            {0x4e, Qt::Key_PageDown, u"PAGEDOWN"}, {0x4f, Qt::Key_Right, u"→"}, {0x50, Qt::Key_Left, u"←"},
            {0x51, Qt::Key_Down, u"↓"}, {0x52, Qt::Key_Up, u"↑"}, {0xe0, Qt::Key_Control, u"CTRL"},
            {0xe1, Qt::Key_Shift, u"SHIFT"}, {0xe2, Qt::Key_Alt, u"ALT"}, {0xe3, Qt::Key_Meta, u"WIN"},
            {0xe3, Qt::Key_Super_L, u"WIN"}, {0xe7, Qt::Key_Super_R, u"WIN"},
            // The right-hand modifiers arrive as their left twin's Qt key; they keep its label.
            {0xe4, -1, u"CTRL"}, {0xe5, -1, u"SHIFT"}, {0xe6, -1, u"ALT"},
        };
        for (const KeyRow &k : fixed) {
            r.append(k);
        }
        // Shifted punctuation arrives as its own Qt key; it is the same physical key.
        const KeyRow shifted[] = {
            {0x1e, Qt::Key_Exclam, nullptr}, {0x1f, Qt::Key_At, nullptr}, {0x20, Qt::Key_NumberSign, nullptr}, {0x21, Qt::Key_Dollar, nullptr},
            {0x22, Qt::Key_Percent, nullptr}, {0x23, Qt::Key_AsciiCircum, nullptr}, {0x24, Qt::Key_Ampersand, nullptr},
            {0x25, Qt::Key_Asterisk, nullptr}, {0x26, Qt::Key_ParenLeft, nullptr}, {0x27, Qt::Key_ParenRight, nullptr},
            {0x2d, Qt::Key_Underscore, nullptr}, {0x2e, Qt::Key_Plus, nullptr}, {0x2f, Qt::Key_BraceLeft, nullptr},
            {0x30, Qt::Key_BraceRight, nullptr}, {0x31, Qt::Key_Bar, nullptr}, {0x33, Qt::Key_Colon, nullptr}, {0x34, Qt::Key_QuoteDbl, nullptr},
            {0x35, Qt::Key_AsciiTilde, nullptr}, {0x36, Qt::Key_Less, nullptr}, {0x37, Qt::Key_Greater, nullptr}, {0x38, Qt::Key_Question, nullptr},
            {0x2b, Qt::Key_Backtab, nullptr},
        };
        for (const KeyRow &k : shifted) {
            r.append(k);
        }
        return r;
    }();
    return rows;
}

constexpr qint64 kFnUsage = -1; // the Fn key lives in the keyboard's firmware: no HID usage

KeyboardModifier const kModifierOrder[] = {KeyboardModifier::alt,  KeyboardModifier::capsLock,
                                           KeyboardModifier::control, KeyboardModifier::fn,
                                           KeyboardModifier::meta, KeyboardModifier::shift};

// The physical keys of each modifier, the first one naming it.
QList<qint64> modifierKeys(KeyboardModifier m)
{
    switch (m) {
    case KeyboardModifier::alt: return {0xe2, 0xe6};
    case KeyboardModifier::capsLock: return {0x39};
    case KeyboardModifier::control: return {0xe0, 0xe4};
    case KeyboardModifier::fn: return {kFnUsage};
    case KeyboardModifier::meta: return {0xe3, 0xe7};
    case KeyboardModifier::shift: return {0xe1, 0xe5};
    }
    return {};
}

std::optional<KeyboardModifier> flagModifier(Qt::KeyboardModifier flag)
{
    switch (flag) {
    case Qt::AltModifier: return KeyboardModifier::alt;
    case Qt::ControlModifier: return KeyboardModifier::control;
    case Qt::MetaModifier: return KeyboardModifier::meta;
    case Qt::ShiftModifier: return KeyboardModifier::shift;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<qint64> hidUsageForQtKey(int qtKey)
{
    for (const KeyRow &row : keyRows()) {
        if (row.qtKey == qtKey) {
            return row.usage;
        }
    }
    return std::nullopt;
}

QString hidKeyLabel(qint64 usage)
{
    if (usage == kFnUsage) {
        return QStringLiteral("FN");
    }
    for (const KeyRow &row : keyRows()) {
        if (row.usage == usage) {
            return row.label ? QString::fromUtf16(row.label) : QString(QChar(row.qtKey));
        }
    }
    return QStringLiteral("Unknown");
}

qint64 modifierKey(KeyboardModifier modifier)
{
    return modifierKeys(modifier).constFirst();
}

std::optional<QString> hotKeySubtitle(const HotKeyAction &entry)
{
    if (!entry.key) {
        return std::nullopt;
    }
    QStringList labels;
    for (KeyboardModifier m : entry.modifiers) {
        labels.append(hidKeyLabel(modifierKey(m)));
    }
    const QString key = hidKeyLabel(*entry.key);
    return labels.isEmpty() ? key : labels.join(QLatin1Char(' ')) + QLatin1Char('+') + key;
}

void KeyRecorder::press(int qtKey, int modifiers)
{
    // A key that is not in the table is still recorded, as 0 ("Unknown"), so the dialog
    // shows that something was pressed; Confirm refuses it.
    const qint64 usage = hidUsageForQtKey(qtKey).value_or(0);
    if (usage != 0 && !m_held.contains(usage)) {
        m_held.append(usage);
    }
    QList<KeyboardModifier> held;
    const auto flags = Qt::KeyboardModifiers::fromInt(modifiers);
    for (Qt::KeyboardModifier flag : {Qt::AltModifier, Qt::ControlModifier, Qt::MetaModifier, Qt::ShiftModifier}) {
        if (flags.testFlag(flag)) {
            held.append(*flagModifier(flag));
        }
    }
    models::OrderedSet<KeyboardModifier> set;
    for (KeyboardModifier m : kModifierOrder) {
        const QList<qint64> keys = modifierKeys(m);
        if (keys.contains(usage)) {
            continue; // the event's own key is the key, not a modifier
        }
        const bool down = held.contains(m)
            || std::any_of(keys.begin(), keys.end(), [this](qint64 k) { return m_held.contains(k); });
        if (down) {
            set.insert(m);
        }
    }
    m_value.key = usage;
    m_value.modifiers = set;
}

void KeyRecorder::release(int qtKey)
{
    if (const auto usage = hidUsageForQtKey(qtKey)) {
        m_held.removeAll(*usage);
    }
}

HotKeyVerdict confirmVerdict(const HotKeyAction &recorded, const QList<HotKeyAction> &stored)
{
    if (!recorded.key || *recorded.key <= 0 || recorded.modifiers.isEmpty()) {
        return HotKeyVerdict::incorrect;
    }
    const auto sameSet = [](const models::OrderedSet<KeyboardModifier> &a,
                            const models::OrderedSet<KeyboardModifier> &b) {
        if (a.size() != b.size()) {
            return false;
        }
        return std::all_of(a.begin(), a.end(), [&b](KeyboardModifier m) { return b.contains(m); });
    };
    for (const HotKeyAction &entry : stored) {
        if (entry.key == recorded.key && sameSet(entry.modifiers, recorded.modifiers)) {
            return HotKeyVerdict::conflict;
        }
    }
    return HotKeyVerdict::store;
}

QList<HotKeyAction> updateOrAdd(const QList<HotKeyAction> &list, const HotKeyAction &entry)
{
    QList<HotKeyAction> copy = list;
    for (HotKeyAction &existing : copy) {
        if (existing.action == entry.action) {
            existing = entry;
            return copy;
        }
    }
    copy.append(entry);
    return copy;
}

// ---------------------------------------------------------------------------
// Theme

qint64 opaque(qint64 argb)
{
    return (argb & 0xFFFFFF) | kOpaque;
}

bool sameColor(qint64 a, qint64 b)
{
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

bool sameColor(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return sameColor(*a, *b);
}

bool isPaletteDefault(const models::ThemeProps &props)
{
    return props.primaryColor == models::kDefaultPrimaryColor && props.primaryColors == models::defaultPrimaryColors()
        && props.schemeVariant == DynamicSchemeVariant::content;
}

std::optional<QList<qint64>> addColor(const QList<qint64> &colors, qint64 argb)
{
    if (std::any_of(colors.begin(), colors.end(), [argb](qint64 c) { return sameColor(c, argb); })) {
        return std::nullopt;
    }
    QList<qint64> copy = colors;
    copy.append(opaque(argb));
    return copy;
}

models::ThemeProps deleteColor(const models::ThemeProps &props, qint64 marked)
{
    models::ThemeProps next = props;
    next.primaryColors.removeOne(marked);
    if (props.primaryColor && sameColor(*props.primaryColor, marked)) {
        const bool defaultKept = std::any_of(next.primaryColors.begin(), next.primaryColors.end(),
                                             [](qint64 c) { return sameColor(c, models::kDefaultPrimaryColor); });
        next.primaryColor = defaultKept ? std::optional<qint64>(models::kDefaultPrimaryColor) : std::nullopt;
    }
    return next;
}

models::ThemeProps resetPalette(const models::ThemeProps &props)
{
    models::ThemeProps next = props;
    next.primaryColor = models::kDefaultPrimaryColor;
    next.primaryColors = models::defaultPrimaryColors();
    next.schemeVariant = DynamicSchemeVariant::content;
    return next;
}

qint64 paletteStart(const std::optional<qint64> &primary, qint64 systemSeed)
{
    return opaque(primary.value_or(systemSeed));
}

ColorGrid colorGrid(double width)
{
    if (width <= 0) {
        return {3, 0};
    }
    const int columns = std::max(3, static_cast<int>(std::ceil(width / 96.0)));
    const double side = (width - (columns - 1) * kGridSpacing) / columns;
    return {columns, std::max(0.0, side)};
}

QList<DynamicSchemeVariant> schemeVariants()
{
    using V = DynamicSchemeVariant;
    return {V::tonalSpot, V::fidelity, V::monochrome, V::neutral, V::vibrant,
            V::expressive, V::content, V::rainbow, V::fruitSalad};
}

QString variantKey(DynamicSchemeVariant variant)
{
    return QString::fromLatin1(models::enumName(variant)) + QStringLiteral("Scheme");
}

double clampTextScale(double scale)
{
    if (std::isnan(scale)) {
        return 1.0;
    }
    return std::clamp(scale, kMinTextScale, kMaxTextScale);
}

QString scalePercent(double scale)
{
    return QString::number(std::lround(scale * 100)) + QLatin1Char('%');
}

// ---------------------------------------------------------------------------
// About and developer

bool isOpenableUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString unicodeHost(const QUrl &url)
{
    return QUrl::fromAce(url.host(QUrl::FullyEncoded).toLatin1(), QUrl::IgnoreIDNWhitelist);
}

bool TapCounter::tap()
{
    ++m_count;
    if (m_count >= kTaps) {
        m_count = 0;
        return true;
    }
    return false;
}

TapDetector::TapDetector(common::TimerSource &timers, std::function<void()> onFive)
    : m_timers(timers), m_onFive(std::move(onFive))
{
}

TapDetector::~TapDetector()
{
    cancelTimer();
}

void TapDetector::cancelTimer()
{
    if (m_timer) {
        m_timers.cancel(*m_timer);
        m_timer.reset();
    }
}

void TapDetector::tap()
{
    cancelTimer();
    if (m_counter.tap()) {
        if (m_onFive) {
            m_onFive();
        }
        return;
    }
    m_timer = m_timers.startSingleShot(std::chrono::seconds(1), [this] {
        m_timer.reset();
        m_counter.reset();
    });
}

void TapDetector::reset()
{
    cancelTimer();
    m_counter.reset();
}

QStringList developerRows(bool preRelease)
{
    QStringList rows{QStringLiteral("messageTest"), QStringLiteral("logsTest")};
    if (preRelease) {
        rows.append(QStringLiteral("crashTest"));
    }
    rows.append({QStringLiteral("clearData"), QStringLiteral("pruneCache")});
    return rows;
}

QString logsTestPrefix(int i)
{
    return QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
}

} // namespace quorvel::tools
