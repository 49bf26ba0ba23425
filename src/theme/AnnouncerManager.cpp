/*
 * Keeps the name of the current announcer and finds the folders of its voice clips. An empty name
 * stands for no announcer throughout: it is accepted as existing, it is part of the cycle, and it
 * yields no path. The list of names is asked for anew on each call rather than kept.
 */
#include "theme/AnnouncerManager.h"

#include "core/CoreLog.h"
#include "file/FileContents.h"
#include "theme/FolderNames.h"

AnnouncerManager* ANNOUNCER = nullptr;

namespace
{
constexpr const char* ANNOUNCERS_DIR = "Announcers/";
constexpr const char* EMPTY_ANNOUNCER_NAME = "Empty";

// Older voice packs name these folders differently.
constexpr std::pair<const char*, const char*> OLDER_FOLDER_NAMES[] = {
    {"ScreenSelectDifficulty comment beginner", "select difficulty comment beginner"},
    {"ScreenSelectDifficulty comment easy", "select difficulty comment easy"},
    {"ScreenSelectDifficulty comment medium", "select difficulty comment medium"},
    {"ScreenSelectDifficulty comment hard", "select difficulty comment hard"},
    {"ScreenSelectDifficulty comment oni", "select difficulty comment oni"},
    {"ScreenSelectDifficulty comment nonstop", "select difficulty comment nonstop"},
    {"ScreenSelectDifficulty comment endless", "select difficulty comment endless"},
    {"ScreenSelectDifficulty intro", "select difficulty intro"},
    {"ScreenSelectStyle intro", "select style intro"},
    {"ScreenSelectStyle comment single", "select style comment single"},
    {"ScreenSelectStyle comment double", "select style comment double"},
    {"ScreenSelectStyle comment solo", "select style comment solo"},
    {"ScreenSelectStyle comment versus", "select style comment versus"},
};
} // namespace

AnnouncerManager::AnnouncerManager()
{
    LOG->Trace("AnnouncerManager::AnnouncerManager()");
}

CStdStr AnnouncerManager::GetAnnouncerDirFromName(const CStdStr& sAnnouncer)
{
    return ANNOUNCERS_DIR + sAnnouncer + "/";
}

std::vector<CStdStr> AnnouncerManager::GetAnnouncerNames()
{
    std::vector<CStdStr> asNames = ListFolderNames(ANNOUNCERS_DIR);
    // The folder of this name is left out whatever its case, so it can be neither listed nor
    // chosen.
    std::erase_if(asNames, [](const CStdStr& s) { return s.EqualsNoCase(EMPTY_ANNOUNCER_NAME); });
    return asNames;
}

bool AnnouncerManager::DoesAnnouncerExist(const CStdStr& sAnnouncer)
{
    return sAnnouncer.empty() || ContainsName(GetAnnouncerNames(), sAnnouncer);
}

void AnnouncerManager::SwitchAnnouncer(const CStdStr& sAnnouncer)
{
    // An unknown name, such as one from old settings, turns the announcer off rather than leaving
    // the previous one in place.
    m_sCurAnnouncerName = DoesAnnouncerExist(sAnnouncer) ? sAnnouncer : "";
}

void AnnouncerManager::NextAnnouncer()
{
    const std::vector<CStdStr> asNames = GetAnnouncerNames();
    if (asNames.empty())
        return;
    // With two announcers the cycle runs from none to the first, the second and back to none.
    const size_t iNext = m_sCurAnnouncerName.empty() ? 0 : IndexOfName(asNames, m_sCurAnnouncerName) + 1;
    m_sCurAnnouncerName = iNext == asNames.size() ? "" : asNames[iNext % asNames.size()];
}

CStdStr AnnouncerManager::GetPathTo(const CStdStr& sAnnouncer, const CStdStr& sFolder)
{
    // Without this, the path would lead into the announcers' own parent folder.
    if (sAnnouncer.empty())
        return "";

    const CStdStr sDir = GetAnnouncerDirFromName(sAnnouncer);
    // The current folder name wins if there is anything in it; the older one is tried only after
    // that. If neither has files, the empty result tells the caller that there is nothing to play.
    if (!DirectoryIsEmpty(sDir + sFolder + "/"))
        return sDir + sFolder + "/";
    for (const auto& [szCurrent, szOlder] : OLDER_FOLDER_NAMES)
        if (sFolder.EqualsNoCase(szCurrent) && !DirectoryIsEmpty(sDir + szOlder + "/"))
            return sDir + szOlder + "/";
    return "";
}
