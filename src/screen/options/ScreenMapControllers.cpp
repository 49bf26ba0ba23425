/*
 * Shows the bindings of the first controller's buttons as a table and edits them from the
 * keyboard. Input hands a key press to Navigate, which moves the cursor, clears a slot or starts a
 * wait; during the wait it hands presses from any device to Capture instead, and Update makes the
 * binding two frames later. INPUTMAPPER owns the bindings: Refresh reads the table back from it
 * after a change, so nothing here keeps a copy. Clearing and binding both finish with
 * RestoreDefaultKeysAndSave, and Leave retries a save that failed.
 */
#include "screen/options/ScreenMapControllers.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenMapControllers);

namespace
{
constexpr const char* GROUP = "ScreenMapControllers";

// A table: a line to each button, its name on the left and then a column to each slot, under the headings that the
// theme's background draws. The refusal of a key has the foot of the page to itself.
constexpr float NAME_X = 36;
constexpr float NAME_OFFSET_Y = 6;
constexpr float FIRST_LINE_Y = 98;
constexpr float LINE_SPACING = 23;
constexpr float SLOT_X[NUM_GAME_TO_DEVICE_SLOTS] = {290, 420, 550};
// The columns are 130 apart, so a width of 112 leaves 18 between neighbors.
constexpr float SLOT_WIDTH = 112;
constexpr float ERROR_X = 320;
constexpr float ERROR_Y = 428;
constexpr float TEXT_ZOOM = 0.5f;
constexpr float PULSE_ZOOM = 0.6f;
constexpr float PULSE_SECONDS = 0.5f;

const CoreColor CURSOR_COLOR(1, 1, 1, 1);
const CoreColor WAITING_COLOR(1, 0.5f, 0.5f, 1);
const CoreColor SLOT_COLOR(0.5f, 0.5f, 0.5f, 1);
const CoreColor ERROR_COLOR(0, 1, 0, 1);
constexpr float ERROR_HOLD_SECONDS = 3;
constexpr float ERROR_FADE_SECONDS = 1;

// Some pads report a panel both as a button and as an axis, not always in the same frame.
constexpr int FRAMES_TO_CAPTURE = 2;

// The cursor goes no further than this button and skips those in FIXED_BUTTONS. Buttons that it
// can't reach still get a line in the table.
constexpr GameButton LAST_EDITABLE_BUTTON = DANCE_BUTTON_MENUDOWN;
constexpr GameButton FIXED_BUTTONS[] = {DANCE_BUTTON_UPLEFT,    DANCE_BUTTON_UPRIGHT, DANCE_BUTTON_MENULEFT,
                                        DANCE_BUTTON_MENURIGHT, DANCE_BUTTON_COIN,    DANCE_BUTTON_OPERATOR};

bool IsFixed(GameButton button)
{
    return std::ranges::count(FIXED_BUTTONS, button) > 0;
}

bool IsJoystickAxis(const DeviceInput& DeviceI)
{
    // Leans on the order of the enum: whatever a joystick reports below JOY_BUTTON_1 counts as an
    // axis.
    return DeviceI.device >= DEVICE_JOY1 && DeviceI.device <= DEVICE_JOY6 && DeviceI.button < JOY_BUTTON_1;
}

bool IsFunctionKey(const DeviceInput& DeviceI)
{
    return DeviceI.device == DEVICE_KEYBOARD && DeviceI.button >= KEY_F1 && DeviceI.button <= KEY_F12;
}

// The theme may name the buttons that the game leaves nameless.
CStdStr GetButtonName(GameButton button)
{
    // The game's own name wins. For a nameless button 3 the theme is asked for "UnnamedButton3",
    // and without that metric the name stays empty.
    const CStdStr& sName = GAMESTATE->GetCurrentGame()->m_szButtonNames[button];
    const CStdStr sMetric = FormatString("UnnamedButton%d", button);
    return sName.empty() && THEME->HasMetric(GROUP, sMetric) ? THEME->GetMetric(GROUP, sMetric) : sName;
}

// An empty slot is left empty.
CStdStr DescribeSlot(GameButton button, int iSlot)
{
    DeviceInput DeviceI;
    if (INPUTMAPPER->GameToDevice({GAME_CONTROLLER_1, button}, iSlot, DeviceI))
        return DeviceI.GetReadableName();
    return "";
}

// Places both the lines and the cursor, which keeps them level: button 0 is at 98, button 5 at 98
// + 5 * 23 = 213.
float GetLineY(GameButton button)
{
    return FIRST_LINE_Y + LINE_SPACING * static_cast<float>(button);
}
} // namespace

