#include "l10n/message_registry.h"

#include "l10n/locale_names.h"

#include <QDir>
#include <QFile>

#include <mutex>

namespace quorvel::l10n {

namespace {

const QString kDataFolder = QStringLiteral(":/quorvel/l10n/data");
const QString kEnglish = QStringLiteral("en");

} // namespace

QStringList availableLocaleNames()
{
    static const QStringList names = [] {
        QStringList found;
        const QStringList files = QDir(kDataFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString &file : files)
            found.append(file.chopped(5));
        found.sort();
        if (found.removeOne(kEnglish))
            found.prepend(kEnglish);
        return found;
    }();
    return names;
}

std::shared_ptr<const MessageTable> compiledTable(const QString &localeName)
{
    // Parsed tables outlive registry resets, so a table is read from its file once per process.
    static std::map<QString, std::shared_ptr<const MessageTable>> cache;
    static std::mutex guard;
    const std::lock_guard lock(guard);
    if (const auto it = cache.find(localeName); it != cache.end())
        return it->second;
    if (!availableLocaleNames().contains(localeName))
        return nullptr;
    QFile file(kDataFolder + u'/' + localeName + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        throw MessageTableError("the table of \"" + localeName.toStdString() + "\" cannot be read");
    auto table = std::make_shared<const MessageTable>(MessageTable::fromJson(localeName, file.readAll()));
    cache.emplace(localeName, table);
    return table;
}

const MessageTable &englishTable()
{
    static const std::shared_ptr<const MessageTable> table = [] {
        auto english = compiledTable(kEnglish);
        if (!english)
            throw MessageTableError("the English table is missing from the build");
        return english;
    }();
    return *table;
}

MessageRegistry &MessageRegistry::instance()
{
    static MessageRegistry registry;
    return registry;
}

bool MessageRegistry::initializeMessages(const QString &localeName)
{
    const QStringList available = availableLocaleNames();
    for (const QString &candidate : candidateNames(localeName)) {
        if (!available.contains(candidate))
            continue;
        m_exists = true;
        if (!m_tables.contains(candidate)) {
            m_tables.emplace(candidate, compiledTable(candidate));
            // A new table can change what any locale name resolves to.
            m_lastName.reset();
            m_lastTable = nullptr;
        }
        return true;
    }
    return false;
}

const MessageTable *MessageRegistry::currentTable()
{
    if (!m_exists)
        return nullptr;
    if (m_lastName == m_currentLocaleName)
        return m_lastTable;
    m_lastTable = nullptr;
    for (const QString &candidate : candidateNames(m_currentLocaleName)) {
        if (const auto it = m_tables.find(candidate); it != m_tables.end()) {
            m_lastTable = it->second.get();
            break;
        }
    }
    m_lastName = m_currentLocaleName;
    return m_lastTable;
}

QStringList MessageRegistry::registeredNames() const
{
    QStringList names;
    for (const auto &[name, table] : m_tables)
        names.append(name);
    return names;
}

void MessageRegistry::resetForTesting()
{
    m_loaded = false;
    m_exists = false;
    m_tables.clear();
    m_currentLocaleName.clear();
    m_lastName.reset();
    m_lastTable = nullptr;
}

} // namespace quorvel::l10n
