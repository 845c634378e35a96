#include "views/monitoring/diagnostics_rules.h"

#include "common/extensions.h"
#include "core/bridge/background_tasks.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvel::monitoring {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

bool holdsGroup(const QList<models::Group> &groups, const QString &name)
{
    return std::any_of(groups.begin(), groups.end(), [&](const models::Group &g) { return g.name == name; });
}

/// The selection of the group in use, or an error.
std::variant<QString, NodeLookupError> selectionOf(const CurrentNodeInputs &in, const QString &groupName)
{
    const auto group = models::GroupsExt::getGroup(in.groups, groupName);
    const QString stored = in.selectedMap.value(groupName).value_or(QString());
    const QString selected = group ? models::GroupExt::getCurrentSelectedName(*group, stored) : QString();
    if (selected.isEmpty()) {
        return NodeLookupError{u("当前分组还没有选择节点")};
    }
    return selected;
}

QString followed(const CurrentNodeInputs &in, const QString &selected)
{
    const auto state = core::computeRealSelectedProxyState(selected, in.groups, in.selectedMap);
    return common::StringNullExt::takeFirstValid(state.proxyName, {selected});
}

} // namespace

std::optional<QString> effectiveGroupName(const CurrentNodeInputs &in)
{
    if (in.mode == models::Mode::global) {
        const QString global = QStringLiteral("GLOBAL");
        return holdsGroup(in.groups, global) ? std::optional(global) : std::nullopt;
    }
    if (in.currentGroupName && !in.currentGroupName->isEmpty() && holdsGroup(in.groups, *in.currentGroupName)) {
        return in.currentGroupName;
    }
    if (!in.shownGroups.isEmpty()) {
        return in.shownGroups.first().name;
    }
    if (!in.groups.isEmpty()) {
        return in.groups.first().name;
    }
    return std::nullopt;
}

bool isBuiltInProxy(const QString &name)
{
    const QString upper = name.toUpper();
    return upper == QLatin1String("DIRECT") || upper == QLatin1String("REJECT") || upper == QLatin1String("GLOBAL");
}

std::variant<QString, NodeLookupError> currentNodeOf(const CurrentNodeInputs &in)
{
    if (in.mode == models::Mode::direct) {
        return NodeLookupError{u("直连模式没有可检测的代理节点")};
    }
    if (!in.hasProfile) {
        return NodeLookupError{u("请先登录并同步订阅")};
    }
    if (in.groups.isEmpty()) {
        return NodeLookupError{u("未读取到节点列表，请先更新节点")};
    }
    const auto groupName = effectiveGroupName(in);
    if (!groupName) {
        return NodeLookupError{u("未找到当前代理分组")};
    }
    const auto selection = selectionOf(in, *groupName);
    if (const auto *error = std::get_if<NodeLookupError>(&selection)) {
        return *error;
    }
    const QString node = followed(in, std::get<QString>(selection));
    if (isBuiltInProxy(node)) {
        return NodeLookupError{u("当前选择不是代理节点")};
    }
    return node;
}

QString currentNodeText(const CurrentNodeInputs &in)
{
    if (in.mode == models::Mode::direct) {
        return u("直连模式");
    }
    if (in.groups.isEmpty()) {
        return u("暂无节点");
    }
    const auto groupName = effectiveGroupName(in);
    if (!groupName) {
        return u("未选择节点");
    }
    const auto selection = selectionOf(in, *groupName);
    if (std::holds_alternative<NodeLookupError>(selection)) {
        return u("未选择节点");
    }
    const QString node = followed(in, std::get<QString>(selection));
    return isBuiltInProxy(node) ? u("当前不是代理节点") : node;
}

std::variant<TcpingTarget, NodeLookupError> nodeEntryTarget(const models::Json &config, const QString &nodeName)
{
    const NodeLookupError missing{u("未在订阅配置中找到当前节点入口")};
    const auto proxies = config.find("proxies");
    if (!config.is_object() || proxies == config.end() || !proxies->is_array()) {
        return missing;
    }
    const std::string wanted = nodeName.toStdString();
    for (const auto &entry : *proxies) {
        if (!entry.is_object()) {
            continue;
        }
        const auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() || name->get<std::string>() != wanted) {
            continue;
        }
        const auto server = entry.find("server");
        const QString host = server != entry.end() && server->is_string()
                                 ? QString::fromStdString(server->get<std::string>()).trimmed()
                                 : QString();
        std::optional<qint64> port;
        if (const auto p = entry.find("port"); p != entry.end()) {
            if (p->is_number_integer()) {
                port = parseTcpingPort(QVariant(p->get<qint64>()));
            } else if (p->is_number()) {
                port = parseTcpingPort(QVariant(p->get<double>()));
            } else if (p->is_string()) {
                port = parseTcpingPort(QVariant(QString::fromStdString(p->get<std::string>())));
            }
        }
        if (host.isEmpty() || !port) {
            return NodeLookupError{u("当前节点缺少可检测的入口信息")};
        }
        return TcpingTarget{host, *port, nodeName, true};
    }
    return missing;
}

