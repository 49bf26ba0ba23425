#pragma once

#include "screen/ScreenWithMenuElements.h"
#include "screen/options/OptionRow.h"
#include "widget/DualScrollBar.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

// The base of every options menu: rows of choices that end in "Exit", with a cursor and an explanation for each
// player. A derived screen calls Set once from its constructor, and says how the selections are read and applied.
// Nothing is applied until the screen is left forward; Back applies nothing.
//
// The layout comes from the metrics group "ScreenOptions", whatever the screen's name.
class ScreenOptions : public ScreenWithMenuElements
{
public:
    explicit ScreenOptions(const CStdStr& sName);
    ~ScreenOptions() override;

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

    void MenuUp(PlayerNumber pn, InputEventType type) override;
    void MenuDown(PlayerNumber pn, InputEventType type) override;
    void MenuLeft(PlayerNumber pn, InputEventType type) override;
    void MenuRight(PlayerNumber pn, InputEventType type) override;
    void MenuStart(PlayerNumber pn, InputEventType type) override;
    void MenuBack(PlayerNumber pn) override;

protected:
    enum InputMode
    {
        INPUT_PER_PLAYER,
        INPUT_TOGETHER // either player moves both cursors from row to row
    };

    // What Start does.
    enum OptionsNavigation
    {
        NAV_ARCADE,            // moves down, or up while Left and Right are held
        NAV_QN,                // leaves the screen from any row
        NAV_FIVE_BUTTON,       // jumps to the exit row
        NAV_TOGGLE_ARCADE,     // selects the choice in focus; choice 0 of every row moves down instead
        NAV_TOGGLE_FIVE_BUTTON // selects the choice in focus
    };

    static constexpr int EXIT_ROW = -1;

    // Builds the page. m_Navigation must be final. Throws CoreException for a row without choices.
    void Set(InputMode mode, std::span<const OptionRowData> defs);

    virtual void ImportOptions() = 0;
    virtual void ExportOptions() = 0;
    virtual void RefreshIcons() {}
    // After a player's cursor or selection has changed.
    virtual void OnChange(PlayerNumber pn);
    virtual void GoToNextScreen() = 0;
    virtual void GoToPrevScreen() = 0;

    // EXIT_ROW, or an index into the definitions given to Set.
    int GetCurrentRow(PlayerNumber pn) const;
    // Where a row's own choices begin.
    int GetFirstRealChoice() const { return m_Navigation == NAV_TOGGLE_ARCADE ? 1 : 0; }
    CStdStr GetRowTitle(int iRow) const;
    CStdStr GetRowExplanation(int iRow) const;
    void SetOptionIcon(PlayerNumber pn, int iRow, const CStdStr& sText);
    // Before leaving for a screen that leads back here: the shared cursor will be on the same row again.
    void ComeBackToThisRow();
    // To follow an import: gives a row that must have a selection one, and puts the focus on it.
    void SettleSelections(PlayerNumber pn);

    std::vector<std::unique_ptr<OptionRow>> m_Rows; // the exit row last
    OptionsNavigation m_Navigation;
    PerPlayer<AutoActor> m_sprDisqualify; // hidden until a derived screen shows it

private:
    bool IsToggleMode() const { return m_Navigation == NAV_TOGGLE_ARCADE || m_Navigation == NAV_TOGGLE_FIVE_BUTTON; }
    int GetNumRows() const { return static_cast<int>(m_Rows.size()); }
    OptionRow& GetRowUnderCursor(PlayerNumber pn) const { return *m_Rows[m_iCurrentRow[pn]]; }
    bool AreAllOnExit() const;

    // Building
    void CreateRows(std::span<const OptionRowData> defs);
    void ReturnToRememberedRow();
    void AddGraphic(AutoActor& actor, const CStdStr& sPath, const CStdStr& sName);
    void AddCursors();
    void AddRows();
    void AddExplanations();
    void AddPlayerNames();
    void AddScrollIndicators();
    void AddDisqualifyMarksAndFrame();

    // Showing
    void LayoutRows();
    void RefreshRows();
    void MoveCursor(PlayerNumber pn);
    void UpdateScrollIndicators(PlayerNumber pn);
    void UpdateExitCommands(PlayerNumber pn);
    void ShowExplanation(PlayerNumber pn);

    // Input
    void MoveRow(PlayerNumber pn, int iDirection, bool bRepeat);
    void ChangeValue(PlayerNumber pn, int iDelta, bool bRepeat);
    void StartOnRow(PlayerNumber pn, bool bRepeat);
    void ToggleFocusedChoice(PlayerNumber pn);
    void RequestExit(bool bRepeat);

    InputMode m_InputMode = INPUT_PER_PLAYER;
    PerPlayer<int> m_iCurrentRow{};
    // By the screen's name, where its shared cursor stood when it left for a screen that comes back to it.
    static inline std::map<CStdStr, int> s_RowsToComeBackTo;
    bool m_bMoreShown = false;
    PerPlayer<bool> m_bWasOnExit{};
    PerPlayer<bool> m_bStartPressedHere{}; // so that a Start held over from the screen before does nothing

    ActorFrame m_framePage;
    AutoActor m_sprPage;
    AutoActor m_sprFrame;
    PerPlayer<OptionsCursor> m_Cursor;
    PerPlayer<Sprite> m_sprLineHighlight;
    PerPlayer<BitmapText> m_textPlayerName;
    PerPlayer<BitmapText> m_textExplanation;
    DualScrollBar m_ScrollBar;
    AutoActor m_sprMore;

    struct Sounds;
    std::unique_ptr<Sounds> m_pSounds;
};
