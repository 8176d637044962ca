// The data files compiled into the library: their text is the files' bytes
// (the generated sources are what scripts/generate_embedded_data.py makes
// of data/gpt3_5.grd and the orography files), and what the library reads
// from them is, to the bit, what it reads from the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <slantfac/gpt3.hpp>
#include <slantfac/vienna_data.hpp>
#include "common/data_handles.hpp"
#include "data_files.hpp"
#include "datafile/embedded_file.hpp"
#include "gpt3/gpt3_5_grid_text.hpp"
#include "gpt3/gpt3_internal.hpp"
#include "result_bits.hpp"
#include "vienna/orography_texts.hpp"
#include "vienna/vienna_internal.hpp"

namespace {

using slantfac::detail::embedded_file;

TEST(EmbeddedData, TheCompiledTextIsTheFile) {
    const struct {
        const embedded_file& file;
        std::string path;
    } files[] = {{slantfac::detail::GPT3_5_GRID_FILE, gpt3_grid_file()},
                 {slantfac::detail::OROGRAPHY_ELL_FILE, sample_file("orography_ell")},
                 {slantfac::detail::OROGRAPHY_ELL_1X1_FILE, sample_file("orography_ell_1x1")},
                 {slantfac::detail::OROGRAPHY_ELL_5X5_FILE, sample_file("orography_ell_5x5")}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        const std::string bytes = read_text(f.path);
        ASSERT_EQ(f.file.size, bytes.size());
        EXPECT_TRUE(slantfac::detail::text_of(f.file) == bytes);
        EXPECT_EQ(f.path.substr(f.path.size() - std::string(f.file.name).size()), f.file.name);
        // Every chunk within what MSVC takes in one literal.
        for (std::size_t k = 0; k < f.file.chunk_count; ++k) {
            EXPECT_LT(std::string(f.file.chunks[k]).size(), 65535u);
        }
    }
    EXPECT_EQ(std::string(slantfac::detail::GPT3_5_GRID_FILE.sha256),
              "082debad99e240ef434d6b14ee93bac981ee30d99caebaadbbaa7ab3c3e492d9");
}

TEST(EmbeddedData, TheBuiltInGridIsTheFilesGrid) {
    const slantfac::gpt3_grid& builtin = slantfac::builtin_gpt3_grid();
    const slantfac::gpt3_grid file = slantfac::load_gpt3_grid(gpt3_grid_file());
    EXPECT_EQ(builtin.path(), "(built-in gpt3_5.grd)");
    EXPECT_EQ(&builtin, &slantfac::builtin_gpt3_grid());
    EXPECT_EQ(builtin.resolution(), 5);
    const std::vector<double>& a = slantfac::detail::values_of(builtin)->values;
    const std::vector<double>& b = slantfac::detail::values_of(file)->values;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        ASSERT_EQ(bits(a[k]), bits(b[k])) << "value " << k;
    }
}

}  // namespace
