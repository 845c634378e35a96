// The messages the client exchanges with the proxy core: requests, replies,
// the events the core pushes inside replies, the structured request arguments,
// and the success-or-error value that replies (and other fallible operations)
// are turned into. Framing and matching replies to requests live in the core
// bridge; this file only fixes the shapes and their JSON forms.
#pragma once

#include "models/patch_clash_config.h"
#include "models/record_fields.h"
#include "models/type_names.h"
#include "models/value_support.h"

namespace quorvel::models {

// A request. `data` is written as JSON null when the request carries none.
struct Action {
    ActionMethod method = ActionMethod::message;
    Json data; // null: no argument
    QString id;

    static constexpr auto kFields = std::tuple{
        field("method", &Action::method),
        field("data", &Action::data),
        field("id", &Action::id),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Action)
    [[nodiscard]] QString toString() const;
};
void to_json(Json &j, const Action &value);

// A core event: what the core pushes unasked (log lines, delay results, new
// connections, loaded providers, crashes, geo-data updates).
struct CoreEvent {
    CoreEventType type = CoreEventType::log;
    Json data;

    static constexpr auto kFields = std::tuple{
        field("type", &CoreEvent::type),
        field("data", &CoreEvent::data),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(CoreEvent)
    [[nodiscard]] QString toString() const;

    // "type" must be one of the six spellings exactly; "data" is kept as it is.
    // Throws ReadError.
    [[nodiscard]] static CoreEvent fromJson(const Json &object);
};
void to_json(Json &j, const CoreEvent &value);

// A message from the core: the reply to a request, or (empty id) an event.
struct ActionResult {
    ActionMethod method = ActionMethod::message;
    Json data;                // null when the core sent none
    std::optional<QString> id; // "" marks an event; none is neither reply nor event
    ResultType code = ResultType::success;

    static constexpr auto kFields = std::tuple{
        field("method", &ActionResult::method),
        field("data", &ActionResult::data),
        field("id", &ActionResult::id),
        field("code", &ActionResult::code),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ActionResult)
    [[nodiscard]] QString toString() const;

    // Throws ReadError on a missing or unknown method, a non-text id, or a
    // code other than absent, null, 0 or -1. Never fills in a default method.
    [[nodiscard]] static ActionResult fromJson(const Json &object);
};
void to_json(Json &j, const ActionResult &value);

// The outcome of an operation that can fail, carried as a value.
template <typename T>
struct Result {
    std::optional<T> data;
    ResultType type = ResultType::success;
    QString message;

    [[nodiscard]] static Result success(T value) { return Result{std::move(value), ResultType::success, QString()}; }
    [[nodiscard]] static Result error(QString text) { return Result{std::nullopt, ResultType::error, std::move(text)}; }

    [[nodiscard]] bool isSuccess() const { return type == ResultType::success; }
    [[nodiscard]] bool isError() const { return type == ResultType::error; }

    static constexpr auto kFields = std::tuple{
        field("data", &Result::data),
        field("type", &Result::type),
        field("message", &Result::message),
    };
    // No fixed kTypeName: the name carries the type argument ("Result<String>").
    static constexpr auto kFieldNames = fieldNames(kFields);
    [[nodiscard]] auto fields() const { return fieldValues(*this); }
    [[nodiscard]] static QString typeName() { return QStringLiteral("Result<") + typeNameOf<T>() + QLatin1Char('>'); }
    bool operator==(const Result &other) const { return this == &other || valueEquals(fields(), other.fields()); }
    friend size_t qHash(const Result &r, size_t seed = 0) { return recordHash("Result", r.fields(), seed); }
    [[nodiscard]] QString toString() const { return recordText(typeName().toStdString(), kFieldNames, fields()); }
};

// The text form of a JSON value as the client's text forms show values:
// text without quotes, null as "null", lists in brackets, maps in braces.
[[nodiscard]] QString jsonTextForm(const Json &value);

namespace ActionResultExt {
// Success carrying the data when the code says success; otherwise an error
// whose message is the data's text form ("null" when there is none).
[[nodiscard]] Result<Json> toResult(const ActionResult &result);
// A message with a present, empty id is an event.
[[nodiscard]] bool isEvent(const ActionResult &result);
// The event a message carries; none when it is no event. An event whose data
// is not an object fails with ReadError.
[[nodiscard]] std::optional<CoreEvent> event(const ActionResult &result);
} // namespace ActionResultExt

// ---------------------------------------------------------------------------
// Request data. Each travels as the JSON text of its object inside the
// request's "data" string (see requestData).

struct SetupParams {
    StringMap selectedMap;
    QString testUrl;

