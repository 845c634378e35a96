#include "providers/services.h"

namespace quorvel::providers {

const st::Computed<std::shared_ptr<DataStore>> dataStoreProvider{
    "dataStoreProvider", Lifetime::KeepAlive, detail::mustBeOverridden<std::shared_ptr<DataStore>>("dataStoreProvider")};
const st::Computed<std::shared_ptr<CoreQueries>> coreQueriesProvider{
    "coreQueriesProvider", Lifetime::KeepAlive,
    detail::mustBeOverridden<std::shared_ptr<CoreQueries>>("coreQueriesProvider")};
const st::Computed<std::shared_ptr<IpLookup>> ipLookupProvider{
    "ipLookupProvider", Lifetime::KeepAlive, detail::mustBeOverridden<std::shared_ptr<IpLookup>>("ipLookupProvider")};
const st::Computed<std::shared_ptr<common::Debouncer>> debouncerProvider{
    "debouncerProvider", Lifetime::KeepAlive,
    detail::mustBeOverridden<std::shared_ptr<common::Debouncer>>("debouncerProvider")};
const st::Computed<std::shared_ptr<common::TimerSource>> timerSourceProvider{
    "timerSourceProvider", Lifetime::KeepAlive,
    detail::mustBeOverridden<std::shared_ptr<common::TimerSource>>("timerSourceProvider")};
const st::Computed<Clock> clockProvider{"clockProvider", Lifetime::KeepAlive,
                                        detail::mustBeOverridden<Clock>("clockProvider"),
                                        [](const Clock &, const Clock &) { return true; }};

} // namespace quorvel::providers
