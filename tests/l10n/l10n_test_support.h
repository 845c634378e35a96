#pragma once

#include <QFile>
#include <QStringList>
#include <QString>

#include <nlohmann/json.hpp>

#include <ostream>
#include <stdexcept>

namespace quorvel::l10n::testing {

inline nlohmann::ordered_json readFixture(const QString &name)
{
    QFile file(QStringLiteral(QUORVEL_L10N_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    const QByteArray bytes = file.readAll();
    return nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd());
}

inline QString qs(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace quorvel::l10n::testing

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
