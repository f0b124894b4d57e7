#include "scenes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace packmaker {
namespace {

// Share of a pixel that lies on the positive side of an edge, `distance` away from its centre:
// a one-pixel ramp instead of a hard step, which is what keeps silhouettes from stair-stepping.
double coverage(double distance, double pixel)
{
    return smoothstep(-pixel, pixel, distance);
}

double aspectOf(const Canvas& canvas)
{
    return static_cast<double>(canvas.width()) / canvas.height();
}

// Crest heights (v of the skyline) for every column, sampled `across` times per pixel so that
// steep tree tips still get smooth edges when the columns are averaged.
template <class Crest>
std::vector<double> crestTable(const Canvas& canvas, int across, Crest crest)
{
    std::vector<double> table(static_cast<std::size_t>(canvas.width()) * across);
    const double pixel = 1.0 / canvas.height();
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = crest((static_cast<double>(i) + 0.5) / across * pixel);
    }
    return table;
}

// How much of pixel (column, v) lies below the skyline of a crest table.
double below(const std::vector<double>& table, int across, int column, double v, double pixel)
{
    double sum = 0;
    for (int i = 0; i < across; ++i) {
        sum += coverage(v - table[static_cast<std::size_t>(column) * across + i], pixel);
    }
    return sum / across;
}

int columnOf(double u, double pixel)
{
    return static_cast<int>(std::floor(u / pixel));
}

// A stand of conifers along a skyline. Two interleaved rows, each tree with its own place,
// width and height, so no regular saw-tooth shows; the density noise thins them into patches.
double conifers(double u, double tallest, std::uint32_t seed)
{
    const double perUnit = 2.2 / tallest;
    double top = 0;
    for (std::int32_t row = 0; row < 2; ++row) {
        const double t = u * perUnit + row * 0.5;
        const auto cell = static_cast<std::int32_t>(std::floor(t));
        for (std::int32_t c = cell - 1; c <= cell + 1; ++c) {  // a tree may reach into the next cell
            const double centre = c + 0.2 + 0.6 * hashUnit(c, row, seed);
            const double half = 0.4 + 0.3 * hashUnit(c, row, seed + 1);
            const double height = tallest * (0.4 + 0.6 * hashUnit(c, row, seed + 2));
            const double across = 1 - std::fabs(t - centre) / half;
            if (across > 0) {
                top = std::max(top, height * across * (0.6 + 0.4 * across));
            }
        }
    }
    return top * smoothstep(-0.15, 0.35, noise(u * 2.5, 0.5, seed + 3));
}

Colour vignette(Colour c, double u, double v, double aspect, double strength)
{
    const double dx = (u / aspect - 0.5) * 1.4;
    const double dy = v - 0.5;
    return c * (1 - strength * (dx * dx + dy * dy));
}

}  // namespace

