/*
 * Keeps each player's selection and focus for one row of choices and moves the actors that show
 * them. Load lays the choices out side by side or, when they run past the right limit, falls back
 * to texts that hold only the choice in focus. After that, the setters for selection, focus and
 * place change stored state alone, and Refresh carries it over to the actors. Underlines take
 * their position and width from the choice texts, so those texts have to be up to date first.
 */
#include "screen/options/OptionRow.h"

#include "core/Assert.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <cmath>

namespace
{
constexpr const char* GROUP = "ScreenOptions";
const ThemeMetric<float> ARROWS_X(GROUP, "ArrowsX");
const ThemeMetric<float> LABELS_X(GROUP, "LabelsX");
const ThemeMetric<float> LABELS_ZOOM(GROUP, "LabelsZoom");
const ThemeMetric<int> LABELS_H_ALIGN(GROUP, "LabelsHAlign");
const ThemeMetric<float> ITEMS_ZOOM(GROUP, "ItemsZoom");
const ThemeMetric<float> ITEMS_START_X(GROUP, "ItemsStartX");
const ThemeMetric<float> ITEMS_END_X(GROUP, "ItemsEndX");
const ThemeMetric<float> ITEMS_GAP_X(GROUP, "ItemsGapX");
const ThemeMetric<CoreColor> COLOR_SELECTED(GROUP, "ColorSelected");
const ThemeMetric<CoreColor> COLOR_NOT_SELECTED(GROUP, "ColorNotSelected");
const PerPlayer<ThemeMetric<float>> ICONS_X = {{{GROUP, "IconsP1X"}, {GROUP, "IconsP2X"}}};

constexpr PerPlayer<float> LONG_ROW_X = {260, 420};
// Midway between the two players' texts: (260 + 420) / 2 = 340.
constexpr float SHARED_LONG_ROW_X = 340;
constexpr float EXIT_X = 320;
constexpr float GLIDE_SECONDS = 0.3f;
} // namespace

OptionRow::OptionRow(const OptionRowData& def, Type type) : m_Def(def), m_Type(type)
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        // Sizes the flags, which SetSelected reaches through at(); the definition therefore needs
        // at least one choice, even on a multi-select row.
        SelectNone(pn);
        SetSelected(pn, 0, !IsMultiSelect());
    }
}

std::vector<int> OptionRow::GetSelectedChoices(PlayerNumber pn) const
{
    std::vector<int> viChoices;
    for (int i = 0; i < GetNumChoices(); ++i)
    {
        if (IsSelected(pn, i))
            viChoices.push_back(i);
    }
    return viChoices;
}

int OptionRow::GetFirstSelectedChoice(PlayerNumber pn) const
{
    const std::vector<int> viChoices = GetSelectedChoices(pn);
    ASSERT(!viChoices.empty());
    return viChoices.front();
}

void OptionRow::SelectNone(PlayerNumber pn)
{
    m_vbSelected[pn].assign(m_Def.choices.size(), false);
}

void OptionRow::SelectOnly(PlayerNumber pn, int iChoice)
{
    SelectNone(pn);
    SetSelected(pn, iChoice, true);
}

void OptionRow::SelectOnlyForAll(int iChoice)
{
    for (PlayerNumber pn : ALL_PLAYERS)
        SelectOnly(pn, iChoice);
}

void OptionRow::ShareSelection(PlayerNumber pn)
{
    if (IsShared())
        m_vbSelected[OpponentOf(pn)] = m_vbSelected[pn];
}

void OptionRow::Load(const CStdStr& sTitle, bool bCapitalize)
{
    // An exit row shows its first choice alone, without title, bullet, icons or underlines, which
    // is why Refresh returns early for it.
    if (IsExit())
        AddChoiceText(m_Def.choices.front()).SetX(EXIT_X);
    else
    {
        LoadTitle(sTitle);
        if (!LayOutChoices(bCapitalize))
            LayOutLongRow();
        AddUnderlines();
    }
    // The texts join the frame only now, because LayOutLongRow destroys those of a failed layout
    // and the frame would be left with pointers to them.
    for (const auto& pText : m_ChoiceTexts)
        AddChild(pText.get());
}

