#pragma once

#include "core/CoreColor.h"
#include "core/CoreMath.h"

class Model;

// One directional light to draw a model by.
struct ModelLighting
{
    CoreColor ambient;
    CoreColor diffuse;
    CoreColor specular;
    CoreVector3 direction;

    // Lighting is off again afterwards. With the preference CelShadeModels the model is cel-shaded instead.
    void Draw(Model& model) const;
};
