// View-state records and value tuples: list filters, the start-up record,
// navigation index, and the equality, hash and text form they share.
#include "models/value_tuples.h"
#include "models/view_state.h"

#include "common/ids/fixed_list.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel::models;

namespace {

Log entry(LogLevel level, const char *payload)
{
    return Log{level, QString::fromUtf8(payload), QStringLiteral("2024-01-01 00:00:00")};
}

TrackerInfo connection(const char *host, const char *ip, const char *process, QStringList chains)
{
    TrackerInfo info;
    info.id = QString::fromUtf8(host) + QString::fromUtf8(ip);
    info.metadata.network = QStringLiteral("tcp");
    info.metadata.host = QString::fromUtf8(host);
    info.metadata.destinationIP = QString::fromUtf8(ip);
    info.metadata.process = QString::fromUtf8(process);
    info.chains = std::move(chains);
    return info;
}

QStringList payloads(const QList<Log> &logs)
{
    QStringList out;
    for (const auto &l : logs)
        out.append(l.payload);
    return out;
}

QStringList ids(const QList<TrackerInfo> &infos)
{
    QStringList out;
    for (const auto &i : infos)
        out.append(i.id);
    return out;
}

TEST(LogFilter, QueryKeywordsAndOrder)
{
    LogsState state;
    state.logs = {entry(LogLevel::error, "boom"), entry(LogLevel::info, "An Error page"),
                  entry(LogLevel::info, "fine"), entry(LogLevel::warning, "ERRand")};
    struct Case {
        QStringList keywords;
        const char *query;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, "", {"boom", "An Error page", "fine", "ERRand"}},
        {{}, "ERR", {"boom", "An Error page", "ERRand"}},
        {{QStringLiteral("info")}, "", {"An Error page", "fine"}},
        {{QStringLiteral("info")}, "err", {"An Error page"}},
        {{QStringLiteral("error"), QStringLiteral("info")}, "", {}},
        {{}, " fine", {}}, // the query is not trimmed
    };
    for (const auto &c : cases) {
        state.keywords = c.keywords;
        state.query = QString::fromUtf8(c.query);
        EXPECT_EQ(payloads(LogsStateExt::list(state)), c.expected)
            << c.keywords.join(QLatin1Char(',')).toStdString() << " / " << c.query;
    }
}

TEST(ConnectionFilter, QueryAndKeywords)
{
    TrackerInfosState state;
    state.trackerInfos = {connection("a.example.com", "10.0.0.1", "curl", {QStringLiteral("Proxy"), QStringLiteral("HK")}),
                          connection("", "10.1.2.3", "chrome", {QStringLiteral("DIRECT")}),
                          connection("x.org", "", "chrome", {QStringLiteral("HK")})};
    struct Case {
        QStringList keywords;
        const char *query;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, "", {"a.example.com10.0.0.1", "10.1.2.3", "x.org"}},
        // a blank-padded fragment matches hosts but not destination IPs
        {{}, " example ", {"a.example.com10.0.0.1"}},
        {{}, " 10.1 ", {}},
        {{}, "10.1", {"10.1.2.3"}},
        {{}, "proxyhk", {"a.example.com10.0.0.1"}},
        {{}, "CHROME", {"10.1.2.3", "x.org"}},
        {{QStringLiteral("chrome")}, "", {"10.1.2.3", "x.org"}},
        {{QStringLiteral("HK")}, "", {"a.example.com10.0.0.1", "x.org"}},
        {{QStringLiteral("HK"), QStringLiteral("chrome")}, "", {"x.org"}},
        // a blank query filters nothing, like an empty one
        {{}, "   ", {"a.example.com10.0.0.1", "10.1.2.3", "x.org"}},
        {{}, "\t", {"a.example.com10.0.0.1", "10.1.2.3", "x.org"}},
        {{QStringLiteral("DIRECT")}, "  ", {"10.1.2.3"}},
    };
    for (const auto &c : cases) {
        state.keywords = c.keywords;
        state.query = QString::fromUtf8(c.query);
        EXPECT_EQ(ids(TrackerInfosStateExt::list(state)), c.expected)
            << c.keywords.join(QLatin1Char(',')).toStdString() << " / " << c.query;
    }
    // With nothing to filter by, the polled list is handed on as it is, not copied row by row.
    state.keywords.clear();
    state.query = QStringLiteral(" ");
    EXPECT_EQ(TrackerInfosStateExt::list(state).constData(), state.trackerInfos.constData());
}

