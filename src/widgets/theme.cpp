#include "widgets/theme.h"

#include "widgets/color_ext.h"
#include "widgets/emoji.h"
#include "widgets/subscription_line.h"

#include "common/extensions.h"
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QSignalBlocker>

#include <algorithm>

namespace quorvel::widgets {

QString installFonts()
{
    static const QString family = [] {
        QFont::insertSubstitution(QStringLiteral("Twemoji"), QStringLiteral("Noto Color Emoji"));
        QFont::insertSubstitution(QStringLiteral("JetBrainsMono"), QStringLiteral("JetBrains Mono"));
        // Chinese captions fall back to a CJK face after Roboto.
        QFont::insertSubstitutions(QStringLiteral("Roboto"),
                                   {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Color Emoji")});
        const QString shipped = addIconFont();
        return shipped.isEmpty() ? QStringLiteral("Material Symbols Outlined") : shipped;
    }();
    return family;
}

QString addIconFont()
{
    // Quietly: the application announces a changed font database, and every window
    // that exists answers at its next scene-graph sync, with the GUI thread blocked, by
    // dropping the process's font caches and laying out all of its text again. The
    // client's root window is made just before its bindings first read Theme, so its
    // first frame paid for that, and for nothing: those bindings run before any of its
    // text is laid out, and no text can name the icon family before this returns it.
    const QSignalBlocker quiet(QCoreApplication::instance());
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/quorvel/fonts/MaterialSymbolsOutlined.ttf"));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    return families.value(0);
}

Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_scheme(new ColorScheme(this))
    , m_measure(new Measure(1.0, this))
    , m_iconFamily(installFonts())
{
    connect(m_scheme, &ColorScheme::changed, this, &Theme::colorsChanged);
}

void Theme::setTextScale(double scale)
{
    scale = common::NumExt::clampTextScale(scale);
    if (qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    delete m_measure;
    m_measure = new Measure(scale, this);
    m_styleSpecs.clear();
    emit textScaleChanged();
}

QVariantMap Theme::typeScaleMap() const
{
    QVariantMap map;
    for (const TextStyleSpec &s : typeScale()) {
        const QString name = QLatin1String(s.name);
        map.insert(name, QVariantMap{{QStringLiteral("size"), m_measure->fontSize(name)},
                                     {QStringLiteral("line"), m_measure->lineHeight(name)},
                                     {QStringLiteral("weight"), s.weight},
                                     {QStringLiteral("tracking"), s.tracking}});
    }
    return map;
}

QVariantMap Theme::styleSpec(const QString &style, double textScale) const
{
    const bool current = qFuzzyCompare(common::NumExt::clampTextScale(textScale), m_textScale);
    if (current) {
        if (const auto found = m_styleSpecs.constFind(style); found != m_styleSpecs.cend())
            return *found;
    }
    std::optional<TextStyleSpec> spec = textStyle(style);
    const QString name = spec ? style : QStringLiteral("bodyMedium");
    if (!spec)
        spec = textStyle(name);
    const Measure other(common::NumExt::clampTextScale(textScale));
    const Measure &measure = current ? *m_measure : other;
    QVariantMap map{{QStringLiteral("size"), measure.fontSize(name)},
                    {QStringLiteral("line"), measure.lineHeight(name)},
                    {QStringLiteral("weight"), spec->weight},
                    {QStringLiteral("tracking"), spec->tracking}};
    if (current)
        m_styleSpecs.insert(style, map);
    return map;
}

QColor Theme::darken3PrimaryContainer() const
{
    return color_ext::blendDarken(m_scheme->primaryContainer(), 0.3, m_scheme->dark());
}

QColor Theme::darken2SecondaryContainer() const
{
    return color_ext::blendDarken(m_scheme->secondaryContainer(), 0.2, m_scheme->dark());
}

QColor Theme::pageBackground(const ColorScheme &scheme)
{
    return scheme.dark() ? scheme.surface() : QColor(0xFFF6FAFF);
}

QColor Theme::navigationBackground(const ColorScheme &scheme)
{
    return scheme.dark() ? scheme.surfaceContainer() : scheme.surface();
}

QColor Theme::pageBackground() const
{
    return pageBackground(*m_scheme);
}

QColor Theme::navigationBackground() const
{
    return navigationBackground(*m_scheme);
}

double Theme::ap(double value, double scale)
{
    return common::NumExt::ap(value, scale);
}

double Theme::mAp(double value, double scale)
{
    return common::NumExt::mAp(value, scale);
}

double Theme::getWidgetHeight(int rows) const
{
    return std::max(0.0, rows * (ap(80.0) + mAp(14.0)) - mAp(14.0));
}

QColor Theme::opacity(const QColor &color, int step)
{
    const int alpha = color_ext::alphaForStep(step);
    return alpha < 0 ? color : color_ext::withAlpha(color, alpha);
}

QColor Theme::withAlpha(const QColor &color, double alpha)
{
    return color_ext::withAlpha(color, static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
}

QString Theme::hex(const QColor &color) { return color_ext::hex(color); }
QColor Theme::darken(const QColor &color) { return color_ext::darken(color); }

QColor Theme::blendDarken(const QColor &color, double amount, ColorScheme *scheme) const
{
    return color_ext::blendDarken(color, amount, (scheme ? scheme : m_scheme)->dark());
}

QString Theme::emojiRichText(const QString &text) { return widgets::emojiRichText(text); }

QVariantMap Theme::subscriptionLine(qint64 upload, qint64 download, qint64 total, qint64 expire)
{
    const auto line = widgets::subscriptionLine(models::SubscriptionInfo{upload, download, total, expire},
                                                l10n::AppLocalizations{}.infiniteTime());
    if (!line)
        return {{QStringLiteral("visible"), false}, {QStringLiteral("progress"), 0.0}, {QStringLiteral("text"), QString()}};
    return {{QStringLiteral("visible"), true}, {QStringLiteral("progress"), line->progress},
            {QStringLiteral("text"), line->text}};
}

QString Theme::keyLabel(int key)
{
    static const QHash<int, QString> labels = [] {
        QHash<int, QString> h;
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            h.insert(k, QString(QChar(k)));
        for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
            h.insert(k, QString(QChar(k)));
        for (int i = 0; i < 12; ++i)
            h.insert(Qt::Key_F1 + i, QStringLiteral("F%1").arg(i + 1));
        const std::pair<int, const char16_t *> fixed[] = {
            {Qt::Key_Return, u"ENTER"}, {Qt::Key_Enter, u"ENTER"}, {Qt::Key_Escape, u"ESCAPE"},
            {Qt::Key_Backspace, u"BACKSPACE"}, {Qt::Key_Tab, u"TAB"}, {Qt::Key_Space, u"SPACE"},
            {Qt::Key_Minus, u"-"}, {Qt::Key_Equal, u"="}, {Qt::Key_BracketLeft, u"["}, {Qt::Key_BracketRight, u"]"},
            {Qt::Key_Backslash, u"\\"}, {Qt::Key_Semicolon, u";"}, {Qt::Key_Apostrophe, u"\""},
            {Qt::Key_QuoteLeft, u"`"}, {Qt::Key_Comma, u","}, {Qt::Key_Period, u"."}, {Qt::Key_Slash, u"/"},
            {Qt::Key_CapsLock, u"CAPSLOCK"}, {Qt::Key_Home, u"HOME"}, {Qt::Key_PageUp, u"PAGEUP"},
            {Qt::Key_Delete, u"DELETE"}, {Qt::Key_End, u"END"}, {Qt::Key_PageDown, u"PAGEDOWN"},
            {Qt::Key_Right, u"→"}, {Qt::Key_Left, u"←"}, {Qt::Key_Down, u"↓"}, {Qt::Key_Up, u"↑"},
            {Qt::Key_Control, u"CTRL"}, {Qt::Key_Shift, u"SHIFT"}, {Qt::Key_Alt, u"ALT"}, {Qt::Key_Meta, u"WIN"},
            {Qt::Key_Super_L, u"WIN"}, {Qt::Key_Super_R, u"WIN"},
        };
        for (const auto &[key, label] : fixed)
            h.insert(key, QString::fromUtf16(label));
        return h;
    }();
    return labels.value(key, QStringLiteral("Unknown"));
}

} // namespace quorvel::widgets

#include "moc_theme.cpp"
