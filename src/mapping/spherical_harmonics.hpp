// Spherical harmonics of the empirical models (GMF to degree 9, VMF3 to
// degree 12): V_nm = P_nm(sin lat) cos(m lon) and W_nm = P_nm(sin lat)
// sin(m lon), with P_nm the unnormalised associated Legendre functions
// without the Condon-Shortley phase (Heiskanen and Moritz 1967, eq. 1-62).
// Not installed.
//
// They are formed by the recursion on the unit vector x = cos(lat) cos(lon),
// y = cos(lat) sin(lon), z = sin(lat) that TU Wien's VMF3 routine uses
// (Cunningham; Montenbruck and Gill), each step in the order written there:
//   V00 = 1, W00 = 0;
//   Vmm = (2m - 1)(x V(m-1)(m-1) - y W(m-1)(m-1)),
//   Wmm = (2m - 1)(x W(m-1)(m-1) + y V(m-1)(m-1))       (m >= 1);
//   V(m+1)m = (2m + 1) z Vmm, likewise W;
//   Vnm = ((2n - 1) z V(n-1)m - (n + m - 1) V(n-2)m) / (n - m), likewise W
//                                                        (n >= m + 2);
// products left to right, ((2n - 1) z) V; a division by n - m that is a
// power of two is the product with its reciprocal, which is exact and so
// the same bits. Every Wn0 is exactly +0 (the recursion would give zeros of
// either sign), so its recursion is left out. Terms are stored n = 0..N
// outer, m = 0..n inner: term n(n+1)/2 + m. The recursion is written once
// for a double and for lanes of doubles (batch/lanes.hpp).
#ifndef SLANTFAC_MAPPING_SPHERICAL_HARMONICS_HPP
#define SLANTFAC_MAPPING_SPHERICAL_HARMONICS_HPP

#include <cstddef>

#include "batch/lanes.hpp"
#include "common/elementary.hpp"

namespace slantfac::detail {

// The number of terms of degree and order 0 to `degree`.
constexpr int harmonic_terms(int degree) { return (degree + 1) * (degree + 2) / 2; }

// The position of term (n, m) in the order n outer, m inner.
constexpr int harmonic_index(int n, int m) { return n * (n + 1) / 2 + m; }

// The unit vector of a direction given by latitude and longitude (radians).
struct unit_vector {
    double x;
    double y;
    double z;
};

// x = cos(lat) cos(lon), y = cos(lat) sin(lon), z = sin(lat).
inline unit_vector unit_vector_of(double latitude, double longitude) {
    const double cos_latitude = cosine(latitude);
    return {cos_latitude * cosine(longitude), cos_latitude * sine(longitude), sine(latitude)};
}

template <int Degree>
struct spherical_harmonics {
    static_assert(Degree >= 0, "a degree of 0 or more");
    static constexpr int TERMS = harmonic_terms(Degree);
    double v[TERMS];  // P_nm(sin lat) cos(m lon)
    double w[TERMS];  // P_nm(sin lat) sin(m lon)
};

// (value / d) for a whole d from 1 to 24: a product with 1/d where d is a
// power of two, which is then exact, so that the two give the same bits
// (both round the one real number value / d), and a division otherwise.
template <typename T>
SLANTFAC_LANES_INLINE T divided_by_whole(const T& value, int d) {
    if ((d & (d - 1)) == 0) {
        return value * (1.0 / static_cast<double>(d));
    }
    return value / static_cast<double>(d);
}

// V_nm and W_nm for n, m = 0..Degree at the unit vector (x, y, z), into
// v[] and w[] in term order: for a double and for lanes of doubles alike.
template <int Degree, typename T>
SLANTFAC_LANES_INLINE void harmonics_into(const T& x, const T& y, const T& z, T* v, T* w) {
    T previous_v = all_lanes<T>(1.0);  // V(m-1)(m-1)
    T previous_w = all_lanes<T>(0.0);
    const T zero = all_lanes<T>(0.0);
    for (int m = 0; m <= Degree; ++m) {
        T vmm = all_lanes<T>(1.0);
        T wmm = zero;
        if (m > 0) {
            const double factor = 2.0 * m - 1.0;
            vmm = factor * (x * previous_v - y * previous_w);
            wmm = factor * (x * previous_w + y * previous_v);
        }
        previous_v = vmm;
        previous_w = wmm;
        const bool zonal = m == 0;
        v[harmonic_index(m, m)] = vmm;
        w[harmonic_index(m, m)] = zonal ? zero : wmm;
        if (m + 1 > Degree) {
            break;
        }
        T v_two_below = vmm;
        T w_two_below = wmm;
        T v_below = ((2.0 * m + 1.0) * z) * vmm;
        v[harmonic_index(m + 1, m)] = v_below;
        if (zonal) {
            // Every W(n)0 is +0: the recursion of W is not needed.
            w[harmonic_index(m + 1, m)] = zero;
            for (int n = m + 2; n <= Degree; ++n) {
                const T along = (2.0 * n - 1.0) * z;
                const double back = n + m - 1.0;
                const T v_n = divided_by_whole(along * v_below - back * v_two_below, n - m);
                v[harmonic_index(n, m)] = v_n;
                w[harmonic_index(n, m)] = zero;
                v_two_below = v_below;
                v_below = v_n;
            }
            continue;
        }
        T w_below = ((2.0 * m + 1.0) * z) * wmm;
        w[harmonic_index(m + 1, m)] = w_below;
        for (int n = m + 2; n <= Degree; ++n) {
            const T along = (2.0 * n - 1.0) * z;
            const double back = n + m - 1.0;
            const T v_n = divided_by_whole(along * v_below - back * v_two_below, n - m);
            const T w_n = divided_by_whole(along * w_below - back * w_two_below, n - m);
            v[harmonic_index(n, m)] = v_n;
            w[harmonic_index(n, m)] = w_n;
            v_two_below = v_below;
            w_two_below = w_below;
            v_below = v_n;
            w_below = w_n;
        }
    }
}

// V_nm and W_nm for n, m = 0..Degree at the unit vector u.
template <int Degree>
inline spherical_harmonics<Degree> harmonics_at(const unit_vector& u) {
    spherical_harmonics<Degree> h;
    harmonics_into<Degree>(u.x, u.y, u.z, h.v, h.w);
    return h;
}

// The synthesis sum_i (a_i V_i + b_i W_i), summed in term order from +0.0,
// each term formed as (a_i V_i) + (b_i W_i). Coefficient i is read at
// a[i x stride] and b[i x stride].
template <int Degree>
inline double synthesis(const spherical_harmonics<Degree>& h, const double* a, const double* b,
                        std::size_t stride = 1) {
    double sum = 0.0;
    for (int i = 0; i < spherical_harmonics<Degree>::TERMS; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * stride;
        sum += a[at] * h.v[i] + b[at] * h.w[i];
    }
    return sum;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_SPHERICAL_HARMONICS_HPP
