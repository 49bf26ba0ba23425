/*
 * Shows one frame of a texture on both sides, using the note type's number as the frame number.
 */
#include "widget/SnapDisplay.h"

#include "rules/GameState.h"
#include "rules/Style.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr float COLUMN_WIDTH = 64;
} // namespace

SnapDisplay::SnapDisplay()
{
    for (Sprite& icon : m_sprIcons)
    {
        icon.Load(THEME->GetPathG("SnapDisplay icon 8x1"));
        icon.EnableAnimation(false);
        AddChild(&icon);
    }
}

void SnapDisplay::Load()
{
    const int iColumnsEachSide = GAMESTATE->GetCurrentStyle()->m_iColsPerPlayer / 2;
    // Half a column beyond the outermost one: 4 columns give 2.5 * 64 = 160.
    const float fX = (iColumnsEachSide + 0.5f) * COLUMN_WIDTH;
    m_sprIcons[0].SetX(-fX);
    m_sprIcons[1].SetX(fX);
}

bool SnapDisplay::SetSnap(int iNoteType)
{
    // Takes an int because the callers step one past either end; then nothing changes.
    if (iNoteType < NOTE_TYPE_4TH || iNoteType > NOTE_TYPE_64TH)
        return false;
    m_NoteType = static_cast<NoteType>(iNoteType);
    for (Sprite& icon : m_sprIcons)
        icon.SetState(iNoteType);
    return true;
}
