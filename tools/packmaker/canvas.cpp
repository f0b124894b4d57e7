#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace packmaker {

Colour operator+(Colour a, Colour b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour operator-(Colour a, Colour b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
Colour operator*(Colour a, double k)
{
    return {a.r * k, a.g * k, a.b * k};
}
Colour operator*(Colour a, Colour b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

Colour hex(std::uint32_t rrggbb)
{
    return {((rrggbb >> 16) & 0xFF) / 255.0, ((rrggbb >> 8) & 0xFF) / 255.0, (rrggbb & 0xFF) / 255.0};
}

Colour mix(Colour a, Colour b, double t)
{
    return a + (b - a) * t;
}

Colour screen(Colour base, Colour light)
{
    auto one = [](double a, double b) { return 1.0 - (1.0 - clamp01(a)) * (1.0 - clamp01(b)); };
    return {one(base.r, light.r), one(base.g, light.g), one(base.b, light.b)};
}

double clamp01(double x)
{
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double mixd(double a, double b, double t)
{
    return a + (b - a) * t;
}

double fract(double x)
{
    return x - std::floor(x);
}

double expDet(double x)
{
    if (x < -700) {
        return 0;
    }
    // e^x = 2^k * e^r with |r| <= ln2 / 2, where a short Taylor series is already exact to double.
    constexpr double ln2 = 0.69314718055994530942;
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double sum = 1;
    for (int n = 14; n >= 1; --n) {
        sum = 1 + sum * r / n;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double sinDet(double x)
{
    double r = x - 2 * kPi * std::floor(x / (2 * kPi) + 0.5);  // -pi..pi
    if (r > kPi / 2) {
        r = kPi - r;
    } else if (r < -kPi / 2) {
        r = -kPi - r;
    }
    const double r2 = r * r;
    double sum = 1;
    for (int n = 19; n >= 3; n -= 2) {
        sum = 1 - sum * r2 / (n * (n - 1));
    }
    return r * sum;
}

double cosDet(double x)
{
    return sinDet(x + kPi / 2);
}

Colour ramp(const std::vector<Stop>& stops, double t)
{
    if (t <= stops.front().at) {
        return stops.front().colour;
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const double local = smoothstep(stops[i - 1].at, stops[i].at, t);
            return mix(stops[i - 1].colour, stops[i].colour, local);
        }
    }
    return stops.back().colour;
}

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    return (hash(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

namespace {

// Eight directions, unit length, chosen by hash: no trigonometry needed.
double gradientDot(std::int32_t ix, std::int32_t iy, std::uint32_t seed, double dx, double dy)
{
    constexpr double d = 0.70710678118654752440;
    switch (hash(ix, iy, seed) & 7) {
    case 0:
        return dx;
    case 1:
        return -dx;
    case 2:
        return dy;
    case 3:
        return -dy;
    case 4:
        return d * (dx + dy);
    case 5:
        return d * (dx - dy);
    case 6:
        return d * (-dx + dy);
    default:
        return d * (-dx - dy);
    }
}

double fade(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

double noise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double dx = x - fx;
    const double dy = y - fy;
    const double n00 = gradientDot(ix, iy, seed, dx, dy);
    const double n10 = gradientDot(ix + 1, iy, seed, dx - 1, dy);
    const double n01 = gradientDot(ix, iy + 1, seed, dx, dy - 1);
    const double n11 = gradientDot(ix + 1, iy + 1, seed, dx - 1, dy - 1);
    const double u = fade(dx);
    const double v = fade(dy);
    return 1.4 * mixd(mixd(n00, n10, u), mixd(n01, n11, u), v);
}

double fbm(double x, double y, std::uint32_t seed, int octaves, double gain)
{
    double sum = 0;
    double amplitude = 1;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * noise(x, y, seed + 101u * i);
        total += amplitude;
        amplitude *= gain;
        // Rotating each octave a little keeps the lattice from lining up into visible rows.
        const double nx = 1.6 * x + 1.2 * y + 17.3;
        const double ny = -1.2 * x + 1.6 * y + 5.9;
        x = nx;
        y = ny;
    }
    return sum / total;
}

std::uint64_t Random::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::unit()
{
    return (next() >> 11) * (1.0 / 9007199254740992.0);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height)
{
}

void Canvas::glow(double u, double v, double sigma, Colour light)
{
    const double reach = 4 * sigma * height_;
    const double cx = u * height_;
    const double cy = v * height_;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + reach)));
    const double s = sigma * height_;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double w = expDet(-(dx * dx + dy * dy) / (2 * s * s));
            at(x, y) = screen(at(x, y), light * w);
        }
    }
}

std::vector<std::uint8_t> Canvas::toRgb8(std::uint32_t seed, double grain) const
{
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 3);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Colour& c = at(x, y);
            if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) {
                throw std::runtime_error("a scene drew a pixel that is not a number at " + std::to_string(x) + ", " +
                                         std::to_string(y));
            }
            const double g = grain * (hashUnit(x, y, seed) + hashUnit(x, y, seed + 1) - 1);
            const double channels[3] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i) {
                const auto k = static_cast<std::uint32_t>(seed + 2 + i);
                const double dither = hashUnit(x, y, k * 7919u) + hashUnit(x, y, k * 104729u) - 1;
                const double level = std::floor(clamp01(channels[i]) * 255 + 0.5 + dither + g);
                out.push_back(static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0)));
            }
        }
    }
    return out;
}

}  // namespace packmaker
