#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a 16-bit PCM WAVE file with these interleaved samples.
std::string MakeWav(const std::vector<int16_t>& samples, int iChannels = 2, int iRate = 44100);