Canvas dawnMountains(int width, int height)
{
    Canvas canvas(width, height);
    const double aspect = aspectOf(canvas);
    const double sunU = aspect * 0.64;
    const double sunV = 0.585;

    const std::vector<Stop> sky = {
        {0.00, hex(0x1c2350)},
        {0.20, hex(0x3f4482)},
        {0.38, hex(0x8f7bb0)},
        {0.50, hex(0xe2a1ab)},
        {0.60, hex(0xffcc9c)},
        {0.68, hex(0xffe6c0)},
    };
    const Colour sunLight = hex(0xffd9a8);

    struct Ridge {
        double base;       // mean height of the crest, from the top
        double rise;       // how far peaks climb above it
        double frequency;  // peaks per unit of width
        Colour colour;
        Colour mist;
        double trees;  // height of the conifer tips, 0 for bare rock
        std::uint32_t seed;
    };
    // Far ridges are pale and warm with haze; each nearer one is darker and bluer.
    const Ridge ridges[] = {
        {0.595, 0.10, 1.2, hex(0xcba5b5), hex(0xffe0c8), 0.000, 11},
        {0.655, 0.10, 1.6, hex(0xa08aab), hex(0xf3d3cc), 0.000, 12},
        {0.725, 0.10, 2.0, hex(0x726f98), hex(0xd9c3d2), 0.007, 13},
        {0.805, 0.09, 2.5, hex(0x474b76), hex(0xb9acc8), 0.013, 14},
        {0.900, 0.08, 3.1, hex(0x20254a), hex(0x8b86a8), 0.022, 15},
    };
    auto swell = [](const Ridge& r, double u) { return 0.5 + 0.5 * fbm(u * r.frequency * 0.45, 3.7, r.seed + 50, 3); };
    constexpr int across = 4;
    std::vector<std::vector<double>> crests;
    std::vector<std::vector<double>> floors;  // smooth lines the valley mist is measured from
    for (const Ridge& r : ridges) {
        crests.push_back(crestTable(canvas, across, [&](double u) {
            const double crag = 1 - std::fabs(fbm(u * r.frequency, 0.5, r.seed, 6));
            const double peak = 0.6 * crag * crag + 0.4 * swell(r, u);
            const double trees = r.trees > 0 ? conifers(u, r.trees, r.seed + 7) : 0;
            return r.base - r.rise * peak - trees;
        }));
        floors.push_back(crestTable(canvas, 1, [&](double u) { return r.base - r.rise * (0.25 + 0.5 * swell(r, u)); }));
    }

    // A few birds crossing the glow.
    struct Bird {
        double u, v, span;
    };
    std::vector<Bird> birds;
    Random random(19);
    for (int i = 0; i < 6; ++i) {
        const double u = aspect * 0.73 + i * 0.035 + random.range(-0.01, 0.01);
        const double v = 0.33 + 0.012 * i * (i % 2 ? 1 : 0.6) + random.range(-0.01, 0.01);
        birds.push_back({u, v, random.range(0.006, 0.009)});
    }

    canvas.paint([&](double u, double v, double pixel) {
        const double du = u - sunU;
        const double dv = v - sunV;
        const double d2 = du * du + dv * dv;
        const double glow = 0.6 * expDet(-d2 / 0.008) + 0.35 * expDet(-d2 / 0.09);

        Colour c = ramp(sky, v);
        // Thin strata of cloud, lit pink far from the sun and gold close to it.
        const double strata = fbm(u * 1.8, v * 9.0, 3, 6);
        const double cloud =
            smoothstep(0.08, 0.55, strata) * smoothstep(0.06, 0.2, v) * (1 - smoothstep(0.40, 0.55, v));
        c = mix(c, mix(hex(0xd48fae), hex(0xffd6b0), clamp01(glow * 1.6)), 0.55 * cloud);
        c = screen(c, sunLight * glow);
        const double disk = 1 - smoothstep(0.028 - pixel, 0.028 + pixel, std::sqrt(d2));
        c = mix(c, hex(0xfff7e6), disk);

        for (const Bird& b : birds) {
            const double x = (u - b.u) / b.span;
            if (std::fabs(x) > 1) {
                continue;
            }
            const double wing = b.v - b.span * 0.7 * std::fabs(x) * (1 - std::fabs(x)) - b.span * 0.15 * x * x;
            const double thick = b.span * 0.09 * (1.2 - std::fabs(x)) + 0.4 * pixel;
            c = mix(c, hex(0x3a3358), 1 - smoothstep(thick - pixel, thick + pixel, std::fabs(v - wing)));
        }

        const int column = columnOf(u, pixel);
        for (std::size_t i = 0; i < std::size(ridges); ++i) {
            const Ridge& r = ridges[i];
            const double inside = below(crests[i], across, column, v, pixel);
            if (inside <= 0) {
                continue;
            }
            // The sun warms what faces it; far ridges catch more of its haze than near ones.
            Colour rock = mix(r.colour, sunLight, glow * (0.45 - 0.08 * i));
            // Faint gullies and scree, stronger on the nearer ridges.
            rock = rock * (1 + (0.03 + 0.02 * i) * fbm(u * 14.0, v * 30.0, 30 + i, 5));
            // Mist pools in the valleys: each ridge fades toward its foot, in drifting wisps.
            const double depth = v - floors[i][static_cast<std::size_t>(column)];
            const double wisps = 0.65 + 0.35 * fbm(u * 2.5 + i * 7.0, v * 22.0, 40 + i, 4);
            const double fog = smoothstep(0.0, 0.10 + 0.015 * i, depth) * wisps;
            rock = mix(rock, r.mist, fog * (i + 1 < std::size(ridges) ? 0.8 : 0.3));
            c = mix(c, rock, inside);
        }
        return vignette(c, u, v, aspect, 0.25);
    });
    return canvas;
}

