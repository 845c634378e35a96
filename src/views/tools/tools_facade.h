#pragma once
// The tools rules for QML (ToolsRules), the recorder's state (HotKeyRecorderState) and the
// about header's tap detector (DeveloperModeDetector). Records cross as the maps the
// state module gives them; none is undefined.
#include "tools_rules.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel::tools {

class ToolsRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString placeholderUrl READ placeholderUrl CONSTANT)
    Q_PROPERTY(bool loopbackAvailable READ loopbackAvailable CONSTANT)
    Q_PROPERTY(QStringList languageOptions READ languages CONSTANT)
    Q_PROPERTY(QVariantList hotActions READ actions CONSTANT)
    Q_PROPERTY(QVariantList schemeVariants READ variants CONSTANT)
    Q_PROPERTY(double minTextScale READ minScale CONSTANT)
    Q_PROPERTY(double maxTextScale READ maxScale CONSTANT)
    Q_PROPERTY(double defaultPrimaryColor READ defaultColor CONSTANT)
    /// The provider's brand blue of the tools page's and the hub's icons.
    Q_PROPERTY(QColor brandColor READ brandColor CONSTANT)
public:
    using QObject::QObject;

    [[nodiscard]] static QString placeholderUrl() { return placeholderPageUrl(); }
    [[nodiscard]] static bool loopbackAvailable() { return loopbackToolAvailable(); }
    [[nodiscard]] static QStringList languages() { return languageOptions(); }
    [[nodiscard]] static QVariantList actions();
    [[nodiscard]] static QVariantList variants();
    [[nodiscard]] static double minScale() { return kMinTextScale; }
    [[nodiscard]] static double maxScale() { return kMaxTextScale; }
    [[nodiscard]] static double defaultColor() { return double(models::kDefaultPrimaryColor); }
    [[nodiscard]] static QColor brandColor() { return QColor::fromRgba(QRgb(0xFF2F8AF7)); }

    /// The catalogue's text of `key`, or the key itself when the catalogue has none.
    Q_INVOKABLE static QString lookup(const QString &key);
    Q_INVOKABLE static QString pageUrl(const QString &page) { return tools::pageUrl(page); }
    /// The hub's rows: maps of id, section ("settings", "more", "other"), icon, titleKey,
    /// title, subtitleKey, subtitle, page and dividerAfter. `more`: the value of the
    /// more-tools selector state.
    Q_INVOKABLE static QVariantList hubRows(bool developerMode, const QVariant &more);

    /// `stored`: the stored language, or null/undefined for none.
    Q_INVOKABLE static QVariant languageOption(const QVariant &stored);
    Q_INVOKABLE static QString languageTextKey(const QVariant &stored);
    /// {write, locale}: whether the dialog's result is stored, and what (null for none).
    Q_INVOKABLE static QVariantMap languageResult(const QVariant &result);

    Q_INVOKABLE static QString actionTitleKey(int action);
    /// Empty for an entry without a key.
    Q_INVOKABLE static QString hotKeySubtitle(const QVariant &entry);
    Q_INVOKABLE static QString keyLabel(double usage) { return hidKeyLabel(qint64(usage)); }
    /// 0 store, 1 incorrect, 2 conflict.
    Q_INVOKABLE static int confirmVerdict(const QVariant &recorded, const QVariant &stored);
    Q_INVOKABLE static QVariant updateOrAdd(const QVariant &list, const QVariant &entry);
    /// The action's entry without a key.
    Q_INVOKABLE static QVariant emptyEntry(int action);

    Q_INVOKABLE static bool isPaletteDefault(const QVariant &props);
    /// The palette with the colour appended, or undefined when it holds that colour.
    Q_INVOKABLE static QVariant addColor(const QVariant &colors, double argb);
    /// {primaryColor, primaryColors} after the marked colour's removal.
    Q_INVOKABLE static QVariantMap deleteColor(const QVariant &props, double marked);
    /// {primaryColor, primaryColors, schemeVariant} at their defaults.
    Q_INVOKABLE static QVariantMap resetPalette();
    Q_INVOKABLE static double paletteStart(const QVariant &primary, double systemSeed);
    Q_INVOKABLE static bool sameColor(const QVariant &a, const QVariant &b);
    /// ARGB number to a colour and back (QML colours are doubles per channel).
    Q_INVOKABLE static QColor color(double argb);
    Q_INVOKABLE static double argb(const QColor &color);
    /// {columns, side}
    Q_INVOKABLE static QVariantMap colorGrid(double width);
    Q_INVOKABLE static QString variantKey(int variant);
    Q_INVOKABLE static double clampTextScale(double scale) { return tools::clampTextScale(scale); }
    Q_INVOKABLE static QString scalePercent(double scale) { return tools::scalePercent(scale); }

    Q_INVOKABLE static bool isOpenableUrl(const QString &url) { return tools::isOpenableUrl(QUrl(url)); }
    Q_INVOKABLE static QString unicodeHost(const QString &url) { return tools::unicodeHost(QUrl(url)); }
    /// Opens a web link in the browser; anything but http and https is refused.
    Q_INVOKABLE static bool openUrl(const QString &url);
    Q_INVOKABLE static QStringList developerRows(bool preRelease) { return tools::developerRows(preRelease); }
};

/// The recorder dialog's combination: while `active` it sees every key event of the
/// application before anything else and keeps it from the rest of the application (no
/// shortcut fires and Escape is recorded like any other key), and reports the recorded
/// entry and the labels the dialog shows.
class HotKeyRecorderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    /// The entry the dialog was opened with (a map of the stored record).
    Q_PROPERTY(QVariant entry READ entry WRITE setEntry NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY changed)
    /// Labels of the modifiers' first keys, in the stored order.
    Q_PROPERTY(QStringList modifierLabels READ modifierLabels NOTIFY changed)
    Q_PROPERTY(QString keyLabel READ keyLabel NOTIFY changed)
public:
    using QObject::QObject;
    ~HotKeyRecorderState() override;

    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);
    [[nodiscard]] QVariant entry() const { return m_entry; }
    void setEntry(const QVariant &entry);
    [[nodiscard]] QVariant value() const;
    [[nodiscard]] bool hasKey() const { return m_recorder && m_recorder->value().key.has_value(); }
    [[nodiscard]] QStringList modifierLabels() const;
    [[nodiscard]] QString keyLabel() const;

    Q_INVOKABLE void press(int qtKey, int modifiers);
    Q_INVOKABLE void release(int qtKey);

signals:
    void changed();
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_active = false;
    QVariant m_entry;
    std::optional<KeyRecorder> m_recorder;
};

/// The about header's tap detector for QML: five quick taps emit triggered().
class DeveloperModeDetector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DeveloperModeDetector(QObject *parent = nullptr);

    Q_INVOKABLE void handleTap() { m_detector.tap(); }
    Q_INVOKABLE void resetCounter() { m_detector.reset(); }

signals:
    void triggered();

private:
    TapDetector m_detector;
};

} // namespace quorvel::tools