QString maskPort(qint64 port)
{
    const QString digits = QString::number(port);
    return QStringLiteral("**") + (digits.size() > 3 ? digits.right(3) : digits);
}

QString maskSingleIp(const QString &address)
{
    if (address.isEmpty()) {
        return address;
    }
    if (address.contains(QLatin1Char(':'))) {
        const QStringList parts = address.split(QLatin1Char(':'));
        if (parts.size() <= 2) {
            return address;
        }
        return parts.mid(0, 2).join(QLatin1Char(':')) + QStringLiteral(":*:*:*:*:*:*");
    }
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return address;
    }
    return parts[0] + QLatin1Char('.') + parts[1] + QStringLiteral(".*.") + parts[3];
}

QString maskEndpoint(const QString &addresses, std::optional<qint64> port)
{
    QStringList out;
    for (const QString &piece : addresses.split(QLatin1Char(','))) {
        const QString address = piece.trimmed();
        if (address.isEmpty()) {
            continue;
        }
        out.append(port ? maskSingleIp(address) + QLatin1Char(':') + maskPort(*port) : maskSingleIp(address));
    }
    return out.join(QStringLiteral(", "));
}

QString reportLabel(const TcpingTarget &target)
{
    if (target.currentNode) {
        return target.label + u("（地址已隐藏）");
    }
    return QStringLiteral("%1:%2").arg(target.host).arg(target.port);
}

QString tcpingReport(const TcpingTarget &target, const QList<TcpingAttempt> &attempts, const TcpingSummary &summary)
{
    QStringList lines;
    lines.append(QStringLiteral("TCPing ") + reportLabel(target));
    lines.append(u("结果：%1/%2 成功").arg(summary.successes).arg(summary.total));
    if (summary.successes > 0) {
        lines.append(u("延迟：最低 %1ms / 平均 %2ms / 最高 %3ms")
                         .arg(summary.minimum)
                         .arg(summary.average)
                         .arg(summary.maximum));
    }
    for (const TcpingAttempt &a : attempts) {
        QString line = QStringLiteral("#%1 ").arg(a.sequence) + (a.success ? u("成功") : u("失败"));
        if (a.success) {
            line += QStringLiteral(" %1ms").arg(a.latencyMs);
        }
        if (a.ip && !a.ip->isEmpty()) {
            line += QLatin1Char(' ') + maskEndpoint(*a.ip, target.port);
        }
        if (!a.error.isEmpty()) {
            line += QLatin1Char(' ') + a.error;
        }
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString successRate(const TcpingSummary &summary)
{
    if (summary.total <= 0) {
        return QStringLiteral("0%");
    }
    // Whole percent, halves up, in integers: floor(100 s / t + 1/2).
    const qint64 percent = (qint64(summary.successes) * 200 + summary.total) / (qint64(summary.total) * 2);
    return QStringLiteral("%1%").arg(percent);
}

QStringList extractTunInterfaces(const QString &output)
{
    const QString text = output.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    static const QRegularExpression lineBreak(QStringLiteral("\\r?\\n"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList adapters;
    for (QString line : text.split(lineBreak)) {
        line = line.replace(spaces, QStringLiteral(" ")).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("---"))
            || line.contains(QLatin1String("disconnected"), Qt::CaseInsensitive)) {
            continue;
        }
        adapters.append(line);
    }
    return adapters;
}

QString tunMessage(qsizetype adapters)
{
    if (adapters == 0) {
        return u("未发现匹配的虚拟网卡。请确认 TUN 已启用，并检查核心或系统权限。");
    }
    return u("已发现 ") + QString::number(adapters) + u(" 个匹配的虚拟网卡；这只代表网卡已加载，不代表节点出口一定可用。");
}

} // namespace quorvel::monitoring
