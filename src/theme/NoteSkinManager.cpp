/*
 * Loads the note skins of one game into memory and answers look-ups of their metrics and files.
 * RefreshNoteSkinData must run first: it sets the current game, from which the folder paths are
 * built, and stores for each skin one merged set of metrics and one list of folders to search.
 * Metric look-ups read only the merged set, while GetPathTo searches the folders, follows
 * redirects and keeps the result in a path cache. When a required file is missing, a dialog
 * decides whether the search starts again with emptied caches or ends in an exception.
 */
#include "theme/NoteSkinManager.h"

#include "arch/Dialog/Dialog.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/IniFile.h"
#include "file/Redirect.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "theme/FolderNames.h"

#include <deque>

NoteSkinManager* NOTESKIN = nullptr;

namespace
{
constexpr const char* NOTESKINS_DIR = "NoteSkins/";
constexpr const char* BASE_NOTESKIN_NAME = "default";
constexpr const char* GLOBAL_BASE_NOTESKIN_DIR = "NoteSkins/common/default/";
constexpr const char* METRICS_FILE = "metrics.ini";

constexpr int FALLBACK_DEPTH_LIMIT = 20;
constexpr int MAX_REDIRECTS = 20;

CStdStr GetGameDir(const Game* pGame)
{
    ASSERT(pGame);
    return CStdStr(NOTESKINS_DIR) + pGame->m_szName + "/";
}
} // namespace

struct NoteSkinManager::NoteSkinData
{
    // The folder's metrics and files take precedence over those added before.
    void AddFolder(const CStdStr& sDir)
    {
        m_metrics.ReadFile(sDir + METRICS_FILE);
        m_vsDirSearchOrder.push_front(sDir);
    }

    // The shared folder has one file for all buttons, so it is searched under a name of its own.
    CStdStr FindFile(const CStdStr& sFileName, const CStdStr& sSharedFileName) const
    {
        for (const CStdStr& sDir : m_vsDirSearchOrder)
        {
            // For the button "Left" and the element "tap note", a skin's folder is searched for
            // "Left tap note" and the shared one for "Fallback tap note". The folders are told
            // apart by comparing text, so the shared one must be added as exactly
            // GLOBAL_BASE_NOTESKIN_DIR.
            CStdStr sPath = GetPathFromDirAndFile(sDir, sDir == GLOBAL_BASE_NOTESKIN_DIR ? sSharedFileName : sFileName);
            if (!sPath.empty())
                return sPath;
        }
        return "";
    }

    IniFile m_metrics;
    std::deque<CStdStr> m_vsDirSearchOrder;
};

NoteSkinManager::NoteSkinManager() = default;

NoteSkinManager::~NoteSkinManager() = default;

void NoteSkinManager::RefreshNoteSkinData(const Game* pGame)
{
    // Must be set before the loop, because GetNoteSkinDir builds the paths of the skins being
    // loaded from it.
    m_pCurGame = pGame;
    m_mapPathCache.clear();
    m_mapNameToData.clear();
    for (const CStdStr& sSkin : ListFolderNames(GetGameDir(pGame)))
        m_mapNameToData[ToLowerCopy(sSkin)] = LoadNoteSkinData(ToLowerCopy(sSkin));
}

std::unique_ptr<NoteSkinManager::NoteSkinData> NoteSkinManager::LoadNoteSkinData(const CStdStr& sSkin) const
{
    auto pData = std::make_unique<NoteSkinData>();
    // Folders are added from the weakest to the strongest. A skin X that names Y ends up with the
    // search order X, Y, "default", shared folder. The skin "default" gets its own folder twice,
    // which merely repeats a search.
    pData->AddFolder(GLOBAL_BASE_NOTESKIN_DIR);
    pData->AddFolder(GetNoteSkinDir(BASE_NOTESKIN_NAME));
    LoadNoteSkinDataRecursive(sSkin, *pData, 1);
    return pData;
}

