/*
 * Finds the files of one character on disk. Load must come first, because it stores the folder
 * from which every getter builds its path. The getters keep no result: each call looks at the disk
 * again, so files added later are found.
 */
#include "song/Character.h"

#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/IniFile.h"
#include "file/Redirect.h"
#include "song/FindFiles.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr const char* FOLDERS_2D[] = {"2DFail", "2DFever",    "2DGood",  "2DMiss",
                                      "2DWin",  "2DWinFever", "2DGreat", "2DIdle"};

// The stem may hold a wildcard, as the one for the head picture does.
CStdStr FindImage(const CStdStr& sStem)
{
    return FindFirstFile(sStem, {".png", ".jpg", ".gif", ".bmp"});
}

// The test for an empty list also keeps the remainder from dividing by zero. The file picked may
// be a redirect, which is followed before the path is returned.
CStdStr PickAnimation(const CStdStr& sDir)
{
    const std::vector<CStdStr> asPaths = ListFiles(sDir + "*");
    return asPaths.empty() ? CStdStr() : ResolveRedirectOrWarn(asPaths[std::rand() % asPaths.size()]);
}
} // namespace

bool Character::Load(CStdStr sCharDir)
{
    if (!sCharDir.ends_with('/'))
        sCharDir += '/';
    // Folder and name are set before the ini file is read, so they hold the new values even when
    // Load gives false.
    m_sCharDir = sCharDir;
    m_sName = GetPathBaseName(sCharDir);

    IniFile ini;
    if (!ini.ReadFile(m_sCharDir + "character.ini"))
        return false;
    for (int iLevel = 0; iLevel < NUM_ATTACK_LEVELS; ++iLevel)
    {
        // The file counts from 1 and the array from 0: Level1Attack3 goes to m_sAttacks[0][2].
        for (int i = 0; i < ATTACKS_PER_LEVEL; ++i)
            ini.GetValue("Character", FormatString("Level%dAttack%d", iLevel + 1, i + 1), m_sAttacks[iLevel][i]);
    }
    return true;
}

CStdStr Character::GetModelPath() const
{
    const CStdStr sPath = m_sCharDir + "model.txt";
    return PathExists(sPath) ? sPath : CStdStr();
}

CStdStr Character::GetRestAnimationPath() const
{
    return PickAnimation(m_sCharDir + "Rest/");
}

CStdStr Character::GetWarmUpAnimationPath() const
{
    return PickAnimation(m_sCharDir + "WarmUp/");
}

CStdStr Character::GetDanceAnimationPath() const
{
    return PickAnimation(m_sCharDir + "Dance/");
}

bool Character::Has2DAnimations() const
{
    // One folder with a BGAnimation.ini is enough; the others may be missing.
    return std::ranges::any_of(FOLDERS_2D, [this](const char* szFolder)
                               { return PathExists(m_sCharDir + szFolder + "/BGAnimation.ini"); });
}

// Falls back to the plain icon, which may be missing too, so the result can still be empty.
CStdStr Character::GetSongSelectIconPath() const
{
    const CStdStr sPath = FindImage(m_sCharDir + "selectmusicicon");
    return sPath.empty() ? GetIconPath() : sPath;
}

// Falls back to the card picture, not to the icon.
CStdStr Character::GetStageIconPath() const
{
    const CStdStr sPath = FindImage(m_sCharDir + "stageicon");
    return sPath.empty() ? GetCardPath() : sPath;
}

CStdStr Character::GetCardPath() const
{
    return FindImage(m_sCharDir + "card");
}

CStdStr Character::GetIconPath() const
{
    return FindImage(m_sCharDir + "icon");
}

CStdStr Character::GetTakingABreakPath() const
{
    return FindImage(m_sCharDir + "break");
}

CStdStr Character::GetHeadPath() const
{
    return FindImage(m_sCharDir + "head*");
}
