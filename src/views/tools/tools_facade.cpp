#include "tools_facade.h"

#include "l10n/app_localizations.h"
#include "providers/qml/variant_convert.h"

#include <QColor>
#include <QHash>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QDesktopServices>

namespace quorvel::tools {

namespace pq = providers::qml;
using models::HotKeyAction;

namespace {

std::optional<QString> optionalText(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        return std::nullopt;
    }
    return v.toString();
}

QVariant optionalVariant(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant::fromValue(nullptr);
}

QString sectionName(HubSection s)
{
    switch (s) {
    case HubSection::settings: return QStringLiteral("settings");
    case HubSection::more: return QStringLiteral("more");
    case HubSection::other: return QStringLiteral("other");
    }
    return {};
}

// The navigation items carry Material icon names; the kit's symbol font names them its way.
QString kitIcon(const QString &material)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("view_timeline"), QStringLiteral("history")},
        {QStringLiteral("ballot"), QStringLiteral("list")},
        {QStringLiteral("storage"), QStringLiteral("storage")},
        {QStringLiteral("adb"), QStringLiteral("terminal")},
        {QStringLiteral("article"), QStringLiteral("article")},
    };
    return names.value(material, QStringLiteral("info"));
}

template <typename T>
std::optional<T> readRecord(const QVariant &v)
{
    try {
        return pq::fromVariant<T>(v);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

QString ToolsRules::lookup(const QString &key)
{
    // The loaded table first, then the catalogue's fall-back; the key itself when neither
    // has it, so a stored language without a message shows as it is.
    const QString loaded = l10n::AppLocalizations::lookup(key);
    if (loaded != key) {
        return loaded;
    }
    const QString text = l10n::AppLocalizations().text(key);
    return text.isEmpty() ? key : text;
}

QVariantList ToolsRules::actions()
{
    QVariantList out;
    for (models::HotAction a : hotActions()) {
        out.append(int(a));
    }
    return out;
}

QVariantList ToolsRules::variants()
{
    QVariantList out;
    for (models::DynamicSchemeVariant v : schemeVariants()) {
        out.append(int(v));
    }
    return out;
}

QVariantList ToolsRules::hubRows(bool developerMode, const QVariant &more)
{
    QList<MoreItem> items;
    const QVariantList list = more.toMap().value(QStringLiteral("navigationItems")).toList();
    for (const QVariant &v : list) {
        const QVariantMap m = v.toMap();
        bool ok = false;
        const int label = m.value(QStringLiteral("label")).toInt(&ok);
        if (!ok || label < 0 || label >= int(models::enumValues<models::PageLabel>().size())) {
            continue;
        }
        items.append({models::PageLabel(label), kitIcon(m.value(QStringLiteral("icon")).toString()),
                      optionalText(m.value(QStringLiteral("description")))});
    }
    QVariantList out;
    for (const HubRow &row : tools::hubRows(developerMode, items, loopbackToolAvailable())) {
        out.append(QVariantMap{
            {QStringLiteral("id"), row.id},
            {QStringLiteral("section"), sectionName(row.section)},
            {QStringLiteral("icon"), row.icon},
            {QStringLiteral("titleKey"), row.titleKey},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("subtitleKey"), row.subtitleKey},
            {QStringLiteral("subtitle"), row.subtitle},
            {QStringLiteral("page"), row.page},
            {QStringLiteral("dividerAfter"), row.dividerAfter},
        });
    }
    return out;
}

QVariant ToolsRules::languageOption(const QVariant &stored)
{
    const auto option = tools::languageOption(optionalText(stored));
    return option ? QVariant(*option) : QVariant();
}

QString ToolsRules::languageTextKey(const QVariant &stored)
{
    return tools::languageTextKey(optionalText(stored));
}

QVariantMap ToolsRules::languageResult(const QVariant &result)
{
    const LanguageWrite w = tools::languageResult(result.isValid() ? optionalText(result) : std::nullopt);
    // A dismissal is undefined; "Default" is the empty option, which isValid() keeps.
    return {{QStringLiteral("write"), w.write}, {QStringLiteral("locale"), optionalVariant(w.locale)}};
}

QString ToolsRules::actionTitleKey(int action)
{
    return QStringLiteral("action_") + QString::fromLatin1(models::enumName(models::HotAction(action)));
}

QString ToolsRules::hotKeySubtitle(const QVariant &entry)
{
    const auto e = readRecord<HotKeyAction>(entry);
    return e ? tools::hotKeySubtitle(*e).value_or(QString()) : QString();
}

int ToolsRules::confirmVerdict(const QVariant &recorded, const QVariant &stored)
{
    const auto r = readRecord<HotKeyAction>(recorded);
    const auto s = readRecord<QList<HotKeyAction>>(stored);
    if (!r) {
        return int(HotKeyVerdict::incorrect);
    }
    return int(tools::confirmVerdict(*r, s.value_or(QList<HotKeyAction>())));
}

QVariant ToolsRules::updateOrAdd(const QVariant &list, const QVariant &entry)
{
    const auto e = readRecord<HotKeyAction>(entry);
    const auto l = readRecord<QList<HotKeyAction>>(list);
    if (!e) {
        return list;
    }
    return pq::toVariant(tools::updateOrAdd(l.value_or(QList<HotKeyAction>()), *e));
}

QVariant ToolsRules::emptyEntry(int action)
{
    HotKeyAction e;
    e.action = models::HotAction(action);
    return pq::toVariant(e);
}

bool ToolsRules::isPaletteDefault(const QVariant &props)
{
    const auto p = readRecord<models::ThemeProps>(props);
    return p && tools::isPaletteDefault(*p);
}

QVariant ToolsRules::addColor(const QVariant &colors, double argb)
{
    const auto list = readRecord<QList<qint64>>(colors);
    const auto next = tools::addColor(list.value_or(QList<qint64>()), qint64(argb));
    return next ? pq::toVariant(*next) : QVariant();
}

QVariantMap ToolsRules::deleteColor(const QVariant &props, double marked)
{
    const auto p = readRecord<models::ThemeProps>(props);
    if (!p) {
        return {};
    }
    const models::ThemeProps next = tools::deleteColor(*p, qint64(marked));
    return {{QStringLiteral("primaryColor"), pq::toVariant(next.primaryColor)},
            {QStringLiteral("primaryColors"), pq::toVariant(next.primaryColors)}};
}

QVariantMap ToolsRules::resetPalette()
{
    const models::ThemeProps next = tools::resetPalette(models::ThemeProps{});
    return {{QStringLiteral("primaryColor"), pq::toVariant(next.primaryColor)},
            {QStringLiteral("primaryColors"), pq::toVariant(next.primaryColors)},
            {QStringLiteral("schemeVariant"), int(next.schemeVariant)}};
}

double ToolsRules::paletteStart(const QVariant &primary, double systemSeed)
{
    std::optional<qint64> p;
    if (primary.isValid() && !primary.isNull()) {
        p = primary.toLongLong();
    }
    return double(tools::paletteStart(p, qint64(systemSeed)));
}

bool ToolsRules::sameColor(const QVariant &a, const QVariant &b)
{
    const auto read = [](const QVariant &v) -> std::optional<qint64> {
        if (!v.isValid() || v.isNull()) {
            return std::nullopt;
        }
        return v.toLongLong();
    };
    return tools::sameColor(read(a), read(b));
}

QColor ToolsRules::color(double argb)
{
    return QColor::fromRgba(QRgb(quint32(qint64(argb))));
}

double ToolsRules::argb(const QColor &color)
{
    return double(quint32(color.rgba()));
}

QVariantMap ToolsRules::colorGrid(double width)
{
    const ColorGrid g = tools::colorGrid(width);
    return {{QStringLiteral("columns"), g.columns}, {QStringLiteral("side"), g.side}};
}

QString ToolsRules::variantKey(int variant)
{
    return tools::variantKey(models::DynamicSchemeVariant(variant));
}

bool ToolsRules::openUrl(const QString &url)
{
    const QUrl parsed(url);
    if (!tools::isOpenableUrl(parsed)) {
        return false;
    }
    return QDesktopServices::openUrl(parsed);
}

// ---------------------------------------------------------------------------

HotKeyRecorderState::~HotKeyRecorderState()
{
    setActive(false);
}

void HotKeyRecorderState::setActive(bool active)
{
    if (m_active == active) {
        return;
    }
    m_active = active;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (active) {
            app->installEventFilter(this);
        } else {
            app->removeEventFilter(this);
        }
    }
    emit activeChanged();
}

