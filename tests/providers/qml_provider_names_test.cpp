// Every provider a QML file names must be one the registry knows: a misspelt
// name would only show as a warning once the screen is open. The scan covers the
// `provider:` of each ProviderWatch and ProviderListModel, assignments to a
// `.provider`, and the keys of a ProviderScope's `overrides`; a name that is not
// written out as a text cannot be checked and fails too.
#include "providers/qml/provider_registry.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace pq = quorvel::providers::qml;

namespace {

struct Named {
    QString name; // empty: not a literal
    QString where;
};

// The text of the `{ ... }` block that opens at or after `from`.
QString blockAt(const QString &text, qsizetype from)
{
    const qsizetype open = text.indexOf(u'{', from);
    if (open < 0)
        return {};
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && --depth == 0)
            return text.mid(open + 1, i - open - 1);
    }
    return text.mid(open + 1);
}

void literalsOf(const QString &expression, const QString &where, QList<Named> &out)
{
    static const QRegularExpression literal(QStringLiteral(R"re("([^"\\]*)"|'([^'\\]*)')re"));
    bool any = false;
    for (auto m = literal.globalMatch(expression); m.hasNext();) {
        const auto match = m.next();
        out.append({match.captured(1).isEmpty() ? match.captured(2) : match.captured(1), where});
        any = true;
    }
    if (!any)
        out.append({QString(), where + QStringLiteral(": ") + expression.trimmed()});
}

// The provider names one QML text uses.
QList<Named> providerNames(const QString &qml, const QString &file)
{
    QList<Named> out;
    static const QRegularExpression element(QStringLiteral(R"(\b(ProviderWatch|ProviderListModel|ProviderScope)\s*\{)"));
    static const QRegularExpression binding(QStringLiteral(R"((?:^|[\s;{])provider\s*:\s*([^\n;}]*))"));
    static const QRegularExpression overridesStart(QStringLiteral(R"(\boverrides\s*:\s*)"));
    static const QRegularExpression key(QStringLiteral(R"re((?:^|[{,\s])(?:"([^"]+)"|'([^']+)'|([A-Za-z_]\w*))\s*:)re"));
    static const QRegularExpression assignment(QStringLiteral(R"(\.provider\s*=(?!=)\s*([^\n;]*))"));
    for (auto m = element.globalMatch(qml); m.hasNext();) {
        const auto match = m.next();
        const QString block = blockAt(qml, match.capturedStart());
        const QString where = file + u' ' + match.captured(1);
        if (match.captured(1) == u"ProviderScope") {
            const auto start = overridesStart.match(block);
            if (!start.hasMatch())
                continue;
            const QString map = blockAt(block, start.capturedEnd());
            // Only the top level of the map: the values are records with keys of their own.
            QString top;
            int depth = 0;
            for (const QChar c : map) {
                if (c == u'{' || c == u'[' || c == u'(')
                    ++depth;
                else if (c == u'}' || c == u']' || c == u')')
                    --depth;
                else if (depth == 0)
                    top.append(c);
            }
            for (auto k = key.globalMatch(top); k.hasNext();) {
                const auto km = k.next();
                QString name = km.captured(1);
                if (name.isEmpty())
                    name = km.captured(2);
                if (name.isEmpty())
                    name = km.captured(3);
                out.append({name, where + QStringLiteral(" overrides")});
            }
            continue;
        }
        // The element's own binding, not one of an object nested in it.
        QString own;
        int depth = 0;
        for (const QChar c : block) {
            if (c == u'{')
                ++depth;
            else if (c == u'}')
                --depth;
            else if (depth == 0)
                own.append(c);
        }
        for (auto b = binding.globalMatch(own); b.hasNext();)
            literalsOf(b.next().captured(1), where, out);
    }
    for (auto a = assignment.globalMatch(qml); a.hasNext();)
        literalsOf(a.next().captured(1), file + QStringLiteral(" .provider ="), out);
    return out;
}

QStringList namesOf(const QList<Named> &found)
{
    QStringList names;
    for (const Named &n : found)
        names.append(n.name.isEmpty() ? QStringLiteral("<%1>").arg(n.where) : n.name);
    return names;
}

TEST(QmlProviderNames, ScannerFindsEveryWayANameIsWritten)
{
    struct Case {
        const char *qml;
        QStringList names;
    };
    const Case cases[] = {
        {R"(QS.ProviderWatch { id: a; provider: "appSettingProvider" })", {"appSettingProvider"}},
        {"ProviderListModel {\n  provider: 'logsProvider'\n  arg: 3\n}", {"logsProvider"}},
        {R"(ProviderWatch { provider: on ? "aProvider" : "bProvider" })", {"aProvider", "bProvider"}},
        {R"(ProviderWatch { provider: root.name })", {"<f ProviderWatch: root.name>"}},
        {R"(watch.provider = "cProvider"; x.provider == "notAssigned")", {"cProvider"}},
        {R"(ProviderScope { overrides: { proxyGroupProvider: { name: "x", type: 0 }, "quotedProvider": 1 } })",
         {"proxyGroupProvider", "quotedProvider"}},
        // A `provider` of another kind of object (a sheet's, say) is none of these.
        {R"(Item { readonly property var provider: parent ? BaseNavigator.sheetOf(root) : null })", {}},
        {R"(ProviderWatch { provider: "dProvider"; Item { provider: "notMine" } })", {"dProvider"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(providerNames(QString::fromUtf8(c.qml), QStringLiteral("f"))), c.names) << c.qml;
}

TEST(QmlProviderNames, EveryNameInTheSourcesIsRegistered)
{
    QList<Named> found;
    int files = 0;
    for (QDirIterator it(QStringLiteral(QUORVEL_SOURCE_DIR), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        found += providerNames(QString::fromUtf8(file.readAll()), path);
        ++files;
    }
    ASSERT_GT(files, 0);
    ASSERT_FALSE(found.isEmpty()) << "no provider names found: the scan is broken";
    for (const Named &n : found) {
        EXPECT_FALSE(n.name.isEmpty()) << "not a written-out name, cannot be checked: " << n.where.toStdString();
        if (!n.name.isEmpty()) {
            EXPECT_NE(pq::findProvider(n.name), nullptr)
                << "unknown provider " << n.name.toStdString() << " in " << n.where.toStdString();
        }
    }
}

} // namespace
