#pragma once

#include "actor/Actor.h"

#include <array>

// What sprites and text have in common in turning a TweenState into coloured quads.

// Anything fainter or narrower is not worth a pass.
inline constexpr float MIN_GLOW_ALPHA = 0.0001f;
inline constexpr float MIN_FADE_SIZE = 0.001f;

// The order of a quad's vertices.
inline constexpr std::array QUAD_CORNERS = {CORNER_TOP_LEFT, CORNER_BOTTOM_LEFT, CORNER_BOTTOM_RIGHT, CORNER_TOP_RIGHT};

// Where the actor's position lies in its own box, in fractions of the width and the height.
inline CoreVector2 GetAnchor(HorizAlign horiz, VertAlign vert)
{
    return {static_cast<int>(horiz) * 0.5f, static_cast<int>(vert) * 0.5f};
}

inline CoreColor GetShadowColor(const TweenState& state)
{
    return {0, 0, 0, state.diffuse[CORNER_TOP_LEFT].a * 0.5f};
}

inline bool IsCroppedAway(const TweenState& state)
{
    return state.crop.left + state.crop.right >= 1 || state.crop.top + state.crop.bottom >= 1;
}

inline bool HasFade(const TweenState& state)
{
    return state.fade.left > 0 || state.fade.top > 0 || state.fade.right > 0 || state.fade.bottom > 0;
}

// The fade of each edge, where opposite ones are shrunk alike to fit into what the crop leaves.
inline RectF GetFadeSizes(const TweenState& state)
{
    const auto fit = [](float& fFirst, float& fSecond, float fRoom)
    {
        if (const float fSum = fFirst + fSecond; fSum > 0 && fSum > fRoom)
        {
            fFirst *= fRoom / fSum;
            fSecond *= fRoom / fSum;
        }
    };
    RectF sizes = state.fade;
    fit(sizes.left, sizes.right, 1 - state.crop.left - state.crop.right);
    fit(sizes.top, sizes.bottom, 1 - state.crop.top - state.crop.bottom);
    return sizes;
}

// The tint at the inner end of a fade: white, unless it was shrunk and so does not get all the way there.
inline CoreColor GetInnerFadeColor(const TweenState& state, float fSize, float fWantedSize)
{
    constexpr CoreColor WHITE(1, 1, 1, 1);
    return WHITE + (state.fadecolor - WHITE) * (1 - fSize / fWantedSize);
}
