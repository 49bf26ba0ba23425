#pragma once

#include "core/CStdStr.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

struct CoreColor;

enum ElementCategory
{
    EC_BGANIMATIONS,
    EC_FONTS,
    EC_GRAPHICS,
    EC_NUMBERS,
    EC_SOUNDS,
    EC_OTHER,
    NUM_ELEMENT_CATEGORIES
};

// The look and flow of the game: metrics (texts by group and name) and element files. Both are searched through
// a chain that runs from the selected theme over its fallbacks to the theme "default", and through the groups
// that a group names as its "Fallback".
//
// What is required and missing is put to the user as abort, retry or ignore; abort throws CoreException.
// Nothing can be read before the first SwitchThemeAndLanguage. Main thread only.
class ThemeManager
{
public:
    ThemeManager();
    ~ThemeManager();

    static std::vector<CStdStr> GetThemeNames();
    static bool DoesThemeExist(const CStdStr& sTheme);
    static CStdStr GetThemeDirFromName(const CStdStr& sTheme);
    static CStdStr GetMetricsIniPath(const CStdStr& sTheme);
    static CStdStr GetLanguageIniPath(const CStdStr& sTheme, const CStdStr& sLanguage);
    static std::vector<CStdStr> GetLanguagesForTheme(const CStdStr& sTheme);

    // The languages of the current theme and of "default", sorted.
    std::vector<CStdStr> GetLanguages() const;
    bool DoesLanguageExist(const CStdStr& sLanguage) const;
    CStdStr GetCurThemeName() const { return m_sCurThemeName; }
    CStdStr GetCurLanguage() const { return m_sCurLanguage; }
    // The keys of the group "OptionNames" in all loaded themes.
    std::set<CStdStr> GetOptionNames() const;

    // A theme that does not exist becomes "default", a language "english".
    void SwitchThemeAndLanguage(const CStdStr& sTheme, const CStdStr& sLanguage);
    void ReloadMetrics();
    void NextTheme();

    bool HasMetric(const CStdStr& sGroup, const CStdStr& sName) const;
    CStdStr GetMetricRaw(const CStdStr& sGroup, const CStdStr& sName);
    // The text as it is shown: "::" becomes a line break and character markers are replaced.
    CStdStr GetMetric(const CStdStr& sGroup, const CStdStr& sName);
    // The theme's text for a name that the program uses inside, or the name itself when the theme gives none.
    CStdStr GetMetricOrName(const CStdStr& sGroup, const CStdStr& sName);
    int GetMetricI(const CStdStr& sGroup, const CStdStr& sName);
    float GetMetricF(const CStdStr& sGroup, const CStdStr& sName);
    bool GetMetricB(const CStdStr& sGroup, const CStdStr& sName);
    CoreColor GetMetricC(const CStdStr& sGroup, const CStdStr& sName);
    // A number that the code can use only from iLowest to iHighest: beyond them the nearer of the two, with one
    // warning for each theme load that names the metric.
    int GetMetricIWithin(const CStdStr& sGroup, const CStdStr& sName, int iLowest, int iHighest);
    // The number in the count metric sCountName, believed only as far as the things that it counts are there: the
    // largest n for which bIsThere(1) .. bIsThere(n) all hold, and a warning when that falls short of the count. So a
    // count of two billion costs no more than the parts that the theme really has.
    int GetCount(const CStdStr& sGroup, const CStdStr& sCountName, const std::function<bool(int)>& bIsThere);
    // The same for things that are the metrics sPrefix + n + sSuffix of the group.
    int GetCountOfMetrics(const CStdStr& sGroup, const CStdStr& sCountName, const CStdStr& sPrefix,
                          const CStdStr& sSuffix = "");

    // The file or folder whose name begins with "group name". Empty when it is optional and missing.
    CStdStr GetPath(ElementCategory category, const CStdStr& sGroup, const CStdStr& sName, bool bOptional = false);
    CStdStr GetPathB(const CStdStr& sGroup, const CStdStr& sName, bool bOptional = false);
    CStdStr GetPathF(const CStdStr& sGroup, const CStdStr& sName, bool bOptional = false);
    CStdStr GetPathG(const CStdStr& sGroup, const CStdStr& sName, bool bOptional = false);
    CStdStr GetPathS(const CStdStr& sGroup, const CStdStr& sName, bool bOptional = false);
    CStdStr GetPathO(const CStdStr& sGroup, const CStdStr& sName, bool bOptional = false);

    // Required elements named by one text, "group name". (These take no optional flag: a string literal in its
    // place would silently convert to bool.)
    CStdStr GetPathB(const CStdStr& sFileName) { return GetPathByFileName(EC_BGANIMATIONS, sFileName); }
    CStdStr GetPathF(const CStdStr& sFileName) { return GetPathByFileName(EC_FONTS, sFileName); }
    CStdStr GetPathG(const CStdStr& sFileName) { return GetPathByFileName(EC_GRAPHICS, sFileName); }
    CStdStr GetPathS(const CStdStr& sFileName) { return GetPathByFileName(EC_SOUNDS, sFileName); }
    CStdStr GetPathO(const CStdStr& sFileName) { return GetPathByFileName(EC_OTHER, sFileName); }
    CStdStr GetPathByFileName(ElementCategory category, const CStdStr& sFileName, bool bOptional = false);

private:
    struct Chain;

    void Load(const CStdStr& sTheme, const CStdStr& sLanguage);
    void ReloadFromDisk();
    std::optional<CStdStr> GetMetricRawRecursive(const CStdStr& sGroup, const CStdStr& sName, int iDepth = 0) const;
    CStdStr FindInChain(ElementCategory category, const CStdStr& sGroup, const CStdStr& sName);
    CStdStr GetPathToRawRecursive(const CStdStr& sTheme, ElementCategory category, CStdStr sGroup,
                                  const CStdStr& sName);
    CStdStr GetPathToRaw(const CStdStr& sTheme, ElementCategory category, const CStdStr& sGroup, const CStdStr& sName);
    CStdStr FollowRedirect(ElementCategory category, const CStdStr& sRedirectPath);
    CStdStr ReportMissingElement(ElementCategory category, const CStdStr& sFileName);

    CStdStr m_sCurThemeName;
    CStdStr m_sCurLanguage;
    std::unique_ptr<Chain> m_pChain;
    int m_iRedirectDepth = 0;
};

// "group name", or the name alone when the group is empty; and back, split at the first space.
CStdStr ClassAndElementToFileName(const CStdStr& sGroup, const CStdStr& sName);
void FileNameToClassAndElement(const CStdStr& sFileName, CStdStr& sGroupOut, CStdStr& sNameOut);

extern ThemeManager* THEME;
