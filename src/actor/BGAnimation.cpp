/*
 * Builds the layers of a scene from a folder, a picture or a movie. A folder with an INI file is
 * read section by section, and a section may import another folder, whose layers join the same
 * scene. Without an INI file, the folder's pictures and movies become layers in the order of their
 * names. The layers have to be loaded before the length and the scroller are worked out, since
 * both can depend on them.
 */
#include "actor/BGAnimation.h"

#include "actor/ActorFactory.h"
#include "actor/BGAnimationLayer.h"
#include "arch/Dialog/Dialog.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/IniFile.h"

#include <cmath>

namespace
{
constexpr const char* MAIN_SECTION = "BGAnimation";
constexpr int MAX_LAYER_NUMBER = 999;
// Far more than any scene needs. Folders that import each other many times over would otherwise take hours to load.
constexpr int MAX_IMPORTED_FOLDERS = 500;

CStdStr RequireFolder(CStdStr sDir)
{
    if (!sDir.ends_with('/'))
        sDir += '/';
    if (!IsDirectory(sDir))
        CoreException::Throw("%s isn't a directory", sDir.c_str());
    return sDir;
}

// The value passed in is the default, which stays in force after the dialog has named the missing
// key.
template <typename T>
T ReadScrollerValue(const IniFile& ini, const CStdStr& sKey, T value)
{
    if (!ini.GetValue("Scroller", sKey, value))
        Dialog::OK(FormatString("File '%s' is missing the value Scroller::%s", ini.GetPath().c_str(), sKey.c_str()));
    return value;
}

CoreVector3 ReadScrollerVector(const IniFile& ini, const CStdStr& sKey)
{
    return {ReadScrollerValue(ini, sKey + "X", 0.f), ReadScrollerValue(ini, sKey + "Y", 0.f),
            ReadScrollerValue(ini, sKey + "Z", 0.f)};
}
} // namespace

// Screens wait this long for the animation, so it must be a time that passes.
float BGAnimation::ReadLengthSeconds(const IniFile& ini) const
{
    float fSeconds = 0;
    if (!ini.GetValue(MAIN_SECTION, "LengthSeconds", fSeconds))
        return GetTweenTimeLeft();
    // Infinity and NaN fail isfinite, and a negative length fails the comparison, so they fall
    // through to the layers' tween time.
    if (std::isfinite(fSeconds) && fSeconds >= 0)
        return fSeconds;

    LOG->Warn("The LengthSeconds of '%s' is not a length of time; its layers' commands give the length instead.",
              ini.GetPath().c_str());
    return GetTweenTimeLeft();
}

BGAnimationLayer& BGAnimation::AddLayer()
{
    return AddOwnedChild(std::make_unique<BGAnimationLayer>(m_bGeneric));
}

void BGAnimation::LoadFromStaticGraphic(const CStdStr& sPath)
{
    Unload();
    AddLayer().LoadFromStaticGraphic(sPath);
}

void BGAnimation::LoadFromMovie(const CStdStr& sMoviePath)
{
    Unload();
    AddLayer().LoadFromMovie(sMoviePath);
}

void BGAnimation::LoadFromVisualization(const CStdStr& sMoviePath)
{
    // This call unloads the old layers, so the movie's layer has to be added after it.
    LoadFromStaticGraphic(ActorUtil::GetSongBackgroundPath());
    AddLayer().LoadFromVisualization(sMoviePath);
}

void BGAnimation::LoadFromAniDir(const CStdStr& sAniDir)
{
    Unload();
    m_iFoldersImported = 0;
    if (sAniDir.empty())
        return;

    const CStdStr sDir = RequireFolder(sAniDir);
    if (!PathExists(sDir + INI_NAME))
        return AddLayersFromFiles(sDir);

    IniFile ini;
    ini.ReadFile(sDir + INI_NAME);
    AddLayersFromIni(sDir, ini);

    m_fLengthSeconds = ReadLengthSeconds(ini);
    if (bool bUseScroller; ini.GetValue(MAIN_SECTION, "UseScroller", bUseScroller) && bUseScroller)
        LoadScroller(ini);
    if (CStdStr sCommands; ini.GetValue(MAIN_SECTION, "InitCommand", sCommands))
        RunCommands(sCommands);
}

