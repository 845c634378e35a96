#include "models/core_protocol.h"

namespace quorvel::models {

namespace {

const Json &requireObject(const Json &value, std::string_view what)
{
    if (!value.is_object())
        throw ReadError(std::string(what) + ": expected an object");
    return value;
}

// The method and event type must match a spelling exactly (case counts);
// no default is filled in for a missing or unknown one.
template <ModelEnum E>
E requireSpelling(const Json &object, std::string_view key)
{
    const auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_string())
        throw ReadError(std::string(key) + ": expected a text");
    return enumFromJsonOrThrow<E>(it->get_ref<const std::string &>());
}

Json dataOf(const Json &object)
{
    const auto it = object.find("data");
    return it == object.end() ? Json() : *it;
}

} // namespace

void to_json(Json &j, const Action &value)
{
    j = recordJson(value);
}

CoreEvent CoreEvent::fromJson(const Json &object)
{
    requireObject(object, "CoreEvent");
    CoreEvent event;
    event.type = requireSpelling<CoreEventType>(object, "type");
    event.data = dataOf(object);
    return event;
}

void to_json(Json &j, const CoreEvent &value)
{
    j = recordJson(value);
}

ActionResult ActionResult::fromJson(const Json &object)
{
    requireObject(object, "ActionResult");
    ActionResult result;
    result.method = requireSpelling<ActionMethod>(object, "method");
    result.data = dataOf(object);
    result.id = json::readOptString(object, "id");
    if (const Json *code = json::field(object, "code"))
        result.code = code->get<ResultType>();
    return result;
}

void to_json(Json &j, const ActionResult &value)
{
    j = recordJson(value);
}

QString jsonTextForm(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::number_float:
        return textOf(value.get<double>());
    case Json::value_t::array: {
        QStringList parts;
        for (const auto &e : value)
            parts.append(jsonTextForm(e));
        return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    case Json::value_t::object: {
        QStringList parts;
        for (auto it = value.begin(); it != value.end(); ++it)
            parts.append(QString::fromStdString(it.key()) + QLatin1String(": ") + jsonTextForm(it.value()));
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    default:
        // null, booleans and integers print as JSON does
        return QString::fromStdString(value.dump());
    }
}

namespace ActionResultExt {

Result<Json> toResult(const ActionResult &result)
{
    if (result.code == ResultType::success)
        return Result<Json>::success(result.data);
    return Result<Json>::error(jsonTextForm(result.data));
}

bool isEvent(const ActionResult &result)
{
    return result.id.has_value() && result.id->isEmpty();
}

std::optional<CoreEvent> event(const ActionResult &result)
{
    if (!isEvent(result))
        return std::nullopt;
    return CoreEvent::fromJson(requireObject(result.data, "event data"));
}

} // namespace ActionResultExt

void to_json(Json &j, const SetupParams &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const UpdateParams &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const InitParams &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const ChangeProxyParams &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const UpdateGeoDataParams &value)
{
    j = recordJson(value);
}

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Action)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(CoreEvent)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ActionResult)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(SetupParams)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(UpdateParams)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(InitParams)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ChangeProxyParams)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(UpdateGeoDataParams)

} // namespace quorvel::models
