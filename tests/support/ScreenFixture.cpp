/*
 * Drives whole screens of the game without a player. The constructor fills a game folder with
 * built content and adds the sound, model, font and screen managers to those that the members have
 * already brought up; the destructor takes them down again before those members go. Control then
 * comes from the test: Open changes the screen, and Settle, SetKey and AddSongs prepare or advance
 * it. Time moves through Run, which updates the global managers in a fixed order, handles input
 * and draws. The lookups at the end walk the actor tree of the top screen and change nothing in
 * it.
 */
#include "support/ScreenFixture.h"

#include "actor/ActorUtil.h"
#include "actor/BitmapText.h"
#include "actor/ModelManager.h"
#include "app/GlobalInput.h"
#include "core/PrefsManager.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "network/NetworkSyncManager.h"
#include "rules/CodeDetector.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenSystemLayer.h"
#include "song/SongManager.h"
#include "sound/CoreSoundManager.h"
#include "support/BuildPaths.h"
#include "theme/FontManager.h"
#include "theme/ThemeManager.h"

namespace fs = std::filesystem;

REGISTER_SCREEN(ScreenProbe);

namespace
{
// At the default frame length of 1/60 s this is 1800 frames, or 30 s of game time.
constexpr int MOST_FRAMES_TO_SETTLE = 60 * 30;

// A folder that the build did not make is passed over, and a file already in the root is kept. The
// caches are flushed because the files are written without the game's file manager.
void CopyContent(const GameRoot& root, std::initializer_list<const char*> folders)
{
    const fs::path content = GetBuildDir() / "content/game";
    for (const char* szFolder : folders)
        if (fs::exists(content / szFolder))
            fs::copy(content / szFolder, root.GetPath(szFolder),
                     fs::copy_options::recursive | fs::copy_options::skip_existing);
    FlushAllDirCaches();
}

template <typename Manager>
void Delete(Manager*& pGlobal)
{
    delete pGlobal;
    pGlobal = nullptr;
}

// A hidden actor ends the walk down its branch, so the texts inside a hidden frame are left out
// even when they are not hidden themselves.
void CollectTexts(const Actor& actor, std::vector<std::string>& asOut)
{
    if (actor.GetHidden())
        return;
    if (const auto* pText = dynamic_cast<const BitmapText*>(&actor); pText && !pText->GetText().empty())
        asOut.push_back(pText->GetText());
    if (const auto* pFrame = dynamic_cast<const ActorFrame*>(&actor))
        for (const Actor* pChild : pFrame->GetChildren())
            CollectTexts(*pChild, asOut);
}

// Depth first, with a parent before its children. Unlike CollectTexts it also finds hidden actors.
const Actor* FindNamed(const Actor& actor, const std::string& sName)
{
    if (actor.GetName() == sName)
        return &actor;
    if (const auto* pFrame = dynamic_cast<const ActorFrame*>(&actor))
        for (const Actor* pChild : pFrame->GetChildren())
            if (const Actor* pFound = FindNamed(*pChild, sName))
                return pFound;
    return nullptr;
}
} // namespace

ScreenFixture::RootWithContent::RootWithContent()
{
    CopyContent(*this, {"Themes", "NoteSkins", "Characters", "Data"});
    // It names songs that are not there yet.
    fs::remove(GetPath("Data/Unlocks.dat"));
    // CopyContent flushed before the file was removed, so the listing would still name it.
    FlushAllDirCaches();
}

// The root, dialogs, display and game members exist by now, in that order, and the managers made
// here rely on them.
ScreenFixture::ScreenFixture(TestDisplay::Renderer renderer) : m_Display(renderer)
{
    // As in Data/Defaults.ini, which was copied too late to be read.
    PREFSMAN->m_bCaution = PREFSMAN->m_bHowToPlay = false;
    SOUND = new GameSoundManager;
    MODELMAN = new ModelManager;
    FONT = new FontManager;
    SCREENMAN = new ScreenManager;
    CodeDetector::LoadCodes();
}

