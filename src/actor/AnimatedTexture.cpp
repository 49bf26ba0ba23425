/*
 * Plays a list of textures, each shown for its own delay, and works out how far the picture has
 * scrolled. Load fills the list from a single picture or from an ini file. The position is held as
 * the current frame and the seconds spent in it, which Update, SetState and
 * SetSecondsIntoAnimation change.
 */
#include "actor/AnimatedTexture.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "display/CoreTextureID.h"
#include "display/SharedTexture.h"
#include "file/IniFile.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* SECTION = "AnimatedTexture";
constexpr int MAX_FRAMES = 1000;
} // namespace

void AnimatedTexture::Load(const CStdStr& sPath)
{
    ASSERT(m_vFrames.empty());
    // The whole path is searched, so a folder's name counts too.
    m_bSphereMapped = sPath.Find("sphere") != -1;
    if (GetFileExtension(sPath).EqualsNoCase("ini"))
        LoadFromIni(sPath);
    else
        AddFrame(sPath, 1);
}

void AnimatedTexture::LoadFromIni(const CStdStr& sPath)
{
    IniFile ini;
    if (!ini.ReadFile(sPath))
        CoreException::Throw("Error reading %s: %s", sPath.c_str(), ini.GetError().c_str());
    if (!ini.GetSection(SECTION))
        CoreException::Throw("The animated texture file '%s' doesn't contain a section called 'AnimatedTexture'.",
                             sPath.c_str());

    ini.GetValue(SECTION, "TexVelocityX", m_vTexVelocity.x);
    ini.GetValue(SECTION, "TexVelocityY", m_vTexVelocity.y);
    // Frames are numbered from Frame0000 without gaps. The first number that lacks its Frame or
    // its Delay ends the list, and any later ones are ignored.
    for (int i = 0; i < MAX_FRAMES; ++i)
    {
        CStdStr sFile;
        float fDelay = 0;
        if (!ini.GetValue(SECTION, FormatString("Frame%04d", i), sFile) ||
            !ini.GetValue(SECTION, FormatString("Delay%04d", i), fDelay))
            break;
        AddFrame(GetPathDirName(sPath) + sFile, fDelay);
    }
}

void AnimatedTexture::AddFrame(const CStdStr& sPath, float fDelay)
{
    CoreTextureID id(sPath);
    id.bMipMaps = true;
    id.bStretch = true;
    id.bHotPinkColorKey = true;
    m_vFrames.push_back({LoadSharedTexture(id), fDelay});
}

float AnimatedTexture::SumDelays(int iNumFrames) const
{
    float fSeconds = 0;
    for (int i = 0; i < iNumFrames; ++i)
        fSeconds += m_vFrames[i].fDelay;
    return fSeconds;
}

void AnimatedTexture::Update(float fDeltaTime)
{
    if (m_vFrames.empty())
        return;
    m_fSecsIntoFrame += fDeltaTime;
    // The time left over is carried on: with a delay of 0.1, 0.13 seconds lead to 0.03 in the next
    // frame. A call advances by one frame at most.
    if (const float fDelay = m_vFrames[m_iCurState].fDelay; m_fSecsIntoFrame > fDelay)
    {
        m_fSecsIntoFrame -= fDelay;
        m_iCurState = (m_iCurState + 1) % GetNumStates();
    }
}

void AnimatedTexture::SetState(int iState)
{
    // Out-of-range states go to the nearest end, and an empty list gives 0. The seconds into the
    // frame are kept.
    m_iCurState = std::max(0, std::min(iState, GetNumStates() - 1));
}

void AnimatedTexture::SetSecondsIntoAnimation(float fSeconds)
{
    const float fLength = GetAnimationLengthSeconds();
    // Whole cycles are dropped, then the loop walks through the delays. With delays of 0.5, 0.25
    // and 0.25, 2.6 seconds become 0.6, which is 0.1 into the second frame.
    m_fSecsIntoFrame = fLength > 0 ? std::fmod(fSeconds, fLength) : 0;
    m_iCurState = 0;
    while (m_iCurState + 1 < GetNumStates() && m_fSecsIntoFrame > m_vFrames[m_iCurState].fDelay)
        m_fSecsIntoFrame -= m_vFrames[m_iCurState++].fDelay;
}

CoreTexture* AnimatedTexture::GetCurrentTexture() const
{
    return m_vFrames.empty() ? nullptr : m_vFrames[m_iCurState].pTexture.get();
}

CoreVector2 AnimatedTexture::GetScroll() const
{
    const float fLength = GetAnimationLengthSeconds();
    // The velocity is the distance per cycle, not per second: at 2, the scroll is 1 halfway
    // through, however long the cycle lasts. A length of zero gives no scroll and avoids the
    // division.
    return fLength > 0 ? m_vTexVelocity * (GetSecondsIntoAnimation() / fLength) : CoreVector2();
}
