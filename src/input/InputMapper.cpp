/*
 * Keeps the bindings between device buttons and game buttons in two tables, one for each
 * direction, and answers questions about game, menu and style inputs by way of them. Changes go
 * through SetInputMap and the two ClearFromInputMap functions, which edit both tables together. A
 * query about a menu action or a note column is first reduced to game inputs, whose slots are then
 * put to INPUTFILTER. The current game of GAMESTATE selects the file's section and the default
 * keys, so it has to be set before the mapper is built and still be there when the destructor
 * saves.
 */
#include "input/InputMapper.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "file/IniFile.h"
#include "input/CoreInput.h"
#include "input/InputFilter.h"
#include "input/JoystickMappings.h"
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"

#include <algorithm>

InputMapper* INPUTMAPPER = nullptr;

namespace
{
constexpr const char* KEYMAPS_PATH = "Data/Keymaps.ini";
// Counts matches over all devices together, not for each device.
constexpr int MAX_JOYSTICK_MAPPINGS = 3;

// Guards the indexes into m_GameToDevice, since numbers read from the file or taken from a
// joystick table may lie outside it.
bool Exists(GameInput GameI)
{
    return GameI.controller >= 0 && GameI.controller < NUM_GAME_CONTROLLERS && GameI.button >= 0 &&
           GameI.button < NUM_GAME_BUTTONS;
}

// Ordered by controller, then by button: index 0 is button 0 of the first controller, and index
// NUM_GAME_BUTTONS is button 0 of the second.
constexpr auto ALL_GAME_INPUTS = []
{
    std::array<GameInput, NUM_GAME_CONTROLLERS * NUM_GAME_BUTTONS> inputs;
    for (int i = 0; i < std::ssize(inputs); ++i)
        inputs[i] = {static_cast<GameController>(i / NUM_GAME_BUTTONS), i % NUM_GAME_BUTTONS};
    return inputs;
}();

void ApplyMapping(InputMapper& mapper, const JoystickMapping& mapping, int iController, InputDevice device)
{
    for (const JoystickBinding& binding : mapping.bindings)
    {
        // The flag adds 0 or 1 to the controller. For the last controller, a binding of the second
        // pad lands one past the end, and the test below drops it.
        const GameInput GameI{static_cast<GameController>(iController + binding.bSecondController), binding.gameButton};
        if (Exists(GameI))
            mapper.SetInputMap({device, binding.deviceButton}, GameI, binding.iSlot);
    }
}
} // namespace

InputMapper::InputMapper()
{
    ReadMappingsFromDisk();
}

InputMapper::~InputMapper()
{
    SaveMappingsToDisk();
}

void InputMapper::ReadMappingsFromDisk()
{
    ASSERT(GAMEMAN != NULL);
    // Reading only fills slots and never empties one, so bindings of an earlier read or another
    // game would survive without this.
    for (GameInput GameI : ALL_GAME_INPUTS)
    {
        for (int iSlot = 0; iSlot < NUM_GAME_TO_DEVICE_SLOTS; ++iSlot)
            ClearFromInputMap(GameI, iSlot);
    }

    IniFile ini;
    // A file that can't be read is only logged; the default keys are still added below.
    if (!ini.ReadFile(KEYMAPS_PATH))
        LOG->Trace("Couldn't open mapping file \"%s\": %s.", KEYMAPS_PATH, ini.GetError().c_str());
    if (const IniFile::KeyMap* pSection = ini.GetSection(GAMESTATE->GetCurrentGame()->m_szName))
    {
        for (const auto& [sKey, sValue] : *pSection)
            ReadMapping(sKey, sValue);
    }
    // Has to come last: it leaves out keys that the lines above have bound, and replaces whatever
    // they put in the default slot.
    AddDefaultMappingsForCurrentGame();
}

void InputMapper::ReadMapping(const CStdStr& sKey, const CStdStr& sValue)
{
    GameInput GameI;
    if (!GameI.FromString(sKey) || !Exists(GameI))
        return;

    std::vector<CStdStr> asSlots = SplitString(sValue, ",", false);
    // A line with fewer parts gets empty ones, and parts beyond the last slot are dropped.
    asSlots.resize(NUM_GAME_TO_DEVICE_SLOTS);
    for (int iSlot = 0; iSlot < NUM_GAME_TO_DEVICE_SLOTS; ++iSlot)
    {
        // If a device button turns up twice, the later place wins, because SetInputMap takes it
        // away from the earlier one.
        if (DeviceInput DeviceI; DeviceI.FromKeyMapString(asSlots[iSlot]))
            SetInputMap(DeviceI, GameI, iSlot);
    }
}