Canvas sunsetLake(int width, int height)
{
    Canvas canvas(width, height);
    const double aspect = aspectOf(canvas);
    const double horizon = 0.60;
    const double sunU = aspect * 0.57;
    const double sunV = 0.585;

    const std::vector<Stop> sky = {
        {0.00, hex(0x131a40)},
        {0.16, hex(0x34295c)},
        {0.32, hex(0x823d6c)},
        {0.45, hex(0xd4605c)},
        {0.54, hex(0xf39a55)},
        {0.60, hex(0xffd27e)},
    };

    // Far shores: a wooded range on the left, a low one on the right, a gap for the sun.
    auto shore = [&](double u) {
        const double left = 1 - smoothstep(0.15, 0.95, u);
        const double right = smoothstep(1.20, 1.55, u);
        const double roll = 0.6 + 0.4 * fbm(u * 2.2, 0.3, 21, 4);
        const double trees = 0.004 * (0.5 + 0.5 * noise(u * 90, 0.5, 22)) + 0.003 * std::fabs(noise(u * 260, 1.5, 23));
        const double land = 0.05 * left * roll + 0.022 * right * roll + 0.002;
        return horizon - land - trees * smoothstep(0.002, 0.01, land);
    };
    constexpr int across = 2;
    const std::vector<double> shoreline = crestTable(canvas, across, shore);

    // Everything above the water line; the lake mirrors this.
    auto above = [&](double u, double v, double pixel, double inside) {
        const double du = u - sunU;
        const double dv = v - sunV;
        const double d2 = du * du + dv * dv;
        const double glow = 0.7 * expDet(-d2 / 0.006) + 0.4 * expDet(-d2 / 0.07);

        Colour c = ramp(sky, v);
        const double streaks = fbm(u * 1.1 + 3.0, v * 7.0, 31, 6);
        const double cloud =
            smoothstep(0.0, 0.5, streaks) * smoothstep(0.05, 0.15, v) * (1 - smoothstep(0.42, 0.53, v));
        const double lit = clamp01(0.3 + 0.9 * expDet(-d2 / 0.12) + 0.5 * (v - 0.1));
        const Colour cloudColour = mix(hex(0x43285a), mix(hex(0xff7a5c), hex(0xffcf8f), clamp01(glow)), lit);
        c = mix(c, cloudColour, 0.85 * cloud);
        c = screen(c, hex(0xffc98a) * glow);
        const double disk = 1 - smoothstep(0.036 - pixel, 0.036 + pixel, std::sqrt(d2));
        c = mix(c, hex(0xfff4d2), disk);

        const Colour land = mix(hex(0x2a1a36), hex(0x8a4a6a), 0.35 * clamp01(glow * 1.5) + 0.15);
        return mix(c, land, inside);
    };

    struct Reed {
        double foot;  // u of the stalk's foot
        double tall;
        double lean;
        double width;
        bool head;  // carries a cattail
    };
    std::vector<Reed> reeds;
    Random random(77);
    for (int i = 0; i < 46; ++i) {
        const bool left = i < 34;
        const double foot = left ? random.range(-0.02, 0.42) : aspect - random.range(-0.02, 0.22);
        const double nearEdge = left ? 1 - foot / 0.45 : 1 - (aspect - foot) / 0.25;
        reeds.push_back({foot,
                         random.range(0.08, 0.16) + 0.18 * nearEdge * random.unit(),
                         random.range(-0.05, 0.06),
                         random.range(0.0018, 0.0032),
                         random.unit() < 0.3});
    }

    canvas.paint([&](double u, double v, double pixel) {
        Colour c;
        if (v < horizon + pixel) {
            const int column = columnOf(u, pixel);
            c = above(u, v, pixel, below(shoreline, across, column, v, pixel));
        }
        if (v > horizon - pixel) {
            // The water as a ground plane seen from a low eye: x and z are positions on the lake,
            // so ripples shrink and crowd toward the horizon the way real ones do.
            const double p = std::max(v - horizon, 0.0005);
            const double x = (u - aspect / 2) / p;
            const double z = 1 / p;
            const double ripple = fbm(x * 0.06, z * 0.35, 51, 4);
            const double swell = fbm(x * 0.012, z * 0.08, 52, 3);
            const double mirrorV = horizon - p + ripple * 0.006 * (0.5 + p * 6);
            const double mirrorU = u + swell * 0.004;
            const int column = std::clamp(columnOf(mirrorU, pixel), 0, canvas.width() - 1);
            const double land = below(shoreline, across, column, mirrorV, pixel);
            Colour reflected = above(mirrorU, std::max(mirrorV, 0.0), pixel, land);
            const double fresnel = 0.85 - 0.9 * p;
            const double fine = noise(x * 0.25, z * 2.2, 54);
            Colour water = mix(hex(0x0e1430), reflected * (0.9 + 0.25 * swell + 0.1 * fine), clamp01(fresnel));
            // Glitter on the path of the sun: bright flecks on the ripples facing it.
            const double path = expDet(-(u - sunU) * (u - sunU) / (2 * (0.012 + 0.22 * p) * (0.012 + 0.22 * p)));
            const double fleck = smoothstep(0.45, 0.85, noise(x * 2.0, z * 7.0, 53));
            water = screen(water, hex(0xffd49a) * (path * fleck * 0.9 + path * 0.15));
            const double t = clamp01((v - horizon) / pixel + 0.5);
            c = v < horizon - pixel ? c : (v > horizon + pixel ? water : mix(c, water, t));
        }
        // Reeds in the corners frame the view and give it a near plane.
        for (const Reed& r : reeds) {
            const double t = (1.0 - v) / r.tall;  // 0 at the foot, 1 at the tip
            if (t < 0 || t > 1) {
                continue;
            }
            const double centre = r.foot + r.lean * t * t;
            double half = r.width * (1 - 0.85 * t) + 0.25 * pixel;
            if (r.head && t > 0.68 && t < 0.84) {
                half = r.width * 2.2 * (1 - smoothstep(0.80, 0.84, t)) * smoothstep(0.68, 0.70, t) + half;
            }
            const double on = 1 - smoothstep(half - pixel, half + pixel, std::fabs(u - centre));
            c = mix(c, hex(0x0a0912), on);
        }
        return vignette(c, u, v, aspect, 0.3);
    });
    return canvas;
}

