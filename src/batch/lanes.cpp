#include "batch/lanes.hpp"

#include <atomic>

namespace slantfac::detail {

namespace {

// The widest lanes the processor and the build support.
int supported_width() {
#if defined(SLANTFAC_WIDE_LANES)
    // __builtin_cpu_supports also checks that the system saves the wider
    // registers (XGETBV), so that a feature the kernel does not enable is
    // not used.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) {
        return 8;
    }
    if (__builtin_cpu_supports("avx2")) {
        return 4;
    }
#endif
    return BUILD_LANES;
}

std::atomic<int> lane_limit{0};

}  // namespace

int lane_width() {
    static const int supported = supported_width();
    const int limit = lane_limit.load(std::memory_order_relaxed);
    int width = supported;
    while (limit > 0 && width > limit) {
        width /= 2;
    }
    return width;
}

void limit_lane_width(int most) { lane_limit.store(most, std::memory_order_relaxed); }

}  // namespace slantfac::detail
