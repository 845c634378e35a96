#include "delay_tests.h"

#include "actions/delay_test.h"
#include "common/common_print.h"
#include "providers/qml/facade.h"

#include <QPointer>

#include <optional>

namespace quorvel::proxies {

namespace pr = quorvel::providers;

namespace {
std::optional<QString> urlOrNone(const QString &url)
{
    return url.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(url);
}

void logFailure(const std::exception &e)
{
    common::CommonPrint::instance().log(QStringLiteral("delayTest error: %1").arg(QString::fromUtf8(e.what())),
                                        models::LogLevel::warning);
}
} // namespace

void DelayTests::testProxy(const QString &name, const QString &testUrl)
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    auto task = [](state::Container *c, models::Proxy proxy, std::optional<QString> url) -> QCoro::Task<> {
        try {
            auto testing = actions::proxyDelayTest(*c, std::move(proxy), std::move(url));
            co_await testing;
        } catch (const std::exception &e) {
            logFailure(e);
        }
    }(c, models::Proxy{name, QString(), std::nullopt}, urlOrNone(testUrl));
    Q_UNUSED(task);
}

void DelayTests::testGroup(const QStringList &names, const QString &testUrl, const QString &groupName)
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    QList<models::Proxy> proxies;
    for (const auto &name : names)
        proxies.append(models::Proxy{name, QString(), std::nullopt});
    ++m_running;
    emit runningChanged();
    auto task = [](QPointer<DelayTests> self, state::Container *c, QList<models::Proxy> proxies,
                   std::optional<QString> url, QString tag) -> QCoro::Task<> {
        try {
            auto testing = actions::delayTest(*c, std::move(proxies), std::move(url));
            co_await testing;
        } catch (const std::exception &e) {
            logFailure(e);
        }
        if (self) {
            --self->m_running;
            emit self->runningChanged();
            emit self->groupTested(tag);
        }
    }(QPointer<DelayTests>(this), c, std::move(proxies), urlOrNone(testUrl), groupName);
    Q_UNUSED(task);
}

} // namespace quorvel::proxies

#include "moc_delay_tests.cpp"
