#pragma once

#include "actor/Sprite.h"

// A plain rectangle in its diffuse colours. It is 1 x 1 until it is given a size, zoomed or stretched.
class Quad : public Sprite
{
public:
    Quad() { m_bDrawWithoutTexture = true; }
};
