#pragma once

#include "rules/EnumRange.h"

// The kind of a chart. GameManager knows each kind's name and number of tracks.
enum StepsType : int
{
    STEPS_TYPE_DANCE_SINGLE,
    STEPS_TYPE_DANCE_DOUBLE,
    STEPS_TYPE_DANCE_COUPLE,
    STEPS_TYPE_DANCE_SOLO,
    STEPS_TYPE_LIGHTS_CABINET,
    NUM_STEPS_TYPES,
    STEPS_TYPE_INVALID
};
