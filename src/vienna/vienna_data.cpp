// The accessors of a loaded Vienna data set.
#include <slantfac/vienna_data.hpp>

#include "vienna/vienna_internal.hpp"

namespace slantfac {

// Every accessor here tests values_ first, so an object with no data set behind it still answers,
// with a default. The default here is vmf3, so this result alone does not show that VMF3 data are
// loaded.
vienna_product vienna_data::product() const { return values_ ? values_->product : vienna_product::vmf3; }
bool vienna_data::gridded() const { return values_ && values_->gridded; }
bool vienna_data::has_gradients() const { return values_ && values_->gradients; }

const std::vector<double>& vienna_data::epochs() const {
    // The function returns a reference, so the empty answer must outlive the call: hence a static
    // vector, where a plain local would dangle.
    static const std::vector<double> none;
    return values_ ? values_->epochs : none;
}

const std::vector<std::string>& vienna_data::paths() const {
    static const std::vector<std::string> none;
    return values_ ? values_->paths : none;
}

const std::string& vienna_data::orography_path() const {
    static const std::string none;
    return values_ ? values_->orography_path : none;
}

double vienna_data::latitude_spacing() const { return values_ ? values_->latitude_spacing : 0.0; }
double vienna_data::longitude_spacing() const { return values_ ? values_->longitude_spacing : 0.0; }
int vienna_data::latitudes() const { return values_ ? values_->rows : 0; }
int vienna_data::longitudes() const { return values_ ? values_->columns : 0; }

// Builds a new list of the map's keys at each call. It is empty for gridded data, since read_grid
// fills no stations.
std::vector<std::string> vienna_data::stations() const {
    std::vector<std::string> names;
    if (values_) {
        for (const auto& station : values_->stations) {
            names.push_back(station.first);
        }
    }
    return names;
}

}  // namespace slantfac
