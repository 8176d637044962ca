/*
 * Computes the gradient mapping function with its north and east partials, for one point or for
 * arrays of points. Both forms go through gradient_terms_at, so a batch repeats the single-point
 * arithmetic. A batch call checks its series, packs them into a gradient_batch and has
 * gradient_range work through index ranges of it.
 */
#include <slantfac/gradient.hpp>

#include "batch/batch_runner.hpp"
#include "mapping/batch_io.hpp"
#include "common/elementary.hpp"
#include "mapping/gradient_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

inline gradient_terms gradient_terms_at(double elevation, double c, bool want_derivative) {
    const sine_and_cosine e = sine_cosine(elevation);
    return gradient_terms_of(e.sine, e.cosine, c, want_derivative);
}

// The partials are the mapping value resolved along the azimuth: with mapping 2 and azimuth 0,
// north is 2 and east is 0.
inline gradient_result gradient_at(double azimuth, double elevation, double c) {
    const gradient_terms g = gradient_terms_at(elevation, c, true);
    return {g.mapping, g.mapping * cosine(azimuth), g.mapping * sine(azimuth), g.derivative};
}

}  // namespace

// For an elevation of pi/4 and c = 0.0032 the denominator is 0.7071 * 1 + 0.0032 = 0.7103, which
// gives 1.408.
double gradient_mapping(double elevation, double c) {
    return gradient_terms_at(elevation, c, false).mapping;
}

gradient_result gradient(double azimuth, double elevation, double c) {
    return gradient_at(azimuth, elevation, c);
}

namespace {

struct gradient_batch {
    input_series azimuth, elevation, c;
    gradient_outputs out;
};

// A null output is skipped, and point k writes index k alone, so ranges that do not overlap can
// run at the same time.
void gradient_range(const gradient_batch& b, std::size_t begin, std::size_t end) {
    // This must stay the same condition as the azimuth check in gradient(): without north or east
    // the azimuth series is unchecked and must not be read.
    const bool wants_azimuth = b.out.north != nullptr || b.out.east != nullptr;
    const bool wants_derivative = b.out.derivative != nullptr;
    for (std::size_t k = begin; k < end; ++k) {
        const gradient_terms g =
            gradient_terms_at(value_at(b.elevation, k), value_at(b.c, k), wants_derivative);
        if (b.out.mapping != nullptr) {
            b.out.mapping[k] = g.mapping;
        }
        if (wants_derivative) {
            b.out.derivative[k] = g.derivative;
        }
        if (wants_azimuth) {
            const double a = value_at(b.azimuth, k);
            if (b.out.north != nullptr) {
                b.out.north[k] = g.mapping * cosine(a);
            }
            if (b.out.east != nullptr) {
                b.out.east[k] = g.mapping * sine(a);
            }
        }
    }
}

}  // namespace

bool gradient(std::size_t count, input_series azimuth, input_series elevation, double c,
              const gradient_outputs& out, const batch_options& options) {
    return gradient(count, azimuth, elevation, repeated(c), out, options);
}

bool gradient(std::size_t count, input_series azimuth, input_series elevation, input_series c,
              const gradient_outputs& out, const batch_options& options) {
    require_series("gradient", "elevation", elevation, count);
    require_series("gradient", "c", c, count);
    // The azimuth only when its partials are wanted.
    if (out.north != nullptr || out.east != nullptr) {
        require_series("gradient", "azimuth", azimuth, count);
    }
    const gradient_batch b{azimuth, elevation, c, out};
    return run_batch(count, options, [&b](std::size_t begin, std::size_t end) {
        gradient_range(b, begin, end);
    });
}

namespace detail {

// The gradient batch in chunks of chunk_points on exactly `threads`
// threads (for tests of the chunking).
bool gradient_in_chunks(std::size_t count, input_series azimuth, input_series elevation,
                        double c, const gradient_outputs& out, unsigned threads,
                        std::size_t chunk_points) {
    // No series is checked here, so the caller must pass ones that cover count points.
    const gradient_batch b{azimuth, elevation, repeated(c), out};
    return run_in_chunks(count, threads, chunk_points, [&b](std::size_t begin, std::size_t end) {
        gradient_range(b, begin, end);
    });
}

}  // namespace detail

}  // namespace slantfac
