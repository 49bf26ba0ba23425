#pragma once

#include "actor/BGAnimation.h"

struct BgaCondInfo;

// A background that the theme chooses by how the stage went. Its file lists animations, each with conditions on
// the song, the charts, the results or the date; the last whose conditions hold is shown, and otherwise nothing.
class ConditionalBGA
{
public:
    // Reads "<name> ConditionalBGA.ini" in the current theme's folder, if there is one.
    void Load(const CStdStr& sName);
    // The name of the animation chosen; empty for none.
    const CStdStr& GetBestBGA() const { return m_sBestBGA; }

    void Update(float fDeltaTime) { m_BGAnimation.Update(fDeltaTime); }
    void DrawPrimitives() { m_BGAnimation.Draw(); }

private:
    void CheckConditions(const BgaCondInfo& info);

    BGAnimation m_BGAnimation;
    CStdStr m_sBestBGA;
};
