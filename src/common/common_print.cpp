#include "common/common_print.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::common {

CommonPrint &CommonPrint::instance()
{
    static CommonPrint printer;
    return printer;
}

void CommonPrint::log(const QString &text, models::LogLevel level)
{
    const QString line = QStringLiteral("[APP] ") + text;
    qDebug().noquote() << line;
    Sink sink;
    {
        const std::lock_guard lock(m_mutex);
        sink = m_sink;
    }
    if (sink)
        sink(level, line);
}

void CommonPrint::attach(Sink sink)
{
    const std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

void CommonPrint::detach()
{
    const std::lock_guard lock(m_mutex);
    m_sink = nullptr;
}

bool CommonPrint::isAttached() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<bool>(m_sink);
}

CommonPrint::Sink postedTo(QObject *context, CommonPrint::Sink sink)
{
    QPointer<QObject> target(context);
    return [target, sink = std::move(sink)](models::LogLevel level, const QString &line) {
        if (!target)
            return;
        // Queued even on the target's own thread: one path, one order.
        QMetaObject::invokeMethod(
            target.data(),
            [sink, level, line] {
                if (sink)
                    sink(level, line);
            },
            Qt::QueuedConnection);
    };
}

} // namespace quorvel::common
