// Lanes of doubles: W values that the batches compute on side by side, W
// points at a time. Internal to the core.
//
// Every operation on lanes is, in each lane, the one IEEE-754 double
// operation the same expression performs on a double: add, subtract,
// multiply, divide, compare, select, negate. A vector instruction rounds
// each lane as the scalar instruction rounds its one value, and nothing is
// contracted or reordered (-ffp-contract=off everywhere), so a model written
// once over a lane type T gives the same bits for T = double (the
// single-point functions) and for T = lanes<W> (the batches), whatever W.
// The elementary functions are never called on lanes: the batches call
// them, through common/elementary.hpp, on the block's arguments gathered in
// arrays.
//
// With GCC and Clang on x86-64 and aarch64, lanes<W> is a GCC vector of W
// doubles; elsewhere (MSVC, 32-bit x86) it is W doubles operated on one by
// one. On x86-64 (not Windows, whose GCC does not align the stack for AVX
// registers) the batches also carry variants compiled for AVX2 (W = 4) and
// AVX-512 (W = 8) through the target attribute, chosen at run time from
// what the processor supports (lane_width()); everywhere else they run on
// the build's own instructions, W = 2 where the compiler has vectors
// (SSE2, Neon), W = 1 otherwise.
#ifndef SLANTFAC_BATCH_LANES_HPP
#define SLANTFAC_BATCH_LANES_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__aarch64__))
#define SLANTFAC_VECTOR_LANES 1
#if defined(__x86_64__) && !defined(_WIN32)
#define SLANTFAC_WIDE_LANES 1
#endif
#endif

#if defined(__GNUC__) || defined(__clang__)
// Inlined into every caller, so that a lane operation is compiled with the
// instructions of the function that uses it (an AVX2 variant, say).
#define SLANTFAC_LANES_INLINE inline __attribute__((always_inline))
#else
#define SLANTFAC_LANES_INLINE inline
#endif

// Unrolls the loop that follows completely (its count a constant), so that
// the sums it runs side by side stay in registers.
#if defined(__clang__)
#define SLANTFAC_UNROLLED _Pragma("clang loop unroll(full)")
#elif defined(__GNUC__)
#define SLANTFAC_UNROLLED _Pragma("GCC unroll 32")
#else
#define SLANTFAC_UNROLLED
#endif

#if defined(SLANTFAC_VECTOR_LANES) && !defined(__clang__)
// GCC notes at each function that takes vectors by value that their
// passing changed in GCC 4.6: these functions are all inlined and pass
// nothing across a library boundary.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace slantfac::detail {

#if defined(SLANTFAC_VECTOR_LANES)
// The widest lanes of the build's own instructions.
inline constexpr int BUILD_LANES = 2;
#else
inline constexpr int BUILD_LANES = 1;
#endif

// The lanes the batches use on this processor: 8 (AVX-512), 4 (AVX2) or
// BUILD_LANES, at most the limit set by limit_lane_width (which tests use
// to run each variant).
int lane_width();

// Limits lane_width() to at most `most` lanes (0: no limit beyond the
// processor's). For tests; not to be called while a batch runs.
void limit_lane_width(int most);

template <int W>
struct lanes;
template <int W>
struct lane_mask;

#if defined(SLANTFAC_VECTOR_LANES)

// The vector types of each width (named apart, not by a size that depends
// on W, which Clang does not take).
typedef double double_2 __attribute__((vector_size(16)));
typedef double double_4 __attribute__((vector_size(32)));
typedef double double_8 __attribute__((vector_size(64)));
typedef std::int64_t bits_2 __attribute__((vector_size(16)));
typedef std::int64_t bits_4 __attribute__((vector_size(32)));
typedef std::int64_t bits_8 __attribute__((vector_size(64)));
template <int W>
struct vector_of;
template <>
struct vector_of<2> {
    typedef double_2 values;
    typedef bits_2 bits;
};
template <>
struct vector_of<4> {
    typedef double_4 values;
    typedef bits_4 bits;
};
template <>
struct vector_of<8> {
    typedef double_8 values;
    typedef bits_8 bits;
};