TEST(AppStateSeed, EmptyCollectionsAndIdentityLists)
{
    const AppState a = AppState::initial(Brightness::dark, 10);
    EXPECT_TRUE(a.packages.isEmpty());
    EXPECT_TRUE(a.groups.isEmpty());
    EXPECT_TRUE(a.providers.isEmpty());
    EXPECT_TRUE(a.delayMap.isEmpty());
    EXPECT_EQ(a.requests->maxLength(), 1000);
    EXPECT_EQ(a.logs->maxLength(), 1000);
    EXPECT_EQ(a.traffics->maxLength(), 30);
    EXPECT_EQ(a.coreStatus, CoreStatus::connecting);
    EXPECT_EQ(a.pageLabel, PageLabel::dashboard);

    const AppState copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(qHash(copy), qHash(a));
    // separate bounded lists with the same (empty) entries are a change
    const AppState other = AppState::initial(Brightness::dark, 10);
    EXPECT_NE(other, a);
}

TEST(Navigation, CurrentIndexIsLastMatchOrZero)
{
    NavigationItem dash;
    dash.label = PageLabel::dashboard;
    NavigationItem proxies;
    proxies.label = PageLabel::proxies;
    const QList<NavigationItem> items{dash, proxies, dash};
    EXPECT_EQ(NavigationState::indexOf(items, PageLabel::dashboard), 2);
    EXPECT_EQ(NavigationState::indexOf(items, PageLabel::proxies), 1);
    EXPECT_EQ(NavigationState::indexOf(items, PageLabel::logs), 0);
    EXPECT_EQ(NavigationState::make(PageLabel::logs, items, ViewMode::desktop, std::nullopt).currentIndex, 0);
}

TEST(Navigation, BuilderComparesByIdentity)
{
    const Callback<QUrl()> build = [] { return QUrl(QStringLiteral("qrc:/Dashboard.qml")); };
    NavigationItem a;
    a.builder = build;
    NavigationItem b = a;
    EXPECT_EQ(a, b);
    b.builder = [] { return QUrl(QStringLiteral("qrc:/Dashboard.qml")); };
    EXPECT_NE(a, b);
    EXPECT_EQ(a.builder(), QUrl(QStringLiteral("qrc:/Dashboard.qml")));
}

