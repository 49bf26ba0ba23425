#pragma once

#include "input/DeviceInput.h"
#include "input/GameInput.h"
#include "input/MenuInput.h"
#include "input/StyleInput.h"

#include <array>

struct ButtonHistory;

// The first two slots of a game button are the player's; the last holds the game's default key.
inline constexpr int NUM_GAME_TO_DEVICE_SLOTS = 3;
inline constexpr int DEFAULT_KEY_SLOT = 2;

// Binds device buttons to the buttons of the current game's controllers, and converts between the four views of an
// input: device button, game button, menu action and note column. A device button is bound to at most one slot.
// The bindings live in Data/Keymaps.ini, a section to each game.
class InputMapper
{
public:
    // Reads the bindings; the destructor saves them.
    InputMapper();
    ~InputMapper();

    // Lines and bindings that name no existing button are ignored.
    void ReadMappingsFromDisk();
    // False, with a warning, when the file was not written.
    bool SaveMappingsToDisk() const;

    // Takes the device button away from wherever it was bound.
    void SetInputMap(const DeviceInput& DeviceI, GameInput GameI, int iSlot);
    void ClearFromInputMap(const DeviceInput& DeviceI);
    void ClearFromInputMap(GameInput GameI, int iSlot);
    bool IsMapped(const DeviceInput& DeviceI) const;
    // Refills the last slots, leaving out the keys that the player has bound elsewhere.
    void AddDefaultMappingsForCurrentGame();
    // Binds the pads that it knows by name, to one controller after another.
    void AutoMapJoysticksForCurrentGame();

    // Each gives an invalid input where there is no counterpart.
    bool DeviceToGame(const DeviceInput& DeviceI, GameInput& GameI) const;
    bool GameToDevice(GameInput GameI, int iSlot, DeviceInput& DeviceI) const;
    void GameToStyle(GameInput GameI, StyleInput& StyleI) const;
    void GameToMenu(GameInput GameI, MenuInput& MenuI) const;
    // Needs a current style.
    void StyleToGame(StyleInput StyleI, GameInput& GameI) const;
    std::array<GameInput, 4> MenuToGame(MenuInput MenuI) const;

    // Whether any of the device buttons behind the input is down.
    bool IsButtonDown(GameInput GameI) const;
    bool IsButtonDown(MenuInput MenuI) const;
    bool IsButtonDown(StyleInput StyleI) const;

    // Down while any of them is, as the input filter remembers them.
    void GetButtonHistory(StyleInput StyleI, const CoreTimer& since, ButtonHistory& out) const;

    // The longest that any of them has been down.
    float GetSecsHeld(GameInput GameI) const;
    float GetSecsHeld(MenuInput MenuI) const;
    float GetSecsHeld(StyleInput StyleI) const;

    void ResetKeyRepeat(GameInput GameI) const;
    void ResetKeyRepeat(MenuInput MenuI) const;
    void ResetKeyRepeat(StyleInput StyleI) const;

private:
    using Slots = std::array<DeviceInput, NUM_GAME_TO_DEVICE_SLOTS>;

    // All empty for an invalid input.
    const Slots& GetSlots(GameInput GameI) const;
    GameInput ColumnToGame(StyleInput StyleI) const;
    void ReadMapping(const CStdStr& sKey, const CStdStr& sValue);

    // Each table is the inverse of the other.
    std::array<std::array<Slots, NUM_GAME_BUTTONS>, NUM_GAME_CONTROLLERS> m_GameToDevice;
    std::array<std::array<GameInput, MAX_DEVICE_BUTTONS>, NUM_INPUT_DEVICES> m_DeviceToGame;
};

extern InputMapper* INPUTMAPPER;
