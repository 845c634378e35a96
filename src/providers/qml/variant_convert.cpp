#include "providers/qml/variant_convert.h"

namespace quorvel::providers::qml::detail {

namespace {

QVariant jsonToVariantAt(const models::Json &j, bool idText)
{
    switch (j.type()) {
    case models::Json::value_t::null:
    case models::Json::value_t::discarded:
        return QVariant::fromValue(nullptr);
    case models::Json::value_t::boolean:
        return QVariant(j.get<bool>());
    case models::Json::value_t::number_integer:
        return idText ? QVariant(QString::number(j.get<qint64>())) : QVariant(qlonglong(j.get<qint64>()));
    case models::Json::value_t::number_unsigned:
        return idText ? QVariant(QString::number(j.get<quint64>())) : QVariant(qulonglong(j.get<quint64>()));
    case models::Json::value_t::number_float:
        return QVariant(j.get<double>());
    case models::Json::value_t::string:
        return QVariant(QString::fromStdString(j.get<std::string>()));
    case models::Json::value_t::binary:
        return QVariant();
    case models::Json::value_t::array: {
        QVariantList out;
        out.reserve(qsizetype(j.size()));
        for (const auto &item : j)
            out.append(jsonToVariantAt(item, idText));
        return out;
    }
    case models::Json::value_t::object: {
        QVariantMap out;
        for (const auto &[key, item] : j.items())
            out.insert(QString::fromStdString(key), jsonToVariantAt(item, isIdName(key)));
        return out;
    }
    }
    return {};
}

} // namespace

QVariant jsonToVariant(const models::Json &j, bool idText)
{
    return jsonToVariantAt(j, idText);
}

models::Json variantToJson(const QVariant &raw, std::string_view path)
{
    const QVariant v = unwrap(raw);
    if (isNull(v))
        return nullptr;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return qint64(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return quint64(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::abs(d) <= 9007199254740992.0)
            return qint64(d);
        return d;
    }
    case QMetaType::QString:
        return v.toString().toStdString();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        models::Json out = models::Json::array();
        qsizetype i = 0;
        for (const QVariant &item : v.toList())
            out.push_back(variantToJson(item, child(path, i++)));
        return out;
    }
    case QMetaType::QVariantMap: {
        models::Json out = models::Json::object();
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out[it.key().toStdString()] = variantToJson(it.value(), child(path, it.key().toStdString()));
        return out;
    }
    default:
        fail(path, "cannot be held as JSON");
    }
}

} // namespace quorvel::providers::qml::detail
