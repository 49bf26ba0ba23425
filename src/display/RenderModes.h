#pragma once

// The drawing states that actors keep and hand to the renderer.

enum BlendMode
{
    BLEND_NORMAL,
    BLEND_ADD,
    BLEND_NO_EFFECT // leaves the colour alone and draws only depth: a mask
};

enum ZTestMode
{
    ZTEST_OFF,
    ZTEST_WRITE_ON_PASS,
    ZTEST_WRITE_ON_FAIL
};

enum CullMode
{
    CULL_BACK,
    CULL_FRONT,
    CULL_NONE
};

enum PolygonMode
{
    POLYGON_FILL,
    POLYGON_LINE
};

enum GlowMode
{
    GLOW_BRIGHTEN,
    GLOW_WHITEN
};
