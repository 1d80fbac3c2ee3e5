#pragma once

#include <mpg123.h>

#include <cstddef>

namespace media {

// The one output format every reader of ours decodes to: signed 16-bit stereo at whatever
// rate the file has (the sink follows the rate).
inline void LockOutputFormat(mpg123_handle* mh) {
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
}

} // namespace media
