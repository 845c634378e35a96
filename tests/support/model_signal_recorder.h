#pragma once
// What a view hears from a list model, one line per signal ("ins 2-3", "rem 0-0",
// "mov 4->1", "chg 5-5 delay,name", "reset", "layout"), so a test can compare the
// whole conversation with the one it expects.

#include <QAbstractItemModel>
#include <QStringList>

namespace quorvel::testing {

struct ModelSignalRecorder {
    QStringList log;
    explicit ModelSignalRecorder(QAbstractItemModel &m)
    {
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int f, int l) {
            log << QStringLiteral("ins %1-%2").arg(f).arg(l);
        });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex &, int f, int l) {
            log << QStringLiteral("rem %1-%2").arg(f).arg(l);
        });
        QObject::connect(&m, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex &, int f, int, const QModelIndex &, int to) {
                             log << QStringLiteral("mov %1->%2").arg(f).arg(to);
                         });
        QObject::connect(&m, &QAbstractItemModel::dataChanged,
                         [this, &m](const QModelIndex &a, const QModelIndex &b, const QList<int> &roles) {
                             QStringList names;
                             for (int r : roles)
                                 names << QString::fromUtf8(m.roleNames().value(r));
                             log << QStringLiteral("chg %1-%2 %3").arg(a.row()).arg(b.row()).arg(names.join(u','));
                         });
        QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { log << QStringLiteral("reset"); });
        QObject::connect(&m, &QAbstractItemModel::layoutChanged, [this] { log << QStringLiteral("layout"); });
    }
};

} // namespace quorvel::testing
