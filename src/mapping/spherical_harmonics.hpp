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
// products left to right, ((2n - 1) z) V. Every Wn0 is exactly +0 (the
// recursion would give zeros of either sign). Terms are stored n = 0..N
// outer, m = 0..n inner: term n(n+1)/2 + m.
#ifndef SLANTFAC_MAPPING_SPHERICAL_HARMONICS_HPP
#define SLANTFAC_MAPPING_SPHERICAL_HARMONICS_HPP

#include <cstddef>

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

// V_nm and W_nm for n, m = 0..Degree at the unit vector u.
template <int Degree>
inline spherical_harmonics<Degree> harmonics_at(const unit_vector& u) {
    spherical_harmonics<Degree> h;
    double previous_v = 1.0;  // V(m-1)(m-1)
    double previous_w = 0.0;
    for (int m = 0; m <= Degree; ++m) {
        double vmm = 1.0;
        double wmm = 0.0;
        if (m > 0) {
            const double factor = 2.0 * m - 1.0;
            vmm = factor * (u.x * previous_v - u.y * previous_w);
            wmm = factor * (u.x * previous_w + u.y * previous_v);
        }
        previous_v = vmm;
        previous_w = wmm;
        const bool zonal = m == 0;
        h.v[harmonic_index(m, m)] = vmm;
        h.w[harmonic_index(m, m)] = zonal ? 0.0 : wmm;
        if (m + 1 > Degree) {
            break;
        }
        double v_two_below = vmm;
        double w_two_below = wmm;
        double v_below = ((2.0 * m + 1.0) * u.z) * vmm;
        double w_below = ((2.0 * m + 1.0) * u.z) * wmm;
        h.v[harmonic_index(m + 1, m)] = v_below;
        h.w[harmonic_index(m + 1, m)] = zonal ? 0.0 : w_below;
        for (int n = m + 2; n <= Degree; ++n) {
            const double along = (2.0 * n - 1.0) * u.z;
            const double back = n + m - 1.0;
            const double divisor = static_cast<double>(n - m);
            const double v_n = (along * v_below - back * v_two_below) / divisor;
            const double w_n = (along * w_below - back * w_two_below) / divisor;
            h.v[harmonic_index(n, m)] = v_n;
            h.w[harmonic_index(n, m)] = zonal ? 0.0 : w_n;
            v_two_below = v_below;
            w_two_below = w_below;
            v_below = v_n;
            w_below = w_n;
        }
    }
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
        sum += a[i * stride] * h.v[i] + b[i * stride] * h.w[i];
    }
    return sum;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_SPHERICAL_HARMONICS_HPP
