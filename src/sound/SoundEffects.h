#pragma once

#include <cstdint>
#include <span>

// Changes to interleaved stereo samples.

// Turns every block of iInput frames into iOutput frames, which changes the pitch too. A last partial block is
// padded with silence and yields its share. Returns the number of samples written.
int ChangeSpeed(std::span<const int16_t> input, std::span<int16_t> output, int iInput, int iOutput);

// The gain runs from fStart to fEnd, and is held within 0 to 1.
void ApplyFade(std::span<int16_t> samples, float fStart, float fEnd);

// From -1, left, to +1, right.
void ApplyBalance(std::span<int16_t> samples, float fBalance);
