// Colours, noise and a pixel canvas for drawing the sample pictures.
//
// Every archive byte must come out the same on any machine, so nothing here calls exp, sin or pow
// from <cmath>: glibc picks an FMA or a plain variant of those at run time, by CPU, and the two may
// round the last bit differently. The stand-ins below use only + - * /, sqrt, floor and ldexp,
// which IEEE 754 rounds exactly the same everywhere.
#pragma once

#include <cstdint>
#include <vector>

namespace packmaker {

// Display-space colour, 0..1 per channel. The scenes mix colours the way a painter would on
// screen; there is no gamma curve, which also keeps pow() out.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

Colour operator+(Colour a, Colour b);
Colour operator-(Colour a, Colour b);
Colour operator*(Colour a, double k);
Colour operator*(Colour a, Colour b);

Colour hex(std::uint32_t rrggbb);
Colour mix(Colour a, Colour b, double t);
// Light added the way it adds up on film: never past white, bright stays bright.
Colour screen(Colour base, Colour light);

double clamp01(double x);
double smoothstep(double edge0, double edge1, double x);
double mixd(double a, double b, double t);
double fract(double x);

double expDet(double x);
double sinDet(double x);
double cosDet(double x);
inline constexpr double kPi = 3.14159265358979323846;

// A colour ramp: stops at ascending positions, eased between neighbours so no seam shows.
struct Stop {
    double at;
    Colour colour;
};
Colour ramp(const std::vector<Stop>& stops, double t);

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Uniform in [0, 1) for a lattice point.
double hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Gradient noise, smooth, roughly -1..1, zero at lattice points.
double noise(double x, double y, std::uint32_t seed);
// Fractal sum of octaves of noise, normalised to roughly -1..1.
double fbm(double x, double y, std::uint32_t seed, int octaves, double gain = 0.5);

// Seeded generator for placing stars, lights and reeds.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double unit();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t state_;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Colour& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Colour& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Sets every pixel from shade(u, v, pixel): u and v are the pixel centre in units of the
    // canvas height (v = 0 at the top), pixel is the size of one pixel in those units, so scenes
    // draw the same at any size and can soften their edges by exactly one pixel.
    // samples > 1 averages samples x samples points per pixel, for the small pictures.
    template <class Shade>
    void paint(Shade shade, int samples = 1)
    {
        const double pixel = 1.0 / height_;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                Colour sum;
                for (int sy = 0; sy < samples; ++sy) {
                    for (int sx = 0; sx < samples; ++sx) {
                        const double u = (x + (sx + 0.5) / samples) * pixel;
                        const double v = (y + (sy + 0.5) / samples) * pixel;
                        sum = sum + shade(u, v, pixel);
                    }
                }
                at(x, y) = sum * (1.0 / (samples * samples));
            }
        }
    }

    // Adds a round soft light (a star, a lamp) centred at (u, v), sigma in height units.
    void glow(double u, double v, double sigma, Colour light);

    // 8-bit RGB rows. Triangular dither hides the steps of slow gradients that 8 bits would
    // otherwise band into; grain adds a fine, even luminance texture (in 8-bit levels).
    // A pixel that is not a finite number is a drawing fault and throws, rather than turning
    // into whatever the conversion of NaN happens to give.
    std::vector<std::uint8_t> toRgb8(std::uint32_t seed, double grain) const;

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

}  // namespace packmaker