Canvas starryHills(int width, int height)
{
    Canvas canvas(width, height);
    const double aspect = aspectOf(canvas);

    const std::vector<Stop> sky = {
        {0.00, hex(0x03050e)},
        {0.35, hex(0x081029)},
        {0.60, hex(0x122148)},
        {0.76, hex(0x22335d)},
        {0.84, hex(0x3a4470)},
    };
    // The Milky Way rises from the lower left toward the upper right.
    const double axisU = aspect * 0.52;
    const double axisV = 0.42;
    const double dirU = 0.62;
    const double dirV = -0.7846;  // unit length with dirU

    constexpr int across = 2;
    const std::vector<double> far = crestTable(canvas, across, [&](double u) {
        const double swell = 0.5 + 0.5 * fbm(u * 1.3, 0.2, 61, 5);
        return 0.81 - 0.13 * swell * swell - conifers(u, 0.006, 64);
    });
    const std::vector<double> nearHill = crestTable(canvas, across, [&](double u) {
        // A saddle: higher at both sides, the cabin sits on the gentle right slope.
        const double x = u / aspect;
        const double sides = 0.09 * (1 - x) * (1 - x) + 0.07 * x * x * x;
        return 0.90 - sides - 0.035 * (0.5 + 0.5 * fbm(u * 1.1, 0.7, 62, 4));
    });

    canvas.paint([&](double u, double v, double pixel) {
        Colour c = ramp(sky, v);
        // Last light of the day lingering low on the left.
        const double dusk = expDet(-((u - 0.25) * (u - 0.25) * 0.8 + (v - 0.86) * (v - 0.86) * 40));
        c = c + hex(0x5a3560) * (0.7 * dusk);

        const double s = (u - axisU) * dirU + (v - axisV) * dirV;
        // The band meanders a little, and a broken dark rift runs along it.
        const double d = (u - axisU) * -dirV + (v - axisV) * dirU + 0.035 * fbm(s * 1.2, 0.5, 68, 3);
        const double core = expDet(-d * d / (2 * 0.06 * 0.06));
        const double halo = expDet(-d * d / (2 * 0.17 * 0.17));
        const double clouds = 0.45 + 0.55 * (0.5 + 0.5 * fbm(s * 3.0, d * 7.0, 65, 6));
        const double rift = d - 0.012 + 0.02 * fbm(s * 2.5, 1.5, 69, 4);
        const double lane =
            smoothstep(-0.25, 0.35, fbm(s * 1.6, d * 5.0 + 3, 66, 5)) * expDet(-rift * rift / (2 * 0.014 * 0.014));
        const double band = (0.26 * core * clouds + 0.07 * halo * clouds) * (1 - 0.85 * lane);
        c = screen(c, mix(hex(0x9db0e6), hex(0xf2dcc4), core * clouds) * band);

        const int column = columnOf(u, pixel);
        const int x = column;
        const int y = static_cast<int>(std::floor(v / pixel));
        // Unresolved stars: a fine dust of points that thickens inside the band.
        const double dust = hashUnit(x, y, 67);
        if (dust > 0.985 - 0.02 * core) {
            c = screen(c, hex(0xc8d4ff) * (0.12 + 0.25 * core) * ((dust - 0.96) / 0.04));
        }

        const double farInside = below(far, across, column, v, pixel);
        const double farDepth = v - far[static_cast<std::size_t>(column) * across];
        const Colour farHill = mix(hex(0x1d2848), hex(0x0c1226), smoothstep(0.0, 0.06, farDepth));
        c = mix(c, farHill, farInside);
        const double nearInside = below(nearHill, across, column, v, pixel);
        const double rim =
            expDet(-std::max(0.0, v - nearHill[static_cast<std::size_t>(column) * across]) / (1.5 * pixel));
        c = mix(c, mix(hex(0x05070d), hex(0x1a2340), 0.6 * rim), nearInside);
        return c;
    });

    Random random(91);
    auto hidden = [&](double u, double v) {
        const int column = std::clamp(static_cast<int>(u * height), 0, width - 1);
        return v > far[static_cast<std::size_t>(column) * across] - 0.003;
    };
    auto star = [&](double u, double v) {
        if (hidden(u, v)) {
            return;
        }
        const double r = random.unit();
        const double bright = 0.12 + 0.88 * r * r * r * r * r * r;
        const Colour tint = mix(hex(0xb7ccff), hex(0xffe4c2), random.unit());
        const Colour light = mix(hex(0xffffff), tint, 0.55) * bright;
        canvas.glow(u, v, (0.45 + 0.8 * bright) / height, light);
        if (bright > 0.7) {
            canvas.glow(u, v, 5.0 / height, light * 0.10);
        }
    };
    for (int i = 0; i < 2200; ++i) {
        star(random.range(0, aspect), random.range(0, 0.86));
    }
    for (int i = 0; i < 1600; ++i) {
        const double along = random.range(-0.9, 0.9);
        const double off = (random.unit() + random.unit() + random.unit() - 1.5) * 0.09;
        star(axisU + along * dirU - off * dirV, axisV + along * dirV + off * dirU);
    }

    // A shooting star, fading toward its tail.
    const double fromU = aspect * 0.20;
    const double fromV = 0.16;
    const double toU = aspect * 0.29;
    const double toV = 0.22;
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0;
        canvas.glow(mixd(fromU, toU, t), mixd(fromV, toV, t), 0.7 / height, hex(0xe8f0ff) * (0.08 * t * t));
    }

    // A cabin on the near hill, one window lit.
    const double cabinU = aspect * 0.74;
    const int cabinColumn = static_cast<int>(cabinU * height);
    const double ground = nearHill[static_cast<std::size_t>(cabinColumn) * across] + 0.006;
    const double wall = 0.024;
    const double halfWidth = 0.022;
    const double roof = 0.018;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / height;
            const double v = (y + 0.5) / height;
            const double pixel = 1.0 / height;
            const double du = std::fabs(u - cabinU);
            const double walls = coverage(halfWidth - du, pixel) * coverage(v - (ground - wall), pixel) *
                                 coverage(ground + 0.02 - v, pixel);
            const double roofLine = ground - wall - roof * (1 - du / (halfWidth + 0.005));
            const double roofs = coverage(halfWidth + 0.005 - du, pixel) * coverage(v - roofLine, pixel) *
                                 coverage(ground - wall + pixel - v, pixel);
            const double chimney = coverage(0.003 - std::fabs(u - cabinU - 0.011), pixel) *
                                   coverage(v - (ground - wall - roof - 0.002), pixel) *
                                   coverage(ground - wall - v, pixel);
            const double solid = std::max({walls, roofs, chimney});
            const double window = coverage(0.0045 - std::fabs(u - cabinU + 0.008), pixel) *
                                  coverage(0.005 - std::fabs(v - (ground - wall * 0.6)), pixel);
            if (solid > 0) {
                Colour& c = canvas.at(x, y);
                c = mix(c, hex(0x04050a), solid);
                c = mix(c, hex(0xffc36a), window);
            }
        }
    }
    // A lone tree on the left shoulder: a trunk and a crown of overlapping leafy clumps.
    const double treeU = aspect * 0.15;
    const double treeGround = nearHill[static_cast<std::size_t>(treeU * height) * across] + 0.006;
    struct Clump {
        double u, v, r;
    };
    std::vector<Clump> crown;
    Random leaves(97);
    while (crown.size() < 45) {
        const double x = leaves.range(-1, 1);
        const double y = leaves.range(-1, 1);
        if (x * x + y * y < 1) {
            crown.push_back({treeU + 0.06 * x, treeGround - 0.105 + 0.035 * y, leaves.range(0.010, 0.02)});
        }
    }
    const int tx0 = static_cast<int>((treeU - 0.1) * height);
    const int tx1 = static_cast<int>((treeU + 0.1) * height);
    const int ty0 = static_cast<int>((treeGround - 0.2) * height);
    const int ty1 = std::min(height - 1, static_cast<int>((treeGround + 0.01) * height));
    for (int y = std::max(ty0, 0); y <= ty1; ++y) {
        for (int x = std::max(tx0, 0); x <= std::min(tx1, width - 1); ++x) {
            const double u = (x + 0.5) / height;
            const double v = (y + 0.5) / height;
            const double pixel = 1.0 / height;
            const double rise = clamp01((treeGround - v) / 0.11);
            double solid = coverage(0.005 * (1 - 0.4 * rise) - std::fabs(u - treeU), pixel) *
                           coverage(treeGround - v, pixel) * coverage(v - (treeGround - 0.1), pixel);
            const double ragged = 0.004 * noise(u * 400, v * 400, 98);
            for (const Clump& k : crown) {
                const double d = std::sqrt((u - k.u) * (u - k.u) + (v - k.v) * (v - k.v));
                solid = std::max(solid, coverage(k.r + ragged - d, pixel));
            }
            canvas.at(x, y) = mix(canvas.at(x, y), hex(0x04050a), solid);
        }
    }

    canvas.glow(cabinU - 0.008, ground - wall * 0.6, 0.012, hex(0xffb45a) * 0.35);
    canvas.glow(cabinU - 0.008, ground - wall * 0.6, 0.04, hex(0xff9a40) * 0.08);
    return canvas;
}

