// The choice of vector path for the array forms: what the build carries
// (simd.hpp), what the CPU and the operating system support (CPUID and
// XGETBV on x86), and the environment variable SLANTFAC_SIMD, read once.

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "correctly_rounded.hpp"
#include "lane_arrays.hpp"

#if SLANTFAC_X86_64 || SLANTFAC_X86_32
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#include <immintrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace slantfac::detail::cr {

namespace {

// The unqualified call finds this namespace's sin, not the C library's, so these loops give the
// bits of the scalar form. Each element is read before its slot is written, which lets out be in.
void scalar_sin(const double* in, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = sin(in[i]);
    }
}

void scalar_cos(const double* in, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = cos(in[i]);
    }
}

// Both results are held in r before either store, so sin_out or cos_out may be the input array.
void scalar_sin_cos(const double* in, double* sin_out, double* cos_out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        sin_cos_result r = sin_cos(in[i]);
        sin_out[i] = r.sin;
        cos_out[i] = r.cos;
    }
}

void scalar_exp(const double* in, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = exp(in[i]);
    }
}

void scalar_log(const double* in, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = log(in[i]);
    }
}

void scalar_pow(const double* x, const double* y, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = pow(x[i], y[i]);
    }
}

// The initialisers are positional and must follow the member order of lane_functions. The sin,
// cos, exp and log loops share one signature, so swapping two of them would still compile.
const lane_functions SCALAR_LANES = {scalar_sin, scalar_cos, scalar_sin_cos,
                                     scalar_exp, scalar_log, scalar_pow};

#if SLANTFAC_X86_64 || SLANTFAC_X86_32

struct cpuid_registers {
    unsigned a, b, c, d;
};

cpuid_registers cpuid(unsigned leaf, unsigned subleaf) {
    cpuid_registers r{0, 0, 0, 0};
#if defined(_MSC_VER) && !defined(__clang__)
    int v[4];
    __cpuidex(v, static_cast<int>(leaf), static_cast<int>(subleaf));
    r = {static_cast<unsigned>(v[0]), static_cast<unsigned>(v[1]), static_cast<unsigned>(v[2]),
         static_cast<unsigned>(v[3])};
#else
    // A zero return means the CPU lacks the leaf; zeroed registers then make every feature bit
    // read as absent.
    if (!__get_cpuid_count(leaf, subleaf, &r.a, &r.b, &r.c, &r.d)) {
        r = {0, 0, 0, 0};
    }
#endif
    return r;
}

// The register state the operating system saves (XCR0); only called when
// CPUID reports OSXSAVE.
unsigned long long saved_state() {
#if defined(_MSC_VER) && !defined(__clang__)
    return _xgetbv(0);
#else
    unsigned eax, edx;
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    // XGETBV returns its 64 bits in two halves; edx is widened first because shifting a 32-bit
    // value by 32 is undefined.
    return (static_cast<unsigned long long>(edx) << 32) | eax;
#endif
}

// The false defaults let detect() return early with whatever it has established so far.
struct x86_features {
    bool sse2 = false, avx2 = false, avx512 = false;
};

x86_features detect() {
    x86_features f;
    cpuid_registers l0 = cpuid(0, 0);
    // Leaf 0 gives the highest basic leaf in a, which bounds the leaves that may be asked for
    // below.
    if (l0.a < 1) {
        return f;
    }
    cpuid_registers l1 = cpuid(1, 0);
    f.sse2 = (l1.d >> 26) & 1;
    bool fma = (l1.c >> 12) & 1, osxsave = (l1.c >> 27) & 1, avx = (l1.c >> 28) & 1;
    // XGETBV faults unless OSXSAVE is set, so this test must come before saved_state(). The sse2
    // flag is already stored and survives this return.
    if (!(osxsave && avx) || l0.a < 7) {
        return f;
    }
    unsigned long long xcr0 = saved_state();
    cpuid_registers l7 = cpuid(7, 0);
    // A CPU may have registers that the operating system does not save on a context switch. With
    // xcr0 = 0x7, the mask 0x6 matches but 0xe0 gives 0, so AVX2 stays possible and AVX-512 does
    // not; 0xe7 passes both.
    bool ymm_saved = (xcr0 & 0x6) == 0x6;                 // SSE and AVX state
    bool zmm_saved = ymm_saved && (xcr0 & 0xe0) == 0xe0;  // opmask, upper ZMM, ZMM16-31
    f.avx2 = ymm_saved && fma && ((l7.b >> 5) & 1);
    bool avx512f = (l7.b >> 16) & 1, avx512dq = (l7.b >> 17) & 1, avx512vl = (l7.b >> 31) & 1;
    // Building on f.avx2 means avx512 is never reported without avx2 and FMA.
    f.avx512 = f.avx2 && zmm_saved && avx512f && avx512dq && avx512vl;
    return f;
}

// The function-local static runs detect() once, on first use, and its initialisation is
// thread-safe.
const x86_features& features() {
    static const x86_features f = detect();
    return f;
}

#endif

