// The files of a profile's folder, and the order in which they are saved, checked and loaded.

#include "profile/Profile.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "file/CoreFileManager.h"
#include "file/FileContents.h"
#include "file/IniFile.h"
#include "file/XmlNode.h"
#include "file/XmlStreamWriter.h"
#include "profile/CryptManager.h"
#include "profile/ProfileManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <span>

namespace
{
constexpr const char* STATS_SIG = "Stats.xml.sig";
constexpr const char* STATS_XSL = "Stats.xsl";
constexpr const char* CATALOG_XML = "Catalog.xml";
constexpr const char* PUBLIC_KEY = "public.key";
constexpr const char* STYLE_SHEETS[] = {STATS_XSL, "Catalog.xsl", "Common.xsl"};
constexpr const char* SIGNED_FILES[] = {STATS_XML, STATS_SIG, DONT_SHARE_SIG};
constexpr const char* EDITABLE_SECTION = "Editable";

// A card may hold anything, and reading it must not hold up the game.
constexpr int MAX_EDITABLE_INI_BYTES = 2048;
constexpr int MAX_PLAYER_STATS_BYTES = 3072000;

constexpr size_t MAX_DISPLAY_NAME_LENGTH = 12;
constexpr int MIN_WEIGHT_POUNDS = 50;
constexpr int MAX_WEIGHT_POUNDS = 500;

// Keeps the first reason that a save gives, for whoever asked.
bool FailWith(CStdStr* pError, const CStdStr& sReason)
{
    if (pError && pError->empty())
        *pError = sReason;
    return false;
}

bool CheckSize(const CStdStr& sPath, int iMaxBytes)
{
    if (GetFileSizeOfPath(sPath) <= iMaxBytes)
        return true;
    LOG->Warn("The file '%s' is unreasonably large.  It won't be loaded.", sPath.c_str());
    return false;
}

// The statistics are signed, and their signature is signed again. A player who passes on the first two files but not
// the last can prove the scores without letting anyone else load them.
bool SignStats(const CStdStr& sDir)
{
    if (!CryptManager::SignFileToFile(sDir + STATS_XML, sDir + STATS_SIG))
        return false;
    FILEMAN->FlushDirCache(sDir);
    return CryptManager::SignFileToFile(sDir + STATS_SIG, sDir + DONT_SHARE_SIG);
}

bool CheckSignatures(const CStdStr& sDir)
{
    const CStdStr sStats = sDir + STATS_XML;
    const CStdStr sSignature = sDir + STATS_SIG;

    LOG->Trace("Verifying don't share signature");
    if (!CryptManager::VerifyFileWithFile(sSignature, sDir + DONT_SHARE_SIG))
    {
        LOG->Warn("The don't share check for '%s' failed.  Data will be ignored.", sSignature.c_str());
        return false;
    }
    LOG->Trace("Done.");

    LOG->Trace("Verifying stats.xml signature");
    if (!CryptManager::VerifyFileWithFile(sStats, sSignature))
    {
        LOG->Warn("The signature check for '%s' failed.  Data will be ignored.", sStats.c_str());
        return false;
    }
    LOG->Trace("Done.");
    return true;
}

CStdStr FindUnusedRejectedPrefix(const CStdStr& sDir, std::span<const char* const> names)
{
    for (int i = 1;; ++i)
    {
        const CStdStr sPrefix = sDir + FormatString("Rejected%d.", i);
        if (std::ranges::none_of(names, [&](const char* szName) { return PathExists(sPrefix + szName); }))
            return sPrefix;
    }
}

// Files that were refused on loading are copied aside as "Rejected<n>.<name>" before a save replaces them, so that
// someone can still rescue what they hold. False, with a warning, when a copy couldn't be made.
bool KeepRejectedFiles(const CStdStr& sDir, std::span<const char* const> names)
{
    const CStdStr sPrefix = FindUnusedRejectedPrefix(sDir, names);
    for (const char* szName : names)
    {
        if (!IsRegularFile(sDir + szName))
            continue;
        if (!CopyFileContents(sDir + szName, sPrefix + szName))
        {
            LOG->Warn("Couldn't keep a copy of '%s%s'.  It won't be overwritten.", sDir.c_str(), szName);
            return false;
        }
        LOG->Warn("The file '%s%s' is kept as '%s%s'.", sDir.c_str(), szName, sPrefix.c_str(), szName);
    }
    return true;
}

// They may be years of play that only lack the right key.
bool KeepRejectedStats(const CStdStr& sDir)
{
    return KeepRejectedFiles(sDir, SIGNED_FILES);
}

// A player who wrote a long file by hand must not lose it to the next save, even though it isn't read.
bool KeepRefusedEditableIni(const CStdStr& sDir)
{
    constexpr const char* EDITABLE_FILES[] = {EDITABLE_INI};
    if (GetFileSizeOfPath(sDir + EDITABLE_INI) <= MAX_EDITABLE_INI_BYTES)
        return true;
    return KeepRejectedFiles(sDir, EDITABLE_FILES);
}
} // namespace

bool Profile::LoadAllFromDir(const CStdStr& sDir, bool bRequireSignature)
{
    LOG->Trace("Profile::LoadAllFromDir( %s )", sDir.c_str());
    InitAll();
    LoadEditableDataFromDir(sDir);

    const bool bRejected = IsRegularFile(sDir + STATS_XML) && !LoadStatsFromDir(sDir, bRequireSignature);
    m_sRejectedStatsDir = bRejected ? sDir : "";
    return true;
}

