// What the tests reach beyond correctly_rounded.hpp: each scalar function
// with the path that gave its result, and optionally with its accurate
// path taken for every argument that has no special value of its own (the
// fast path skipped). Not installed; not for the models.
#ifndef SLANTFAC_ELEMENTARY_TEST_HOOKS_HPP
#define SLANTFAC_ELEMENTARY_TEST_HOOKS_HPP

namespace slantfac::detail::cr {

struct evaluation {
    // the result came from the accurate path (pow: or its exact cases)
    bool accurate_path = false;
    // that path's rounding was decided; false would mean a result within
    // 2^-180 of a rounding boundary (never seen)
    bool decided = true;
};

double sin_traced(double x, bool accurate_only, evaluation* how);
double cos_traced(double x, bool accurate_only, evaluation* how);
double exp_traced(double x, bool accurate_only, evaluation* how);
double log_traced(double x, bool accurate_only, evaluation* how);
double pow_traced(double x, double y, bool accurate_only, evaluation* how);

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_ELEMENTARY_TEST_HOOKS_HPP
