#pragma once

#include "actor/BitmapText.h"

// Who made the current song and the players' charts, as of its construction. Empty in a course mode and without a
// song. Themes place it as the actor type "SongCreditDisplay".
class SongCreditDisplay : public BitmapText
{
public:
    SongCreditDisplay();
};
