#pragma once

#include "rules/PlayerNumber.h"
#include "screen/stage/StageLayout.h"

#include <memory>

class Sprite;

// "GradeP" and player 1 give "GradeP1".
CStdStr ForPlayer(const CStdStr& sStem, PlayerNumber pn);

// The layout of a screen whose elements start their "On" commands as they are added, and leave together by TweenOff.
// The actors that it makes belong to the screen.
class ResultsLayout : public StageLayout
{
public:
    using StageLayout::StageLayout;

    void Show(Actor& actor, const CStdStr& sName);
    Actor& ShowGraphic(const CStdStr& sPath, const CStdStr& sName);
    // One frame of a picture.
    Sprite& ShowFrame(const CStdStr& sPath, int iFrame, const CStdStr& sName);
    BitmapText& ShowText(const CStdStr& sFontPath, const CStdStr& sText, const CStdStr& sName);

private:
    template <typename T>
    T& ShowOwned(std::unique_ptr<T> pActor, const CStdStr& sName);
};