// Does not check the CPU: callers must pass a path that simd_path_available() accepts. Paths left
// out of the build end at the scalar table.
const lane_functions* functions_of(simd_path p) {
    switch (p) {
#if SLANTFAC_SIMD_SSE2
        case simd_path::sse2:
            return &SSE2_LANES;
#endif
#if SLANTFAC_SIMD_AVX2
        case simd_path::avx2:
            return &AVX2_LANES;
#endif
#if SLANTFAC_SIMD_AVX512
        case simd_path::avx512:
            return &AVX512_LANES;
#endif
#if SLANTFAC_SIMD_NEON
        case simd_path::neon:
            return &NEON_LANES;
#endif
        default:
            return &SCALAR_LANES;
    }
}

// The best available path at or below `wanted` in its family (x86: scalar,
// sse2, avx2, avx512; aarch64: scalar, neon).
simd_path fallback(simd_path wanted) {
    if (simd_path_available(wanted)) {
        return wanted;
    }
    // Steps down one level at a time: avx512 on a CPU with only SSE2 tries avx2, then sse2. An
    // unavailable sse2 or neon goes straight to scalar.
    switch (wanted) {
        case simd_path::avx512:
            return fallback(simd_path::avx2);
        case simd_path::avx2:
            return fallback(simd_path::sse2);
        default:
            return simd_path::scalar;
    }
}

simd_path best_path() {
    for (simd_path p : {simd_path::avx512, simd_path::avx2, simd_path::neon, simd_path::sse2}) {
        if (simd_path_available(p)) {
            return p;
        }
    }
    return simd_path::scalar;
}

simd_path initial_path() {
    const char* name = std::getenv("SLANTFAC_SIMD");
    if (name != nullptr) {
        for (simd_path p : {simd_path::scalar, simd_path::sse2, simd_path::avx2, simd_path::avx512,
                            simd_path::neon}) {
            // The match is exact and case-sensitive, so "AVX2" matches nothing and best_path()
            // decides, as if the variable were unset.
            if (std::strcmp(name, simd_path_name(p)) == 0) {
                return fallback(p);
            }
        }
    }
    return best_path();
}

// -1 until the first use
std::atomic<int> active{-1};

// Threads racing on the first use may each run initial_path(), but they store the same value if
// the environment is unchanged. Relaxed order is enough because active publishes no other data.
const lane_functions& lanes() {
    int p = active.load(std::memory_order_relaxed);
    if (p < 0) {
        p = static_cast<int>(initial_path());
        active.store(p, std::memory_order_relaxed);
    }
    return *functions_of(static_cast<simd_path>(p));
}

}  // namespace

// These strings are also the values SLANTFAC_SIMD is compared with, so renaming one changes what
// users must set.
const char* simd_path_name(simd_path path) {
    switch (path) {
        case simd_path::sse2:
            return "sse2";
        case simd_path::avx2:
            return "avx2";
        case simd_path::avx512:
            return "avx512";
        case simd_path::neon:
            return "neon";
        default:
            return "scalar";
    }
}

// A path needs its case compiled in as well as CPU support; otherwise the default answers false.
// NEON has no run-time check.
bool simd_path_available(simd_path path) {
    switch (path) {
        case simd_path::scalar:
            return true;
#if SLANTFAC_SIMD_SSE2
        case simd_path::sse2:
            return features().sse2;
#endif
#if SLANTFAC_SIMD_AVX2
        case simd_path::avx2:
            return features().avx2;
#endif
#if SLANTFAC_SIMD_AVX512
        case simd_path::avx512:
            return features().avx512;
#endif
#if SLANTFAC_SIMD_NEON
        case simd_path::neon:
            return true;
#endif
        default:
            return false;
    }
}

// Follows the active path, forced ones included, rather than the CPU's abilities: after forcing
// sse2 or scalar it returns null, which callers must handle.
const scalar_fast_functions* fused_scalar_functions() {
#if SLANTFAC_SIMD_AVX2
    int p = active.load(std::memory_order_relaxed);
    if (p < 0) {
        // Called only for its side effect of setting active.
        lanes();
        p = active.load(std::memory_order_relaxed);
    }
    if (p == static_cast<int>(simd_path::avx2) || p == static_cast<int>(simd_path::avx512)) {
        return &FUSED_SCALAR;
    }
#endif
    return nullptr;
}

simd_path current_simd_path() {
    lanes();
    return static_cast<simd_path>(active.load(std::memory_order_relaxed));
}

simd_path force_simd_path(simd_path wanted) {
    // Resolving the fallback before the store keeps unavailable paths out of active, which lanes()
    // relies on. A call made before any array form also keeps SLANTFAC_SIMD from being consulted.
    simd_path p = fallback(wanted);
    active.store(static_cast<int>(p), std::memory_order_relaxed);
    return p;
}

// The table is looked up once per call, so one array runs entirely on one path.
void sin_array(const double* in, double* out, std::size_t n) { lanes().sin(in, out, n); }
void cos_array(const double* in, double* out, std::size_t n) { lanes().cos(in, out, n); }
void sin_cos_array(const double* in, double* sin_out, double* cos_out, std::size_t n) {
    lanes().sin_cos(in, sin_out, cos_out, n);
}
void exp_array(const double* in, double* out, std::size_t n) { lanes().exp(in, out, n); }
void log_array(const double* in, double* out, std::size_t n) { lanes().log(in, out, n); }

void pow_array(const double* x, const double* y, double* out, std::size_t n) {
    lanes().pow(x, y, out, n);
}

}  // namespace slantfac::detail::cr
