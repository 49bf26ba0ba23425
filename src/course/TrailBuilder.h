#pragma once

#include "core/RandomGenerator.h"
#include "rules/Difficulty.h"
#include "rules/StepsType.h"

#include <utility>
#include <vector>

class Course;
class Trail;

// Resolves a course's entries into songs and charts. The result depends only on the course, the library and
// the round seed. False when the course difficulty has no trail, as when it would change no chart.
bool BuildTrail(const Course& course, StepsType st, CourseDifficulty cd, Trail& trailOut);

// Unlike std::shuffle, this gives the same order for a seed everywhere, which stored course scores rely on.
template <typename T>
void ShuffleWith(RandomGenerator& random, std::vector<T>& items)
{
    for (int i = 1; i < static_cast<int>(items.size()); ++i)
        std::swap(items[i], items[random.NextInt(i + 1)]);
}
