/*
 * Joins both tune lists on the first call and returns that same list by reference ever after.
 */
#include "Catalogue.h"

namespace demosongs {

const std::vector<Tune>& catalogue() {
    static const std::vector<Tune> tunes = [] {
        std::vector<Tune> all = classicalTunes();
        for (Tune& tune : folkTunes()) {
            all.push_back(std::move(tune));
        }
        return all;
    }();
    return tunes;
}

} // namespace demosongs
