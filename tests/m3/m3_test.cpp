// The Material 3 generator must reproduce the reference implementation exactly: every
// role of every variant, light and dark, for seeds that exercise the dislike fix, a grey
// seed and a very light one.
#include "m3/scheme.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

using namespace quorvel::m3;

namespace {

std::string hexOf(Argb argb)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06X", argb & 0xFFFFFFu);
    return buffer;
}

TEST(M3Generator, MatchesReferenceVectors)
{
    std::ifstream file(QUORVEL_FIXTURES "/m3/m3_vectors.json");
    ASSERT_TRUE(file.good());
    const auto vectors = nlohmann::json::parse(file);
    const auto &roles = vectors.at("roles");
    ASSERT_EQ(roles.size(), kRoleCount);
    for (std::size_t i = 0; i < kRoleCount; ++i)
        EXPECT_EQ(roles[i].get<std::string>(), roleName(static_cast<Role>(i)));

    int compared = 0;
    for (const auto &[seedHex, variants] : vectors.at("seeds").items()) {
        const Argb seed = 0xFF000000u | static_cast<Argb>(std::stoul(seedHex.substr(1), nullptr, 16));
        ASSERT_EQ(variants.size(), 9u) << seedHex;
        for (const auto &[variantText, modes] : variants.items()) {
            const auto variant = variantFromName(variantText);
            ASSERT_TRUE(variant) << variantText;
            for (const auto &[mode, expected] : modes.items()) {
                const DynamicScheme scheme(seed, *variant, mode == "dark");
                const auto all = scheme.all();
                for (std::size_t i = 0; i < kRoleCount; ++i, ++compared) {
                    EXPECT_EQ(hexOf(all[i]), expected[i].get<std::string>())
                        << seedHex << ' ' << variantText << ' ' << mode << ' ' << roleName(static_cast<Role>(i));
                }
            }
        }
    }
    EXPECT_GE(compared, 6 * 9 * 2 * 37);
}

TEST(M3Hct, RoundTripsAndClampsToGamut)
{
    for (const Argb argb : {0xFF000000u, 0xFFFFFFFFu, 0xFF2F8AF7u, 0xFFFF0000u, 0xFF00FF00u, 0xFF123456u}) {
        const Hct hct = Hct::fromInt(argb);
        EXPECT_EQ(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toInt(), argb) << std::hex << argb;
    }
    // A chroma no sRGB colour reaches is lowered, the hue and tone stay close.
    const Hct loud = Hct::from(120.0, 500.0, 50.0);
    EXPECT_LT(loud.chroma(), 200.0);
    EXPECT_NEAR(loud.tone(), 50.0, 1.0);
    EXPECT_NEAR(loud.hue(), 120.0, 2.0);
}

TEST(M3Contrast, RatiosAndSearches)
{
    EXPECT_NEAR(contrast::ratioOfTones(0, 100), 21.0, 1e-9);
    EXPECT_NEAR(contrast::ratioOfTones(50, 50), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(contrast::lighter(100, 4.5), -1.0); // nothing is lighter than white
    EXPECT_DOUBLE_EQ(contrast::darkerUnsafe(0, 4.5), 0.0);
    const double t = contrast::darker(90, 4.5);
    EXPECT_GE(contrast::ratioOfTones(90, t), 4.5);
}

TEST(M3Dislike, LiftsBileColours)
{
    const Hct bile = Hct::from(100.0, 40.0, 40.0);
    EXPECT_TRUE(dislike::isDisliked(bile));
    EXPECT_NEAR(dislike::fixIfDisliked(bile).tone(), 70.0, 1.0);
    const Hct blue = Hct::fromInt(0xFF2F8AF7u);
    EXPECT_FALSE(dislike::isDisliked(blue));
    EXPECT_EQ(dislike::fixIfDisliked(blue).toInt(), blue.toInt());
}

TEST(M3Variant, NamesRoundTripAndUnknownIsNone)
{
    for (int i = 0; i < 9; ++i) {
        const auto v = static_cast<Variant>(i);
        EXPECT_EQ(variantFromName(variantName(v)), v);
    }
    EXPECT_FALSE(variantFromName("tonalspot"));
}

} // namespace
