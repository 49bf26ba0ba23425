#pragma once

#include "core/CStdStr.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The process's pool of unpredictable bytes: seeded by the operating system and stirred with SHA-1. Profile
// identifiers and primes are drawn from it. Any thread may use it.
namespace NoisePool
{
// Seeds the pool; only the first call does anything.
void Init();

// Mixes a text in. Ignored before Init.
void AddNoise(const CStdStr& sNoise);
// Mixes bytes in over the whole pool, and stirs.
void AddHeavyNoise(std::span<const std::uint8_t> noise);

std::uint8_t GetByte();
// A seed for a later run, which tells nothing of the bytes handed out before or after it.
std::vector<std::uint8_t> GetSaveData();
} // namespace NoisePool

using NoiseReceiver = std::function<void(std::span<const std::uint8_t>)>;

// Bytes from the operating system's cryptographic source. Its failure is fatal.
void GetHeavyNoise(const NoiseReceiver& receive);
// The time of day and the clock's adjustment: cheap, and only slightly unpredictable.
void GetLightNoise(const NoiseReceiver& receive);