void OptionRow::LoadTitle(const CStdStr& sTitle)
{
    for (PlayerNumber pn : HumanPlayers())
    {
        SetIcon(pn, "");
        m_Icons[pn].SetX(ICONS_X[pn]);
        AddChild(&m_Icons[pn]);
    }

    m_sprBullet.Load(THEME->GetPathG(GROUP, "bullet"));
    m_sprBullet.SetX(ARROWS_X);
    AddChild(&m_sprBullet);

    m_textTitle.LoadFromFont(THEME->GetPathF(GROUP, "title"));
    m_textTitle.SetText(sTitle);
    m_textTitle.SetX(LABELS_X);
    m_textTitle.SetZoom(LABELS_ZOOM);
    m_textTitle.SetHorizAlign(static_cast<HorizAlign>(LABELS_H_ALIGN.GetValue()));
    m_textTitle.SetShadowLength(0);
    AddChild(&m_textTitle);
}

// False when they don't fit.
bool OptionRow::LayOutChoices(bool bCapitalize)
{
    // fLeft is the left edge of the next choice, while a text is placed by its centre. From 200, a
    // choice 60 wide with a gap of 20 is put at 230 and moves fLeft to 280. The gap after the last
    // choice counts towards the limit too.
    float fLeft = ITEMS_START_X;
    for (const CStdStr& sChoice : m_Def.choices)
    {
        BitmapText& text = AddChoiceText(bCapitalize ? ToUpperCopy(sChoice) : sChoice);
        text.SetX(fLeft + text.GetZoomedWidth() / 2);
        fLeft += text.GetZoomedWidth() + ITEMS_GAP_X;
        if (fLeft > ITEMS_END_X)
            return false;
    }
    return true;
}

void OptionRow::LayOutLongRow()
{
    m_bLong = true;
    m_ChoiceTexts.clear();
    // A shared row stops after one text; otherwise each human player gets one, in player order.
    for (PlayerNumber pn : HumanPlayers())
    {
        AddChoiceText("").SetX(IsShared() ? SHARED_LONG_ROW_X : LONG_ROW_X[pn]);
        if (IsShared())
            break;
    }
}

BitmapText& OptionRow::AddChoiceText(const CStdStr& sText)
{
    BitmapText& text = *m_ChoiceTexts.emplace_back(std::make_unique<BitmapText>());
    text.LoadFromFont(THEME->GetPathF(GROUP, "item"));
    text.SetText(sText);
    text.SetZoom(ITEMS_ZOOM);
    text.SetShadowLength(0);
    return text;
}

void OptionRow::AddUnderlines()
{
    for (PlayerNumber pn : HumanPlayers())
    {
        for (int i = 0; i < (m_bLong ? 1 : GetNumChoices()); ++i)
        {
            OptionsCursor& underline = AddOwnedChild(std::make_unique<OptionsCursor>());
            underline.Load(pn, true);
            m_Underlines[pn].push_back(&underline);
        }
    }
}

BitmapText& OptionRow::GetChoiceText(PlayerNumber pn, int iChoice) const
{
    const int iCount = static_cast<int>(m_ChoiceTexts.size());
    int iText = iChoice;
    // A lone text is at index 0 whichever player asks: the row is shared, or only one player is
    // human, who may be the second. With two texts the player number is the index.
    if (m_bLong)
        iText = iCount == 1 ? 0 : static_cast<int>(pn);
    ASSERT_M(iText >= 0 && iText < iCount, FormatString("%i < %i", iText, iCount));
    return *m_ChoiceTexts[iText];
}

OptionRow::ChoiceGeometry OptionRow::GetChoiceGeometry(PlayerNumber pn, int iChoice) const
{
    const BitmapText& text = GetChoiceText(pn, iChoice);
    // The height is the row's target and not the text's own, so it is right even while the text
    // still glides there.
    return {RoundToInt(text.GetZoomedWidth()), std::round(text.GetX()), std::round(m_fY)};
}

