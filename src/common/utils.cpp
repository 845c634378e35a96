#include "common/utils.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <stdexcept>

namespace quorvel::common::Utils {

namespace {

// Parameters of a header value "main; a=b; c=\"d\"", names lower-cased.
QList<QPair<QString, QString>> headerParameters(const QString &header)
{
    QList<QPair<QString, QString>> parameters;
    qsizetype i = 0;
    const qsizetype n = header.size();
    // Skip the main value.
    while (i < n && header[i] != u';')
        ++i;
    while (i < n) {
        ++i; // the ';'
        while (i < n && header[i].isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < n && header[i] != u'=' && header[i] != u';')
            ++i;
        const QString name = header.mid(nameStart, i - nameStart).trimmed().toLower();
        QString value;
        if (i < n && header[i] == u'=') {
            ++i;
            while (i < n && header[i].isSpace())
                ++i;
            if (i < n && header[i] == u'"') {
                ++i;
                while (i < n && header[i] != u'"') {
                    if (header[i] == u'\\' && i + 1 < n)
                        ++i;
                    value += header[i];
                    ++i;
                }
                while (i < n && header[i] != u';')
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && header[i] != u';')
                    ++i;
                value = header.mid(valueStart, i - valueStart).trimmed();
            }
        }
        if (!name.isEmpty())
            parameters.append({name, value});
    }
    return parameters;
}

} // namespace

std::optional<QString> getFileNameForDisposition(const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    std::optional<QString> extended;
    std::optional<QString> plain;
    for (const auto &[name, value] : headerParameters(*header)) {
        if (name == u"filename*" && !extended)
            extended = value;
        else if (name == u"filename" && !plain)
            plain = value;
    }
    if (extended) {
        const QStringList parts = extended->split(QStringLiteral("''"));
        if (parts.size() > 1)
            return QUrl::fromPercentEncoding(parts[1].toUtf8());
    }
    return plain;
}

QStringList parseReleaseBody(const std::optional<QString> &body)
{
    QStringList items;
    if (!body)
        return items;
    static const QRegularExpression pattern(QStringLiteral("- \\s*(.*)"));
    auto it = pattern.globalMatch(*body);
    while (it.hasNext()) {
        const QString item = it.next().captured(1);
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

namespace {

qint64 toInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(("Invalid number: " + text).toStdString());
    return value;
}

struct Version
{
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
    qint64 build = 0;
};

Version parseVersion(const QString &text)
{
    const QStringList plus = text.split(u'+');
    const QStringList core = plus[0].split(u'.');
    Version v;
    v.major = toInteger(core[0]);
    v.minor = core.size() > 1 ? toInteger(core[1]) : 0;
    v.patch = core.size() > 2 ? toInteger(core[2]) : 0;
    v.build = plus.size() > 1 ? toInteger(plus[1]) : 0;
    return v;
}

int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    const Version va = parseVersion(a);
    const Version vb = parseVersion(b);
    if (va.major != vb.major)
        return sign(va.major - vb.major);
    if (va.minor != vb.minor)
        return sign(va.minor - vb.minor);
    if (va.patch != vb.patch)
        return sign(va.patch - vb.patch);
    return sign(va.build - vb.build);
}

QString getDateStringLast2(qint64 value)
{
    return (QStringLiteral("0") + QString::number(value)).right(2);
}

QString getTimeText(std::optional<qint64> milliseconds)
{
    if (!milliseconds)
        return QStringLiteral("00:00:00");
    const double seconds = static_cast<double>(*milliseconds) / 1000.0;
    const auto hours = static_cast<qint64>(std::floor(seconds / 3600.0));
    if (hours > 99)
        return QStringLiteral("99:59:59");
    const auto minutes = static_cast<qint64>(std::floor(std::fmod(seconds / 60.0, 60.0)));
    const auto secs = static_cast<qint64>(std::floor(std::fmod(seconds, 60.0)));
    return getDateStringLast2(hours) + u':' + getDateStringLast2(minutes) + u':' + getDateStringLast2(secs);
}

} // namespace quorvel::common::Utils
