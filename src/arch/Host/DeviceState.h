#pragma once

#include "core/CoreColor.h"
#include "core/CoreMath.h"

#include <array>

// Everything that decides how a FixedFunctionDevice draws. The device reads it at each draw call.
struct DeviceState
{
    static constexpr int MAX_STAGES = 2;
    static constexpr int MAX_LIGHTS = 8;
    static constexpr int MAX_Z_BIAS = 30;

    enum class Blend
    {
        ZERO,
        ONE,
        SRC_ALPHA,
        INV_SRC_ALPHA
    };

    enum class Compare
    {
        ALWAYS,
        LESS_EQUAL,
        GREATER
    };

    // Which triangles are left out, by their winding on the screen.
    enum class Cull
    {
        NONE,
        CW,
        CCW
    };

    // How a stage combines its texture with its second argument.
    enum class Op
    {
        DISABLE, // this stage and all after it
        MODULATE,
        SELECT_ARG2,
        ADD
    };

    enum class Arg
    {
        DIFFUSE, // the lit colour of the vertices
        CURRENT  // the result of the stage before
    };

    struct Raster
    {
        bool bAlphaBlend = false;
        Blend srcBlend = Blend::ONE;
        Blend destBlend = Blend::ZERO;
        bool bZEnable = true;
        bool bZWrite = true;
        Compare zFunc = Compare::LESS_EQUAL;
        int iZBias = 0; // more is nearer
        bool bAlphaTest = false;
        float fAlphaRef = 0;
        Compare alphaFunc = Compare::ALWAYS;
        Cull cull = Cull::CCW;

        bool operator==(const Raster&) const = default;
    };

    struct Combiner
    {
        Op colorOp = Op::DISABLE;
        Op alphaOp = Op::MODULATE;
        Arg arg2 = Arg::CURRENT;
        bool bReflectionCoords = false; // in place of the vertices' own: the reflection vector in camera space

        bool operator==(const Combiner&) const = default;
    };

    struct Sampler
    {
        bool bWrap = true;
        bool bLinear = false;

        bool operator==(const Sampler&) const = default;
    };

    // One without a texture counts as disabled.
    struct Stage
    {
        unsigned uTexture = 0;
        int iPalette = 0;
        Combiner combiner;
        Sampler sampler;
        CoreMatrix transform;
    };

    // Under lighting, a vertex colour takes the place of the diffuse one. Without lighting, vertices that have no
    // colour get the sum of emissive, ambient and diffuse.
    struct Material
    {
        CoreColor emissive, ambient, diffuse, specular;
        float fPower = 0;
    };

    struct Light
    {
        bool bEnabled = false;
        CoreColor ambient, diffuse, specular;
        CoreVector3 direction; // in which it shines, in world space
    };

    // In pixels of the back buffer, from its top left.
    struct Viewport
    {
        int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
    };

    Raster raster;
    std::array<Stage, MAX_STAGES> stages;
    bool bLighting = true;
    Material material;
    std::array<Light, MAX_LIGHTS> lights;
    Viewport viewport;
    // The projection maps depth onto 0 to 1. The centres of pixels lie at whole coordinates of the viewport.
    CoreMatrix world, view, projection;
};
