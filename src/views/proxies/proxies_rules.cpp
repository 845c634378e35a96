#include "proxies_rules.h"

#include "panel/records.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvel::proxies {

namespace {
constexpr int kGap = 8;
}

int itemHeight(models::ProxyCardType type, const LineHeights &lines)
{
    const int base = 2 * lines.bodyMedium + 16 + lines.labelSmall + lines.bodySmall + 16;
    switch (type) {
    case models::ProxyCardType::expand:
        return base + lines.labelSmall + 10;
    case models::ProxyCardType::shrink:
        return base + lines.labelSmall + 6;
    case models::ProxyCardType::min:
        return base - lines.bodyMedium + 4;
    }
    return base;
}

int listHeaderHeight(const LineHeights &lines)
{
    return lines.titleMedium + 20 + 4 + lines.bodyMedium + 2;
}

double scrollToSelectedOffset(int selectedIndex, int columns, int itemHeight)
{
    const int index = std::max(selectedIndex, 0);
    const int rows = index / std::max(columns, 1);
    return double(rows) * itemHeight + double(rows - 1) * kGap;
}

std::optional<double> gridScrollTarget(double selectedOffset, double maxExtent)
{
    if (maxExtent <= 0)
        return std::nullopt;
    return std::min(selectedOffset + 16, maxExtent);
}

QString pageStorageKey(std::optional<qint64> profileId, const QString &groupName)
{
    const QString id = profileId ? QString::number(*profileId) : QStringLiteral("null");
    return id + QStringLiteral("_proxiesTabList_") + groupName;
}

// ---- delay ----

DelayLevel delayLevel(std::optional<qint64> value)
{
    if (!value)
        return DelayLevel::untested;
    if (*value == 0)
        return DelayLevel::testing;
    if (*value < 0)
        return DelayLevel::timeout;
    return *value < 600 ? DelayLevel::fast : DelayLevel::slow;
}

QString delayText(std::optional<qint64> value, const QString &timeoutText)
{
    switch (delayLevel(value)) {
    case DelayLevel::untested:
    case DelayLevel::testing:
        return {};
    case DelayLevel::timeout:
        return timeoutText;
    case DelayLevel::fast:
    case DelayLevel::slow:
        return QString::number(*value) + QStringLiteral(" ms");
    }
    return {};
}

QColor delayColor(DelayLevel level)
{
    switch (level) {
    case DelayLevel::timeout:
        return QColor(0xFFF44336); // the Material palette's red
    case DelayLevel::fast:
        return QColor(0xFF4CAF50); // the Material palette's green
    case DelayLevel::slow:
        return QColor(0xFFC57F0A);
    case DelayLevel::untested:
    case DelayLevel::testing:
        break;
    }
    return QColor(0xFF2F8AF7);
}

// ---- node metadata chips ----

QString chipTypeText(ChipType type)
{
    switch (type) {
    case ChipType::region:
        return QStringLiteral("_ProxyMetaChipType.region");
    case ChipType::media:
        return QStringLiteral("_ProxyMetaChipType.media");
    case ChipType::ai:
        return QStringLiteral("_ProxyMetaChipType.ai");
    case ChipType::tag:
        return QStringLiteral("_ProxyMetaChipType.tag");
    case ChipType::more:
        return QStringLiteral("_ProxyMetaChipType.more");
    }
    return {};
}

QColor chipColor(ChipType type)
{
    switch (type) {
    case ChipType::ai:
        return QColor(0xFF7B61D1);
    case ChipType::more:
        return QColor(0xFF536076);
    case ChipType::region:
    case ChipType::media:
    case ChipType::tag:
        break;
    }
    return QColor(0xFF2F6FD6);
}

std::optional<QString> formatRate(std::optional<double> rate)
{
    if (!rate || !(*rate > 0) || !std::isfinite(*rate))
        return std::nullopt;
    if (*rate == std::floor(*rate) && *rate < 1e15)
        return QStringLiteral("x") + QString::number(qint64(*rate));
    QString text = QString::number(*rate, 'f', 2);
    static const QRegularExpression zeros(QStringLiteral("0+$"));
    static const QRegularExpression point(QStringLiteral("\\.$"));
    text.remove(zeros).remove(point);
    return QStringLiteral("x") + text;
}

