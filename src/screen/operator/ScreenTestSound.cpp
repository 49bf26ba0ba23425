/*
 * Plays five theme sounds and shows the live state of each. Keys act on the slot in m_iSelected:
 * they play it, stop it, change its stop mode or select another. Update does not wait for a key
 * but rewrites all the status texts, since a sound moves on and ends by itself.
 */
#include "screen/operator/ScreenTestSound.h"

#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "sound/CoreSoundManager.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenTestSound);

namespace
{
// The order gives the slot numbers: the first sound is slot 0, shown as 1 and chosen with the key
// 1.
constexpr const char* SOUNDS[ScreenTestSound::NUM_SLOTS] = {"_common menu music", "ScreenTitleMenu change",
                                                            "ScreenEvaluation try extra1", "ScreenGameplay oni die",
                                                            "Common back"};

const char* DescribeStopMode(StopMode mode)
{
    switch (mode)
    {
    case STOPMODE_STOP: return "Stop when finished";
    case STOPMODE_LOOP: return "Loop";
    case STOPMODE_CONTINUE: return "Continue until stopped";
    default: return "By file name";
    }
}
} // namespace

ScreenTestSound::ScreenTestSound(const CStdStr& sName) : ScreenTestPage(sName)
{
    for (int i = 0; i < NUM_SLOTS; ++i)
    {
        m_Sounds[i].Load(THEME->GetPathS(SOUNDS[i]));
        AddText(m_textStatus[i], i);
    }
    // The slots take places 0 to 4, so the help gets place 5, the free one at the lower right.
    AddText(m_textHelp, NUM_SLOTS);
    m_textHelp.SetText("p  Play\ns  Stop\nl  Set looping\na  Set autostop\nc  Set continue");
}

ScreenTestSound::~ScreenTestSound()
{
    // A looping copy would never end.
    for (CoreSound& sound : m_Sounds)
        sound.Stop();
}

// The places run row by row through two columns.
void ScreenTestSound::AddText(BitmapText& text, int iPlace)
{
    text.LoadFromFont(THEME->GetPathF("Common normal"));
    // Place 3, for example, is column 1 of row 1 and lands at x 450, y 250.
    text.SetXY(150 + 300 * (iPlace % 2), 100 + 150 * (iPlace / 2));
    text.SetZoom(0.5f);
    AddChild(&text);
}

CStdStr ScreenTestSound::DescribeSlot(int iSlot) const
{
    const CoreSound& sound = m_Sounds[iSlot];
    std::vector<CStdStr> asPositions;
    // One sound may be playing several times over, so each playing copy adds its own position. Two
    // copies may read "1.500, 0.250".
    for (const CoreSound* pCopy : SOUNDMAN->GetCopiesOf(sound))
    {
        if (pCopy->IsPlaying())
            asPositions.push_back(FormatString("%.3f", pCopy->GetPositionSeconds()));
    }

    // The c_str() pointers into temporary strings stay valid until this whole expression ends,
    // which is after FormatString has used them.
    return FormatString("%i: %s\n%s\n%s\n(%s)\n%s", iSlot + 1, GetPathBaseName(sound.GetLoadedFilePath()).c_str(),
                        sound.IsPlaying() ? "Playing" : "Stopped", DescribeStopMode(sound.GetParams().m_StopMode),
                        asPositions.empty() ? "none playing" : JoinStrings(", ", asPositions).c_str(),
                        iSlot == m_iSelected ? "^^^^^^" : "");
}

void ScreenTestSound::Update(float fDeltaTime)
{
    ScreenTestPage::Update(fDeltaTime);
    for (int i = 0; i < NUM_SLOTS; ++i)
        m_textStatus[i].SetText(DescribeSlot(i));
}

void ScreenTestSound::SetStopMode(StopMode mode)
{
    // Starts from the sound's present parameters, so that only the stop mode changes.
    CoreSoundParams params = m_Sounds[m_iSelected].GetParams();
    params.m_StopMode = mode;
    m_Sounds[m_iSelected].SetParams(params);
}

void ScreenTestSound::Input(const ScreenInput& input)
{
    // The cases below compare the button with characters, which makes sense only for a keyboard.
    if (!input.IsFirstPress() || input.DeviceI.device != DEVICE_KEYBOARD)
        return;

    switch (const DeviceButton key = input.DeviceI.button)
    {
    case 'p': return m_Sounds[m_iSelected].Play();
    case 's': return m_Sounds[m_iSelected].Stop();
    case 'a': return SetStopMode(STOPMODE_STOP);
    case 'l': return SetStopMode(STOPMODE_LOOP);
    case 'c': return SetStopMode(STOPMODE_CONTINUE);
    default:
        // The upper bound is '6' and is itself excluded. The key 3 gives slot 2, and other keys
        // leave the selection alone.
        if (key >= '1' && key < '1' + NUM_SLOTS)
            m_iSelected = key - '1';
    }
}