    static constexpr auto kFields = std::tuple{
        field("selectedMap", "selected-map", &SetupParams::selectedMap),
        field("testUrl", "test-url", &SetupParams::testUrl),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(SetupParams)
    [[nodiscard]] QString toString() const;
};
void to_json(Json &j, const SetupParams &value);

// Mirrors the same-named fields of PatchClashConfig; a copy with `tun.enable`
// changed is a copy followed by that one assignment.
struct UpdateParams {
    Tun tun;
    qint64 mixedPort = 7890;
    bool allowLan = false;
    FindProcessMode findProcessMode = FindProcessMode::always;
    Mode mode = Mode::rule;
    LogLevel logLevel = LogLevel::error;
    bool ipv6 = false;
    bool tcpConcurrent = true;
    ExternalControllerStatus externalController = ExternalControllerStatus::close;
    bool unifiedDelay = true;

    static constexpr auto kFields = std::tuple{
        field("tun", &UpdateParams::tun),
        field("mixedPort", "mixed-port", &UpdateParams::mixedPort),
        field("allowLan", "allow-lan", &UpdateParams::allowLan),
        field("findProcessMode", "find-process-mode", &UpdateParams::findProcessMode),
        field("mode", &UpdateParams::mode),
        field("logLevel", "log-level", &UpdateParams::logLevel),
        field("ipv6", &UpdateParams::ipv6),
        field("tcpConcurrent", "tcp-concurrent", &UpdateParams::tcpConcurrent),
        field("externalController", "external-controller", &UpdateParams::externalController),
        field("unifiedDelay", "unified-delay", &UpdateParams::unifiedDelay),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(UpdateParams)
    [[nodiscard]] QString toString() const;
};
void to_json(Json &j, const UpdateParams &value);

struct InitParams {
    QString homeDir;
    qint64 version = 0;

    static constexpr auto kFields = std::tuple{
        field("homeDir", "home-dir", &InitParams::homeDir),
        field("version", &InitParams::version),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(InitParams)
    [[nodiscard]] QString toString() const;
};
void to_json(Json &j, const InitParams &value);

struct ChangeProxyParams {
    QString groupName;
    QString proxyName;

    static constexpr auto kFields = std::tuple{
        field("groupName", "group-name", &ChangeProxyParams::groupName),
        field("proxyName", "proxy-name", &ChangeProxyParams::proxyName),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ChangeProxyParams)
    [[nodiscard]] QString toString() const;
};
void to_json(Json &j, const ChangeProxyParams &value);

struct UpdateGeoDataParams {
    QString geoType;
    QString geoName;

    static constexpr auto kFields = std::tuple{
        field("geoType", "geo-type", &UpdateGeoDataParams::geoType),
        field("geoName", "geo-name", &UpdateGeoDataParams::geoName),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(UpdateGeoDataParams)
    [[nodiscard]] QString toString() const;
};
void to_json(Json &j, const UpdateGeoDataParams &value);

// The "data" of a request carrying one of the records above: a JSON string
// holding the record's JSON text.
template <typename Params>
[[nodiscard]] Json requestData(const Params &params)
{
    Json object;
    to_json(object, params);
    return Json(object.dump());
}

} // namespace quorvel::models