std::optional<QString> detectRegion(const QString &cleaned, const QString &lower)
{
    // Two capitals standing alone; the lookahead keeps a separator for the next match.
    static const QRegularExpression token(QStringLiteral("(^|[^A-Za-z])([A-Z]{2})(?=$|[^A-Za-z])"));
    static const QStringList skipped{QStringLiteral("NF"),   QStringLiteral("IP"),  QStringLiteral("IE"),
                                     QStringLiteral("AI"),   QStringLiteral("USDT"), QStringLiteral("UDP"),
                                     QStringLiteral("TLS")};
    auto it = token.globalMatch(cleaned);
    while (it.hasNext()) {
        const QString code = it.next().captured(2);
        if (!skipped.contains(code))
            return code;
    }
    struct Keyword {
        const char16_t *keyword;
        const char16_t *code;
    };
    static constexpr Keyword table[] = {
        {u"香港", u"HK"},          {u"hong kong", u"HK"}, {u"hk", u"HK"},
        {u"台湾", u"TW"},          {u"taiwan", u"TW"},    {u"日本", u"JP"},
        {u"japan", u"JP"},         {u"东京", u"JP"},      {u"新加坡", u"SG"},
        {u"singapore", u"SG"},     {u"美国", u"US"},      {u"united states", u"US"},
        {u"usa", u"US"},           {u"洛杉矶", u"US"},    {u"韩国", u"KR"},
        {u"korea", u"KR"},         {u"英国", u"UK"},      {u"united kingdom", u"UK"},
        {u"germany", u"DE"},       {u"德国", u"DE"},      {u"france", u"FR"},
        {u"法国", u"FR"},
    };
    for (const auto &row : table) {
        if (lower.contains(QString::fromUtf16(row.keyword)))
            return QString::fromUtf16(row.code);
    }
    return std::nullopt;
}

