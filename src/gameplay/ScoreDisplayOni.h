/*
 * Declares a text display over a frame; Init sets the text's colour and Update its content.
 */
#pragma once

#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "gameplay/ScoreDisplay.h"

// How long the side has survived.
class ScoreDisplayOni : public ScoreDisplay
{
public:
    ScoreDisplayOni();

    void Init(PlayerNumber pn) override;
    void Update(float fDeltaTime) override;

private:
    Sprite m_sprFrame;
    BitmapText m_text;
};