ScreenMapControllers::ScreenMapControllers(const CStdStr& sName)
    : ScreenWithMenuElements(sName), m_iNumButtons(GAMESTATE->GetCurrentGame()->m_iButtonsPerController)
{
    LOG->Trace("ScreenMapControllers::ScreenMapControllers()");
    // The cursor graphic is optional. Without it the current slot is still told apart by its
    // color.
    if (const CStdStr sCursor = THEME->GetPathG(GROUP, "cursor", true); !sCursor.empty())
    {
        m_sprCursor.Load(sCursor);
        AddChild(&m_sprCursor);
    }
    for (GameButton button = 0; button < m_iNumButtons; ++button)
        AddLine(button);
    RunLineCommands("In");

    m_textError.LoadFromFont(THEME->GetPathF("Common normal"));
    m_textError.SetXY(ERROR_X, ERROR_Y);
    m_textError.SetZoom(0.8f);
    AddChild(&m_textError);
    SortByDrawOrder();

    SOUND->PlayMusic(THEME->GetPathS(GROUP, "music"));
    Refresh();
}

void ScreenMapControllers::AddLine(GameButton button)
{
    Line& line = m_Lines[button];
    // The texts are children of the line's frame, so their Y is relative to the line, and the SetY
    // below moves them all together.
    const auto AddText = [&](BitmapText& text, const CStdStr& sFont, float fX, float fY, float fZoom, float fShadow)
    {
        text.LoadFromFont(THEME->GetPathF(sFont));
        text.SetXY(fX, fY);
        text.SetZoom(fZoom);
        text.SetShadowLength(fShadow);
        line.AddChild(&text);
    };

    AddText(line.textName, "Common title", NAME_X, 0, TEXT_ZOOM, 0);
    line.textName.SetHorizAlign(HALIGN_LEFT);
    line.textName.SetText(GetButtonName(button));
    AddText(line.textSecondName, "Common title", NAME_X, NAME_OFFSET_Y, 0, 0);
    line.textSecondName.SetText(GAMESTATE->GetCurrentGame()->m_szButtonMenuHints[button]);
    for (int iSlot = 0; iSlot < NUM_GAME_TO_DEVICE_SLOTS; ++iSlot)
    {
        AddText(line.textSlots[iSlot], "ScreenMapControllers entry", SLOT_X[iSlot], 0, TEXT_ZOOM, 0);
        // The limit applies before the zoom: 112 / 0.5 = 224 here comes to 112 on the screen.
        line.textSlots[iSlot].SetMaxWidth(SLOT_WIDTH / TEXT_ZOOM);
    }

    line.SetY(GetLineY(button));
    AddChild(&line);
}

void ScreenMapControllers::RunLineCommands(const char* szInOrOut)
{
    for (GameButton button = 0; button < m_iNumButtons; ++button)
    {
        // Gives "EvenLineIn" for button 0 and "OddLineIn" for button 1, so a theme can move
        // neighboring lines differently.
        const CStdStr sMetric = FormatString("%sLine%s", button % 2 == 0 ? "Even" : "Odd", szInOrOut);
        m_Lines[button].RunCommands(THEME->GetMetric(GROUP, sMetric));
    }
}

// Resets every slot before it marks the one under the cursor, so no caller has to say which slot
// was marked before.
void ScreenMapControllers::Refresh()
{
    for (GameButton button = 0; button < m_iNumButtons; ++button)
    {
        for (int iSlot = 0; iSlot < NUM_GAME_TO_DEVICE_SLOTS; ++iSlot)
        {
            BitmapText& text = m_Lines[button].textSlots[iSlot];
            text.SetText(DescribeSlot(button, iSlot));
            text.SetDiffuse(SLOT_COLOR);
            text.StopEffect();
        }
    }

    BitmapText& cursor = m_Lines[m_CurInput.button].textSlots[m_iCurSlot];
    cursor.SetDiffuse(m_iWaitingForPress > 0 ? WAITING_COLOR : CURSOR_COLOR);
    // The pulse is a factor on the text's own zoom: 0.6 / 0.5 = 1.2.
    if (m_iWaitingForPress > 0)
        cursor.SetEffectPulse(PULSE_SECONDS, 1, PULSE_ZOOM / TEXT_ZOOM);

    m_sprCursor.SetXY(SLOT_X[m_iCurSlot], GetLineY(m_CurInput.button));
    m_sprCursor.SetDiffuse(m_iWaitingForPress > 0 ? WAITING_COLOR : CURSOR_COLOR);
}

void ScreenMapControllers::Update(float fDeltaTime)
{
    ScreenWithMenuElements::Update(fDeltaTime);
    // The order of the tests matters: the count goes down only once m_DeviceToMap is valid, so the
    // wait for a press has no time limit. After a capture one Update takes the count from 2 to 1,
    // and the next takes it to 0 and binds. In between, Capture can still replace what it took.
    if (m_iWaitingForPress == 0 || !m_DeviceToMap.IsValid() || --m_iWaitingForPress > 0)
        return;

    // The button and slot are still those of the Enter press, since Input doesn't call Navigate
    // during the wait.
    INPUTMAPPER->SetInputMap(m_DeviceToMap, m_CurInput, m_iCurSlot);
    RestoreDefaultKeysAndSave();
    Refresh();
}

