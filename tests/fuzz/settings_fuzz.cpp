// The stored settings and library records as read from disk (a file the user
// or another program may have changed): the strict readers throw ReadError and
// nothing else, the tolerant ones never throw, and what is read writes back to
// a form that reads as the same record.
#include "fuzz_support.h"
#include "models/config.h"
#include "models/profile.h"
#include "models/settings_reader.h"

using namespace quorvel;
using models::Json;

namespace {

template<typename Record> void strictRoundTrip(const Json &value, const char *name)
{
    Record record;
    try {
        record = Record::fromJson(value);
    } catch (const models::ReadError &) {
        return;
    }
    Json written;
    to_json(written, record);
    try {
        const Record again = Record::fromJson(written);
        fuzz::check(again == record, name, "written: " + written.dump() + "\nfrom: " + value.dump());
    } catch (const models::ReadError &error) {
        fuzz::fail(name, std::string("written form does not read back: ") + error.what() + "\n" + written.dump());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Json value = Json::parse(fuzz::asText(data, size), nullptr, false);
    if (value.is_discarded())
        return 0;
    strictRoundTrip<models::Config>(value, "Config");
    strictRoundTrip<models::Profile>(value, "Profile");
    strictRoundTrip<models::Script>(value, "Script");
    strictRoundTrip<models::SubscriptionInfo>(value, "SubscriptionInfo");
    try {
        (void)models::Config::realFromJson(value);
    } catch (const models::ReadError &) {
    }
    (void)models::AppSettingProps::safeFromJson(value);
    (void)models::ThemeProps::safeFromJson(value);
    (void)models::dashboardWidgetsSafeFormJson(value);
    // The records also sit inside the settings object under their own keys.
    if (value.is_object()) {
        for (const auto &[key, item] : value.items()) {
            strictRoundTrip<models::Profile>(item, "nested Profile");
            (void)models::AppSettingProps::safeFromJson(item);
        }
    }
    return 0;
}