ProxyMeta metaFromName(const QString &name)
{
    ProxyMeta meta;
    static const QRegularExpression rate(QStringLiteral("(?<![a-z0-9])(\\d+(?:\\.\\d+)?\\s*x)(?![a-z0-9])"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    if (const auto m = rate.match(name); m.hasMatch())
        meta.rate = m.captured(1).remove(blanks);

    const QString lower = name.toLower();
    static const QRegularExpression brackets(QStringLiteral("[\\[\\]【】（）()]"));
    const QString cleaned = QString(name).replace(brackets, QStringLiteral(" "));

    QList<MetaChip> chips;
    const auto add = [&chips](const QString &label, ChipType type) {
        const bool known = std::any_of(chips.cbegin(), chips.cend(), [&](const MetaChip &c) { return c.label == label; });
        if (!known)
            chips.append({label, type});
    };
    // Compiled once: a group's rows are described again on every tab switch, and
    // compiling three patterns per name was about half of its UI-thread time.
    static const QRegularExpression netflix(QStringLiteral("(^|[^a-z])nf([^a-z]|$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression disney(QStringLiteral("(^|[^a-z0-9])d\\+([^a-z0-9]|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression gpt(QStringLiteral("(^|[^a-z])gpt([^a-z]|$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto matches = [&name](const QRegularExpression &pattern) { return pattern.match(name).hasMatch(); };
    if (const auto region = detectRegion(cleaned, lower))
        add(*region, ChipType::region);
    if (matches(netflix) || lower.contains(QStringLiteral("netflix")))
        add(QStringLiteral("Netflix"), ChipType::media);
    if (lower.contains(QStringLiteral("disney")) || matches(disney))
        add(QStringLiteral("Disney+"), ChipType::media);
    if (lower.contains(QStringLiteral("chatgpt")) || lower.contains(QStringLiteral("openai")) || matches(gpt))
        add(QStringLiteral("ChatGPT"), ChipType::ai);
    if (lower.contains(QStringLiteral("youtube")) || lower.contains(QStringLiteral("yt")))
        add(QStringLiteral("YouTube"), ChipType::media);
    if (lower.contains(QStringLiteral("tiktok")))
        add(QStringLiteral("TikTok"), ChipType::media);
    meta.chips = chips.mid(0, 4);
    return meta;
}

ProxyMeta metaFromNodeMeta(const panel::QuorvelNodeMeta &node)
{
    ProxyMeta meta;
    meta.rate = formatRate(node.rate);
    for (const QString &tag : node.tags.mid(0, 4))
        meta.chips.append({tag, ChipType::tag});
    return meta;
}

bool isSubscribeInfoProxy(const QString &name)
{
    static const QStringList prefixes{QStringLiteral("剩余流量"), QStringLiteral("套餐到期"),
                                      QStringLiteral("距离下次重置"), QStringLiteral("过滤掉")};
    return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString &p) { return name.startsWith(p); });
}

const panel::QuorvelNodeMeta *findNodeMeta(const panel::QuorvelNodeMetaMap &map, const QString &name)
{
    if (map.isEmpty() || isSubscribeInfoProxy(name))
        return nullptr;
    if (const auto *exact = map.find(name))
        return exact;
    const QString key = panel::quorvelNodeMetaKey(name);
    if (key.isEmpty())
        return nullptr;
    if (const auto *byKey = map.find(key))
        return byKey;
    for (const QString &entry : map.keys()) {
        const auto *node = map.find(entry);
        if (!node)
            continue;
        const QString nodeKey = panel::quorvelNodeMetaKey(node->name);
        if (key.size() < 3 || nodeKey.size() < 3)
            continue;
        if (key.contains(nodeKey) || nodeKey.contains(key))
            return node;
    }
    return nullptr;
}

ProxyMeta proxyMeta(const panel::QuorvelNodeMetaMap &map, const QString &name)
{
    if (const auto *node = findNodeMeta(map, name))
        return metaFromNodeMeta(*node);
    return metaFromName(name);
}

QList<MetaChip> shownChips(const QList<MetaChip> &chips)
{
    QList<MetaChip> shown = chips.mid(0, 3);
    if (chips.size() > shown.size())
        shown.append({QStringLiteral("+") + QString::number(chips.size() - shown.size()), ChipType::more});
    return shown;
}

// ---- list layout ----

ListLayout buildListLayout(const QList<int> &groupSizes, const QList<bool> &unfolded, int columns,
                           double itemHeight, double headerHeight)
{
    ListLayout out;
    const int cols = std::max(columns, 1);
    double sum = 0;
    const auto push = [&](ListItem item, double height) {
        out.items.append(item);
        out.heights.append(height);
        sum += height;
    };
    for (int g = 0; g < groupSizes.size(); ++g) {
        out.headerOffsets.append(sum);
        push({ListItemKind::header, g, 0}, headerHeight);
        push({ListItemKind::spacer, g, 0}, kGap);
        if (g >= unfolded.size() || !unfolded[g])
            continue;
        for (int first = 0; first < groupSizes[g]; first += cols) {
            push({ListItemKind::row, g, first}, itemHeight);
            push({ListItemKind::spacer, g, 0}, kGap);
        }
    }
    return out;
}

int findInterval(const QList<double> &values, double x)
{
    if (values.isEmpty() || x < values.first())
        return -1;
    const auto it = std::upper_bound(values.cbegin(), values.cend(), x);
    return int(it - values.cbegin()) - 1;
}

HeaderSelectorState headerSelectorState(const QList<double> &offsets, double x, double headerHeight)
{
    const int a = findInterval(offsets, x);
    double offset = 0;
    if (a + 1 < offsets.size()) {
        const double next = offsets[a + 1];
        const double b = next - headerHeight - kGap;
        offset = (b < x && x < next) ? x - b : 0;
    }
    return {std::max(offset, 0.0), a};
}

std::optional<double> scrollToMakeVisible(double viewport, double end, double pixels, double start)
{
    const double viewEnd = pixels + viewport;
    if (start >= pixels && end <= viewEnd)
        return std::nullopt;
    if (end <= pixels)
        return start;
    if (start >= viewEnd)
        return end - viewport + 24;
    if (std::abs(end - pixels) >= std::abs(viewEnd - start))
        return end - viewport + 24;
    return start;
}

// ---- facade ----

CentredWrap centredWrap(const QList<QSizeF> &sizes, double available, double spacing)
{
    CentredWrap out;
    out.positions.resize(sizes.size());
    double y = 0;
    qsizetype start = 0;
    while (start < sizes.size()) {
        // The run: as many cards as fit, at least one.
        double width = sizes[start].width();
        double height = sizes[start].height();
        qsizetype end = start + 1;
        while (end < sizes.size() && width + spacing + sizes[end].width() <= available) {
            width += spacing + sizes[end].width();
            height = std::max(height, sizes[end].height());
            ++end;
        }
        double x = std::max(0.0, (available - width) / 2);
        for (qsizetype i = start; i < end; ++i) {
            out.positions[i] = QPointF(x, y);
            x += sizes[i].width() + spacing;
        }
        out.height = y + height;
        y += height + spacing;
        start = end;
    }
    return out;
}

QVariantMap ProxiesRules::centredWrap(const QVariantList &sizes, double available, double spacing) const
{
    QList<QSizeF> list;
    list.reserve(sizes.size());
    for (const auto &size : sizes)
        list.append(size.toSizeF());
    const auto wrap = proxies::centredWrap(list, available, spacing);
    QVariantList positions;
    positions.reserve(wrap.positions.size());
    for (const auto &p : wrap.positions)
        positions.append(p);
    return {{QStringLiteral("positions"), positions}, {QStringLiteral("height"), wrap.height}};
}

int ProxiesRules::itemHeight(int cardType, int bodyMedium, int bodySmall, int labelSmall) const
{
    return proxies::itemHeight(models::ProxyCardType(cardType), {bodyMedium, bodySmall, labelSmall, 0});
}

int ProxiesRules::listHeaderHeight(int titleMedium, int bodyMedium) const
{
    return proxies::listHeaderHeight({bodyMedium, 0, 0, titleMedium});
}

namespace {
std::optional<qint64> delayOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 v = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}
} // namespace

int ProxiesRules::delayLevel(const QVariant &value) const
{
    return int(proxies::delayLevel(delayOf(value)));
}

QString ProxiesRules::delayText(const QVariant &value, const QString &timeoutText) const
{
    return proxies::delayText(delayOf(value), timeoutText);
}

} // namespace quorvel::proxies

#include "moc_proxies_rules.cpp"
