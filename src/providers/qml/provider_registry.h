// The providers QML may name, each behind a typed adapter that knows how its
// value and its family argument cross into QML and back.
#pragma once

#include "providers/state/container.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace quorvel::providers::qml {

/// One subscription to one provider (or family member). It lives as long as
/// the watch that holds it; when the last one goes, an auto-dispose provider
/// is disposed on the next turn of the event loop.
class WatchHandle
{
public:
    virtual ~WatchHandle() = default;
    /// The value in its QML form, converted on first use after a change.
    [[nodiscard]] virtual QVariant value() = 0;
    /// The failed build's (or asynchronous value's) error; empty when none.
    [[nodiscard]] virtual QString error() const = 0;
    /// Sets fields of a notifier's record state; throws ConvertError or std::logic_error.
    virtual void patch(const QVariantMap &fields) = 0;
    /// Replaces a notifier's state; throws ConvertError or std::logic_error.
    virtual void assign(const QVariant &value) = 0;

    // Lists (FixedList, QList, asynchronous lists): rows are converted when asked for.
    [[nodiscard]] virtual bool isList() const = 0;
    [[nodiscard]] virtual qsizetype rowCount() const = 0;
    [[nodiscard]] virtual QVariant row(qsizetype index) = 0;
    /// The field names of a row record (empty for plain values).
    [[nodiscard]] virtual QStringList rowFields() const = 0;
};

class ProviderAdapter
{
public:
    virtual ~ProviderAdapter() = default;
    [[nodiscard]] virtual bool isFamily() const = 0;
    /// Subscribes; `changed` runs after each change of the value. Throws
    /// ConvertError for an argument that does not fit the family.
    [[nodiscard]] virtual std::unique_ptr<WatchHandle> watch(state::Container &container, const QVariant &arg,
                                                             std::function<void()> changed) const = 0;
    /// The provider's build replaced by this value, for a nested scope.
    [[nodiscard]] virtual state::Override overrideWith(const QVariant &value) const = 0;
    /// Whether the provider (or member) is alive in the container (a test hook).
    [[nodiscard]] virtual bool exists(state::Container &container, const QVariant &arg) const = 0;
};

/// The adapter of a provider by its name, or null.
[[nodiscard]] const ProviderAdapter *findProvider(const QString &name);
[[nodiscard]] QStringList providerNames();

} // namespace quorvel::providers::qml
