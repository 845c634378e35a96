#include "common/common_print.h"

#include <QDebug>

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

} // namespace quorvel::common
