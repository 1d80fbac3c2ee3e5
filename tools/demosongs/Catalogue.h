#pragma once

#include "Tune.h"

#include <vector>

// The demo set: well-known melodies old enough to be free, each with its own sound.
namespace demosongs {

const std::vector<Tune>& Catalogue();

// The two halves of the table (ClassicalTunes.cpp, FolkTunes.cpp).
std::vector<Tune> ClassicalTunes();
std::vector<Tune> FolkTunes();

} // namespace demosongs
