#include "widgets/icon_file_source.h"

#include "common/app_path.h"
#include "common/common_print.h"
#include "common/extensions.h"
#include "common/icon_cache.h"
#include "common/request.h"
#include "widgets/picture_item.h"

#include <QPainter>
#include <QPointer>

#include <memory>

namespace quorvel::widgets {

namespace {

common::IconCache *s_cache = nullptr;
IconFileSource::Recorder s_recorder;

common::IconCache &iconCache()
{
    if (s_cache)
        return *s_cache;
    static common::IconCache shared(common::AppPath::instance().getIconsCacheDir(), common::Request::instance(),
                                    common::IconCache::Options{});
    return shared;
}

void record(const QString &url)
{
    common::commonPrint().log(QStringLiteral("The icon has been recorded: %1").arg(url));
    if (s_recorder)
        s_recorder(url);
}

} // namespace

IconFileSource::IconFileSource(QObject *parent)
    : QObject(parent)
    , m_generation(std::make_shared<quint64>(0))
{
}

IconFileSource::~IconFileSource()
{
    ++*m_generation;
}

void IconFileSource::setIconCache(common::IconCache *cache)
{
    s_cache = cache;
}

void IconFileSource::setRecorder(Recorder recorder)
{
    s_recorder = std::move(recorder);
}

bool IconFileSource::isSvg() const
{
    return common::StringExtension::isSvg(m_url);
}

void IconFileSource::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    start();
}

void IconFileSource::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_file = file;
    emit fileChanged();
}

void IconFileSource::start()
{
    setFile(QUrl());
    const quint64 generation = ++*m_generation;
    if (m_url.isEmpty())
        return;
    QPointer<IconFileSource> self(this);
    const std::weak_ptr<quint64> current = m_generation;
    auto onFile = [self, current, generation](const common::CachedFile &file) {
        const auto now = current.lock();
        if (!self || !now || *now != generation)
            return;
        self->setFile(QUrl::fromLocalFile(file.path));
    };
    const QString url = m_url;
    // Fire and forget: the stream runs to its end on the shared cache whether or not this
    // source still listens.
    auto task = iconCache().getFileStreamV2(url, onFile, [url] { record(url); });
    (void)task;
}

Base64Image::Base64Image(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void Base64Image::setSrc(const QString &src)
{
    if (src == m_src)
        return;
    m_src = src;
    const std::optional<QByteArray> bytes = common::StringExtension::getBase64(src);
    m_embedded = bytes.has_value();
    m_image = m_embedded ? QImage::fromData(*bytes) : QImage();
    emit srcChanged();
    update();
}

bool Base64Image::isData(const QString &text) const
{
    return common::StringExtension::getBase64(text).has_value();
}

void Base64Image::paint(QPainter *painter)
{
    paintFittedImage(painter, m_image, size());
}

} // namespace quorvel::widgets

#include "moc_icon_file_source.cpp"