void NoteSkinManager::LoadNoteSkinDataRecursive(const CStdStr& sSkin, NoteSkinData& data, int iDepth) const
{
    // The depth starts at 1, so 19 skins in a row can be loaded and a twentieth throws.
    if (iDepth == FALLBACK_DEPTH_LIMIT)
        CoreException::Throw("Circular NoteSkin fallback references detected.");

    // Read apart from data, which already holds the metrics of "default": a FallbackNoteSkin set
    // there would otherwise be taken for this skin's own.
    IniFile ownMetrics;
    ownMetrics.ReadFile(GetNoteSkinDir(sSkin) + METRICS_FILE);
    if (CStdStr sFallback; ownMetrics.GetValue("Global", "FallbackNoteSkin", sFallback))
        LoadNoteSkinDataRecursive(sFallback, data, iDepth + 1);
    // Only after the recursion, so that the skin is put before the one it falls back to.
    data.AddFolder(GetNoteSkinDir(sSkin));
}

CStdStr NoteSkinManager::GetNoteSkinDir(const CStdStr& sSkin) const
{
    return GetGameDir(m_pCurGame) + sSkin + "/";
}

// The current game's names come from the loaded skins, in lower case and in the order of the map.
// Those of another game are listed from its folder, without loading its skins.
std::vector<CStdStr> NoteSkinManager::GetNoteSkinNames(const Game* pGame, bool bHideDefault) const
{
    std::vector<CStdStr> asNames;
    if (pGame == m_pCurGame)
        for (const auto& [sName, pData] : m_mapNameToData)
            asNames.push_back(sName);
    else
        asNames = ListFolderNames(GetGameDir(pGame));

    // std::erase returns how many names it removed, so "default" is put in front only if it was in
    // the list.
    if (std::erase(asNames, BASE_NOTESKIN_NAME) != 0 && !(bHideDefault && PREFSMAN->m_bHideDefaultNoteSkin))
        asNames.insert(asNames.begin(), BASE_NOTESKIN_NAME);
    return asNames;
}

std::vector<CStdStr> NoteSkinManager::GetNoteSkinNames() const
{
    return GetNoteSkinNames(GAMESTATE->m_pCurGame);
}

bool NoteSkinManager::DoesNoteSkinExist(const CStdStr& sSkin) const
{
    return ContainsName(GetNoteSkinNames(), sSkin);
}

// Expects the lower-case name under which the skin was stored; returns null for one that is not
// loaded.
const NoteSkinManager::NoteSkinData* NoteSkinManager::FindSkin(const CStdStr& sSkin) const
{
    const auto it = m_mapNameToData.find(sSkin);
    return it == m_mapNameToData.end() ? nullptr : it->second.get();
}

CStdStr NoteSkinManager::GetMetric(const CStdStr& sSkin, const CStdStr& sGroup, const CStdStr& sName) const
{
    const NoteSkinData* pSkin = FindSkin(ToLowerCopy(sSkin));
    ASSERT_M(pSkin, "The note skin '" + sSkin + "' is not loaded");

    CStdStr sValue;
    if (!pSkin->m_metrics.GetValue(sGroup, sName, sValue) && !pSkin->m_metrics.GetValue("NoteDisplay", sName, sValue))
        CoreException::Throw("Could not read metric '[%s] %s' or '[NoteDisplay] %s' in '%s'", sGroup.c_str(),
                             sName.c_str(), sName.c_str(), sSkin.c_str());
    return sValue;
}

int NoteSkinManager::GetMetricI(const CStdStr& sSkin, const CStdStr& sGroup, const CStdStr& sName) const
{
    return StringToInt(GetMetric(sSkin, sGroup, sName));
}

float NoteSkinManager::GetMetricF(const CStdStr& sSkin, const CStdStr& sGroup, const CStdStr& sName) const
{
    return StringToFloat(GetMetric(sSkin, sGroup, sName));
}

