#pragma once

// The values of the preference of that name: whether the song options follow the player options.
enum ShowSongOptions : int
{
    SONG_OPTIONS_ASK = -1, // only after one more Start
    SONG_OPTIONS_HIDE = 0,
    SONG_OPTIONS_SHOW = 1
};