bool InputMapper::SaveMappingsToDisk() const
{
    IniFile::KeyMap lines;
    for (GameInput GameI : ALL_GAME_INPUTS)
    {
        // Empty slots are written too, because ReadMapping tells the slot from the position in the
        // line.
        std::vector<CStdStr> asSlots;
        for (const DeviceInput& DeviceI : GetSlots(GameI))
            asSlots.push_back(DeviceI.ToKeyMapString());
        lines[GameI.ToString()] = JoinStrings(",", asSlots);
    }

    IniFile ini;
    // What the file already holds is loaded first, so that writing it back keeps the sections of
    // the other games.
    ini.ReadFile(KEYMAPS_PATH);
    ini.SetSection(GAMESTATE->GetCurrentGame()->m_szName, lines);
    return ini.WriteFile(KEYMAPS_PATH);
}

void InputMapper::SetInputMap(const DeviceInput& DeviceI, GameInput GameI, int iSlot)
{
    ASSERT(Exists(GameI) && iSlot >= 0 && iSlot < NUM_GAME_TO_DEVICE_SLOTS);
    // An invalid button leaves the slot as it was; it doesn't empty it.
    if (!DeviceI.IsValid())
        return;

    // A copy, in case the argument is one of the slots about to be cleared.
    const DeviceInput button(DeviceI.device, DeviceI.button);
    // Both ends must be freed before they are joined, or one table would keep an entry that the
    // other contradicts. Say A is in slot 0 of Left and B in slot 1 of Right, and A is now set to
    // slot 1 of Right: the first call empties Left's slot, the second makes B unbound, and then A
    // and Right are entered in both tables.
    ClearFromInputMap(button);
    ClearFromInputMap(GameI, iSlot);
    m_GameToDevice[GameI.controller][GameI.button][iSlot] = button;
    m_DeviceToGame[button.device][button.button] = GameI;
}

void InputMapper::ClearFromInputMap(const DeviceInput& DeviceI)
{
    if (GameInput GameI; DeviceToGame(DeviceI, GameI))
    {
        const Slots& slots = GetSlots(GameI);
        // Relies on the tables agreeing. If the button weren't among the slots, the index would be
        // NUM_GAME_TO_DEVICE_SLOTS, and at() in GameToDevice would throw.
        ClearFromInputMap(GameI, std::ranges::find(slots, DeviceI) - slots.begin());
    }
}

// An empty slot or a game input that doesn't exist is left alone, so callers needn't check first.
void InputMapper::ClearFromInputMap(GameInput GameI, int iSlot)
{
    if (DeviceInput DeviceI; GameToDevice(GameI, iSlot, DeviceI))
    {
        m_DeviceToGame[DeviceI.device][DeviceI.button].MakeInvalid();
        m_GameToDevice[GameI.controller][GameI.button][iSlot].MakeInvalid();
    }
}

bool InputMapper::IsMapped(const DeviceInput& DeviceI) const
{
    GameInput GameI;
    return DeviceToGame(DeviceI, GameI);
}

void InputMapper::AddDefaultMappingsForCurrentGame()
{
    // All default slots are emptied before any is filled. Otherwise a key still in its old default
    // slot would count as mapped and be left out.
    for (GameInput GameI : ALL_GAME_INPUTS)
        ClearFromInputMap(GameI, DEFAULT_KEY_SLOT);

    const Game& game = *GAMESTATE->GetCurrentGame();
    for (GameInput GameI : ALL_GAME_INPUTS)
    {
        const DeviceInput key(DEVICE_KEYBOARD, game.m_iDefaultKeys[GameI.controller][GameI.button]);
        // When two game buttons share a default key, the first in the order of ALL_GAME_INPUTS
        // gets it, as the key is mapped by the time the second is reached.
        if (GameI.button < game.m_iButtonsPerController && !IsMapped(key))
            SetInputMap(key, GameI, DEFAULT_KEY_SLOT);
    }
}

void InputMapper::AutoMapJoysticksForCurrentGame()
{
    std::vector<InputDevice> devices;
    std::vector<CStdStr> asDescriptions;
    INPUTMAN->GetDevicesAndDescriptions(devices, asDescriptions);

    int iNumApplied = 0;
    for (size_t i = 0; i < devices.size(); ++i)
    {
        for (const JoystickMapping& mapping : GetJoystickMappings())
        {
            if (GameManager::StringToGameType(mapping.szGame) != GAMESTATE->GetCurrentGame() ||
                !Regex(mapping.szPattern).IsMatch(asDescriptions[i]))
                continue;
            // Tested only after a match, so devices that no mapping recognises don't use up the
            // limit.
            if (iNumApplied == MAX_JOYSTICK_MAPPINGS)
                return;

            LOG->Info("Applying default joystick mapping #%d for device '%s' (%s)", iNumApplied + 1, mapping.szPattern,
                      mapping.szControllerName);
            // The running count doubles as the controller: the first match goes to controller 0,
            // the next to controller 1. Bindings for a controller that doesn't exist are skipped
            // in ApplyMapping.
            ApplyMapping(*this, mapping, iNumApplied++, devices[i]);
        }
    }
}

