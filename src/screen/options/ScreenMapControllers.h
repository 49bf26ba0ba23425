#pragma once

#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "input/InputMapper.h"
#include "screen/ScreenWithMenuElements.h"

#include <array>

// Binds keys and pad buttons to the first controller's game buttons. It is worked by keys that can't be remapped, so
// that no binding can lock the operator out, and it saves every change at once.
class ScreenMapControllers : public ScreenWithMenuElements
{
public:
    explicit ScreenMapControllers(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

private:
    struct Line : ActorFrame
    {
        BitmapText textName;
        BitmapText textSecondName;
        std::array<BitmapText, NUM_GAME_TO_DEVICE_SLOTS> textSlots;
    };

    void AddLine(GameButton button);
    void RunLineCommands(const char* szInOrOut);
    void Refresh();

    void Navigate(DeviceButton key);
    void MoveToNextButton(int iDirection);
    void Capture(const DeviceInput& DeviceI);
    void RefuseKey();
    // False, and said on screen, when the key-map file can't be written.
    bool SaveKeyMaps();
    void RestoreDefaultKeysAndSave();
    void Leave();

    const int m_iNumButtons;
    GameInput m_CurInput{GAME_CONTROLLER_1, 0};
    int m_iCurSlot = 0;
    // Above 0 from Enter until the binding is made; once something is captured, the frames that are left.
    int m_iWaitingForPress = 0;
    DeviceInput m_DeviceToMap;
    // The last save failed: what is bound now is not in the file.
    bool m_bUnsaved = false;

    Sprite m_sprCursor;
    std::array<Line, NUM_GAME_BUTTONS> m_Lines;
    BitmapText m_textError;
};
