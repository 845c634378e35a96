#pragma once
// The settings screens' rules as plain functions: the integer reading the input rows
// share, the validators of the keep-alive, test-URL and port fields (none means valid)
// and the port dialog's reading of its five texts. The QML rows call them through the
// SettingsRules singleton so a row and its dialog judge alike.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace quorvel::settings {

using Verdict = std::optional<QString>;

/// Decimal integer with an optional sign, blanks around it ignored, leading zeros allowed
/// ("07890" reads 7890); none for anything else or a value outside the int range.
[[nodiscard]] std::optional<int> readInteger(const QString &text);
/// True when the text holds a character that has no place in a one-line field: a C0/C1
/// control character (tab, newline, NUL...) or a line or paragraph separator.
[[nodiscard]] bool hasControlCharacters(const QString &text);

[[nodiscard]] Verdict validateKeepAliveInterval(const QString &text);
[[nodiscard]] Verdict validateTestUrl(const QString &text);

/// A text row that must not be empty (`emptyTip` naming `title`) and must stay on one line
/// (`oneLineTip` naming `title` for a control character). Blanks count as text.
[[nodiscard]] Verdict validateRequired(const QString &text, const QString &title);
/// Whether an edited geo-data address may be stored: one line, http, https or ftp with a host.
[[nodiscard]] bool isGeoUrl(const QString &text);

/// The five listener ports in the dialog's order.
enum class PortField { mixed = 0, port, socks, redir, tproxy };
inline constexpr int portFieldCount = 5;
using PortTexts = std::array<QString, portFieldCount>;
inline constexpr int minPort = 1024;
inline constexpr int maxPort = 49151;
inline constexpr int defaultMixedPort = 7890;

/// The catalogue key of a port field's label.
[[nodiscard]] QString portLabelKey(PortField field);
/// One field of the port dialog, judged against the other four whether they are shown or
/// not; a conflict compares the numbers, so "07890" and " 7890" clash with "7890".
[[nodiscard]] Verdict validatePort(PortField field, const PortTexts &texts);
/// The five values Submit writes, or none while any text (a hidden one too) is no integer.
[[nodiscard]] std::optional<std::array<int, portFieldCount>> readPorts(const PortTexts &texts);

/// The rules for QML; empty text means valid.
class SettingsRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int defaultMixedPort READ mixedDefault CONSTANT)
    Q_PROPERTY(int defaultKeepAliveInterval READ keepAliveDefault CONSTANT)
    Q_PROPERTY(QString defaultTestUrl READ testUrlDefault CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] int mixedDefault() const { return defaultMixedPort; }
    [[nodiscard]] int keepAliveDefault() const { return 30; }
    [[nodiscard]] QString testUrlDefault() const;

    Q_INVOKABLE QString keepAliveInterval(const QString &t) const { return validateKeepAliveInterval(t).value_or(QString()); }
    Q_INVOKABLE QString testUrl(const QString &t) const { return validateTestUrl(t).value_or(QString()); }
    /// `texts`: the five field texts in the dialog's order.
    Q_INVOKABLE QString port(int field, const QStringList &texts) const;
    /// The five values to write, or an empty list when Submit must write nothing.
    Q_INVOKABLE QVariantList ports(const QStringList &texts) const;
    /// The integer a text reads as, or undefined.
    Q_INVOKABLE QVariant integer(const QString &text) const;
    Q_INVOKABLE bool oneLine(const QString &text) const { return !hasControlCharacters(text); }
    Q_INVOKABLE QString required(const QString &text, const QString &title) const { return validateRequired(text, title).value_or(QString()); }
    Q_INVOKABLE bool geoUrl(const QString &text) const { return isGeoUrl(text); }
    /// The default download address of each geo-data key ("geoip", "geosite", "mmdb", "asn").
    Q_INVOKABLE QVariantMap defaultGeoUrls() const;
    /// The default DNS section, in the form the settings rows read.
    Q_INVOKABLE QVariant defaultDns() const;
};

} // namespace quorvel::settings
