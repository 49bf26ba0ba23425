/*
 * Builds every icon up front and shows a count through alpha; SetOrientation reads that count, so
 * SetDifficulty goes before it.
 */
#include "widget/DifficultyRating.h"

#include "theme/ThemeManager.h"

DifficultyRating::DifficultyRating()
{
    const CStdStr sPath = THEME->GetPathG("Select Music DifficultyRatingIcon");
    for (Sprite& icon : m_sprIcons)
    {
        icon.Load(sPath);
        AddChild(&icon);
    }
    SetDifficulty(0);
}

void DifficultyRating::SetDifficulty(int iDifficulty)
{
    m_iCurrentDifficulty = iDifficulty;
    for (int i = 0; i < MAX_ICONS; ++i)
        m_sprIcons[i].SetDiffuse({1, 1, 1, i < iDifficulty ? 1.f : 0.f});
}

void DifficultyRating::SetOrientation(int iOrientation)
{
    constexpr float HALF_GAP = 0.5f;
    const float fSpacing = THEME->GetMetricF("ScreenEz2SelectMusic", "DifficultyRatingSpacing");
    for (int i = 0; i < MAX_ICONS; ++i)
    {
        const float fSide = i % 2 == 0 ? 1 : -1;
        if (iOrientation == 0)
            m_sprIcons[i].SetX(fSpacing * i);
        else if (m_iCurrentDifficulty % 2 != 0)
            m_sprIcons[i].SetX(-fSide * ((i + 1) / 2) * fSpacing);
        else
            m_sprIcons[i].SetX(fSide * (HALF_GAP + (i / 2) * (fSpacing + HALF_GAP)));
    }
}
