#pragma once

#include "models/value_support.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvel::common {

/// The key-value settings file: one JSON object of texts, integers and
/// booleans. Every change rewrites the whole file atomically.
class SettingsStore
{
public:
    /// Opens the store at `path`. A missing or empty file, or one whose JSON
    /// value is not an object, is an empty store; a file that is not valid
    /// JSON (or cannot be read) makes the store unavailable (none).
    [[nodiscard]] static std::optional<SettingsStore> open(const QString &path);

    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] const models::Json &values() const { return m_values; }
    [[nodiscard]] std::optional<models::Json> get(const std::string &key) const;

    /// Applies `change` to a copy of the values and writes them in one atomic
    /// file write; the values change only when the write succeeded.
    bool update(const std::function<void(models::Json &values)> &change);

    bool set(const std::string &key, models::Json value);
    bool remove(const std::string &key);
    bool clear();

private:
    SettingsStore(QString path, models::Json values);

    QString m_path;
    models::Json m_values;
};

} // namespace quorvel::common
