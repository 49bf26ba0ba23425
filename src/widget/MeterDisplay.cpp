/*
 * Shows a share by cropping the stream from the right and moving the tip to the cut; Load must
 * come first.
 */
#include "widget/MeterDisplay.h"

#include <algorithm>

void MeterDisplay::Load(const CStdStr& sStreamPath, float fStreamWidth, const CStdStr& sTipPath)
{
    m_fStreamWidth = fStreamWidth;
    m_sprStream.Load(sStreamPath);
    m_sprStream.ZoomToWidth(fStreamWidth);
    AddChild(&m_sprStream);
    m_sprTip.Load(sTipPath);
    AddChild(m_sprTip.Get());
    SetPercent(0.5f);
}

void MeterDisplay::SetPercent(float fPercent)
{
    fPercent = std::clamp(fPercent, 0.f, 1.f);
    m_sprStream.SetCropRight(1 - fPercent);
    // Counted from the bar's middle: 0.75 of a width of 200 puts the tip at 50.
    m_sprTip->SetX((fPercent - 0.5f) * m_fStreamWidth);
}