void OptionRow::SetPlace(float fY, bool bScrolledOut)
{
    m_fY = fY;
    m_bScrolledOut = bScrolledOut;
}

void OptionRow::SetIcon(PlayerNumber pn, const CStdStr& sText)
{
    m_Icons[pn].Set(pn, sText);
}

void OptionRow::Refresh(bool bCurrent)
{
    // Comes before PlaceUnderlines, which measures the text that this changes.
    if (m_bLong)
        ShowFocusedChoices();

    const auto Show = [&](Actor& actor)
    {
        actor.SetDiffuseColorAllStates(bCurrent ? COLOR_SELECTED : COLOR_NOT_SELECTED);
        FadeIntoPlace(actor);
    };
    for (const auto& pText : m_ChoiceTexts)
        Show(*pText);
    if (IsExit())
        return;

    Show(m_sprBullet);
    Show(m_textTitle);
    for (PlayerNumber pn : HumanPlayers())
    {
        PlaceUnderlines(pn);
        GlideIntoPlace(m_Icons[pn]);
        m_Icons[pn].SetDiffuseAlpha(m_bScrolledOut ? 0 : 1);
    }
}

void OptionRow::ShowFocusedChoices()
{
    for (PlayerNumber pn : HumanPlayers())
    {
        // Needs a focus that is a valid choice, as operator[] doesn't check it. On a shared row
        // the first human player's focus is the one shown.
        GetChoiceText(pn, 0).SetText(m_Def.choices[m_iFocus[pn]]);
        if (IsShared())
            break;
    }
}

void OptionRow::PlaceUnderlines(PlayerNumber pn)
{
    for (int i = 0; i < std::ssize(m_Underlines[pn]); ++i)
    {
        // A long row's one underline stands for the choice in focus and so vanishes when that
        // choice isn't selected.
        const int iChoice = m_bLong ? m_iFocus[pn] : i;
        const ChoiceGeometry geometry = GetChoiceGeometry(pn, iChoice);
        const bool bShown = IsSelected(pn, iChoice) && HasChoiceToShow() && !m_bScrolledOut;

        OptionsCursor& underline = *m_Underlines[pn][i];
        underline.SetXInAllStates(geometry.fX);
        underline.SetBarWidth(geometry.iWidth);
        GlideIntoPlace(underline);
        underline.SetDiffuseAlpha(bShown ? 1 : 0);
    }
}

// A lone choice that can't be turned off, such as a page to open, is simply what the row does.
bool OptionRow::HasChoiceToShow() const
{
    return !m_textTitle.GetText().empty() && (GetNumChoices() > 1 || IsMultiSelect());
}

void OptionRow::GlideIntoPlace(Actor& actor) const
{
    // Leaves an actor that is in place alone, so that repeated calls don't restart its movement.
    if (actor.GetY() == m_fY)
        return;
    actor.StopTweening();
    actor.BeginTweening(GLIDE_SECONDS);
    actor.SetY(m_fY);
}

// A row that comes into view or leaves it may stay where it is, as the separate exit row does.
void OptionRow::FadeIntoPlace(Actor& actor) const
{
    const float fAlpha = m_bScrolledOut ? 0 : 1;
    if (actor.GetY() == m_fY && actor.GetDiffuse().a == fAlpha)
        return;
    actor.StopTweening();
    actor.BeginTweening(GLIDE_SECONDS);
    actor.SetY(m_fY);
    actor.SetDiffuseAlpha(fAlpha);
}

void OptionRow::SetPulsing(bool bPulsing)
{
    // Only the choices pulse; the title and the bullet keep the colour from Refresh.
    for (const auto& pText : m_ChoiceTexts)
    {
        if (bPulsing)
            pText->SetEffectDiffuseShift(1, COLOR_SELECTED, COLOR_NOT_SELECTED);
        else
            pText->StopEffect();
    }
}
