#pragma once

#include "l10n/app_localizations.h"
#include "l10n/locale_names.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

namespace quorvel::common {

namespace Utils {

/// A stored locale text ("zh", "zh_CN", "zh_Hans_CN"); none for none or for
/// any other number of parts.
[[nodiscard]] std::optional<l10n::LocaleId> getLocaleForString(const std::optional<QString> &text);

/// The export file name of the logs: "Quorvel_<yyyy-MM-dd>.log".
[[nodiscard]] QString logFile(const QDateTime &now = QDateTime::currentDateTime());

/// One network interface as the local-address choice sees it.
struct InterfaceAddresses
{
    QString name;
    QList<QHostAddress> addresses;
};

/// The address shown as the local IP: Wi-Fi interfaces first, then those with
/// an IPv4 address; IPv4 before IPv6 within the interface; empty when none.
[[nodiscard]] QString pickLocalIpAddress(const QList<InterfaceAddresses> &interfaces);
/// The same on the machine's interfaces (loopback and link-local left out).
[[nodiscard]] QString getLocalIpAddress();

} // namespace Utils

namespace NetworkInterfaceExt {
[[nodiscard]] bool includesIPv4(const Utils::InterfaceAddresses &interface);
[[nodiscard]] bool isWifi(const Utils::InterfaceAddresses &interface);
} // namespace NetworkInterfaceExt

namespace StringNullExt {
/// The receiver trimmed when it is not blank, else the first alternative that
/// is not blank (trimmed), else "".
[[nodiscard]] QString takeFirstValid(const std::optional<QString> &text,
                                     const QList<std::optional<QString>> &alternatives);
} // namespace StringNullExt

namespace StringExtension {
[[nodiscard]] QString toMd5(const QString &text);
/// An http, https or ftp address with a host.
[[nodiscard]] bool isUrl(const QString &text);
[[nodiscard]] bool isSvg(const QString &text);
/// The bytes after the first "base64,", decoded; none when absent, empty or invalid.
[[nodiscard]] std::optional<QByteArray> getBase64(const QString &text);
} // namespace StringExtension

namespace NumExt {
/// The text scale the client honours: 0.8..1.4, whatever the setting or the platform asks.
[[nodiscard]] double clampTextScale(double textScale);
/// Sizes scaled with the text: value × ((scale − 1) × 0.5 + 1), the scale
/// clamped to 0.8..1.4. `mAp` never grows.
[[nodiscard]] double ap(double value, double textScale);
[[nodiscard]] double mAp(double value, double textScale);
/// The same with the current text scale, which the theme layer sets.
void setTextScaleSource(std::function<double()> source);
[[nodiscard]] double ap(double value);
[[nodiscard]] double mAp(double value);
} // namespace NumExt

namespace DateTimeExtension {
/// yyyy-MM-dd.
[[nodiscard]] QString show(const QDateTime &time);
/// yyyy-MM-dd HH:mm:ss.
[[nodiscard]] QString showFull(const QDateTime &time);
[[nodiscard]] bool isBeforeNow(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());
/// "just now", "n minutes ago" ... "n years ago" in the given messages.
[[nodiscard]] QString getLastUpdateTimeDesc(const QDateTime &time, const l10n::AppLocalizations &messages,
                                            const QDateTime &now = QDateTime::currentDateTime());
} // namespace DateTimeExtension

namespace ListExt {

/// A copy with the first item passing `test` replaced by `value`, or with
/// `value` in front when none passes.
template <typename T, typename Test>
[[nodiscard]] QList<T> copyAndPut(const QList<T> &list, const T &value, Test test)
{
    QList<T> copy = list;
    for (auto &item : copy) {
        if (test(item)) {
            item = value;
            return copy;
        }
    }
    copy.prepend(value);
    return copy;
}

template <typename T>
[[nodiscard]] T safeLast(const QList<T> &list, const T &fallback)
{
    return list.isEmpty() ? fallback : list.back();
}

/// Slices of `size` consecutive items; the last may be shorter. A size of 1 or
/// less gives one-item slices.
template <typename T>
[[nodiscard]] QList<QList<T>> chunks(const QList<T> &list, qsizetype size)
{
    QList<QList<T>> result;
    const qsizetype step = std::max<qsizetype>(size, 1);
    for (qsizetype i = 0; i < list.size(); i += step)
        result.append(list.mid(i, step));
    return result;
}

/// Slices of 100 items (delay tests run in batches).
template <typename T>
[[nodiscard]] QList<QList<T>> batch(const QList<T> &list)
{
    return chunks(list, 100);
}

template <typename T>
[[nodiscard]] QList<T> separated(const QList<T> &list, const T &separator)
{
    QList<T> result;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            result.append(separator);
        result.append(list[i]);
    }
    return result;
}

/// The first `count` items, padded with builder(i) up to `count`.
template <typename T, typename Builder>
[[nodiscard]] QList<T> fill(const QList<T> &list, qsizetype count, Builder builder)
{
    QList<T> result = list.mid(0, std::min(count, list.size()));
    for (qsizetype i = result.size(); i < count; ++i)
        result.append(builder(i));
    return result;
}

} // namespace ListExt

namespace DoubleListExt {
/// The index i with list[i] <= x < list[i + 1] on an ascending list; the last
/// index from the last value on; -1 below the first value or for no values.
[[nodiscard]] qsizetype findInterval(const QList<double> &list, double x);
} // namespace DoubleListExt

namespace MapExt {
template <typename Map, typename Key, typename Compute>
auto updateCacheValue(Map &map, const Key &key, Compute compute) -> decltype(map[key])
{
    auto it = map.find(key);
    if (it == map.end() || !it.value())
        map[key] = compute();
    return map[key];
}
} // namespace MapExt

namespace SetExt {
template <typename T>
void addOrRemove(QSet<T> &set, const T &value)
{
    if (!set.remove(value))
        set.insert(value);
}
} // namespace SetExt

} // namespace quorvel::common
