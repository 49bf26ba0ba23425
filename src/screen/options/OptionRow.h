#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "screen/options/OptionRowData.h"
#include "widget/OptionIcon.h"
#include "widget/OptionsCursor.h"

#include <memory>
#include <vector>

// One row of an options screen: what each player has selected and is pointing at, and the actors that show it.
// Choices that don't fit on the line make it "long": it then shows each player only the choice in focus.
// Its layout comes from the metrics group "ScreenOptions".
class OptionRow : public ActorFrame
{
public:
    enum Type
    {
        ROW_NORMAL,
        ROW_EXIT
    };

    struct ChoiceGeometry
    {
        int iWidth;
        float fX;
        float fY;
    };

    // Starts with the first choice selected, or with none where any number may be.
    explicit OptionRow(const OptionRowData& def, Type type = ROW_NORMAL);

    const OptionRowData& GetDef() const { return m_Def; }
    int GetNumChoices() const { return static_cast<int>(m_Def.choices.size()); }
    bool IsExit() const { return m_Type == ROW_EXIT; }
    bool IsShared() const { return m_Def.bOneChoiceForAllPlayers; }
    bool IsMultiSelect() const { return m_Def.bMultiSelect; }
    bool IsLong() const { return m_bLong; }
    bool IsScrolledOut() const { return m_bScrolledOut; }

    // Selection
    bool IsSelected(PlayerNumber pn, int iChoice) const { return m_vbSelected[pn].at(iChoice); }
    std::vector<int> GetSelectedChoices(PlayerNumber pn) const;
    // There must be one.
    int GetFirstSelectedChoice(PlayerNumber pn) const;
    void SetSelected(PlayerNumber pn, int iChoice, bool bSelected) { m_vbSelected[pn].at(iChoice) = bSelected; }
    void SelectNone(PlayerNumber pn);
    void SelectOnly(PlayerNumber pn, int iChoice);
    void SelectOnlyForAll(int iChoice);
    // On a shared row, gives the other player this one's selection.
    void ShareSelection(PlayerNumber pn);

    int GetFocus(PlayerNumber pn) const { return m_iFocus[pn]; }
    void SetFocus(PlayerNumber pn, int iChoice) { m_iFocus[pn] = iChoice; }

    // Display. Load comes once, after the selection and the focus are known.
    void Load(const CStdStr& sTitle, bool bCapitalize);
    void SetPlace(float fY, bool bScrolledOut);
    void SetIcon(PlayerNumber pn, const CStdStr& sText);
    // Brings the actors into line with the selection, the focus and the place, gliding where the row has moved.
    void Refresh(bool bCurrent);
    // Between the colours of a current row and of any other.
    void SetPulsing(bool bPulsing);
    ChoiceGeometry GetChoiceGeometry(PlayerNumber pn, int iChoice) const;

private:
    void LoadTitle(const CStdStr& sTitle);
    bool LayOutChoices(bool bCapitalize);
    void LayOutLongRow();
    BitmapText& AddChoiceText(const CStdStr& sText);
    void AddUnderlines();
    BitmapText& GetChoiceText(PlayerNumber pn, int iChoice) const;
    void ShowFocusedChoices();
    void PlaceUnderlines(PlayerNumber pn);
    bool HasChoiceToShow() const;
    void GlideIntoPlace(Actor& actor) const;
    void FadeIntoPlace(Actor& actor) const;

    OptionRowData m_Def;
    Type m_Type;
    PerPlayer<std::vector<bool>> m_vbSelected;
    PerPlayer<int> m_iFocus{};
    float m_fY = 0;
    bool m_bLong = false;
    bool m_bScrolledOut = false;

    Sprite m_sprBullet;
    BitmapText m_textTitle;
    std::vector<std::unique_ptr<BitmapText>> m_ChoiceTexts;
    PerPlayer<std::vector<OptionsCursor*>> m_Underlines; // owned by the frame
    PerPlayer<OptionIcon> m_Icons;
};
