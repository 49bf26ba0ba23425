#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

#include <array>

class Course;
class Song;
class Steps;
class Trail;

enum Accel : int
{
    ACCEL_BOOST,
    ACCEL_BRAKE,
    ACCEL_WAVE,
    ACCEL_EXPAND,
    ACCEL_BOOMERANG,
    NUM_ACCELS
};

enum Effect : int
{
    EFFECT_DRUNK,
    EFFECT_DIZZY,
    EFFECT_MINI,
    EFFECT_FLIP,
    EFFECT_TORNADO,
    EFFECT_TIPSY,
    EFFECT_BUMPY,
    EFFECT_BEAT,
    NUM_EFFECTS
};

enum Appearance : int
{
    APPEARANCE_HIDDEN,
    APPEARANCE_SUDDEN,
    APPEARANCE_STEALTH,
    APPEARANCE_BLINK,
    APPEARANCE_RANDOMVANISH,
    NUM_APPEARANCES
};

enum Scroll : int
{
    SCROLL_REVERSE,
    SCROLL_SPLIT,
    SCROLL_ALTERNATE,
    SCROLL_CROSS,
    SCROLL_CENTERED,
    NUM_SCROLLS
};

enum Turn : int
{
    TURN_NONE,
    TURN_MIRROR,
    TURN_LEFT,
    TURN_RIGHT,
    TURN_SHUFFLE,
    TURN_SUPER_SHUFFLE,
    NUM_TURNS
};

enum Transform : int
{
    TRANSFORM_NOHOLDS,
    TRANSFORM_NOMINES,
    TRANSFORM_LITTLE,
    TRANSFORM_WIDE,
    TRANSFORM_BIG,
    TRANSFORM_QUICK,
    TRANSFORM_BMRIZE,
    TRANSFORM_SKIPPY,
    TRANSFORM_MINES,
    TRANSFORM_ECHO,
    TRANSFORM_STOMP,
    TRANSFORM_PLANTED,
    TRANSFORM_FLOORED,
    TRANSFORM_TWISTER,
    TRANSFORM_NOJUMPS,
    TRANSFORM_NOHANDS,
    TRANSFORM_NOQUADS,
    NUM_TRANSFORMS
};

// The modifiers that come in degrees and fade in and out. For most, 0 is off and 1 is full strength.
struct ModifierAmounts
{
    float m_fTimeSpacing = 0; // 0 scrolls by m_fScrollSpeed, 1 at the constant tempo m_fScrollBPM
    float m_fScrollSpeed = 1;
    std::array<float, NUM_ACCELS> m_fAccels{};
    std::array<float, NUM_EFFECTS> m_fEffects{};
    std::array<float, NUM_APPEARANCES> m_fAppearances{};
    std::array<float, NUM_SCROLLS> m_fScrolls{};
    float m_fDark = 0;
    float m_fBlind = 0;
    float m_fCover = 0;
    float m_fPerspectiveTilt = 0; // -1 to 1
    float m_fSkew = 0;
    float m_fPassmark = 0;

    // Every amount set to the one value.
    static ModifierAmounts Uniform(float fValue);

    bool operator==(const ModifierAmounts&) const = default;
};

// One player's modifiers, and their text form: pieces such as "1.5x", "C300", "*2 50% Drunk" or "no Mirror",
// separated by commas.
struct PlayerOptions : ModifierAmounts
{
    static constexpr const char* DEFAULT_NOTE_SKIN = "default";

    ModifierAmounts m_ApproachSpeeds = Uniform(1); // how fast each amount is reached, in units a second
    float m_fScrollBPM = 200;
    std::array<bool, NUM_TURNS> m_bTurns{};
    std::array<bool, NUM_TRANSFORMS> m_bTransforms{};
    bool m_bProTiming = false;
    CStdStr m_sPositioning;
    CStdStr m_sNoteSkin = DEFAULT_NOTE_SKIN;

    void Init() { *this = PlayerOptions(); }
    // Applies a modifier text on top of the current values, ignoring names it doesn't know. Needs NOTESKIN.
    void FromString(const CStdStr& sOptions);
    CStdStr GetString() const;
    CStdStr GetThemedString() const;
    // Only the modifiers that a profile keeps as the player's default.
    CStdStr GetSavedPrefsString() const;
    // The theme's wording of one piece.
    static CStdStr ThemeMod(const CStdStr& sPiece);

    // Moves the amounts towards the target's, at the target's speeds. Nothing else changes.
    void Approach(const PlayerOptions& target, float fDeltaSeconds);

    // Each steps through its group, and through "none" after the last.
    void NextAccel();
    void NextEffect();
    void NextAppearance();
    void NextScroll();
    void NextTurn();
    void NextTransform();
    void NextPerspective();

    void SetOneAccel(Accel accel);
    void SetOneEffect(Effect effect);
    void SetOneAppearance(Appearance appearance);
    void SetOneScroll(Scroll scroll);
    void ToggleOneTurn(Turn turn);

    // The first of the group that is at full strength, or -1.
    int GetFirstAccel() const;
    int GetFirstEffect() const;
    int GetFirstAppearance() const;
    int GetFirstScroll() const;

    void ChooseRandomModifiers();
    bool ContainsTransformOrTurn() const;
    // How far, from 0 to 1, a column of the current style scrolls the other way.
    float GetReversePercentForColumn(int iCol) const;

    bool IsEasierForSongAndSteps(const Song* pSong, const Steps* pSteps) const;
    bool IsEasierForCourseAndTrail(const Course* pCourse, const Trail* pTrail) const;

    // Ignores the approach speeds and the pass mark.
    bool operator==(const PlayerOptions& other) const;
};
