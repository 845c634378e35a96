#pragma once
// The geo-data files the core's geo rules read: which files there are, how a row describes
// the local copy, and the download that replaces one. A download is written beside the
// file and moved over it only once the whole body has arrived, so a failed or cut-short
// transfer leaves the old copy as it was.
#include <QDateTime>
#include <QObject>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

class QNetworkAccessManager;

class QSaveFile;

namespace quorvel::settings {

struct GeoItem
{
    QString label;    // also the core's geo type
    QString key;      // the key in the geo URL map
    QString fileName; // in the home folder
};

/// The four files in the order the resources page lists them.
[[nodiscard]] const std::array<GeoItem, 4> &geoItems();
/// The item of a key, or null.
[[nodiscard]] const GeoItem *geoItem(const QString &key);
/// "<size>  ·  <age>" of a file, or empty while it cannot be read (missing, not a file).
[[nodiscard]] QString fileInfoDesc(const QString &path, const QDateTime &now);

/// One download into a file of the home folder. The target's name comes from the fixed
/// table, never from the URL, and only http, https and ftp addresses are fetched.
class GeoDataDownload : public QObject
{
    Q_OBJECT
public:
    explicit GeoDataDownload(QObject *parent = nullptr);
    ~GeoDataDownload() override;

    /// Starts fetching `url` into `targetPath`; false (and `failed` is not sent) when a
    /// download runs already. A bad address or an unwritable target ends in `finished`.
    bool start(const QUrl &url, const QString &targetPath);
    [[nodiscard]] bool running() const { return m_reply != nullptr || m_pendingError; }

signals:
    /// Bytes so far and the announced total (-1 when unknown).
    void progress(qint64 received, qint64 total);
    /// Empty error on success; otherwise the old file is untouched.
    void finished(const QString &error);

private:
    void complete();
    void write(const QByteArray &bytes);
    void fail(const QString &error);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    qint64 m_written = 0;
    bool m_writeFailed = false;
    bool m_pendingError = false;
};

/// One row of the resources page: the item, the local file's line and its update.
class GeoDataItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QString label READ label NOTIFY keyChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY keyChanged)
    /// The folder the file lies in; the installed client's home folder unless set.
    Q_PROPERTY(QString homeDir READ homeDir WRITE setHomeDir NOTIFY homeDirChanged)
    Q_PROPERTY(QString fileInfo READ fileInfo NOTIFY fileInfoChanged)
    Q_PROPERTY(bool updating READ updating NOTIFY updatingChanged)
    /// 0..1 while the size is known, -1 while it is not.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
public:
    explicit GeoDataItem(QObject *parent = nullptr);

    [[nodiscard]] QString key() const { return m_key; }
    void setKey(const QString &key);
    [[nodiscard]] QString label() const;
    [[nodiscard]] QString fileName() const;
    [[nodiscard]] QString homeDir() const;
    void setHomeDir(const QString &dir);
    [[nodiscard]] QString fileInfo() const { return m_fileInfo; }
    [[nodiscard]] bool updating() const { return m_download.running(); }
    [[nodiscard]] double progress() const { return m_progress; }

    /// Reads the file again.
    Q_INVOKABLE void refresh();
    /// Fetches `url` over the file; ignored while an update runs.
    Q_INVOKABLE void update(const QString &url);

signals:
    void keyChanged();
    void homeDirChanged();
    void fileInfoChanged();
    void updatingChanged();
    void progressChanged();
    /// The update ended; `error` is empty on success.
    void updated(const QString &error);

private:
    [[nodiscard]] QString filePath() const;

    QString m_key;
    QString m_homeDir;
    QString m_fileInfo;
    double m_progress = -1;
    GeoDataDownload m_download;
};

} // namespace quorvel::settings
