#pragma once

#include "screen/attract/ScreenAttract.h"

#include <vector>

class BitmapText;

// The titles of all songs rise through the screen, one after another.
class ScreenMusicScroll : public ScreenAttract
{
public:
    explicit ScreenMusicScroll(const CStdStr& sName);

    void Update(float fDeltaTime) override;

private:
    std::vector<BitmapText*> m_textLines; // owned as children
};
