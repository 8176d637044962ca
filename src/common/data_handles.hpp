// The core's one way to make and read the values behind its public data
// types (gpt3_grid, vienna_data), whose constructor from values and whose
// values are private. Internal to the core.
#ifndef SLANTFAC_COMMON_DATA_HANDLES_HPP
#define SLANTFAC_COMMON_DATA_HANDLES_HPP

#include <memory>
#include <utility>

#include <slantfac/gpt3.hpp>
#include <slantfac/vienna_data.hpp>

namespace slantfac::detail {

struct data_handles {
    static gpt3_grid make(std::shared_ptr<const gpt3_grid::data> values) {
        return gpt3_grid(std::move(values));
    }
    static vienna_data make(std::shared_ptr<const vienna_data::data> values) {
        return vienna_data(std::move(values));
    }
    // The values, or null for an empty (default-made) object.
    static const gpt3_grid::data* values(const gpt3_grid& grid) { return grid.values_.get(); }
    static const vienna_data::data* values(const vienna_data& data) { return data.values_.get(); }
};

// The values of a grid or data set, or null for an empty one.
inline const gpt3_grid::data* values_of(const gpt3_grid& grid) {
    return data_handles::values(grid);
}
inline const vienna_data::data* values_of(const vienna_data& data) {
    return data_handles::values(data);
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_COMMON_DATA_HANDLES_HPP