// False when the file was refused or is damaged, so that it may hold more than the profile now does.
bool Profile::LoadStatsFromDir(const CStdStr& sDir, bool bRequireSignature)
{
    const CStdStr sPath = sDir + STATS_XML;
    if (!IsMachine() && !CheckSize(sPath, MAX_PLAYER_STATS_BYTES))
        return false;
    if (bRequireSignature && !CheckSignatures(sDir))
        return false;

    LOG->Trace("Loading %s", sPath.c_str());
    XmlNode root;
    XmlParseOptions parse;
    if (!root.LoadFromFile(sPath, &parse))
    {
        LOG->Warn("Couldn't open file '%s' for reading.", sPath.c_str());
        return false;
    }
    LOG->Trace("Done.");
    return LoadStatsXmlFromNode(&root, sPath) && parse.error == XML_ERROR_NONE;
}

bool Profile::SaveAllToDir(const CStdStr& sDir, bool bSignData, CStdStr* pError)
{
    ASSERT(PROFILEMAN != nullptr);
    m_sLastPlayedMachineGuid = PROFILEMAN->GetMachineProfile()->m_sGuid;
    m_LastPlayedDate = DateTime::GetNowDate();

    const bool bSavedEditable = SaveEditableDataToDir(sDir, pError);
    const bool bSavedStats = SaveStatsToDir(sDir, bSignData, pError);
    SaveStatsWebPageToDir(sDir);
    ProbeDirectoryWrite(sDir + EDITS_SUBDIR);
    ProbeDirectoryWrite(sDir + SCREENSHOTS_SUBDIR);
    return bSavedEditable && bSavedStats;
}

bool Profile::SaveStatsToDir(const CStdStr& sDir, bool bSignData, CStdStr* pError)
{
    // Statistics that can't be signed would be refused on the next load and copied aside at every save after it.
    // What is there stays as it is, to be read again once the keys are mended.
    if (bSignData && CryptManager::KeysMismatch())
        return FailWith(pError, "The signing keys don't match");
    if (sDir == m_sRejectedStatsDir)
    {
        if (!KeepRejectedStats(sDir))
            return FailWith(pError, "The refused statistics couldn't be kept");
        m_sRejectedStatsDir.clear();
    }

    XmlWriteOptions options;
    options.sStyleSheet = STATS_XSL;
    options.bTabs = false;
    bool bWritten = false;
    CStdStr sWriteError;
    {
        XmlStreamWriter writer(sDir + STATS_XML, options);
        writer.Write(*SaveStatsXmlCreateNode());
        bWritten = writer.Close();
        sWriteError = writer.GetError();
    }
    FILEMAN->FlushDirCache(sDir);
    if (!bWritten)
        return FailWith(pError, sWriteError);
    return !bSignData || SignStats(sDir) || FailWith(pError, "The statistics couldn't be signed");
}

void Profile::LoadEditableDataFromDir(const CStdStr& sDir)
{
    const CStdStr sPath = sDir + EDITABLE_INI;
    if (!CheckSize(sPath, MAX_EDITABLE_INI_BYTES))
        return;

    IniFile ini;
    ini.ReadFile(sPath);
    ini.GetValue(EDITABLE_SECTION, "DisplayName", m_sDisplayName);
    ini.GetValue(EDITABLE_SECTION, "LastUsedHighScoreName", m_sLastUsedHighScoreName);
    ini.GetValue(EDITABLE_SECTION, "WeightPounds", m_iWeightPounds);

    m_sDisplayName = WideToUtf8(Utf8ToWide(m_sDisplayName).substr(0, MAX_DISPLAY_NAME_LENGTH));
    if (m_iWeightPounds != 0)
        m_iWeightPounds = std::clamp(m_iWeightPounds, MIN_WEIGHT_POUNDS, MAX_WEIGHT_POUNDS);
}

bool Profile::SaveEditableDataToDir(const CStdStr& sDir, CStdStr* pError) const
{
    if (!KeepRefusedEditableIni(sDir))
        return FailWith(pError, "The refused settings couldn't be kept");

    IniFile ini;
    ini.SetValue(EDITABLE_SECTION, "DisplayName", m_sDisplayName);
    ini.SetValue(EDITABLE_SECTION, "LastUsedHighScoreName", m_sLastUsedHighScoreName);
    ini.SetValue(EDITABLE_SECTION, "WeightPounds", m_iWeightPounds);
    return ini.WriteFile(sDir + EDITABLE_INI) || FailWith(pError, ini.GetError());
}

void Profile::SaveStatsWebPageToDir(const CStdStr& sDir) const
{
    // The page is a nicety: a theme without it must not stand in the way of a save.
    for (const char* szName : STYLE_SHEETS)
        if (const CStdStr sSource = THEME->GetPathO("Profile", szName, true); !sSource.empty())
            CopyFileContents(sSource, sDir + szName);
    CopyFileContents(CStdStr("Data/") + CATALOG_XML, sDir + CATALOG_XML);
}

void Profile::SavePublicKeyToDir(const CStdStr& sDir) const
{
    if (PREFSMAN->m_bSignProfileData && IsRegularFile(CryptManager::GetPublicKeyFileName()))
        CopyFileContents(CryptManager::GetPublicKeyFileName(), sDir + PUBLIC_KEY);
}

CStdStr Profile::GetProfileDisplayNameFromDir(const CStdStr& sDir)
{
    Profile profile;
    profile.LoadEditableDataFromDir(sDir);
    return profile.GetDisplayName();
}
