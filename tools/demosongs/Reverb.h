#pragma once

#include <vector>

// A small stereo room: a short pre-delay, four damped comb filters and two all-passes per
// side, the right side's delays a little longer than the left's for width.
namespace demosongs {

// Adds the room's answer to the mono sum of Left and Right, at level Wet, into both.
void AddReverb(std::vector<float>& left, std::vector<float>& right, float wet);

} // namespace demosongs
