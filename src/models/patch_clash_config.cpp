#include "models/patch_clash_config.h"

namespace quorvel::models {

using namespace json;

// ---- Tun ----

Tun Tun::fromJson(const Json &object)
{
    return readRecord<Tun>(object);
}

Tun Tun::safeFormJson(const Json &value) noexcept
{
    return readOrDefault<Tun>(value);
}

void to_json(Json &j, const Tun &value)
{
    j = recordJson(value);
}

Tun TunExt::getRealTun(const Tun &tun, RouteMode /*routeMode*/)
{
    Tun real = tun;
    real.autoRoute = true;
    real.routeAddress = {};
    return real;
}

// ---- FallbackFilter ----

FallbackFilter FallbackFilter::fromJson(const Json &object)
{
    return readRecord<FallbackFilter>(object);
}

void to_json(Json &j, const FallbackFilter &value)
{
    j = recordJson(value);
}

// ---- Dns ----

Dns Dns::fromJson(const Json &object)
{
    return readRecord<Dns>(object);
}

Dns Dns::safeDnsFromJson(const Json &value) noexcept
{
    return readOrDefault<Dns>(value);
}

void to_json(Json &j, const Dns &value)
{
    j = recordJson(value);
}

// ---- GeoXUrl ----

GeoXUrl GeoXUrl::fromJson(const Json &object)
{
    return readRecord<GeoXUrl>(object);
}

GeoXUrl GeoXUrl::safeFormJson(const Json &value) noexcept
{
    return readOrDefault<GeoXUrl>(value);
}

void to_json(Json &j, const GeoXUrl &value)
{
    j = recordJson(value);
}

// ---- PatchClashConfig ----

PatchClashConfig PatchClashConfig::fromJson(const Json &object)
{
    return readRecord<PatchClashConfig>(object);
}

FindProcessMode PatchClashConfig::readFindProcessMode(const Json &object, std::string_view key,
                                                      const FindProcessMode &fallback)
{
    const Json *v = field(object, key);
    if (!v)
        return fallback;
    return v->is_string() ? enumFromJson<FindProcessMode>(v->get_ref<const std::string &>()).value_or(FindProcessMode::always)
                          : FindProcessMode::always;
}

QString PatchClashConfig::toString() const
{
    PatchClashConfig shown = *this;
    shown.secret = redactSecret(secret);
    return recordText(shown);
}

void to_json(Json &j, const PatchClashConfig &value)
{
    j = recordJson(value);
}

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Tun)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(FallbackFilter)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Dns)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(GeoXUrl)
QUORVEL_FIELD_RECORD_DEFINITIONS(PatchClashConfig)

} // namespace quorvel::models