Canvas softBokeh(int width, int height)
{
    Canvas canvas(width, height);
    const double aspect = aspectOf(canvas);

    const std::vector<Stop> top = {{0.0, hex(0x171347)}, {0.5, hex(0x3a1b6b)}, {1.0, hex(0x6d1f6c)}};
    const std::vector<Stop> bottom = {{0.0, hex(0x0a3a5c)}, {0.5, hex(0x9c2f6d)}, {1.0, hex(0xf2785c)}};
    canvas.paint([&](double u, double v, double) {
        // A wash of six colours, its coordinates bent by slow noise so the blend flows like silk.
        const double wu = clamp01(u / aspect + 0.2 * fbm(u * 1.1, v * 1.1, 71, 4));
        const double wv = clamp01(v + 0.2 * fbm(u * 1.1 + 5.2, v * 1.1 + 1.3, 72, 4));
        Colour c = mix(ramp(top, wu), ramp(bottom, wu), wv);
        // A sweep of warm light along the diagonal the lights follow.
        const double off = (v - (0.95 - 0.7 * u / aspect)) * 0.8;
        c = screen(c, hex(0xff8fb0) * (0.35 * expDet(-off * off / 0.02)));
        return c;
    });

    const Colour palette[] = {hex(0xffc978), hex(0xff77b0), hex(0x72d3ff), hex(0xb48cff), hex(0xffe6c4)};
    Random random(73);
    for (int i = 0; i < 95; ++i) {
        const double t = random.unit();
        const double spread = (random.unit() + random.unit() - 1) * 0.32;
        const double cu = t * aspect;
        const double cv = 0.95 - 0.7 * t + spread;
        const double s = random.unit();
        const double radius = 0.012 + 0.11 * s * s;
        const double alpha = random.range(0.10, 0.32) * (1.1 - 0.6 * s);
        const Colour colour = palette[random.next() % std::size(palette)];
        // Bigger discs are further out of focus: softer edges.
        const double soft = radius * (0.06 + 0.12 * s);
        const int x0 = std::max(0, static_cast<int>((cu - radius) * height) - 2);
        const int x1 = std::min(width - 1, static_cast<int>((cu + radius) * height) + 2);
        const int y0 = std::max(0, static_cast<int>((cv - radius) * height) - 2);
        const int y1 = std::min(height - 1, static_cast<int>((cv + radius) * height) + 2);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double u = (x + 0.5) / height;
                const double v = (y + 0.5) / height;
                const double d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
                const double inside = 1 - smoothstep(radius - soft - 1.0 / height, radius + 1.0 / height, d);
                // A lens draws out-of-focus lights with a slightly brighter rim.
                const double rim = smoothstep(radius * 0.7, radius, d);
                canvas.at(x, y) = screen(canvas.at(x, y), colour * (alpha * inside * (0.8 + 0.45 * rim)));
            }
        }
    }
    for (int i = 0; i < 160; ++i) {
        const double t = random.unit();
        const double spread = (random.unit() + random.unit() - 1) * 0.25;
        canvas.glow(t * aspect,
                    0.95 - 0.7 * t + spread,
                    random.range(0.8, 2.2) / height,
                    hex(0xfff2e2) * random.range(0.15, 0.6));
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            canvas.at(x, y) = vignette(canvas.at(x, y), (x + 0.5) / height, (y + 0.5) / height, aspect, 0.3);
        }
    }
    return canvas;
}

