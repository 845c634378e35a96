#pragma once
// The dashboard rules and fixed colours for QML: the product's own colours live
// here, so the pages hold no colour literal.
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvel::dashboard {

class DashboardRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor gold READ gold CONSTANT)
    Q_PROPERTY(QColor good READ good CONSTANT)
    Q_PROPERTY(QColor slow READ slow CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor upload READ upload CONSTANT)
    Q_PROPERTY(QColor download READ download CONSTANT)
    Q_PROPERTY(QColor coreConnected READ coreConnected CONSTANT)
    Q_PROPERTY(QColor coreStarting READ coreStarting CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor trendUpload READ trendUpload CONSTANT)
    Q_PROPERTY(QColor trendDownload READ trendDownload CONSTANT)
    Q_PROPERTY(QColor trendTotal READ trendTotal CONSTANT)
    Q_PROPERTY(int maxBodyWidth READ maxBodyWidth CONSTANT)
    Q_PROPERTY(int maxCardsWidth READ maxCardsWidth CONSTANT)
    Q_PROPERTY(int minCardWidth READ minCardWidth CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] static QColor accent() { return QColor(0xFF2F8AF7); }
    [[nodiscard]] static QColor gold() { return QColor(0xFFFFC847); }
    /// Material green 500, a delay below 600 ms.
    [[nodiscard]] static QColor good() { return QColor(0xFF4CAF50); }
    [[nodiscard]] static QColor slow() { return QColor(0xFFC57F0A); }
    /// Material red 500.
    [[nodiscard]] static QColor error() { return QColor(0xFFF44336); }
    [[nodiscard]] static QColor upload() { return QColor(0xFF35C88F); }
    [[nodiscard]] static QColor download() { return QColor(0xFFFF8A4B); }
    [[nodiscard]] static QColor coreConnected() { return QColor(0xFF17BF8F); }
    [[nodiscard]] static QColor coreStarting() { return QColor(0xFFFFA726); }
    [[nodiscard]] static QColor onAccent() { return QColor(0xFFFFFFFF); }
    [[nodiscard]] static QColor trendUpload() { return QColor(0xFF35AF64); }
    [[nodiscard]] static QColor trendDownload() { return QColor(0xFF17A6C9); }
    [[nodiscard]] static QColor trendTotal() { return QColor(0xFF1377F2); }
    [[nodiscard]] static int maxBodyWidth() { return 430; }
    [[nodiscard]] static int maxCardsWidth();
    [[nodiscard]] static int minCardWidth();

    /// `colour` at `alpha` (0..1).
    Q_INVOKABLE [[nodiscard]] static QColor withAlpha(const QColor &colour, double alpha);
    /// Lists of colours from QML: the first candidate with 3:1 against every backdrop.
    Q_INVOKABLE [[nodiscard]] static QColor focusRingColour(const QVariantList &candidates, const QVariantList &backdrops);
    /// A label's colour on `backdrop`: `preferred` when it reads at 4.5:1, else the first of
    /// the surface's text and the surface that does, else the most readable. Colours are
    /// passed one by one: inside a JavaScript array they reached C++ as invalid colours.
    Q_INVOKABLE [[nodiscard]] static QColor textColourOn(const QColor &preferred, const QColor &onSurface,
                                                         const QColor &surface, const QColor &backdrop);
    Q_INVOKABLE [[nodiscard]] static QString formatBytesValue(double bytes);
    /// The usage card's legend, for the room beside the donut and the two label widths.
    Q_INVOKABLE [[nodiscard]] static bool legendShown(double besideWidth, double uploadWidth, double downloadWidth);
    /// A radio row of the outbound-mode card.
    Q_INVOKABLE [[nodiscard]] static double modeRowHeight(double availableHeight, double bodyLineHeight);
    Q_INVOKABLE [[nodiscard]] static QString formatRate(double rate);
    /// Columns of the card grid for its width, the text scale and the spacing.
    Q_INVOKABLE [[nodiscard]] static int cardColumns(double width, double textScale, double spacing);
    Q_INVOKABLE [[nodiscard]] static QString countryName(const QString &code);
};

} // namespace quorvel::dashboard
