// One proxy entry by name and type, as a profile's configuration lists it and
// as the core reports the members of a group. Credentials and server details
// of a configuration entry are never kept.
#pragma once

#include "models/record_fields.h"
#include "models/value_support.h"

namespace quorvel::models {

struct Proxy {
    QString name;
    QString type;
    std::optional<QString> now; // current selection, for an entry that is itself a group

    static constexpr auto kFields = std::tuple{
        field("name", &Proxy::name),
        field("type", &Proxy::type),
        field("now", &Proxy::now),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Proxy)
    [[nodiscard]] QString toString() const;

    // "name" and "type" are required texts, "now" an optional text; every
    // other key is ignored. Throws ReadError.
    [[nodiscard]] static Proxy fromJson(const Json &object);
};
void to_json(Json &j, const Proxy &value);

} // namespace quorvel::models