bool NoteSkinManager::GetMetricB(const CStdStr& sSkin, const CStdStr& sGroup, const CStdStr& sName) const
{
    // 0 is false and any other number, such as 2 or -1, is true.
    return GetMetricI(sSkin, sGroup, sName) != 0;
}

CStdStr NoteSkinManager::GetPathFromDirAndFile(const CStdStr& sDir, const CStdStr& sFileName)
{
    std::vector<CStdStr> asMatches;
    // The trailing "*" lets callers leave out the extension, but it also matches longer names.
    // With several matches the user is told and the first one is used.
    ListDirectory(sDir + sFileName + "*", asMatches, false, true);
    if (asMatches.size() > 1)
        Dialog::OK("Multiple files match '" + sDir + sFileName + "'.  Please remove all but one of these files.");
    return asMatches.empty() ? "" : asMatches.front();
}

// A note has no placeholder, so ignoring is as fatal as aborting.
void NoteSkinManager::RetryOrThrow(const CStdStr& sMessage)
{
    if (Dialog::AbortRetryIgnore(sMessage) != Dialog::retry)
        CoreException::Throw("%s", sMessage.c_str());
    // Getting here means retry. The cached directory listings must go too, or a file that the user
    // has just added could stay unseen.
    FlushAllDirCaches();
    m_mapPathCache.clear();
}

// Empty when a redirect is broken and the user wants to retry.
CStdStr NoteSkinManager::FollowRedirects(const NoteSkinData& skin, CStdStr sPath)
{
    // Twenty redirects in a row are followed; if the twentieth leads to yet another, it throws.
    for (int i = 0; GetFileExtension(sPath) == "redir"; ++i)
    {
        if (i == MAX_REDIRECTS)
            CoreException::Throw("NoteSkinManager:  The redirect '%s' leads back to itself.", sPath.c_str());

        const CStdStr sTarget = GetRedirContents(sPath);
        // A redirect names its target in full, so the same name is used in the shared folder. The
        // search begins again at the skin's first folder, not at the one that holds the redirect.
        const CStdStr sFound = sTarget.empty() ? "" : skin.FindFile(sTarget, sTarget);
        if (sFound.empty())
            RetryOrThrow(FormatString("NoteSkinManager:  The redirect '%s' points to the file '%s', which does not "
                                      "exist. Verify that this redirect is correct.",
                                      sPath.c_str(), sTarget.c_str()));
        sPath = sFound;
    }
    return sPath;
}

CStdStr NoteSkinManager::GetPathTo(const CStdStr& sSkin, const CStdStr& sButton, const CStdStr& sElement,
                                   bool bOptional)
{
    const CStdStr sKey = sSkin + "/" + sButton + "/" + sElement;
    if (const auto it = m_mapPathCache.find(sKey); it != m_mapPathCache.end())
        return it->second;

    // Stays valid through the retries below, since RetryOrThrow clears the path cache but not the
    // loaded skins.
    const NoteSkinData* pSkin = FindSkin(sSkin);
    for (;;)
    {
        const CStdStr sFile = pSkin ? pSkin->FindFile(sButton + " " + sElement, "Fallback " + sElement) : "";
        // The empty result is cached as well, which spares optional elements a new search on each
        // call.
        if (sFile.empty() && bOptional)
            return m_mapPathCache[sKey] = "";

        if (sFile.empty())
            RetryOrThrow(FormatString("The NoteSkin element '%s %s' could not be found in '%s', '%s', or '%s'.",
                                      sButton.c_str(), sElement.c_str(), GetNoteSkinDir(sSkin).c_str(),
                                      GetNoteSkinDir(BASE_NOTESKIN_NAME).c_str(), GLOBAL_BASE_NOTESKIN_DIR));
        else if (const CStdStr sPath = FollowRedirects(*pSkin, sFile); !sPath.empty())
            return m_mapPathCache[sKey] = sPath;
    }
}