ScreenFixture::~ScreenFixture()
{
    EXPECT_THAT(m_Dialogs.shown, testing::IsEmpty());
    // The screens go first, while the models, sounds and fonts that their actors may use still
    // exist.
    Delete(SCREENMAN);
    Delete(MODELMAN);
    Delete(SOUND);
    Delete(FONT);
}

void ScreenFixture::AddSongs()
{
    CopyContent(m_Root, {"Songs", "Courses"});
    // Reload has to follow the copy, since the library was loaded when the folder held no songs.
    SONGMAN->Reload();
}

void ScreenFixture::Open(const CStdStr& sScreen)
{
    SCREENMAN->SetNewScreen(sScreen);
    Settle();
}

void ScreenFixture::Run(float fSeconds, float fFrameSeconds)
{
    // Rounded to whole frames: 0.5 s gives 30 frames at the default length, and 0 s still gives
    // one.
    for (long i = std::max(std::lround(fSeconds / fFrameSeconds), 1L); i > 0; --i)
    {
        SOUNDMAN->Update(fFrameSeconds);
        SOUND->Update(fFrameSeconds);
        TEXTUREMAN->Update(fFrameSeconds);
        GAMESTATE->Update(fFrameSeconds);
        SCREENMAN->Update(fFrameSeconds);
        NSMAN->Update(fFrameSeconds);
        HandleInputEvents(fFrameSeconds);
        SCREENMAN->Draw();
    }
}

void ScreenFixture::Settle()
{
    // The top screen is fetched anew after each frame, because a frame can replace it. At least
    // one frame runs before the first check.
    for (int i = 0; i < MOST_FRAMES_TO_SETTLE; ++i)
    {
        Run();
        if (!GetTop().IsFirstUpdate() && !GetTop().IsTransitioning())
            return;
    }
    ADD_FAILURE() << GetTopName() << " never settled";
}

void ScreenFixture::Press(MenuButton button, PlayerNumber pn)
{
    // The first mapped key found is pressed and the return leaves both loops, so a button with
    // several keys is still pressed once.
    for (const GameInput GameI : INPUTMAPPER->MenuToGame({pn, button}))
        for (int iSlot = 0; iSlot < NUM_GAME_TO_DEVICE_SLOTS; ++iSlot)
            if (DeviceInput DeviceI; GameI.IsValid() && INPUTMAPPER->GameToDevice(GameI, iSlot, DeviceI))
                return PressKey(DeviceI.button);
    ADD_FAILURE() << "no key for menu button " << button << " of player " << pn + 1;
}

void ScreenFixture::PressKey(DeviceButton key)
{
    SetKey(key, true);
    SetKey(key, false);
}

void ScreenFixture::SetKey(DeviceButton key, bool bDown)
{
    INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, key, bDown ? 1.0f : 0.0f, CoreTimer()}, bDown);
    // Each change of a key gets its own frame, so a press and its release are never handled
    // together.
    Run();
}

const Actor* ScreenFixture::FindActor(const std::string& sName)
{
    return FindNamed(GetTop(), sName);
}

RectF ScreenFixture::GetSystemMessageBox(const CStdStr& sText)
{
    // Loaded as the layer above every screen loads it.
    BitmapText message;
    message.LoadFromFont(THEME->GetPathF("ScreenSystemLayer message"));
    ActorUtil::SetXYAndOnCommand(message, "ScreenSystemLayer", "Message");
    // The command may have started tweens; the box is wanted where the message comes to rest.
    message.FinishTweening();
    ScreenSystemLayer::LayOutMessage(message, sText, SCREENMAN->GetSystemMessageY(), message.GetMaxWidth());
    // Y is the middle of the text and X its left edge: with Y at 40 and a height of 20, the box
    // runs from 30 to 50.
    const float fY = message.GetY(), fHeight = message.GetZoomedHeight();
    return {message.GetX(), fY - fHeight / 2, message.GetX() + message.GetZoomedWidth(), fY + fHeight / 2};
}

std::vector<std::string> ScreenFixture::GetTexts()
{
    std::vector<std::string> asTexts;
    CollectTexts(GetTop(), asTexts);
    return asTexts;
}
