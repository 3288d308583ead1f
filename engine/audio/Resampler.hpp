#pragma once
// Sample-rate conversion at load time with a Kaiser-windowed sinc filter (about 90 dB stop band).
//
// The input is treated as one period of a periodic signal: the filter wraps around the ends, and the
// output is exactly round(frames * toRate / fromRate) frames long (the rate is adjusted by less than
// half a sample per period to make that exact). A clip therefore loops without a seam after
// conversion. For a clip that is not looped the wrap only touches the filter's half-width at each end
// (well under a millisecond), where sounds begin and end quietly anyway.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

std::int64_t ResampledFrames(std::int64_t frames, int fromRate, int toRate);

// Converts interleaved samples of `channels` channels. Equal rates copy the input unchanged.
std::vector<float> ResamplePeriodic(std::span<const float> interleaved, int channels, int fromRate,
                                    int toRate);

}  // namespace engine