TEST(Tuples, DeepEqualityHashAndTypeArguments)
{
    using Bypass = VM2<bool, QStringList>;
    const Bypass a{true, {QStringLiteral("localhost"), QStringLiteral("127.*")}};
    const Bypass b{true, {QStringLiteral("localhost"), QStringLiteral("127.*")}};
    const Bypass c{true, {QStringLiteral("127.*"), QStringLiteral("localhost")}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    EXPECT_EQ(a.toString(), QStringLiteral("VM2<bool, List<String>>(a: true, b: [localhost, 127.*])"));

    const VM2<QString, QString> empties{};
    const VM2<QString, QStringList> otherTypes{};
    EXPECT_FALSE(empties == otherTypes);

    const VM3<Mode, qint64, bool> tray{Mode::global, 7890, false};
    EXPECT_EQ(tray.toString(), QStringLiteral("VM3<Mode, int, bool>(a: Mode.global, b: 7890, c: false)"));

    using Sets = VM<StringSet>;
    EXPECT_EQ((Sets{StringSet{QStringLiteral("a"), QStringLiteral("b")}}),
              (Sets{StringSet{QStringLiteral("b"), QStringLiteral("a")}}));
    EXPECT_EQ(qHash(Sets{StringSet{QStringLiteral("a"), QStringLiteral("b")}}),
              qHash(Sets{StringSet{QStringLiteral("b"), QStringLiteral("a")}}));

    const VM5<qint64, qint64, qint64, qint64, qint64> ports{7890, 0, 0, 0, 0};
    EXPECT_NE(ports, (VM5<qint64, qint64, qint64, qint64, qint64>{7890, 0, 0, 0, 1}));
    using Nan = VM<double>;
    EXPECT_EQ(Nan{std::nan("")}, Nan{std::nan("")});
    EXPECT_EQ(Nan{0.0}, Nan{-0.0});
    EXPECT_EQ(qHash(Nan{0.0}), qHash(Nan{-0.0}));
}

TEST(ViewEquality, MapsUnorderedListsOrdered)
{
    TrayState a;
    a.selectedMap.insert(QStringLiteral("G1"), QStringLiteral("A"));
    a.selectedMap.insert(QStringLiteral("G2"), QStringLiteral("B"));
    TrayState b;
    b.selectedMap.insert(QStringLiteral("G2"), QStringLiteral("B"));
    b.selectedMap.insert(QStringLiteral("G1"), QStringLiteral("A"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_TRUE(a.toString().startsWith(QStringLiteral("TrayState(mode: Mode.rule, port: 0, ")));

    ProxyState p{true, true, {QStringLiteral("a"), QStringLiteral("b")}, 7890};
    ProxyState q{true, true, {QStringLiteral("b"), QStringLiteral("a")}, 7890};
    EXPECT_NE(p, q);

    ComputeGroupsState c1;
    c1.delayMap.insert(QStringLiteral("u"), OrderedMap<QString, std::optional<qint64>>{{QStringLiteral("A"), 5}});
    ComputeGroupsState c2 = c1;
    EXPECT_EQ(c1, c2);
    c2.delayMap.insert(QStringLiteral("u"), OrderedMap<QString, std::optional<qint64>>{{QStringLiteral("A"), std::nullopt}});
    EXPECT_NE(c1, c2);

    SetupState s1;
    SetupState s2;
    s2.dns.nameserver.append(QStringLiteral("8.8.8.8"));
    EXPECT_NE(s1, s2);

    ProxiesListHeaderSelectorState h1{std::nan(""), 1};
    ProxiesListHeaderSelectorState h2{std::nan(""), 1};
    EXPECT_EQ(h1, h2);

    MakeRealProfileState m1;
    m1.rawConfig = Json::parse(R"({"a":1,"b":{"c":[1,2]}})");
    MakeRealProfileState m2 = m1;
    m2.rawConfig = Json::parse(R"({"b":{"c":[1,2]},"a":1})");
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(qHash(m1), qHash(m2));
    m1.rawConfig = Json::parse(R"({"proxies":[{"name":"A","password":"hunter2"}],"rules":[]})");
    EXPECT_TRUE(m1.toString().contains(QStringLiteral("rawConfig: {proxies: …, rules: …}")));
    EXPECT_FALSE(m1.toString().contains(QStringLiteral("hunter2")));

    const NetworkDetectionState start;
    EXPECT_TRUE(start.isLoading);
    EXPECT_FALSE(start.ipInfo.has_value());
    EXPECT_EQ(NetworkDetectionState{}.toString(), QStringLiteral("NetworkDetectionState(isLoading: true, ipInfo: null)"));
}

TEST(ViewEquality, SearchCallbackIdentity)
{
    const Callback<void(const QString &)> search = [](const QString &) {};
    AppBarState a;
    a.searchState = AppBarSearchState{search, true, QString()};
    AppBarState b = a;
    EXPECT_EQ(a, b);
    b.searchState->onSearch = [](const QString &) {};
    EXPECT_NE(a, b);
    b.searchState->onSearch = search;
    b.searchState->query = std::nullopt;
    EXPECT_NE(a, b); // searching with an empty query differs from not searching
}

} // namespace
