#pragma once

#include "actor/Sprite.h"
#include "rules/SortOrder.h"

// A picture that names the music wheel's sort order.
class MusicSortDisplay : public Sprite
{
public:
    void Set(SortOrder so);
};
