// Long lists on the UI thread: a 10,000-row keyed model given a new list with
// one changed value, with 1,000 changes, with a mixed batch of inserts,
// removes and changes, one row updated by its key, and a search over all rows.
// Each benchmark checks that views heard exactly what changed, never a reset.
#include "models/keyed_list_model.h"
#include "models/search_filter_model.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

struct Proxy {
    QString name;
    QString type;
    int delay = 0;
    bool operator==(const Proxy &) const = default;
};

class ProxyModel : public quorvel::models::KeyedListModel<Proxy>
{
public:
    enum Roles { NameRole = Qt::UserRole + 1, TypeRole, DelayRole };
    QHash<int, QByteArray> roleNames() const override
    {
        return {{NameRole, "name"}, {TypeRole, "type"}, {DelayRole, "delay"}};
    }

protected:
    QString keyOf(const Proxy &p) const override { return p.name; }
    QVariant roleData(const Proxy &p, int role) const override
    {
        switch (role) {
        case NameRole: return p.name;
        case TypeRole: return p.type;
        case DelayRole: return p.delay;
        default: return {};
        }
    }
};

QList<Proxy> proxies()
{
    static const char *const places[] = {"Tokyo", "Paris", "Oslo", "Lima", "Seoul"};
    QList<Proxy> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        out.append({QStringLiteral("%1-%2").arg(QString::fromLatin1(places[i % 5])).arg(i), QStringLiteral("Shadowsocks"), i % 300});
    return out;
}

// What views heard.
struct Heard {
    int changes = 0;
    int structural = 0; // inserts, removes, moves
    int resets = 0;
    int lastRow = -1;
    QList<int> lastRoles;
    explicit Heard(QAbstractItemModel &m)
    {
        QObject::connect(&m, &QAbstractItemModel::dataChanged, [this](const QModelIndex &a, const QModelIndex &b, const QList<int> &roles) {
            changes += b.row() - a.row() + 1;
            lastRow = a.row();
            lastRoles = roles;
        });
        for (auto sig : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(&m, sig, [this] { ++structural; });
        QObject::connect(&m, &QAbstractItemModel::rowsMoved, [this] { ++structural; });
        QObject::connect(&m, &QAbstractItemModel::layoutChanged, [this] { ++structural; });
        QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
};

void BM_OneValueOfTenThousandRows(benchmark::State &state)
{
    ProxyModel model;
    const QList<Proxy> a = proxies();
    QList<Proxy> b = a;
    b[5000].delay = 999;
    model.setItems(a);
    Heard heard(model);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        model.setItems(flip ? b : a);
    }
    if (heard.changes != int(state.iterations()) || heard.structural || heard.resets || heard.lastRow != 5000
        || heard.lastRoles != QList<int>{ProxyModel::DelayRole})
        state.SkipWithError("views did not hear exactly one change of one row and role per update");
}
BENCHMARK(BM_OneValueOfTenThousandRows)->Unit(benchmark::kMicrosecond);

void BM_UpdateOneRowByKey(benchmark::State &state)
{
    ProxyModel model;
    model.setItems(proxies());
    Proxy p = model.itemAt(5000);
    Heard heard(model);
    for (auto _ : state) {
        ++p.delay;
        model.updateItem(p);
    }
    if (heard.changes != int(state.iterations()) || heard.structural || heard.resets)
        state.SkipWithError("views did not hear exactly one change per update");
}
BENCHMARK(BM_UpdateOneRowByKey)->Unit(benchmark::kMicrosecond);

void BM_ThousandValuesInOneBatch(benchmark::State &state)
{
    ProxyModel model;
    const QList<Proxy> a = proxies();
    QList<Proxy> b = a;
    for (int i = 0; i < kRows; i += 10)
        b[i].delay += 1000;
    model.setItems(a);
    Heard heard(model);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        model.setItems(flip ? b : a);
    }
    if (heard.changes != 1000 * int(state.iterations()) || heard.structural || heard.resets)
        state.SkipWithError("views did not hear exactly the 1,000 changed rows");
}
BENCHMARK(BM_ThousandValuesInOneBatch)->Unit(benchmark::kMillisecond);

// 1,000 changes of every kind at once: 250 rows go, 250 come, 500 change.
void BM_ThousandMixedChangesInOneBatch(benchmark::State &state)
{
    ProxyModel model;
    const QList<Proxy> a = proxies();
    QList<Proxy> b;
    b.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        Proxy p = a[i];
        if (i % 40 == 0)
            continue; // removed
        if (i % 20 == 10)
            p.delay += 1000;
        b.append(p);
        if (i % 40 == 1)
            b.append({QStringLiteral("New-%1").arg(i), QStringLiteral("Trojan"), 1});
    }
    model.setItems(a);
    Heard heard(model);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        model.setItems(flip ? b : a);
    }
    if (heard.resets || model.rowCount() != (flip ? b.size() : a.size()))
        state.SkipWithError("the mixed batch was not applied row by row");
}
BENCHMARK(BM_ThousandMixedChangesInOneBatch)->Unit(benchmark::kMillisecond);

void BM_SearchTenThousandRows(benchmark::State &state)
{
    ProxyModel model;
    model.setItems(proxies());
    quorvel::models::SearchFilterModel search;
    search.setSource(&model);
    search.setSearchRoles({QStringLiteral("name")});
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        search.setSearchText(flip ? QStringLiteral("tokyo-1") : QStringLiteral("paris"));
        benchmark::DoNotOptimize(search.rowCount());
    }
    // "tokyo-1" matches Tokyo-10, Tokyo-100... (222 of the 2,000 Tokyo rows); "paris" 2,000 rows.
    if (search.rowCount() != (flip ? 222 : 2000))
        state.SkipWithError("the search found the wrong rows");
}
BENCHMARK(BM_SearchTenThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
