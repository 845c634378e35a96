#include "providers/color_scheme_providers.h"

#include "m3/scheme.h"

namespace quorvel::providers {

ColorScheme generateColorScheme(qint64 seed, models::DynamicSchemeVariant variant, bool dark)
{
    // The two enumerations list the variants in the same order.
    const m3::DynamicScheme scheme(m3::Argb(quint32(seed)), m3::Variant(int(variant)), dark);
    ColorScheme out{.dark = dark, .seed = qint64(quint32(seed)), .variant = variant, .roles = {}};
    const auto colors = scheme.all();
    for (std::size_t i = 0; i < m3::kRoleCount; ++i) {
        const auto name = m3::roleName(m3::Role(i));
        out.roles.insert(QString::fromLatin1(name.data(), qsizetype(name.size())), qint64(colors[i]));
    }
    return out;
}

ColorScheme genColorScheme(st::Ref &ref, const ColorSchemeArg &arg)
{
    const auto theme = ref.watch(st::select(themeSettingProvider, [](const models::ThemeProps &t) {
        return std::pair{t.primaryColor, t.schemeVariant};
    }));
    qint64 seed = 0;
    if (arg.color)
        seed = *arg.color;
    else if (!arg.ignoreConfig && theme.first)
        seed = *theme.first;
    else
        seed = ref.read(systemSeedColorProvider);
    return generateColorScheme(seed, theme.second, arg.brightness == models::Brightness::dark);
}

const st::Computed<qint64> systemSeedColorProvider{"systemSeedColorProvider", Lifetime::KeepAlive,
                                                   [](st::Ref &) { return qint64(0xFF2F8AF7); }};
const st::ComputedFamily<ColorScheme, ColorSchemeArg> genColorSchemeProvider{
    "genColorSchemeProvider", Lifetime::AutoDispose, genColorScheme};

} // namespace quorvel::providers
