#pragma once

#include "actor/BitmapText.h"
#include "actor/Quad.h"

class StageLayout;
struct ScreenInput;

// Gives a quad the metrics sMetric + "Color", "Width" and "Height".
void ShapeQuad(Quad& quad, const CStdStr& sGroup, const CStdStr& sMetric);

// The end of the network's chat, and the line that is being typed. Its actors become children of the screen.
class NetChatBox
{
public:
    void Load(StageLayout& layout);
    void ShowHistory();

    // Keys type while there is a connection and no Ctrl key is held.
    static bool IsTyping();
    // For presses and repeats. True when the key sent the line, and must not also be taken for Start.
    bool Input(const ScreenInput& input);

private:
    Quad m_rectInputBox;
    Quad m_rectOutputBox;
    BitmapText m_textInput;
    BitmapText m_textOutput;
    BitmapText m_textMeasure; // wraps the whole history; never drawn
    int m_iOutputLines = 0;
    CStdStr m_sInput;
};
