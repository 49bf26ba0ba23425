#pragma once

#include "actor/Banner.h"
#include "rules/Difficulty.h"
#include "rules/StepsType.h"
#include "screen/editor/RowMenu.h"
#include "widget/DifficultyMeter.h"
#include "widget/TextBanner.h"

class Song;
class Steps;

// Chooses a song, a place for a chart in it, and what to do there. It opens on the game state's current chart.
class EditMenu : public RowMenu
{
public:
    enum EditMenuAction
    {
        ACTION_EDIT,
        ACTION_DELETE,
        ACTION_COPY,
        ACTION_AUTOGEN,
        ACTION_BLANK
    };

    EditMenu();

    // After the song has gained or lost a chart.
    void RefreshAll() { OnRowValueChanged(ROW_SONG); }

    // Null when there are no songs at all.
    Song* GetSelectedSong() const { return GetChosen(ROW_SONG, m_pSongs); }
    StepsType GetSelectedStepsType() const { return GetChosen(ROW_STEPS_TYPE, m_StepsTypes); }
    Difficulty GetSelectedDifficulty() const { return static_cast<Difficulty>(m_iSelection[ROW_DIFFICULTY]); }
    EditMenuAction GetSelectedAction() const { return GetChosen(ROW_ACTION, m_Actions); }
    // Null where the song has no chart of its own.
    Steps* GetSelectedSteps() const { return FindSteps(ROW_STEPS_TYPE, ROW_DIFFICULTY); }
    Steps* GetSelectedSourceSteps() const { return FindSteps(ROW_SOURCE_STEPS_TYPE, ROW_SOURCE_DIFFICULTY); }

private:
    enum EditMenuRow
    {
        ROW_GROUP,
        ROW_SONG,
        ROW_STEPS_TYPE,
        ROW_DIFFICULTY,
        ROW_SOURCE_STEPS_TYPE,
        ROW_SOURCE_DIFFICULTY,
        ROW_ACTION
    };

    int GetNumChoices(int iRow) const override;
    bool CanSelectRow(int iRow) const override;
    CStdStr RefreshRow(int iRow) override;

    void AddMeter(DifficultyMeter& meter, const CStdStr& sElement);
    void ChooseCurrentChart();
    void ShowGroup();
    void ShowSong();
    void ShowSource();
    void OfferActions();
    Steps* FindSteps(EditMenuRow typeRow, EditMenuRow difficultyRow) const;

    Banner m_GroupBanner;
    Banner m_SongBanner;
    TextBanner m_SongTextBanner;
    DifficultyMeter m_Meter;
    DifficultyMeter m_SourceMeter;

    std::vector<CStdStr> m_sGroups;
    std::vector<StepsType> m_StepsTypes;
    std::vector<Song*> m_pSongs;
    std::vector<EditMenuAction> m_Actions;
};
