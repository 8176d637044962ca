// Calendar epochs and Modified Julian Dates in the proleptic Gregorian
// calendar.
//
// A Modified Julian Date (MJD) counts days since 1858-11-17 0 h; its fraction
// is the time of day. The split form carries a whole-day MJD and a count of
// seconds separately, which keeps sub-microsecond times of day that a single
// double near 2.5 million days cannot hold.
//
// Both conversions are pure functions of their arguments, never fail and
// never normalise their input: infinities and NaNs propagate through IEEE
// arithmetic into every field that depends on them. Every operation is one
// double operation rounded to nearest, in the order given in each routine's
// notes; the digits of the times of day below depend on that.
#ifndef SLANTFAC_TIMECONV_HPP
#define SLANTFAC_TIMECONV_HPP

namespace slantfac {

/// A calendar epoch: six doubles in the order year, month (1-12), day of
/// month, hour, minute, second. Functions take and fill it through a
/// pointer to its first element.
using epoch = double[6];

/// Positions of the fields within an `epoch`.
enum epoch_field : int {
    EPOCH_YEAR = 0,
    EPOCH_MONTH = 1,
    EPOCH_DAY = 2,
    EPOCH_HOUR = 3,
    EPOCH_MINUTE = 4,
    EPOCH_SECOND = 5,
};

/// Modified Julian Date to calendar epoch.
///
/// Given:
///   mjd        the date (days). With `seconds` null, a fractional MJD whose
///              fraction is the time of day; otherwise the day number of the
///              split form (any fraction is dropped).
///   seconds    null, or the seconds of the split form. They may exceed a
///              day or be negative: whole days carry into or borrow from the
///              day number.
/// Returned:
///   epoch_out  six doubles, all overwritten: year, month, day, hour and
///              minute hold whole numbers, second the remainder with its
///              fraction.
///
/// Notes:
/// 1. With F the mathematical floor, N = F(mjd + 2468570) is the day count
///    on a shifted scale; the seconds of day are S = (mjd + 2468570 - N) x
///    86400, or in the split form N += F(seconds / 86400) and S = seconds -
///    F(seconds / 86400) x 86400. Then K = F(N / 36524.25), D = N - F(36524.25
///    K + 0.75), E = F((D + 1) / 365.25025), F' = D - F(365.25 E) + 31,
///    G = F(F' / 30.59), H = F(G / 11); year = (K - 49) x 100 + E + H, month
///    = G - 12 H + 2, day = F' - F(30.59 G); hour = F(S / 3600) and R = S -
///    hour x 3600; minute = F(R / 59.9999999999), second = R - minute x
///    59.9999999999.
/// 2. The minute divisor 59.9999999999 (not 60) is deliberate: a remainder
///    that falls short of k whole minutes by about k x 1e-10 s or less counts
///    as k minutes, so a time built from whole seconds does not come out one
///    minute early with a second of 59.999...; the second then carries an
///    excess of about minute x 1e-10 s.
/// 3. Minutes never carry into hours: the minute field can reach 60, and from
///    seconds a hair below zero in the split form the hour can reach 24.
///    Callers that display epochs should normalise such fields themselves.
/// 4. A fractional MJD resolves the time of day only to the spacing of
///    doubles near 2.5e6 (about 40 microseconds), because 2468570 is added
///    before the fraction is taken: 51544 + 90/86400 gives 00:01:29.99999...
///    Use the split form for exact times of day.
/// 5. A NaN or infinite date makes year, month and day NaN, and in the
///    plain form the time of day too; in the split form the time of day
///    comes from `seconds` alone. A NaN or infinite `seconds` makes every
///    field NaN.
void mjd_to_epoch(const double* mjd, const double* seconds, double* epoch_out);

/// Calendar epoch to Modified Julian Date.
///
/// Given:
///   calendar     six doubles in `epoch` order; only year, month and day are
///                read when `field_count` is below 6.
///   field_count  number of meaningful fields: 3 for a date, 6 for a date
///                and a time of day.
/// Returned:
///   mjd_out      the date (days): the day number of year, month and day,
///                plus, when `field_count` >= 6 and `seconds_out` is null,
///                the time of day as a fraction. Always written.
///   seconds_out  null, or the seconds of the split form: written only when
///                `field_count` >= 6, as hour x 3600 + minute x 60 + second;
///                `mjd_out` then keeps the whole day number.
///
/// Notes:
/// 1. January and February count as months 13 and 14 of the previous year
///    (Y = year - 1, M = month + 12); then the day number is 365 Y - 679004
///    + F(Y / 400) - F(Y / 100) + F(Y / 4) + F((M + 1) x 30.6001) + day,
///    summed in that order. 365 Y is not floored: the year is expected whole.
/// 2. The fractional form adds hour / 24 + day number + minute / 1440 +
///    second / 86400 in that order.
/// 3. No field is checked or normalised: month 13, day 0 or a negative hour
///    enter the formulas as they are, and NaN propagates.
void epoch_to_mjd(const double* calendar, double* mjd_out, double* seconds_out,
                  int field_count);

}  // namespace slantfac

#endif  // SLANTFAC_TIMECONV_HPP
