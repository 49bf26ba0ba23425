#pragma once

#include "actor/BGAnimation.h"
#include "actor/BitmapText.h"
#include "actor/Transition.h"
#include "gameplay/ReceptorArrowRow.h"
#include "screen/Screen.h"
#include "sound/CoreSound.h"
#include "widget/MenuTimer.h"

#include <deque>
#include <string>

// Players who set a record dance its name: the alphabet scrolls past the receptors, and a step takes the letter that
// is at that column's. When no name is wanted, the screen is never shown.
class ScreenNameEntry : public Screen
{
public:
    explicit ScreenNameEntry(const CStdStr& sName);
    ~ScreenNameEntry() override;

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    bool IsTransitioning() const override { return m_In.IsTransitioning() || m_Out.IsTransitioning(); }
    void MenuStart(PlayerNumber pn) override;

private:
    // One position of the name, and the column that sets it.
    struct Slot
    {
        int iColumn = 0;
        BitmapText textSelected;
        BitmapText textScrolling; // no child: it is drawn once for each letter in view
    };

    struct Side
    {
        bool bStillEntering = false;
        std::u16string sName; // padded with spaces to the full length
        std::deque<Slot> slots;
        ReceptorArrowRow receptors;
        BitmapText textCategory;
    };

    struct Look
    {
        float fZoomSmall;
        float fZoomLarge;
        float fSpacingY;
        CoreColor scrollingColor;
        CoreColor selectedColor;
        float fReceptorsY;
        int iNumCharsBehind;
        int iNumCharsTotal;
        float fBeatsPerSecond;
    };

    static Look ReadLook(const CStdStr& sGroup);
    bool AnyStillEntering() const;
    void AddSide(PlayerNumber pn);
    void AddSlot(Side& side, int iColumn, float fX);
    void AddTimer();
    void DrawAlphabet(Side& side) const;
    void Step(Side& side, int iColumn);

    const Look m_Look;
    BGAnimation m_Background;
    PerPlayer<Side> m_Sides;
    MenuTimer m_Timer;
    Transition m_In; // these two are drawn by hand, over the letters
    Transition m_Out;
    CoreSound m_soundStep;
    float m_fFakeBeat = 0; // the scroll position, in letters
};
