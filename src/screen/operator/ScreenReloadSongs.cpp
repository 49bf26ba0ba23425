#include "screen/operator/ScreenReloadSongs.h"

#include "arch/LoadingWindow/LoadingWindow.h"
#include "core/CoreTimer.h"
#include "profile/ProfileManager.h"
#include "screen/ScreenManager.h"
#include "screen/operator/LibraryNotice.h"
#include "song/SongManager.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenReloadSongs);

namespace
{
// A frame for every song would take longer than reading them.
constexpr float SECONDS_BETWEEN_FRAMES = 0.05f;

class ScreenReloadSongsLoadingWindow : public LoadingWindow
{
public:
    explicit ScreenReloadSongsLoadingWindow(BitmapText& text) : m_Text(text) {}

    void SetText(const CStdStr& sText) override
    {
        m_Text.SetText(sText);
        Paint();
    }

    void Paint() override
    {
        if (m_LastFrame.SecondsSince() < SECONDS_BETWEEN_FRAMES)
            return;
        m_LastFrame.SetNow();
        SCREENMAN->Draw();
    }

private:
    BitmapText& m_Text;
    CoreTimer m_LastFrame;
};
} // namespace

ScreenReloadSongs::ScreenReloadSongs(const CStdStr& sName) : Screen(sName)
{
    m_textProgress.LoadFromFont(THEME->GetPathF("Common", "normal"));
    m_textProgress.SetXY(320, 240);
    AddChild(&m_textProgress);
}

void ScreenReloadSongs::Update(float fDeltaTime)
{
    Screen::Update(fDeltaTime);
    if (++m_iUpdates != 2)
        return;

    ScreenReloadSongsLoadingWindow window(m_textProgress);
    // One message at a time stands on screen: stats that were not saved matter more than folders that the log
    // lists.
    if (!SONGMAN->Reload(&window))
        SCREENMAN->ReportFailedSave(ProfileManager::GetStatsName(PROFILE_SLOT_MACHINE));
    else
        TellWhatWasLeftOut();
    UNLOCKMAN->UpdateSongs();
    SCREENMAN->SetNewScreen("ScreenTitleMenu");
}
