#pragma once

// A rectangle by its edges. It may be reversed, and its width or height is then negative.
template <typename T>
struct Rect
{
    T left = 0, top = 0, right = 0, bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    constexpr T GetWidth() const { return right - left; }
    constexpr T GetHeight() const { return bottom - top; }
    constexpr T GetCenterX() const { return (left + right) / 2; }
    constexpr T GetCenterY() const { return (top + bottom) / 2; }

    bool operator==(const Rect&) const = default;
};

using RectF = Rect<float>;
using RectI = Rect<int>;