void ScreenMapControllers::Input(const ScreenInput& input)
{
    // Slow repeats pass so that a held arrow key keeps moving the cursor.
    if (!input.IsFirstPress() && input.type != IET_SLOW_REPEAT)
        return;
    LOG->Trace("ScreenMapControllers::Input():  device: %d, button: %d", input.DeviceI.device, input.DeviceI.button);

    if (m_iWaitingForPress > 0)
    {
        // An Enter that is held a little too long must not bind itself.
        if (input.IsFirstPress())
            Capture(input.DeviceI);
    }
    else if (input.DeviceI.device == DEVICE_KEYBOARD)
        Navigate(input.DeviceI.button);

    LOG->Trace("m_iCurSlot: %d m_iCurController: %d m_iCurButton: %d", m_iCurSlot, m_CurInput.controller,
               m_CurInput.button);
    Refresh();
}

void ScreenMapControllers::Navigate(DeviceButton key)
{
    switch (key)
    {
    case KEY_UP: return MoveToNextButton(-1);
    case KEY_DOWN: return MoveToNextButton(+1);
    case KEY_LEFT:
    // Stops at both ends without wrapping. The last slot within reach is the one before
    // DEFAULT_KEY_SLOT.
    case KEY_RIGHT: m_iCurSlot = std::clamp(m_iCurSlot + (key == KEY_LEFT ? -1 : +1), 0, DEFAULT_KEY_SLOT - 1); return;
    case KEY_SPACE:
    case KEY_DEL:
    case KEY_BACKSPACE: INPUTMAPPER->ClearFromInputMap(m_CurInput, m_iCurSlot); return RestoreDefaultKeysAndSave();
    case KEY_ENTER:
    // The device left from the last binding has to be dropped, or Update would take it for a new
    // capture and bind it without a press.
    case KEY_KP_ENTER: m_iWaitingForPress = FRAMES_TO_CAPTURE; return m_DeviceToMap.MakeInvalid();
    case KEY_ESC: return Leave();
    }
}

void ScreenMapControllers::MoveToNextButton(int iDirection)
{
    // Passes over fixed buttons in the direction of travel. When that runs off either end, the
    // range test fails and the cursor stays where it was.
    GameButton button = m_CurInput.button + iDirection;
    while (IsFixed(button))
        button += iDirection;
    if (button >= 0 && button <= LAST_EDITABLE_BUTTON && button < m_iNumButtons)
        m_CurInput.button = button;
}

// A button replaces an axis that was captured first, but an axis doesn't replace a button, so a
// panel that reports both within the wait is bound as a button in either order.
void ScreenMapControllers::Capture(const DeviceInput& DeviceI)
{
    // A refused key leaves the wait running, so another can be pressed at once. Escape is captured
    // here like other keys and doesn't leave the screen.
    if (IsFunctionKey(DeviceI))
        RefuseKey();
    else if (IsJoystickAxis(DeviceI) && m_DeviceToMap.IsValid() && !IsJoystickAxis(m_DeviceToMap))
        LOG->Trace("Ignored input; non-axis event already received");
    else
        m_DeviceToMap = DeviceI;
}

void ScreenMapControllers::RefuseKey()
{
    SCREENMAN->PlayInvalidSound();
    m_textError.SetText("That key can not be mapped.");
    // Cuts short the fade of an earlier refusal, so the message is back in full color at once. The
    // first tween changes nothing and so holds it for 3 seconds; the second takes the alpha to 0
    // over 1 more.
    m_textError.StopTweening();
    m_textError.SetDiffuse(ERROR_COLOR);
    m_textError.BeginTweening(ERROR_HOLD_SECONDS);
    m_textError.BeginTweening(ERROR_FADE_SECONDS);
    m_textError.SetDiffuseAlpha(0);
}

bool ScreenMapControllers::SaveKeyMaps()
{
    m_bUnsaved = !INPUTMAPPER->SaveMappingsToDisk();
    if (m_bUnsaved)
        SCREENMAN->ReportFailedSave("the key maps");
    return !m_bUnsaved;
}

void ScreenMapControllers::RestoreDefaultKeysAndSave()
{
    // The defaults go in before the save, so that the file gets them too, after a clear as well as
    // after a binding.
    INPUTMAPPER->AddDefaultMappingsForCurrentGame();
    SaveKeyMaps();
}

void ScreenMapControllers::Leave()
{
    // A second Escape during the transition would otherwise start it and the line commands again.
    if (IsTransitioning())
        return;
    // Bindings that could not be written last only until the game ends. Leaving tries once more, and tells the
    // operator on the way out, in place of the start sound, when they still can't be kept.
    if (!m_bUnsaved || SaveKeyMaps())
        SCREENMAN->PlayStartSound();
    StartTransitioning(MSG_GoToNextScreen);
    RunLineCommands("Out");
}

void ScreenMapControllers::HandleScreenMessage(ScreenMessage message)
{
    // Looked up under the screen's own name and not GROUP, so a screen made with another name can
    // lead elsewhere.
    if (message == MSG_GoToNextScreen)
        SCREENMAN->SetNewScreen(THEME->GetMetric(m_sName, "NextScreen"));
}