Canvas springMeadow(int width, int height)
{
    Canvas canvas(width, height);
    const double aspect = aspectOf(canvas);
    canvas.paint(
        [&](double u, double v, double pixel) {
            Colour c = mix(hex(0x3f8fd8), hex(0xcfe7f6), smoothstep(0.0, 0.62, v));
            const double sun = (u - aspect * 0.82) * (u - aspect * 0.82) + (v - 0.16) * (v - 0.16);
            c = screen(c, hex(0xfff4c8) * (expDet(-sun / 0.004) + 0.3 * expDet(-sun / 0.05)));
            const double puff = fbm(u * 3.0, v * 5.0, 81, 5) + 0.35 - 0.9 * std::fabs(v - 0.28);
            c = mix(c, hex(0xffffff), 0.9 * smoothstep(0.1, 0.35, puff));
            const double far = 0.62 - 0.07 * (0.5 + 0.5 * fbm(u * 1.5, 0.5, 82, 3));
            c = mix(c, mix(hex(0x8dbf6e), hex(0x6fa656), smoothstep(0, 0.2, v - far)), coverage(v - far, pixel));
            const double nearHill = 0.74 - 0.09 * (0.5 + 0.5 * fbm(u * 1.1 + 4, 0.5, 83, 3));
            Colour grass = mix(hex(0x5c9e3f), hex(0x2f6b2a), smoothstep(0, 0.3, v - nearHill));
            const auto patchX = static_cast<std::int32_t>(u / pixel / 2);
            const auto patchY = static_cast<std::int32_t>(v / pixel / 2);
            const double flower = hashUnit(patchX, patchY, 84);
            if (flower > 0.96 && v - nearHill > 0.05) {
                grass = mix(grass, flower > 0.98 ? hex(0xfff176) : hex(0xffffff), 0.8);
            }
            return mix(c, grass, coverage(v - nearHill, pixel));
        },
        4);
    return canvas;
}

