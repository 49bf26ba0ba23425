#include "actor/ConditionalBGA.h"

#include "actor/BgaCondInfo.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "theme/ThemeManager.h"

namespace
{
CStdStr GetSectionName(const CStdStr& sHeader)
{
    const std::vector<CStdStr> asOpened = SplitString(sHeader, "[");
    const std::vector<CStdStr> asNames = SplitString(asOpened.empty() ? "" : asOpened.front(), "]");
    return asNames.empty() ? "" : asNames.back();
}

std::vector<BgaCondInfo> ReadCandidates(CoreFile& file)
{
    std::vector<BgaCondInfo> candidates;
    for (CStdStr sLine; file.GetLine(sLine) > 0;)
    {
        sLine = sLine.substr(0, sLine.find_first_of("#/"));
        TrimRightChars(sLine);
        if (sLine.starts_with('['))
            candidates.emplace_back().m_sName = GetSectionName(sLine);
        else if (!candidates.empty())
            candidates.back().ReadLine(sLine);
    }
    return candidates;
}
} // namespace

void ConditionalBGA::Load(const CStdStr& sName)
{
    const CStdStr sPath = ThemeManager::GetThemeDirFromName(THEME->GetCurThemeName()) + sName + " ConditionalBGA.ini";
    LOG->Trace("ConditionalBGA Load:%s", sPath.c_str());
    CoreFile file;
    if (!file.Open(sPath))
        return LOG->Trace("ConditionalBGA File Not Found");

    for (const BgaCondInfo& info : ReadCandidates(file))
        CheckConditions(info);
    if (m_sBestBGA.empty())
        return;

    LOG->Info("Best Match BGA Was: %s", m_sBestBGA.c_str());
    m_BGAnimation.LoadFromAniDir(THEME->GetPathB(m_sBestBGA));
}

void ConditionalBGA::CheckConditions(const BgaCondInfo& info)
{
    LOG->Trace("Checking Conditions For BGA: %s", info.m_sName.c_str());
    if (!info.IsMet())
        return;
    LOG->Info("Valid");
    m_sBestBGA = info.m_sName;
}
