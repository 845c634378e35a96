// The library records: profiles with their subscription quota, the links of
// rules to profiles, and override scripts. Their rows live in the local
// database; the profile and script contents live in files of their own.
#pragma once

#include "models/record_fields.h"

#include <chrono>

namespace quorvel::models {

// A subscription's traffic quota and expiry. Zero total means no quota, zero
// expire (Unix seconds) means no expiry.
struct SubscriptionInfo {
    qint64 upload = 0;
    qint64 download = 0;
    qint64 total = 0;
    qint64 expire = 0;

    static constexpr std::string_view kJsonName = "subscriptionInfo";
    static constexpr auto kFields = std::tuple{
        field("upload", &SubscriptionInfo::upload),
        field("download", &SubscriptionInfo::download),
        field("total", &SubscriptionInfo::total),
        field("expire", &SubscriptionInfo::expire),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(SubscriptionInfo)
    [[nodiscard]] QString toString() const;

    // The stored JSON form: each key a number cut to its integer part, 0 when
    // absent or null; other keys are ignored; any other JSON type throws.
    [[nodiscard]] static SubscriptionInfo fromJson(const Json &object);
    // The "subscription-userinfo" response header ("upload=1; download=2; ...");
    // values that are not 64-bit integers count as absent; no header gives zeros.
    [[nodiscard]] static SubscriptionInfo formHString(const std::optional<QString> &header);
};
void to_json(Json &j, const SubscriptionInfo &value);

// The core's report for a proxy provider ("Upload", "Download", "Total",
// "Expire"); null gives none.
[[nodiscard]] std::optional<SubscriptionInfo> subscriptionInfoFormCore(const Json &value);

struct Profile {
    qint64 id = 0;
    QString label;
    std::optional<QString> currentGroupName;
    QString url; // empty for a profile made from a file
    std::optional<QDateTime> lastUpdateDate;
    std::chrono::microseconds autoUpdateDuration = std::chrono::hours(24);
    std::optional<SubscriptionInfo> subscriptionInfo;
    bool autoUpdate = true;
    StringMap selectedMap; // group name -> selected proxy name
    StringSet unfoldSet;   // groups shown unfolded
    OverwriteType overwriteType = OverwriteType::standard;
    std::optional<qint64> scriptId;
    std::optional<qint64> order;

    // Whole microseconds.
    static std::chrono::microseconds readDuration(const Json &object, std::string_view key,
                                                  const std::chrono::microseconds &fallback);
    static StringSet readUnfoldSet(const Json &object, std::string_view key, const StringSet &fallback);

    static constexpr std::string_view kJsonName = "profile";
    static constexpr auto kFields = std::tuple{
        field("id", &Profile::id).required(),
        field("label", &Profile::label),
        field("currentGroupName", &Profile::currentGroupName),
        field("url", &Profile::url),
        field("lastUpdateDate", &Profile::lastUpdateDate),
        field("autoUpdateDuration", &Profile::autoUpdateDuration).required().readWith(readDuration),
        field("subscriptionInfo", &Profile::subscriptionInfo),
        field("autoUpdate", &Profile::autoUpdate),
        field("selectedMap", &Profile::selectedMap),
        field("unfoldSet", &Profile::unfoldSet).readWith(readUnfoldSet),
        field("overwriteType", &Profile::overwriteType),
        field("scriptId", &Profile::scriptId),
        field("order", &Profile::order),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Profile)
    // The subscription address is shown redacted: it usually carries an
    // access token.
    [[nodiscard]] QString toString() const;

    // A new profile with a fresh id, updated daily.
    [[nodiscard]] static Profile normal(const std::optional<QString> &label = std::nullopt,
                                        const QString &url = QString());
    // Reader of the JSON form (older data): "id" and "autoUpdateDuration" are
    // required numbers, every other key falls back to its default.
    [[nodiscard]] static Profile fromJson(const Json &object);
};
void to_json(Json &j, const Profile &value);

namespace ProfileExtension {
// "profile_" followed by the id.
[[nodiscard]] QString updatingKey(const Profile &profile);
// The trimmed label, or the id when the label is empty or blank.
[[nodiscard]] QString realLabel(const Profile &profile);
[[nodiscard]] ProfileType type(const Profile &profile);
} // namespace ProfileExtension

// The next label of a series of copies: a trailing "(n)" counts up (any
// number of digits), otherwise "(1)" is appended.
[[nodiscard]] QString getOverwriteLabel(const QString &label);

namespace ProfilesExt {
[[nodiscard]] std::optional<Profile> getProfile(const QList<Profile> &profiles, std::optional<qint64> id);
// A copy of `profile` whose label clashes with no other profile of the list.
[[nodiscard]] Profile optimizeLabel(const QList<Profile> &profiles, const Profile &profile);
} // namespace ProfilesExt

// The link of a rule to a place: a profile's scene, or the global list.
struct ProfileRuleLink {
    std::optional<qint64> profileId; // none for a global rule
    qint64 ruleId = 0;
    std::optional<RuleScene> scene; // none for a global rule
    std::optional<QString> order;   // fractional order key

    static constexpr auto kFields = std::tuple{
        field("profileId", &ProfileRuleLink::profileId),
        field("ruleId", &ProfileRuleLink::ruleId),
        field("scene", &ProfileRuleLink::scene),
        field("order", &ProfileRuleLink::order),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProfileRuleLink)
    [[nodiscard]] QString toString() const;
};

namespace ProfileRuleLinkExt {
// The primary key of the link table: profile id, rule id and scene name joined
// with "_", leaving out the parts that are none ("7_42_custom", "42").
[[nodiscard]] QString key(const ProfileRuleLink &link);
} // namespace ProfileRuleLinkExt

// The metadata of an override script; its text is kept in a file of its own.
struct Script {
    qint64 id = 0;
    QString label;
    QDateTime lastUpdateTime;

    static constexpr std::string_view kJsonName = "script";
    static constexpr auto kFields = std::tuple{
        field("id", &Script::id).required(),
        field("label", &Script::label),
        field("lastUpdateTime", &Script::lastUpdateTime).required(),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Script)
    [[nodiscard]] QString toString() const;

    // A new script with a fresh id, updated now.
    [[nodiscard]] static Script create(const QString &label);
    // "id" and "lastUpdateTime" are required; "label" is a text.
    [[nodiscard]] static Script fromJson(const Json &object);
};
void to_json(Json &j, const Script &value);

namespace ScriptsExt {
// The first script with the id; none for a none id or when none has it.
[[nodiscard]] std::optional<Script> get(const QList<Script> &scripts, std::optional<qint64> id);
} // namespace ScriptsExt

} // namespace quorvel::models
