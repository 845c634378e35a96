// The messages the client exchanges with the proxy core: requests, replies,
// the events the core pushes inside replies, the structured request arguments,
// and the success-or-error value that replies (and other fallible operations)
// are turned into. Framing and matching replies to requests live in the core
// bridge; this file only fixes the shapes and their JSON forms.
#pragma once

#include "models/patch_clash_config.h"
#include "models/type_names.h"
#include "models/value_support.h"

namespace quorvel::models {

// A request. `data` is written as JSON null when the request carries none.
struct Action {
    ActionMethod method = ActionMethod::message;
    Json data; // null: no argument
    QString id;

    static constexpr std::array<std::string_view, 3> kFieldNames{"method", "data", "id"};
    static constexpr std::array<std::string_view, 3> kJsonKeys{"method", "data", "id"};
    [[nodiscard]] auto fields() const { return std::tie(method, data, id); }
    QUORVEL_VALUE_RECORD(Action)
    [[nodiscard]] QString toString() const { return recordText("Action", kFieldNames, fields()); }
};
void to_json(Json &j, const Action &value);

// A core event: what the core pushes unasked (log lines, delay results, new
// connections, loaded providers, crashes, geo-data updates).
struct CoreEvent {
    CoreEventType type = CoreEventType::log;
    Json data;

    static constexpr std::array<std::string_view, 2> kFieldNames{"type", "data"};
    static constexpr std::array<std::string_view, 2> kJsonKeys{"type", "data"};
    [[nodiscard]] auto fields() const { return std::tie(type, data); }
    QUORVEL_VALUE_RECORD(CoreEvent)
    [[nodiscard]] QString toString() const { return recordText("CoreEvent", kFieldNames, fields()); }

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

    static constexpr std::array<std::string_view, 4> kFieldNames{"method", "data", "id", "code"};
    static constexpr std::array<std::string_view, 4> kJsonKeys{"method", "data", "id", "code"};
    [[nodiscard]] auto fields() const { return std::tie(method, data, id, code); }
    QUORVEL_VALUE_RECORD(ActionResult)
    [[nodiscard]] QString toString() const { return recordText("ActionResult", kFieldNames, fields()); }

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

    [[nodiscard]] auto fields() const { return std::tie(data, type, message); }
    bool operator==(const Result &other) const { return this == &other || valueEquals(fields(), other.fields()); }
    friend size_t qHash(const Result &r, size_t seed = 0) { return recordHash("Result", r.fields(), seed); }
    [[nodiscard]] QString toString() const
    {
        static constexpr std::array<std::string_view, 3> names{"data", "type", "message"};
        const std::string name = "Result<" + typeNameOf<T>().toStdString() + ">";
        return recordText(name, names, fields());
    }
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

    static constexpr std::array<std::string_view, 2> kFieldNames{"selectedMap", "testUrl"};
    static constexpr std::array<std::string_view, 2> kJsonKeys{"selected-map", "test-url"};
    [[nodiscard]] auto fields() const { return std::tie(selectedMap, testUrl); }
    QUORVEL_VALUE_RECORD(SetupParams)
    [[nodiscard]] QString toString() const { return recordText("SetupParams", kFieldNames, fields()); }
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

    static constexpr std::array<std::string_view, 10> kFieldNames{
        "tun", "mixedPort", "allowLan", "findProcessMode", "mode", "logLevel", "ipv6", "tcpConcurrent",
        "externalController", "unifiedDelay"};
    static constexpr std::array<std::string_view, 10> kJsonKeys{
        "tun", "mixed-port", "allow-lan", "find-process-mode", "mode", "log-level", "ipv6", "tcp-concurrent",
        "external-controller", "unified-delay"};
    [[nodiscard]] auto fields() const
    {
        return std::tie(tun, mixedPort, allowLan, findProcessMode, mode, logLevel, ipv6, tcpConcurrent,
                        externalController, unifiedDelay);
    }
    QUORVEL_VALUE_RECORD(UpdateParams)
    [[nodiscard]] QString toString() const { return recordText("UpdateParams", kFieldNames, fields()); }
};
void to_json(Json &j, const UpdateParams &value);

struct InitParams {
    QString homeDir;
    qint64 version = 0;

    static constexpr std::array<std::string_view, 2> kFieldNames{"homeDir", "version"};
    static constexpr std::array<std::string_view, 2> kJsonKeys{"home-dir", "version"};
    [[nodiscard]] auto fields() const { return std::tie(homeDir, version); }
    QUORVEL_VALUE_RECORD(InitParams)
    [[nodiscard]] QString toString() const { return recordText("InitParams", kFieldNames, fields()); }
};
void to_json(Json &j, const InitParams &value);

struct ChangeProxyParams {
    QString groupName;
    QString proxyName;

    static constexpr std::array<std::string_view, 2> kFieldNames{"groupName", "proxyName"};
    static constexpr std::array<std::string_view, 2> kJsonKeys{"group-name", "proxy-name"};
    [[nodiscard]] auto fields() const { return std::tie(groupName, proxyName); }
    QUORVEL_VALUE_RECORD(ChangeProxyParams)
    [[nodiscard]] QString toString() const { return recordText("ChangeProxyParams", kFieldNames, fields()); }
};
void to_json(Json &j, const ChangeProxyParams &value);

struct UpdateGeoDataParams {
    QString geoType;
    QString geoName;

    static constexpr std::array<std::string_view, 2> kFieldNames{"geoType", "geoName"};
    static constexpr std::array<std::string_view, 2> kJsonKeys{"geo-type", "geo-name"};
    [[nodiscard]] auto fields() const { return std::tie(geoType, geoName); }
    QUORVEL_VALUE_RECORD(UpdateGeoDataParams)
    [[nodiscard]] QString toString() const { return recordText("UpdateGeoDataParams", kFieldNames, fields()); }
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
