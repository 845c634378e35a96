#include "views/settings/geo_data.h"

#include "actions/app_services.h"
#include "common/app_path.h"
#include "common/extensions.h"
#include "l10n/app_localizations.h"
#include "models/traffic_show.h"
#include "providers/qml/facade.h"
#include "providers/state/container.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace quorvel::settings {

const std::array<GeoItem, 4> &geoItems()
{
    static const std::array<GeoItem, 4> items{{
        {QStringLiteral("GEOIP"), QStringLiteral("geoip"), QStringLiteral("GEOIP.dat")},
        {QStringLiteral("GEOSITE"), QStringLiteral("geosite"), QStringLiteral("GEOSITE.dat")},
        {QStringLiteral("MMDB"), QStringLiteral("mmdb"), QStringLiteral("GEOIP.metadb")},
        {QStringLiteral("ASN"), QStringLiteral("asn"), QStringLiteral("ASN.mmdb")},
    }};
    return items;
}

const GeoItem *geoItem(const QString &key)
{
    for (const GeoItem &item : geoItems()) {
        if (item.key == key) {
            return &item;
        }
    }
    return nullptr;
}

QString fileInfoDesc(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        return {};
    }
    const l10n::AppLocalizations messages;
    return models::TrafficShowExt::show(models::NumExt::traffic(static_cast<double>(info.size())))
        + QStringLiteral("  ·  ")
        + common::DateTimeExtension::getLastUpdateTimeDesc(info.lastModified(), messages, now);
}

// ---------------------------------------------------------------------------

GeoDataDownload::GeoDataDownload(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

GeoDataDownload::~GeoDataDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_file) {
        m_file->cancelWriting();
    }
}

bool GeoDataDownload::start(const QUrl &url, const QString &targetPath)
{
    if (running()) {
        return false;
    }
    if (!common::StringExtension::isUrl(url.toString())) {
        fail(QStringLiteral("Invalid url"));
        return true;
    }
    QDir().mkpath(QFileInfo(targetPath).absolutePath());
    m_file = std::make_unique<QSaveFile>(targetPath);
    if (!m_file->open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("cannot write %1: %2").arg(targetPath, m_file->errorString()));
        return true;
    }
    m_written = 0;
    m_writeFailed = false;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (m_reply && m_file) {
            write(m_reply->readAll());
        }
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &GeoDataDownload::progress);
    connect(m_reply, &QNetworkReply::finished, this, &GeoDataDownload::complete);
    return true;
}

void GeoDataDownload::complete()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply) {
        return;
    }
    reply->deleteLater();
    QString error;
    if (reply->error() != QNetworkReply::NoError) {
        error = reply->errorString();
    } else {
        write(reply->readAll());
        // A connection closed early can still end without an error; the announced length
        // tells a whole body from a cut one.
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (m_writeFailed) {
            error = m_file->errorString();
        } else if (announced.isValid() && announced.toLongLong() != m_written) {
            error = QStringLiteral("download cut short: %1 of %2 bytes").arg(m_written).arg(announced.toLongLong());
        } else if (!m_file->commit()) {
            error = m_file->errorString();
        }
    }
    if (!error.isEmpty()) {
        m_file->cancelWriting();
    }
    m_file.reset();
    emit finished(error);
}

void GeoDataDownload::write(const QByteArray &bytes)
{
    if (m_writeFailed || bytes.isEmpty()) {
        return;
    }
    if (m_file->write(bytes) != bytes.size()) {
        m_writeFailed = true;
        if (m_reply) {
            m_reply->abort();
        }
        return;
    }
    m_written += bytes.size();
}

void GeoDataDownload::fail(const QString &error)
{
    m_file.reset();
    m_pendingError = true;
    // Reported from the event loop, as a network failure would be.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            m_pendingError = false;
            emit finished(error);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------

GeoDataItem::GeoDataItem(QObject *parent) : QObject(parent)
{
    connect(&m_download, &GeoDataDownload::progress, this, [this](qint64 received, qint64 total) {
        const double p = total > 0 ? static_cast<double>(received) / static_cast<double>(total) : -1.0;
        if (p != m_progress) {
            m_progress = p;
            emit progressChanged();
        }
    });
    connect(&m_download, &GeoDataDownload::finished, this, [this](const QString &error) {
        m_progress = -1;
        emit progressChanged();
        emit updatingChanged();
        refresh();
        emit updated(error);
    });
}

void GeoDataItem::setKey(const QString &key)
{
    if (key == m_key) {
        return;
    }
    m_key = key;
    emit keyChanged();
    refresh();
}

QString GeoDataItem::label() const
{
    const GeoItem *item = geoItem(m_key);
    return item ? item->label : QString();
}

QString GeoDataItem::fileName() const
{
    const GeoItem *item = geoItem(m_key);
    return item ? item->fileName : QString();
}

QString GeoDataItem::homeDir() const
{
    if (!m_homeDir.isEmpty()) {
        return m_homeDir;
    }
    if (state::Container *c = providers::qml::installedContainer()) {
        // A container without the client's paths (a test scene) has no home folder: the
        // file line stays blank and an update is refused.
        try {
            if (const auto paths = c->read(actions::appPathProvider)) {
                return paths->homeDirPath();
            }
        } catch (const std::exception &) {
            return {};
        }
    }
    return {};
}

void GeoDataItem::setHomeDir(const QString &dir)
{
    if (dir == m_homeDir) {
        return;
    }
    m_homeDir = dir;
    emit homeDirChanged();
    refresh();
}

QString GeoDataItem::filePath() const
{
    const QString dir = homeDir();
    const QString name = fileName();
    return dir.isEmpty() || name.isEmpty() ? QString() : QDir(dir).filePath(name);
}

void GeoDataItem::refresh()
{
    const QString path = filePath();
    const QString text = path.isEmpty() ? QString() : fileInfoDesc(path, QDateTime::currentDateTime());
    if (text != m_fileInfo) {
        m_fileInfo = text;
        emit fileInfoChanged();
    }
}

void GeoDataItem::update(const QString &url)
{
    const QString path = filePath();
    if (path.isEmpty()) {
        emit updated(QStringLiteral("no home folder"));
        return;
    }
    if (m_download.start(QUrl(url), path)) {
        emit updatingChanged();
    }
}

} // namespace quorvel::settings

#include "moc_geo_data.cpp"
