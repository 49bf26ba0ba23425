#pragma once

#include "core/CoreTimer.h"
#include "gameplay/PlayerWithNoteField.h"
#include "song/Song.h"
#include "support/GameRoot.h"
#include "support/TestDisplay.h"
#include "support/TestGame.h"
#include "theme/FontManager.h"

// A song in progress for players to be loaded into, with the theme and the note skins that the build has made.
// The song runs at 120 beats a minute from second 0, and stands still until it is moved. Player 1 has joined a
// single game. The theme is linked, not copied: a test that changes metrics needs ScreenFixture.
class TestStage
{
public:
    explicit TestStage(TestDisplay::Renderer renderer = TestDisplay::NULL_RENDERER);
    ~TestStage();

    // Chooses them, with no fading in.
    static void SetModifiers(PlayerNumber pn, const CStdStr& sModifiers);
    // Takes one frame to get to that second of the music.
    void MoveTo(float fSecond, std::initializer_list<Actor*> actors);
    // Only the position, which the clock follows forwards. Gives the seconds that the clock moved.
    float SetSongPosition(float fSecond);
    // The time at which the music is at that second.
    static CoreTimer GetTimeOf(float fSecond);

    GameRoot root;
    TestGame game{root};
    TestDisplay display;
    FontManager fonts;
    Song song;
    // Runs with the music, so that a time stamp names the same moment of it at every later frame.
    CoreTimer clock;
};