template <int W>
struct lanes {
    typedef typename vector_of<W>::values vector;
    typedef typename vector_of<W>::bits bits;
    vector v;

    // x in every lane, bit for bit (a vector-and-scalar operation on the
    // bits, which compiles to one broadcast).
    static SLANTFAC_LANES_INLINE lanes all(double x) {
        std::int64_t b;
        std::memcpy(&b, &x, sizeof b);
        const bits none = {};
        return {(vector)(none | b)};
    }
    static SLANTFAC_LANES_INLINE lanes load(const double* p) {
        lanes r;
        std::memcpy(&r.v, p, sizeof r.v);
        return r;
    }
    SLANTFAC_LANES_INLINE void store(double* p) const { std::memcpy(p, &v, sizeof v); }
    SLANTFAC_LANES_INLINE double operator[](int i) const { return v[i]; }
    SLANTFAC_LANES_INLINE void set(int i, double x) { v[i] = x; }
};

template <int W>
struct lane_mask {
    typename lanes<W>::bits m;  // all ones where true
    SLANTFAC_LANES_INLINE bool operator[](int i) const { return m[i] != 0; }
};

template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator+(const lanes<W>& a, const lanes<W>& b) { return {a.v + b.v}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator-(const lanes<W>& a, const lanes<W>& b) { return {a.v - b.v}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator*(const lanes<W>& a, const lanes<W>& b) { return {a.v * b.v}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator/(const lanes<W>& a, const lanes<W>& b) { return {a.v / b.v}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator-(const lanes<W>& a) { return {-a.v}; }

template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator<(const lanes<W>& a, const lanes<W>& b) {
    return {(typename lanes<W>::bits)(a.v < b.v)};
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator<=(const lanes<W>& a, const lanes<W>& b) {
    return {(typename lanes<W>::bits)(a.v <= b.v)};
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator>(const lanes<W>& a, const lanes<W>& b) {
    return {(typename lanes<W>::bits)(a.v > b.v)};
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator>=(const lanes<W>& a, const lanes<W>& b) {
    return {(typename lanes<W>::bits)(a.v >= b.v)};
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator==(const lanes<W>& a, const lanes<W>& b) {
    return {(typename lanes<W>::bits)(a.v == b.v)};
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator&(const lane_mask<W>& a, const lane_mask<W>& b) {
    return {a.m & b.m};
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator|(const lane_mask<W>& a, const lane_mask<W>& b) {
    return {a.m | b.m};
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator!(const lane_mask<W>& a) {
    return {~a.m};
}

// if_true where the mask holds, else if_false: the bits of the chosen
// value, as a conditional on a double gives.
template <int W>
SLANTFAC_LANES_INLINE lanes<W> select(const lane_mask<W>& mask, const lanes<W>& if_true,
                                       const lanes<W>& if_false) {
    typedef typename lanes<W>::bits bits;
    typedef typename lanes<W>::vector vector;
    return {(vector)(((bits)if_true.v & mask.m) | ((bits)if_false.v & ~mask.m))};
}

// The value with its sign bit flipped where the mask holds (an exclusive
// or of the sign bit: what unary minus does, NaNs included).
template <int W>
SLANTFAC_LANES_INLINE lanes<W> flip_sign_where(const lane_mask<W>& mask, const lanes<W>& value) {
    typedef typename lanes<W>::bits bits;
    typedef typename lanes<W>::vector vector;
    const bits sign = mask.m & (bits)lanes<W>::all(-0.0).v;
    return {(vector)((bits)value.v ^ sign)};
}

// |value|: the sign bit cleared, as fabs does.
template <int W>
SLANTFAC_LANES_INLINE lanes<W> absolute(const lanes<W>& value) {
    typedef typename lanes<W>::bits bits;
    typedef typename lanes<W>::vector vector;
    return {(vector)((bits)value.v & ~(bits)lanes<W>::all(-0.0).v)};
}

#else  // one value at a time

template <int W>
struct lanes {
    double v[W];

    static SLANTFAC_LANES_INLINE lanes all(double x) {
        lanes r;
        for (int i = 0; i < W; ++i) {
            r.v[i] = x;
        }
        return r;
    }
    static SLANTFAC_LANES_INLINE lanes load(const double* p) {
        lanes r;
        std::memcpy(r.v, p, sizeof r.v);
        return r;
    }
    SLANTFAC_LANES_INLINE void store(double* p) const { std::memcpy(p, v, sizeof v); }
    SLANTFAC_LANES_INLINE double operator[](int i) const { return v[i]; }
    SLANTFAC_LANES_INLINE void set(int i, double x) { v[i] = x; }
};

template <int W>
struct lane_mask {
    bool m[W];
    SLANTFAC_LANES_INLINE bool operator[](int i) const { return m[i]; }
};

#define SLANTFAC_LANES_BINARY(op)                                                    \
    template <int W>                                                                 \
    SLANTFAC_LANES_INLINE lanes<W> operator op(const lanes<W>& a, const lanes<W>& b) {            \
        lanes<W> r;                                                                  \
        for (int i = 0; i < W; ++i) {                                                \
            r.v[i] = a.v[i] op b.v[i];                                               \
        }                                                                            \
        return r;                                                                    \
    }
SLANTFAC_LANES_BINARY(+)
SLANTFAC_LANES_BINARY(-)
SLANTFAC_LANES_BINARY(*)
SLANTFAC_LANES_BINARY(/)
#undef SLANTFAC_LANES_BINARY

template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator-(const lanes<W>& a) {
    lanes<W> r;
    for (int i = 0; i < W; ++i) {
        r.v[i] = -a.v[i];
    }
    return r;
}

#define SLANTFAC_LANES_COMPARE(op)                                                   \
    template <int W>                                                                 \
    SLANTFAC_LANES_INLINE lane_mask<W> operator op(const lanes<W>& a, const lanes<W>& b) {        \
        lane_mask<W> r;                                                              \
        for (int i = 0; i < W; ++i) {                                                \
            r.m[i] = a.v[i] op b.v[i];                                               \
        }                                                                            \
        return r;                                                                    \
    }
SLANTFAC_LANES_COMPARE(<)
SLANTFAC_LANES_COMPARE(<=)
SLANTFAC_LANES_COMPARE(>)
SLANTFAC_LANES_COMPARE(>=)
SLANTFAC_LANES_COMPARE(==)
#undef SLANTFAC_LANES_COMPARE

template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator&(const lane_mask<W>& a, const lane_mask<W>& b) {
    lane_mask<W> r;
    for (int i = 0; i < W; ++i) {
        r.m[i] = a.m[i] && b.m[i];
    }
    return r;
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator|(const lane_mask<W>& a, const lane_mask<W>& b) {
    lane_mask<W> r;
    for (int i = 0; i < W; ++i) {
        r.m[i] = a.m[i] || b.m[i];
    }
    return r;
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator!(const lane_mask<W>& a) {
    lane_mask<W> r;
    for (int i = 0; i < W; ++i) {
        r.m[i] = !a.m[i];
    }
    return r;
}

template <int W>
SLANTFAC_LANES_INLINE lanes<W> select(const lane_mask<W>& mask, const lanes<W>& if_true,
                                       const lanes<W>& if_false) {
    lanes<W> r;
    for (int i = 0; i < W; ++i) {
        std::uint64_t t, f;
        std::memcpy(&t, &if_true.v[i], sizeof t);
        std::memcpy(&f, &if_false.v[i], sizeof f);
        const std::uint64_t chosen = mask.m[i] ? t : f;
        std::memcpy(&r.v[i], &chosen, sizeof chosen);
    }
    return r;
}

template <int W>
SLANTFAC_LANES_INLINE lanes<W> flip_sign_where(const lane_mask<W>& mask, const lanes<W>& value) {
    lanes<W> r;
    for (int i = 0; i < W; ++i) {
        std::uint64_t b;
        std::memcpy(&b, &value.v[i], sizeof b);
        b ^= static_cast<std::uint64_t>(mask.m[i]) << 63;
        std::memcpy(&r.v[i], &b, sizeof b);
    }
    return r;
}

template <int W>
SLANTFAC_LANES_INLINE lanes<W> absolute(const lanes<W>& value) {
    lanes<W> r;
    for (int i = 0; i < W; ++i) {
        std::uint64_t b;
        std::memcpy(&b, &value.v[i], sizeof b);
        b &= ~(std::uint64_t{1} << 63);
        std::memcpy(&r.v[i], &b, sizeof b);
    }
    return r;
}

#endif

// Mixed with plain doubles: the double stands for all lanes.
#if defined(SLANTFAC_VECTOR_LANES)
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator+(const lanes<W>& a, double b) { return {a.v + b}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator+(double a, const lanes<W>& b) { return {a + b.v}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator-(const lanes<W>& a, double b) { return {a.v - b}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator-(double a, const lanes<W>& b) { return {a - b.v}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator*(const lanes<W>& a, double b) { return {a.v * b}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator*(double a, const lanes<W>& b) { return {a * b.v}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator/(const lanes<W>& a, double b) { return {a.v / b}; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator/(double a, const lanes<W>& b) { return {a / b.v}; }
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator<(const lanes<W>& a, double b) {
    return {(typename lanes<W>::bits)(a.v < b)};
}
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator>(const lanes<W>& a, double b) {
    return {(typename lanes<W>::bits)(a.v > b)};
}
#else
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator+(const lanes<W>& a, double b) { return a + lanes<W>::all(b); }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator+(double a, const lanes<W>& b) { return lanes<W>::all(a) + b; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator-(const lanes<W>& a, double b) { return a - lanes<W>::all(b); }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator-(double a, const lanes<W>& b) { return lanes<W>::all(a) - b; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator*(const lanes<W>& a, double b) { return a * lanes<W>::all(b); }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator*(double a, const lanes<W>& b) { return lanes<W>::all(a) * b; }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator/(const lanes<W>& a, double b) { return a / lanes<W>::all(b); }
template <int W>
SLANTFAC_LANES_INLINE lanes<W> operator/(double a, const lanes<W>& b) { return lanes<W>::all(a) / b; }
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator<(const lanes<W>& a, double b) { return a < lanes<W>::all(b); }
template <int W>
SLANTFAC_LANES_INLINE lane_mask<W> operator>(const lanes<W>& a, double b) { return a > lanes<W>::all(b); }

#endif

// The same operations on a plain double, so that a model written over a
// lane type T also compiles for T = double.
SLANTFAC_LANES_INLINE double select(bool condition, double if_true, double if_false) {
    std::uint64_t t, f;
    std::memcpy(&t, &if_true, sizeof t);
    std::memcpy(&f, &if_false, sizeof f);
    const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(condition);
    const std::uint64_t chosen = (t & mask) | (f & ~mask);
    double r;
    std::memcpy(&r, &chosen, sizeof r);
    return r;
}

SLANTFAC_LANES_INLINE double flip_sign_where(bool condition, double value) {
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    b ^= static_cast<std::uint64_t>(condition) << 63;
    double r;
    std::memcpy(&r, &b, sizeof r);
    return r;
}

SLANTFAC_LANES_INLINE double absolute(double value) {
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    b &= ~(std::uint64_t{1} << 63);
    double r;
    std::memcpy(&r, &b, sizeof r);
    return r;
}

// The lane type of W lanes: a plain double for one lane (so that one-lane
// code is exactly the scalar code), lanes<W> for more.
template <int W>
struct lane_type_of {
    typedef lanes<W> type;
};
template <>
struct lane_type_of<1> {
    typedef double type;
};
template <int W>
using lane_type = typename lane_type_of<W>::type;

// Every lane x; W values from p; W values to p; lane i; lane i set to x.
template <typename T>
struct lane_access;
template <>
struct lane_access<double> {
    static constexpr int width = 1;
    static SLANTFAC_LANES_INLINE double all(double x) { return x; }
    static SLANTFAC_LANES_INLINE double load(const double* p) { return *p; }
    static SLANTFAC_LANES_INLINE void store(double* p, double x) { *p = x; }
    static SLANTFAC_LANES_INLINE double get(double x, int) { return x; }
    static SLANTFAC_LANES_INLINE void set(double& x, int, double value) { x = value; }
};
template <int W>
struct lane_access<lanes<W>> {
    static constexpr int width = W;
    static SLANTFAC_LANES_INLINE lanes<W> all(double x) { return lanes<W>::all(x); }
    static SLANTFAC_LANES_INLINE lanes<W> load(const double* p) { return lanes<W>::load(p); }
    static SLANTFAC_LANES_INLINE void store(double* p, const lanes<W>& x) { x.store(p); }
    static SLANTFAC_LANES_INLINE double get(const lanes<W>& x, int i) { return x[i]; }
    static SLANTFAC_LANES_INLINE void set(lanes<W>& x, int i, double value) { x.set(i, value); }
};

template <typename T>
SLANTFAC_LANES_INLINE T all_lanes(double x) {
    return lane_access<T>::all(x);
}
template <typename T>
SLANTFAC_LANES_INLINE T load_lanes(const double* p) {
    return lane_access<T>::load(p);
}
template <typename T>
SLANTFAC_LANES_INLINE void store_lanes(double* p, const T& x) {
    lane_access<T>::store(p, x);
}

}  // namespace slantfac::detail

// The attributes of the wider variants: a function marked so is compiled
// for those instructions, with the lane operations it calls inlined.
#if defined(SLANTFAC_WIDE_LANES)
#define SLANTFAC_AVX2_VARIANT __attribute__((target("avx2")))
#define SLANTFAC_AVX512_VARIANT __attribute__((target("avx512f")))
#endif

namespace slantfac::detail {

// Kernel<W>::run(args...) with the lanes lane_width() names, each width
// compiled for its instructions. Kernel<W>::run is SLANTFAC_LANES_INLINE,
// so that its body, and every lane operation in it, is compiled into the
// variant that calls it.
#if defined(SLANTFAC_WIDE_LANES)
template <template <int> class Kernel, typename... Args>
SLANTFAC_AVX512_VARIANT void run_lanes_avx512(Args&... args) {
    Kernel<8>::run(args...);
}
template <template <int> class Kernel, typename... Args>
SLANTFAC_AVX2_VARIANT void run_lanes_avx2(Args&... args) {
    Kernel<4>::run(args...);
}
#endif
template <template <int> class Kernel, typename... Args>
void run_lanes_build(Args&... args) {
    Kernel<BUILD_LANES>::run(args...);
}
template <template <int> class Kernel, typename... Args>
void run_lanes_one(Args&... args) {
    Kernel<1>::run(args...);
}

template <template <int> class Kernel, typename... Args>
void run_in_lanes(Args&... args) {
    switch (lane_width()) {
#if defined(SLANTFAC_WIDE_LANES)
    case 8:
        run_lanes_avx512<Kernel>(args...);
        return;
    case 4:
        run_lanes_avx2<Kernel>(args...);
        return;
#endif
    case 1:
        run_lanes_one<Kernel>(args...);
        return;
    default:
        run_lanes_build<Kernel>(args...);
        return;
    }
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_BATCH_LANES_HPP
