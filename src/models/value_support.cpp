#include "models/value_support.h"

#include <limits>

namespace quorvel::models {

// ---------------------------------------------------------------------------
// Untyped JSON equality and hash

namespace {

bool isNumber(const Json &v)
{
    return v.is_number();
}

// Numbers compare by value across integer and real kinds (1 equals 1.0),
// without passing large integers through a double.
bool numberEquals(const Json &a, const Json &b)
{
    if (a.is_number_float() || b.is_number_float())
        return doubleEquals(a.get<double>(), b.get<double>());
    if (a.is_number_unsigned() && b.is_number_unsigned())
        return a.get<std::uint64_t>() == b.get<std::uint64_t>();
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
        const Json &u = a.is_number_unsigned() ? a : b;
        const Json &s = a.is_number_unsigned() ? b : a;
        const auto sv = s.get<std::int64_t>();
        return sv >= 0 && static_cast<std::uint64_t>(sv) == u.get<std::uint64_t>();
    }
    return a.get<std::int64_t>() == b.get<std::int64_t>();
}

size_t numberHash(const Json &v)
{
    // Hash by the double value, so that 1 and 1.0 (equal above) hash alike.
    return doubleHash(v.get<double>());
}

} // namespace

bool jsonEquals(const Json &a, const Json &b)
{
    if (isNumber(a) && isNumber(b))
        return numberEquals(a, b);
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !jsonEquals(it.value(), *other))
                return false;
        }
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!jsonEquals(a[i], b[i]))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

size_t jsonHash(const Json &value, size_t seed)
{
    switch (value.type()) {
    case Json::value_t::null:
        return hashCombine(seed, 0x6e756c6cu);
    case Json::value_t::boolean:
        return hashCombine(seed, value.get<bool>() ? 1u : 2u);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return hashCombine(seed, numberHash(value));
    case Json::value_t::string:
        return hashCombine(seed, ::qHash(QByteArrayView(value.get_ref<const std::string &>().data(),
                                                        qsizetype(value.get_ref<const std::string &>().size())),
                                          0));
    case Json::value_t::array: {
        size_t h = 0x4c495354u;
        for (const auto &e : value)
            h = hashCombine(h, jsonHash(e));
        return hashCombine(seed, h);
    }
    case Json::value_t::object: {
        size_t h = 0x4d4150u;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const size_t k = ::qHash(QByteArrayView(it.key().data(), qsizetype(it.key().size())), 0);
            h += hashCombine(k, jsonHash(it.value()));
        }
        return hashCombine(seed, h);
    }
    default:
        return hashCombine(seed, 0x62696eu);
    }
}

// ---------------------------------------------------------------------------
// Text form

QString textOf(const QString &value)
{
    return value;
}

