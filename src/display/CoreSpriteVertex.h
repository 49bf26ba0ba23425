#pragma once

#include "core/CoreColor.h"
#include "core/CoreMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// A colour packed as a vertex carries it. Assign a CoreColor to set it.
struct CoreVertexColor
{
    uint8_t b = 0, g = 0, r = 0, a = 0;

    CoreVertexColor() = default;
    CoreVertexColor(const CoreColor& color)
        : b(ToByte(color.b)), g(ToByte(color.g)), r(ToByte(color.r)), a(ToByte(color.a))
    {
    }

    bool operator==(const CoreVertexColor&) const = default;

private:
    // Gives each of the 256 values an equal share of 0 to 1.
    static uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lrint(std::clamp(f * 256 - 0.5f, 0.f, 255.f))); }
};

// The vertex of every immediate draw call. Arrays of it go to the graphics device as they are.
struct CoreSpriteVertex
{
    CoreVector3 p{0, 0, 0}; // position
    CoreVector3 n{0, 0, 0}; // normal
    CoreVertexColor c;
    CoreVector2 t{0, 0}; // texture coordinate
};

static_assert(sizeof(CoreSpriteVertex) == 36);
