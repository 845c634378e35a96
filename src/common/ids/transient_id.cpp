#include "common/ids/transient_id.h"

#include <QRandomGenerator>

#include <array>
#include <chrono>

namespace quorvel::common::Utils {

QString id()
{
    using namespace std::chrono;
    const qint64 micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    QString text = QString::number(micros);
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < 8; ++i)
        text += QChar(u'a' + static_cast<char16_t>(random->bounded(26)));
    return text;
}

QString uuidV4()
{
    std::array<quint8, 16> bytes{};
    auto *random = QRandomGenerator::global();
    for (auto &byte : bytes)
        byte = static_cast<quint8>(random->bounded(256));
    bytes[6] = static_cast<quint8>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<quint8>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    QString text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += u'-';
        text += QLatin1Char(hex[bytes[i] >> 4]);
        text += QLatin1Char(hex[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace quorvel::common::Utils