QString textOf(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString textOf(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // shortest text that reads back to the same double, "1.0" for whole numbers
    return QString::fromStdString(Json(value).dump());
}

QString textOf(const QDateTime &value)
{
    return value.isValid() ? value.toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

QString textOf(const Json &value)
{
    return QString::fromStdString(value.dump());
}

QString textOf(std::chrono::microseconds value)
{
    // hours:minutes:seconds.microseconds
    using namespace std::chrono;
    const bool negative = value.count() < 0;
    const auto total = negative ? -value.count() : value.count();
    const auto us = total % 1000000;
    const auto s = (total / 1000000) % 60;
    const auto m = (total / 60000000) % 60;
    const auto h = total / 3600000000LL;
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(h)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(us, 6, 10, QLatin1Char('0'));
}

RecordText::RecordText(std::string_view name)
    : m_text(QString::fromUtf8(name.data(), qsizetype(name.size())) + QLatin1Char('('))
{
}

RecordText &RecordText::addText(std::string_view field, const QString &text)
{
    if (!m_first)
        m_text += QLatin1String(", ");
    m_first = false;
    m_text += QString::fromUtf8(field.data(), qsizetype(field.size()));
    m_text += QLatin1String(": ");
    m_text += text;
    return *this;
}

QString RecordText::str() const
{
    return m_text + QLatin1Char(')');
}

QString redactSecret(const QString &secret)
{
    return secret.isEmpty() ? QString() : QStringLiteral("***");
}

// ---------------------------------------------------------------------------
// JSON writing

Json toJsonValue(const QString &value)
{
    return Json(value.toStdString());
}

Json toJsonValue(const QDateTime &value)
{
    if (!value.isValid())
        return Json(nullptr);
    return Json(value.toString(Qt::ISODateWithMs).toStdString());
}

// ---------------------------------------------------------------------------
// JSON reading

namespace json {

namespace {

[[noreturn]] void fail(std::string_view what, std::string_view expected)
{
    throw ReadError(std::string(what) + ": expected " + std::string(expected));
}

} // namespace

const Json *field(const Json &object, std::string_view key)
{
    if (!object.is_object())
        fail(key, "an enclosing object");
    const auto it = object.find(std::string(key));
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool toBool(const Json &value, std::string_view what)
{
    if (!value.is_boolean())
        fail(what, "a boolean");
    return value.get<bool>();
}

qint64 toInt(const Json &value, std::string_view what)
{
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            fail(what, "an integer within 64 bits");
        return static_cast<qint64>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        // 2^63 is exactly representable; everything from it upward overflows.
        constexpr double limit = 9223372036854775808.0;
        if (!std::isfinite(d) || d >= limit || d < -limit)
            fail(what, "an integer within 64 bits");
        return static_cast<qint64>(d);
    }
    fail(what, "a number");
}

int toInt32(const Json &value, std::string_view what)
{
    const qint64 v = toInt(value, what);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        fail(what, "an integer within 32 bits");
    return static_cast<int>(v);
}

double toDouble(const Json &value, std::string_view what)
{
    if (!value.is_number())
        fail(what, "a number");
    return value.get<double>();
}

QString toQString(const Json &value, std::string_view what)
{
    if (!value.is_string())
        fail(what, "a string");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

QStringList toStringList(const Json &value, std::string_view what)
{
    if (!value.is_array())
        fail(what, "an array");
    QStringList out;
    out.reserve(qsizetype(value.size()));
    for (const auto &e : value)
        out.append(toQString(e, what));
    return out;
}

StringMap toStringMap(const Json &value, std::string_view what)
{
    if (!value.is_object())
        fail(what, "an object");
    StringMap out;
    for (auto it = value.begin(); it != value.end(); ++it)
        out.insert(QString::fromStdString(it.key()), toQString(it.value(), what));
    return out;
}

const Json &toObject(const Json &value, std::string_view what)
{
    if (!value.is_object())
        fail(what, "an object");
    return value;
}

QDateTime toDateTime(const Json &value, std::string_view what)
{
    const QString text = toQString(value, what);
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        fail(what, "an ISO 8601 date-time");
    return dt;
}

bool readBool(const Json &object, std::string_view key, bool fallback)
{
    const Json *v = field(object, key);
    return v ? toBool(*v, key) : fallback;
}

qint64 readInt(const Json &object, std::string_view key, qint64 fallback)
{
    const Json *v = field(object, key);
    return v ? toInt(*v, key) : fallback;
}

std::optional<qint64> readOptInt(const Json &object, std::string_view key)
{
    const Json *v = field(object, key);
    return v ? std::optional<qint64>(toInt(*v, key)) : std::nullopt;
}

double readDouble(const Json &object, std::string_view key, double fallback)
{
    const Json *v = field(object, key);
    return v ? toDouble(*v, key) : fallback;
}

std::optional<double> readOptDouble(const Json &object, std::string_view key)
{
    const Json *v = field(object, key);
    return v ? std::optional<double>(toDouble(*v, key)) : std::nullopt;
}

QString readString(const Json &object, std::string_view key, const QString &fallback)
{
    const Json *v = field(object, key);
    return v ? toQString(*v, key) : fallback;
}

std::optional<QString> readOptString(const Json &object, std::string_view key)
{
    const Json *v = field(object, key);
    return v ? std::optional<QString>(toQString(*v, key)) : std::nullopt;
}

QString requireString(const Json &object, std::string_view key)
{
    const Json *v = field(object, key);
    if (!v)
        fail(key, "a required string");
    return toQString(*v, key);
}

QStringList readStringList(const Json &object, std::string_view key, const QStringList &fallback)
{
    const Json *v = field(object, key);
    return v ? toStringList(*v, key) : fallback;
}

StringMap readStringMap(const Json &object, std::string_view key, const StringMap &fallback)
{
    const Json *v = field(object, key);
    return v ? toStringMap(*v, key) : fallback;
}

} // namespace json

} // namespace quorvel::models
