#pragma once

#include "l10n/message_table.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace quorvel::l10n {

/// Names of the locales whose data file is compiled in: "en" first, the rest in ascending
/// order ("en", "ja", "ru", "zh_CN"). Adding a data file adds a locale.
[[nodiscard]] QStringList availableLocaleNames();

/// The table of a compiled-in locale, built from its data file on first use and shared after
/// that; null when there is no data file under that exact name.
[[nodiscard]] std::shared_ptr<const MessageTable> compiledTable(const QString &localeName);

/// The English table, which carries the texts every getter falls back to.
[[nodiscard]] const MessageTable &englishTable();

/// The process-wide table registry and current locale name behind every lookup. Used on the
/// UI thread only.
class MessageRegistry
{
public:
    static MessageRegistry &instance();

    /// Registers the table of the first candidate name of `localeName` that has one; false,
    /// with nothing registered, when none has.
    bool initializeMessages(const QString &localeName);

    void setCurrentLocaleName(const QString &localeName) { m_currentLocaleName = localeName; }
    [[nodiscard]] const QString &currentLocaleName() const { return m_currentLocaleName; }

    /// True once any load has run, with or without a table.
    [[nodiscard]] bool loaded() const { return m_loaded; }
    void markLoaded() { m_loaded = true; }

    /// True once a load has found a table.
    [[nodiscard]] bool exists() const { return m_exists; }
    /// The table for the current locale name, or null (no registry, or no table for it).
    [[nodiscard]] const MessageTable *currentTable();
    [[nodiscard]] QStringList registeredNames() const;

    /// Returns the process to its state before the first load. Tests only.
    void resetForTesting();

private:
    MessageRegistry() = default;

    bool m_loaded = false;
    bool m_exists = false;
    std::map<QString, std::shared_ptr<const MessageTable>> m_tables;
    QString m_currentLocaleName;
    // The last resolution: most lookups ask for the same locale as the one before.
    std::optional<QString> m_lastName;
    const MessageTable *m_lastTable = nullptr;
};

} // namespace quorvel::l10n
