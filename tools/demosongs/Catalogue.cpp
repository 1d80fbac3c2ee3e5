#include "Catalogue.h"

namespace demosongs {

const std::vector<Tune>& Catalogue() {
    static const std::vector<Tune> tunes = [] {
        std::vector<Tune> all = ClassicalTunes();
        for (Tune& tune : FolkTunes()) {
            all.push_back(std::move(tune));
        }
        return all;
    }();
    return tunes;
}

} // namespace demosongs