Canvas moonlitSea(int width, int height)
{
    Canvas canvas(width, height);
    const double aspect = aspectOf(canvas);
    const double horizon = 0.64;
    const double moonU = aspect * 0.68;
    const double moonV = 0.28;
    canvas.paint(
        [&](double u, double v, double pixel) {
            const double m2 = (u - moonU) * (u - moonU) + (v - moonV) * (v - moonV);
            if (v < horizon) {
                Colour c = mix(hex(0x071232), hex(0x2b4878), smoothstep(0.0, horizon, v));
                c = screen(c, hex(0xbcd0ff) * (0.45 * expDet(-m2 / 0.02)));
                if (hashUnit(static_cast<std::int32_t>(u / pixel), static_cast<std::int32_t>(v / pixel), 85) > 0.985) {
                    c = screen(c, hex(0xffffff) * 0.6 * (1 - v / horizon));
                }
                const double disk = 1 - smoothstep(0.075 - pixel, 0.075 + pixel, std::sqrt(m2));
                const double mare = 0.08 * (0.5 + 0.5 * fbm(u * 30, v * 30, 86, 3));
                return mix(c, hex(0xf6f1dc) * (1 - mare), disk);
            }
            const double p = v - horizon;
            const double wave = noise(u * 8 / (p + 0.02), p * 60, 87);
            const double path = expDet(-(u - moonU) * (u - moonU) / (2 * (0.02 + 0.3 * p) * (0.02 + 0.3 * p)));
            Colour c = mix(hex(0x1f3a66), hex(0x06101f), smoothstep(0.0, 0.36, p));
            return screen(c, hex(0xdfe8ff) * (path * smoothstep(0.1, 0.7, wave) * 0.85));
        },
        4);
    return canvas;
}

}  // namespace packmaker
