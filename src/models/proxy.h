// One proxy entry by name and type, as a profile's configuration lists it and
// as the core reports the members of a group. Credentials and server details
// of a configuration entry are never kept.
#pragma once

#include "models/value_support.h"

namespace quorvel::models {

struct Proxy {
    QString name;
    QString type;
    std::optional<QString> now; // current selection, for an entry that is itself a group

    static constexpr std::array<std::string_view, 3> kFieldNames{"name", "type", "now"};
    static constexpr std::array<std::string_view, 3> kJsonKeys{"name", "type", "now"};
    [[nodiscard]] auto fields() const { return std::tie(name, type, now); }
    QUORVEL_VALUE_RECORD(Proxy)
    [[nodiscard]] QString toString() const { return recordText("Proxy", kFieldNames, fields()); }

    // "name" and "type" are required texts, "now" an optional text; every
    // other key is ignored. Throws ReadError.
    [[nodiscard]] static Proxy fromJson(const Json &object);
};
void to_json(Json &j, const Proxy &value);

} // namespace quorvel::models
