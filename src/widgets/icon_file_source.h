#pragma once
// The file behind an icon address: the cached copy of the process-wide icon cache first,
// then a fresh download when the copy was missing or stale. The first download of an
// address the cache did not hold goes to the recorder the application sets.

#include <QImage>
#include <QObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace quorvel::common {
class IconCache;
}

namespace quorvel::widgets {

class IconFileSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The icon's address; a new address starts over from no file.
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    /// The file to draw, or an empty URL while none is known.
    Q_PROPERTY(QUrl file READ file NOTIFY fileChanged)
    /// Drawn as SVG: the address ends with ".svg" (lower case only).
    Q_PROPERTY(bool isSvg READ isSvg NOTIFY urlChanged)

public:
    using Recorder = std::function<void(const QString &url)>;

    explicit IconFileSource(QObject *parent = nullptr);
    ~IconFileSource() override;

    [[nodiscard]] QString url() const { return m_url; }
    void setUrl(const QString &url);
    [[nodiscard]] QUrl file() const { return m_file; }
    [[nodiscard]] bool isSvg() const;

    /// The cache every source reads; null goes back to the process-wide one, which is made
    /// on first use in the client's icon folder.
    static void setIconCache(common::IconCache *cache);
    /// What records a first download (the client keeps the icon records in its database);
    /// until one is set, a first download is only logged.
    static void setRecorder(Recorder recorder);

signals:
    void urlChanged();
    void fileChanged();

private:
    void start();
    void setFile(const QUrl &file);

    QString m_url;
    QUrl m_file;
    // Bumped by every new address and on destruction: a stream that belongs to an older
    // one delivers nothing here any more (it still fills the cache and records).
    std::shared_ptr<quint64> m_generation;
};

/// An image given inline as Base64 ("…base64,<data>"), drawn from memory, fitted into the
/// item and centred. `embedded` tells whether `src` holds such data at all; `valid` whether
/// it could be drawn.
class Base64Image : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString src READ src WRITE setSrc NOTIFY srcChanged)
    Q_PROPERTY(bool embedded READ embedded NOTIFY srcChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY srcChanged)

public:
    explicit Base64Image(QQuickItem *parent = nullptr);

    [[nodiscard]] QString src() const { return m_src; }
    void setSrc(const QString &src);
    [[nodiscard]] bool embedded() const { return m_embedded; }
    [[nodiscard]] bool valid() const { return !m_image.isNull(); }
    /// Whether `text` is inline data at all, read without this item's own state: a binding
    /// that asks this while the item is being made must not set `src` early (that re-enters
    /// the bindings that follow `embedded`).
    Q_INVOKABLE [[nodiscard]] bool isData(const QString &text) const;

    void paint(QPainter *painter) override;

signals:
    void srcChanged();

private:
    QString m_src;
    bool m_embedded = false;
    QImage m_image;
};

} // namespace quorvel::widgets