bool HotKeyRecorderState::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
        return false;
    }
    // Accepting the override keeps every shortcut from taking the key.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // A key event reaches the window first and is then passed on to items: count it once.
    if (!qobject_cast<QWindow *>(watched)) {
        return true;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyPress) {
        press(key->key(), (key->modifiers() & ~Qt::KeypadModifier).toInt());
    } else if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
        release(key->key());
    }
    return true;
}

void HotKeyRecorderState::setEntry(const QVariant &entry)
{
    m_entry = entry;
    const auto e = readRecord<HotKeyAction>(entry);
    m_recorder.emplace(e.value_or(HotKeyAction{}));
    emit changed();
}

QVariant HotKeyRecorderState::value() const
{
    return m_recorder ? pq::toVariant(m_recorder->value()) : QVariant();
}

QStringList HotKeyRecorderState::modifierLabels() const
{
    QStringList out;
    if (m_recorder) {
        for (models::KeyboardModifier m : m_recorder->value().modifiers) {
            out.append(hidKeyLabel(modifierKey(m)));
        }
    }
    return out;
}

QString HotKeyRecorderState::keyLabel() const
{
    return hasKey() ? hidKeyLabel(*m_recorder->value().key) : QString();
}

void HotKeyRecorderState::press(int qtKey, int modifiers)
{
    if (!m_recorder) {
        m_recorder.emplace(HotKeyAction{});
    }
    m_recorder->press(qtKey, modifiers);
    emit changed();
}

void HotKeyRecorderState::release(int qtKey)
{
    if (m_recorder) {
        m_recorder->release(qtKey);
    }
}

// ---------------------------------------------------------------------------

DeveloperModeDetector::DeveloperModeDetector(QObject *parent)
    : QObject(parent), m_detector(common::QtTimerSource::instance(), [this] { emit triggered(); })
{
}

} // namespace quorvel::tools

#include "moc_tools_facade.cpp"
