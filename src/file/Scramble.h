#pragma once

#include <cstdint>
#include <span>

// Scrambles or descrambles, which is the same thing, bytes that lie at a position of a file under "TVL/".
void Scramble(std::span<char> bytes, int64_t iPosition);
