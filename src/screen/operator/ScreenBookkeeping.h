#pragma once

#include "actor/BitmapText.h"
#include "screen/operator/ScreenOperatorPage.h"

#include <array>

// The coin counts, in four views that Left and Right step through: by day, by week, by weekday and by hour.
class ScreenBookkeeping : public ScreenOperatorPage
{
public:
    static constexpr int NUM_COLUMNS = 4;

    explicit ScreenBookkeeping(const CStdStr& sName);
    ~ScreenBookkeeping() override;

    void MenuLeft(PlayerNumber pn) override;
    void MenuRight(PlayerNumber pn) override;

private:
    void ChangeView(int iView);

    int m_iView = 0;
    BitmapText m_textTitle;
    std::array<BitmapText, NUM_COLUMNS> m_textColumns;
};
