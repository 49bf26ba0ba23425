/*
 * Draws a model either cel-shaded or under one directional light that is switched on for that draw
 * and off afterwards.
 */
#include "gameplay/ModelLighting.h"

#include "actor/Model.h"
#include "core/PrefsManager.h"
#include "display/CoreDisplay.h"

void ModelLighting::Draw(Model& model) const
{
    if (PREFSMAN->m_bCelShadeModels)
        return model.DrawCelShaded();

    DISPLAY->SetLighting(true);
    DISPLAY->SetLightDirectional(0, ambient, diffuse, specular, direction);
    model.Draw();
    DISPLAY->SetLightOff(0);
    DISPLAY->SetLighting(false);
}
