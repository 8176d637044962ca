// The reading of data files as text: numbers to the bits std::from_chars
// gives, the stop check, and files no reader should take whole.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <slantfac/data_file_error.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/vienna_data.hpp>
#include "data_files.hpp"
#include "datafile/text_file.hpp"
#include "result_bits.hpp"

namespace {

using slantfac::detail::plain_decimal_value;

double from_chars_value(const std::string& field) {
    double v = 0.0;
    const char* first = field.data() + (field[0] == '+' ? 1 : 0);
    std::from_chars(first, field.data() + field.size(), v);
    return v;
}

// The short way to a field's value gives from_chars' bits, for every field
// of the shipped and sample files and for random decimals of every length
// it takes; what it does not take it leaves to from_chars.
TEST(TextFile, PlainDecimalsReadAsFromCharsReadsThem) {
    std::size_t fields = 0;
    for (const std::string& path :
         {gpt3_grid_file(), sample_file("VMF3_20181125.H00_1x1"), sample_file("VMFG_20181119.H18"),
          sample_file("orography_ell"), sample_file("orography_ell_1x1")}) {
        const std::string text = read_text(path);
        std::size_t at = 0;
        while ((at = text.find_first_not_of(" \r\n", at)) != std::string::npos) {
            const std::size_t end = std::min(text.find_first_of(" \r\n", at), text.size());
            const std::string field = text.substr(at, end - at);
            at = end;
            double v = 0.0;
            if (plain_decimal_value(field, v)) {
                ++fields;
                ASSERT_EQ(bits(v), bits(from_chars_value(field))) << field << " in " << path;
            }
        }
    }
    EXPECT_GT(fields, 700000u);
    std::mt19937_64 rng(58447);
    for (int k = 0; k < 200000; ++k) {
        const int digits = 1 + static_cast<int>(rng() % 15);
        const int point = static_cast<int>(rng() % static_cast<unsigned>(digits + 8));
        std::string field = rng() % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == point) {
                field += '.';
            }
            field += static_cast<char>('0' + rng() % 10);
        }
        double v = 0.0;
        ASSERT_TRUE(plain_decimal_value(field, v)) << field;
        ASSERT_EQ(bits(v), bits(from_chars_value(field))) << field;
    }
    for (const char* other : {"1e5", "1.5E-3", "inf", "nan", "0x10", ".", "-", "+", "1.2.3", "",
                              "1234567890123456", "0.00000000000000000000001", "1,5"}) {
        double v = 7.0;
        EXPECT_FALSE(plain_decimal_value(other, v)) << other;
        EXPECT_EQ(v, 7.0);
    }
    double v = 0.0;
    ASSERT_TRUE(plain_decimal_value("-0.00", v));
    EXPECT_EQ(bits(v), bits(-0.0));
    ASSERT_TRUE(plain_decimal_value("+5.", v));
    EXPECT_EQ(v, 5.0);
}

struct stop_after {
    int calls = 0;
    int stop_at;
    static bool check(void* context) {
        stop_after* s = static_cast<stop_after*>(context);
        return ++s->calls >= s->stop_at;
    }
};

// The stop check is called as the file is read and walked, and a request
// ends the read with read_stopped; without one the file loads.
TEST(TextFile, AStopRequestEndsTheRead) {
    for (const int stop_at : {1, 3, 6}) {
        stop_after stop{0, stop_at};
        slantfac::read_options options;
        options.stop_requested = &stop_after::check;
        options.stop_context = &stop;
        EXPECT_THROW(slantfac::load_vienna({sample_file("VMF3_20181125.H00_1x1")},
                                           sample_file("orography_ell_1x1"), options),
                     slantfac::read_stopped);
        EXPECT_EQ(stop.calls, stop_at);
    }
    stop_after never{0, 1000000};
    slantfac::read_options options;
    options.stop_requested = &stop_after::check;
    options.stop_context = &never;
    EXPECT_EQ(slantfac::load_vienna({sample_file("VMF3_20181125.H00_1x1")}, "", options)
                  .latitudes(),
              180);
    // The 3.4 MB grid and the 0.5 MB built-in orography: read in 1 MiB
    // blocks, each text walked a MiB at a time.
    EXPECT_GE(never.calls, 8);
    never.calls = 0;
    EXPECT_EQ(slantfac::load_gpt3_grid(gpt3_grid_file(), options).cells(), 2592u);
    EXPECT_GE(never.calls, 3);
}

// A file larger than any data file is refused before it is read (a sparse
// file of 300 MiB: nothing is written to the disk), and a stream that goes
// on past the limit when it has been read so far.
TEST(TextFile, FilesNoDataFileApproachesAreRefused) {
    temporary_folder folder;
    const std::string big = folder.file("blank lines");
    write_text(big, "\n");
    std::filesystem::resize_file(big, std::uintmax_t(300) << 20);
    try {
        slantfac::load_vienna({big});
        ADD_FAILURE() << "accepted";
    } catch (const slantfac::data_file_error& e) {
        EXPECT_STREQ(e.what(), (big + ": holds 314572800 bytes, more than any data file this "
                                      "reader takes (256 MiB; the largest the VMF Data Server "
                                      "publishes has about 27 MB)").c_str());
    }
    EXPECT_THROW(slantfac::load_gpt3_grid(big), slantfac::data_file_error);
#ifdef __linux__
    try {
        slantfac::load_gpt3_grid("/dev/zero");
        ADD_FAILURE() << "accepted";
    } catch (const slantfac::data_file_error& e) {
        EXPECT_STREQ(e.what(), "/dev/zero: holds more than 256 MiB, more than any data file this "
                               "reader takes (the largest the VMF Data Server publishes has about "
                               "27 MB)");
    }
#endif
}

}  // namespace
