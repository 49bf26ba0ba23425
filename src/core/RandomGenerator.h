#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

// A small pseudo-random generator (Park-Miller, masked). A seed gives the same sequence on every machine, which
// courses and shuffled charts rely on. Not for secrets, and for one thread at a time.
class RandomGenerator
{
public:
    // 0 stands for the current time.
    explicit RandomGenerator(int iSeed = 0);

    // In [0, 1) and [0, n).
    float NextFloat();
    int NextInt(int n);

    // Unlike std::shuffle, the order does not depend on the standard library.
    template <std::random_access_iterator Iterator>
    void Shuffle(Iterator begin, Iterator end)
    {
        for (int i = 1; i < end - begin; ++i)
            std::iter_swap(begin + i, begin + NextInt(i + 1));
    }

private:
    int32_t m_iState;
};

// The game loop's generator, which the functions below draw from.
extern RandomGenerator SharedRandom;

// In [fLow, fHigh).
float RandomFloat(float fLow = 0, float fHigh = 1);

// Both ends included.
int RandomInt(int iLow, int iHigh);