// Takes only the layers of an imported folder: its length, scroller and InitCommand are not read.
// The counter is shared by the whole load, so the 501st import throws even when the folders lie
// side by side and not inside each other.
void BGAnimation::AddLayersFromAniDir(const CStdStr& sAniDir)
{
    const ActorUtil::NestedLoad nested(sAniDir);
    if (++m_iFoldersImported > MAX_IMPORTED_FOLDERS)
        CoreException::Throw("The animation that '%s' belongs to imports too many folders.", sAniDir.c_str());
    const CStdStr sDir = RequireFolder(sAniDir);
    IniFile ini;
    ini.ReadFile(sDir + INI_NAME);
    AddLayersFromIni(sDir, ini);
}

void BGAnimation::AddLayersFromIni(const CStdStr& sAniDir, const IniFile& ini)
{
    if (!BGAnimationLayer::IsConditionMet(ini, MAIN_SECTION, {"Condition", "Cond"}))
        return;

    // Numbers may have gaps: with Layer1 and Layer3 alone, both load, in that order.
    for (int i = 1; i <= MAX_LAYER_NUMBER; ++i)
    {
        const CStdStr sLayer = "Layer" + std::to_string(i);
        if (!ini.GetSection(sLayer))
            continue;

        // An importing layer checks only Condition, and does so here; an ordinary one checks its
        // conditions in LoadFromIni.
        CStdStr sImport;
        if (!ini.GetValue(sLayer, "Import", sImport))
            AddLayer().LoadFromIni(ini, sLayer);
        else if (BGAnimationLayer::IsConditionMet(ini, sLayer, {"Condition"}))
            AddLayersFromAniDir(BGAnimationLayer::ResolvePath(sAniDir, sImport));
    }
}

void BGAnimation::AddLayersFromFiles(const CStdStr& sAniDir)
{
    std::vector<CStdStr> asPaths;
    for (const char* szMask : {"*.png", "*.jpg", "*.gif", "*.avi", "*.mpg", "*.mpeg", "*.sprite"})
        ListDirectory(sAniDir + szMask, asPaths, false, true);
    // The masks are listed one after the other, so without sorting the layers would be grouped by
    // file type.
    SortStrings(asPaths);

    for (const CStdStr& sPath : asPaths)
        if (!GetPathBaseName(sPath).starts_with('_'))
            AddLayer().LoadFromAniLayerFile(sPath);
}

void BGAnimation::LoadScroller(const IniFile& ini)
{
    const float fSecondsPerItem = ReadScrollerValue(ini, "SecondsPerItem", 1.f);
    const int iNumItemsToDraw = ReadScrollerValue(ini, "NumItemsToDraw", 7);
    const CoreVector3 vRotation = ReadScrollerVector(ini, "RotationDegrees");
    const CoreVector3 vTerm0 = ReadScrollerVector(ini, "TranslateTerm0");
    const CoreVector3 vTerm1 = ReadScrollerVector(ini, "TranslateTerm1");
    const CoreVector3 vTerm2 = ReadScrollerVector(ini, "TranslateTerm2");
    const float fPaddingStart = ReadScrollerValue(ini, "ItemPaddingStart", 0.f);
    const float fPaddingEnd = ReadScrollerValue(ini, "ItemPaddingEnd", 0.f);

    Load(fSecondsPerItem, iNumItemsToDraw, vRotation, vTerm0, vTerm1, vTerm2);
    // With 5 layers and a padding of 2 at both ends, it starts at item -2 and heads for 5 - 1 + 2
    // = 6. The layers must be loaded by now, as they are counted here.
    SetCurrentAndDestinationItem(TruncateToInt(-fPaddingStart));
    SetDestinationItem(TruncateToInt(std::ssize(m_SubActors) - 1 + fPaddingEnd));
}
