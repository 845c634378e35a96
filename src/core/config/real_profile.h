#pragma once

#include "models/patch_clash_config.h"
#include "models/proxy_group.h"
#include "models/rule.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace quorvel::core {

/// Everything the final core configuration is built from; the build reads
/// nothing else, so equal records give equal text.
struct MakeRealProfileState {
    QString profilesPath;
    qint64 profileId = 0;
    nlohmann::ordered_json rawConfig = nlohmann::ordered_json::object();
    models::PatchClashConfig realPatchConfig;
    bool overrideDns = false;
    bool appendSystemDns = false;
    QList<models::ProxyGroup> proxyGroups;
    QList<models::Rule> rules;
    QList<models::Rule> addedRules;
    QString defaultUA;
    /// A profile downloaded from an address: its `file` providers must stay
    /// inside the profile's own folder.
    bool remoteProfile = false;
};

/// The configuration text the core runs and its change key (MD5 of the text).
struct RealProfile {
    std::string yaml;
    std::string key;

    bool operator==(const RealProfile&) const = default;
};

/// A profile entry of the wrong kind (a list where a map belongs, a rule that
/// is not a text), an open controller (ours or the profile's TLS one) without
/// a secret in `realPatchConfig.secret`, or a remote profile's `file` provider
/// whose path leaves the profile's folder.
class ConfigBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The build itself, on the calling thread. Throws ConfigBuildError. The
/// overload that takes the record by value consumes its raw configuration
/// instead of copying it, and leaves in its place the configuration the text
/// was written from, for the caller to free once the text is on its way.
[[nodiscard]] RealProfile makeRealProfile(const MakeRealProfileState& state);
[[nodiscard]] RealProfile makeRealProfile(MakeRealProfileState&& state);

/// Runs makeRealProfile on a short-lived worker that takes `state` over;
/// the future fails with the build's own error. The configuration is freed on
/// the worker after the future has its result.
[[nodiscard]] QFuture<RealProfile> makeRealProfileTask(MakeRealProfileState state);

}  // namespace quorvel::core