// Returns a reference in either case, so callers can loop over the slots or pass them on as a span
// without testing the input.
const InputMapper::Slots& InputMapper::GetSlots(GameInput GameI) const
{
    static const Slots NO_SLOTS;
    return Exists(GameI) ? m_GameToDevice[GameI.controller][GameI.button] : NO_SLOTS;
}

// GameI is overwritten even when the result is false, so no old value is left in it.
bool InputMapper::DeviceToGame(const DeviceInput& DeviceI, GameInput& GameI) const
{
    GameI = DeviceI.IsValid() ? m_DeviceToGame[DeviceI.device][DeviceI.button] : GameInput();
    return GameI.IsValid();
}

bool InputMapper::GameToDevice(GameInput GameI, int iSlot, DeviceInput& DeviceI) const
{
    // The range of iSlot is checked even for an input that doesn't exist: at() throws on a bad
    // one.
    DeviceI = GetSlots(GameI).at(iSlot);
    return DeviceI.IsValid();
}

void InputMapper::GameToStyle(GameInput GameI, StyleInput& StyleI) const
{
    const Style* pStyle = GAMESTATE->GetCurrentStyle();
    StyleI = pStyle ? pStyle->GameInputToStyleInput(GameI) : StyleInput();
}

void InputMapper::GameToMenu(GameInput GameI, MenuInput& MenuI) const
{
    MenuI = GAMESTATE->GetCurrentGame()->GameInputToMenuInput(GameI);
}

void InputMapper::StyleToGame(StyleInput StyleI, GameInput& GameI) const
{
    GameI = ColumnToGame(StyleI);
}

GameInput InputMapper::ColumnToGame(StyleInput StyleI) const
{
    ASSERT(GAMESTATE->GetCurrentStyle());
    return GAMESTATE->GetCurrentStyle()->StyleInputToGameInput(StyleI);
}

std::array<GameInput, 4> InputMapper::MenuToGame(MenuInput MenuI) const
{
    return GAMESTATE->GetCurrentGame()->MenuInputToGameInput(MenuI);
}

bool InputMapper::IsButtonDown(GameInput GameI) const
{
    // Empty slots are asked about as well, which does no harm because the filter never reports a
    // button that doesn't exist as down.
    return std::ranges::any_of(GetSlots(GameI), [](const DeviceInput& di) { return INPUTFILTER->IsBeingPressed(di); });
}

bool InputMapper::IsButtonDown(MenuInput MenuI) const
{
    return std::ranges::any_of(MenuToGame(MenuI), [this](GameInput GameI) { return IsButtonDown(GameI); });
}

bool InputMapper::IsButtonDown(StyleInput StyleI) const
{
    return IsButtonDown(ColumnToGame(StyleI));
}

void InputMapper::GetButtonHistory(StyleInput StyleI, const CoreTimer& since, ButtonHistory& out) const
{
    INPUTFILTER->GetButtonHistory(GetSlots(ColumnToGame(StyleI)), since, out);
}

float InputMapper::GetSecsHeld(GameInput GameI) const
{
    // Starting from zero makes an input with nothing bound count as not held.
    float fLongest = 0;
    for (const DeviceInput& DeviceI : GetSlots(GameI))
        fLongest = std::max(fLongest, INPUTFILTER->GetSecsHeld(DeviceI));
    return fLongest;
}

float InputMapper::GetSecsHeld(MenuInput MenuI) const
{
    float fLongest = 0;
    for (GameInput GameI : MenuToGame(MenuI))
        fLongest = std::max(fLongest, GetSecsHeld(GameI));
    return fLongest;
}

float InputMapper::GetSecsHeld(StyleInput StyleI) const
{
    return GetSecsHeld(ColumnToGame(StyleI));
}

void InputMapper::ResetKeyRepeat(GameInput GameI) const
{
    // Any of the slots may hold the button that is down, so all of them start their delay again.
    for (const DeviceInput& DeviceI : GetSlots(GameI))
        INPUTFILTER->ResetKeyRepeat(DeviceI);
}

void InputMapper::ResetKeyRepeat(MenuInput MenuI) const
{
    for (GameInput GameI : MenuToGame(MenuI))
        ResetKeyRepeat(GameI);
}

void InputMapper::ResetKeyRepeat(StyleInput StyleI) const
{
    ResetKeyRepeat(ColumnToGame(StyleI));
}
