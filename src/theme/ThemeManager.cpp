/*
 * Finds metrics and element files for the selected theme and the themes it falls back to. Load
 * reads that chain of themes with their language files into a Chain object, which also holds the
 * path caches, and swaps it in as a whole. Metric getters go through GetMetricRaw, and path
 * getters through GetPath, which searches theme by theme, follows group fallbacks and redirects
 * and caches the result. Missing or ambiguous items raise dialogs whose retry reloads everything
 * from disk, so no reference into the chain may be kept across a look-up. SwitchThemeAndLanguage
 * has to run before metrics or elements can be found.
 */
#include "theme/ThemeManager.h"

#include "arch/Dialog/Dialog.h"
#include "core/CommandLine.h"
#include "core/CoreColor.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/IniFile.h"
#include "file/Redirect.h"
#include "screen/ScreenManager.h"
#include "theme/FolderNames.h"
#include "theme/FontCharAliases.h"
#include "theme/FontFiles.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <array>
#include <map>

ThemeManager* THEME = nullptr;

namespace
{
constexpr const char* THEMES_DIR = "Themes/";
constexpr const char* LANGUAGES_SUBDIR = "Languages/";
constexpr const char* METRICS_FILE = "metrics.ini";
constexpr const char* BASE_THEME_NAME = "default";
constexpr const char* BASE_LANGUAGE = "english";
constexpr const char* PLACEHOLDER_ELEMENT = "_missing";

constexpr size_t THEME_CHAIN_LIMIT = 20;
constexpr int MAX_GROUP_FALLBACKS = 100;
constexpr int MAX_REDIRECTS = 20;

struct CategoryInfo
{
    const char* szFolder;
    std::vector<std::string_view> asExtensions; // the empty one accepts a folder
};

// Indexed by ElementCategory, so the rows must stay in the order of that enum.
const CategoryInfo CATEGORIES[NUM_ELEMENT_CATEGORIES] = {
    {"BGAnimations", {""}},
    {"Fonts", {"ini"}},
    {"Graphics", {"actor", "sprite", "png", "jpg", "bmp", "gif", "avi", "mpg", "mpeg", "txt", ""}},
    {"Numbers", {"png"}},
    {"Sounds", {"mp3", "ogg", "wav"}},
    {"Other", {"qn"}},
};

struct Theme
{
    CStdStr m_sThemeName;
    IniFile m_iniMetrics; // with the language files read over them
};

Theme ReadTheme(const CStdStr& sName, const CStdStr& sLanguage)
{
    // Later files win over earlier ones: English overrides the metrics, and the chosen language
    // overrides English. A text that is not translated therefore appears in English.
    Theme theme{sName, {}};
    theme.m_iniMetrics.ReadFile(ThemeManager::GetMetricsIniPath(sName));
    theme.m_iniMetrics.ReadFile(ThemeManager::GetLanguageIniPath(sName, BASE_LANGUAGE));
    if (!sLanguage.EqualsNoCase(BASE_LANGUAGE))
        theme.m_iniMetrics.ReadFile(ThemeManager::GetLanguageIniPath(sName, sLanguage));
    return theme;
}

// The theme followed by everything that it falls back to.
std::vector<Theme> ReadThemeChain(CStdStr sName, const CStdStr& sLanguage)
{
    std::vector<Theme> themes;
    bool bReachedBaseTheme = false;
    while (!sName.empty())
    {
        // Throws when 19 themes have been read and a twentieth is asked for.
        if (themes.size() + 1 == THEME_CHAIN_LIMIT)
            CoreException::Throw("Circular theme fallback references detected.");
        themes.push_back(ReadTheme(sName, sLanguage));
        bReachedBaseTheme |= sName.EqualsNoCase(BASE_THEME_NAME);
        // The default for a theme without a FallbackTheme: the base theme, or the end of the chain
        // once the base theme has been read. If A names B and B names nothing, the chain is A, B,
        // "default". A FallbackTheme in the base theme itself is still followed.
        sName = bReachedBaseTheme ? "" : BASE_THEME_NAME;
        themes.back().m_iniMetrics.GetValue("Global", "FallbackTheme", sName);
    }
    return themes;
}

void ApplyCommandLineMetrics(IniFile& metrics)
{
    // The name cannot contain "=", but the value can: "Common::Title=a=b" sets Title in the group
    // Common to "a=b".
    const Regex assignment("^([^=]+)::([^=]+)=(.*)$");
    CStdStr sArgument;
    for (int i = 0; GetCommandLineArgument("metric", &sArgument, i); ++i)
    {
        std::vector<CStdStr> asParts;
        if (!assignment.Match(sArgument, asParts))
            CoreException::Throw("Invalid argument \"--metric=%s\"", sArgument.c_str());
        metrics.SetValue(asParts[0], asParts[1], asParts[2]);
    }
}

bool IsOfCategory(const CStdStr& sPath, ElementCategory category)
{
    // An empty extension counts only for a folder, so a plain file without an extension is not
    // taken for a graphic.
    const CStdStr sExtension = GetFileExtension(sPath);
    return std::ranges::count(CATEGORIES[category].asExtensions, std::string_view(sExtension)) != 0 &&
           (!sExtension.empty() || IsDirectory(sPath));
}

// The files of one theme that could be the element, redirects first.
std::vector<CStdStr> ListMatches(const CStdStr& sTheme, ElementCategory category, const CStdStr& sGroup,
                                 const CStdStr& sName)
{
    // A group "Common" and a name "logo" give the mask "Common logo*", which also matches "Common
    // logo big.png". Such a second match is reported by GetPathToRaw.
    const CStdStr sFileName = ClassAndElementToFileName(sGroup, sName);
    const CStdStr sPath = ThemeManager::GetThemeDirFromName(sTheme) + CATEGORIES[category].szFolder + "/" + sFileName;
    const bool bOnlyDirs = category == EC_BGANIMATIONS;

    std::vector<CStdStr> asMatches;
    // A name with a dot is taken as the complete file name: no wildcard, no redirect and no check
    // of the extension.
    if (sName.find('.') != CStdStr::npos)
    {
        ListDirectory(sPath, asMatches, bOnlyDirs, true);
        return asMatches;
    }

    // Background animations are folders and have to match the whole name, as a wildcard would also
    // find longer ones.
    const CStdStr sMask = bOnlyDirs ? sPath : sPath + "*";
    ListDirectory(sMask + ".redir", asMatches, false, true);
    std::vector<CStdStr> asCandidates;
    ListDirectory(sMask, asCandidates, bOnlyDirs, true);
    // This also drops the redirects that the wide mask finds a second time, because no category
    // lists "redir" as an extension.
    std::ranges::copy_if(asCandidates, std::back_inserter(asMatches),
                         [&](const CStdStr& s) { return IsOfCategory(s, category); });
    if (category == EC_FONTS)
        WeedFontNames(asMatches, sFileName);
    return asMatches;
}

// Counts how deep a recursion is. The destructor also runs when an exception passes through, so
// the counter is right again after a failed look-up. A copy would count down twice, hence none is
// allowed.
class ScopedIncrement
{
public:
    explicit ScopedIncrement(int& iCounter) : m_iCounter(++iCounter) {}
    ScopedIncrement(const ScopedIncrement&) = delete;
    ~ScopedIncrement() { --m_iCounter; }

private:
    int& m_iCounter;
};
} // namespace

// Replaced as a whole by every load, which a retry dialog can cause in the middle of any lookup.
struct ThemeManager::Chain
{
    std::vector<Theme> themes; // the selected one first
    // Kept in the chain so that a load drops the cached paths together with the themes they were
    // found in.
    std::array<std::map<CStdStr, CStdStr>, NUM_ELEMENT_CATEGORIES> pathCache;
    std::set<CStdStr> numbersWarnedOf; // "group::name", told of once for each load
};

CStdStr ClassAndElementToFileName(const CStdStr& sGroup, const CStdStr& sName)
{
    return sGroup.empty() ? sName : sGroup + " " + sName;
}

void FileNameToClassAndElement(const CStdStr& sFileName, CStdStr& sGroupOut, CStdStr& sNameOut)
{
    // Splits at the first space, so "ScreenTitle menu bg" becomes "ScreenTitle" and "menu bg".
    // This reverses ClassAndElementToFileName only if the group has no space. Without a space the
    // group is empty.
    const size_t iSpace = sFileName.find(' ');
    sGroupOut = iSpace == CStdStr::npos ? "" : sFileName.substr(0, iSpace);
    sNameOut = iSpace == CStdStr::npos ? sFileName : CStdStr(sFileName.substr(iSpace + 1));
}

// Starts with an empty chain, so that m_pChain is not null before the first load; look-ups then
// simply find no theme.
ThemeManager::ThemeManager() : m_pChain(std::make_unique<Chain>()) {}

ThemeManager::~ThemeManager() = default;

std::vector<CStdStr> ThemeManager::GetThemeNames()
{
    return ListFolderNames(THEMES_DIR);
}

bool ThemeManager::DoesThemeExist(const CStdStr& sTheme)
{
    return ContainsName(GetThemeNames(), sTheme);
}

CStdStr ThemeManager::GetThemeDirFromName(const CStdStr& sTheme)
{
    return THEMES_DIR + sTheme + "/";
}

CStdStr ThemeManager::GetMetricsIniPath(const CStdStr& sTheme)
{
    return GetThemeDirFromName(sTheme) + METRICS_FILE;
}

CStdStr ThemeManager::GetLanguageIniPath(const CStdStr& sTheme, const CStdStr& sLanguage)
{
    return GetThemeDirFromName(sTheme) + LANGUAGES_SUBDIR + sLanguage + ".ini";
}

std::vector<CStdStr> ThemeManager::GetLanguagesForTheme(const CStdStr& sTheme)
{
    std::vector<CStdStr> asFiles;
    // The "*" in place of a language turns the path into a mask for the language files of the
    // theme.
    ListDirectory(GetLanguageIniPath(sTheme, "*"), asFiles);

    std::vector<CStdStr> asLanguages;
    for (const CStdStr& sFile : asFiles)
        if (!sFile.EqualsNoCase(METRICS_FILE))
            asLanguages.push_back(ReplaceExtension(sFile, ""));
    return asLanguages;
}

std::vector<CStdStr> ThemeManager::GetLanguages() const
{
    // The set merges languages that both themes have, and also covers the case that the current
    // theme is the base theme itself.
    std::set<CStdStr> asLanguages;
    for (const CStdStr& sTheme : {m_sCurThemeName, CStdStr(BASE_THEME_NAME)})
        for (const CStdStr& sLanguage : GetLanguagesForTheme(sTheme))
            asLanguages.insert(sLanguage);
    return {asLanguages.begin(), asLanguages.end()};
}

bool ThemeManager::DoesLanguageExist(const CStdStr& sLanguage) const
{
    return ContainsName(GetLanguages(), sLanguage);
}

std::set<CStdStr> ThemeManager::GetOptionNames() const
{
    std::set<CStdStr> asNames;
    for (const Theme& theme : m_pChain->themes)
        if (const IniFile::KeyMap* pKeys = theme.m_iniMetrics.GetSection("OptionNames"))
            for (const auto& [sName, sValue] : *pKeys)
                asNames.insert(sName);
    return asNames;
}

void ThemeManager::SwitchThemeAndLanguage(const CStdStr& sTheme, const CStdStr& sLanguage)
{
    // An unknown theme becomes the base theme, and an unknown language becomes English. The files
    // are read only if the outcome differs from what is loaded.
    const CStdStr sNewTheme = DoesThemeExist(sTheme) ? sTheme : BASE_THEME_NAME;
    // At start-up there is no current theme yet to vouch for the saved language.
    const bool bHasLanguage = DoesLanguageExist(sLanguage) ||
                              (m_sCurThemeName.empty() && ContainsName(GetLanguagesForTheme(sNewTheme), sLanguage));
    const CStdStr sNewLanguage = bHasLanguage ? sLanguage : BASE_LANGUAGE;
    LOG->Trace("ThemeManager::SwitchThemeAndLanguage: \"%s\", \"%s\"", sNewTheme.c_str(), m_sCurThemeName.c_str());
    if (sNewTheme != m_sCurThemeName || sNewLanguage != m_sCurLanguage)
        Load(sNewTheme, sNewLanguage);
}

void ThemeManager::ReloadMetrics()
{
    // Only the language is forgotten to force the load: the theme is needed to tell which languages exist.
    const CStdStr sLanguage = std::exchange(m_sCurLanguage, "");
    // The theme is looked for on disk again, so if its folder has gone meanwhile, this ends in the
    // base theme.
    SwitchThemeAndLanguage(m_sCurThemeName, sLanguage);
    if (SCREENMAN)
        SCREENMAN->SystemMessage("Reloaded metrics");
}

void ThemeManager::NextTheme()
{
    const std::vector<CStdStr> asThemes = GetThemeNames();
    // Wraps around: with three themes, index 2 leads to (2 + 1) % 3 = 0. The test above keeps the
    // modulus from being zero.
    if (!asThemes.empty())
        SwitchThemeAndLanguage(asThemes[(IndexOfName(asThemes, m_sCurThemeName) + 1) % asThemes.size()],
                               m_sCurLanguage);
}

void ThemeManager::Load(const CStdStr& sTheme, const CStdStr& sLanguage)
{
    // Built aside, because reading can throw on a circular fallback or a bad command line
    // argument. The old chain, theme and language then stay in use together.
    auto pChain = std::make_unique<Chain>();
    pChain->themes = ReadThemeChain(sTheme, sLanguage);
    // The first theme is asked first, so values set here override those of the whole chain.
    ApplyCommandLineMetrics(pChain->themes.front().m_iniMetrics);

    m_pChain = std::move(pChain);
    m_sCurThemeName = sTheme;
    m_sCurLanguage = sLanguage;
    // Only after the swap, so that metrics fetched again from here on come from the new chain. The
    // screens are told last, when the theme and language names are right too.
    ThemeMetricBase::InvalidateAll();

    LOG->SetKeyedLine("theme", "Theme: %s", sTheme.c_str());
    LOG->SetKeyedLine("language", "Language: %s", sLanguage.c_str());
    if (SCREENMAN)
        SCREENMAN->ThemeChanged();
}

// Destroys the current chain. Callers must fetch anything they hold from m_pChain again
// afterwards.
void ThemeManager::ReloadFromDisk()
{
    FlushAllDirCaches();
    ReloadMetrics();
}

// Looks for the metric without raising a dialog; nothing is returned when no theme has it.
std::optional<CStdStr> ThemeManager::GetMetricRawRecursive(const CStdStr& sGroup, const CStdStr& sName,
                                                           int iDepth) const
{
    if (iDepth > MAX_GROUP_FALLBACKS)
        CoreException::Throw("Infinite recursion looking up theme metric \"%s::%s\"", sGroup.c_str(), sName.c_str());

    for (const Theme& theme : m_pChain->themes)
    {
        CStdStr sText;
        if (theme.m_iniMetrics.GetValue(sGroup, sName, sText))
            return sText;
        // The fallback group is searched through the whole chain before the next theme is asked
        // for the original group. If the selected theme lets ScreenA fall back to ScreenB, a value
        // for ScreenB in the base theme wins over one for ScreenA there.
        if (theme.m_iniMetrics.GetValue(sGroup, "Fallback", sText))
            if (std::optional<CStdStr> sValue = GetMetricRawRecursive(sText, sName, iDepth + 1))
                return sValue;
    }
    return std::nullopt;
}

bool ThemeManager::HasMetric(const CStdStr& sGroup, const CStdStr& sName) const
{
    return GetMetricRawRecursive(sGroup, sName).has_value();
}

CStdStr ThemeManager::GetMetricOrName(const CStdStr& sGroup, const CStdStr& sName)
{
    // Checked first because GetMetric would raise the dialog for a missing metric.
    return HasMetric(sGroup, sName) ? GetMetric(sGroup, sName) : sName;
}

CStdStr ThemeManager::GetMetricRaw(const CStdStr& sGroup, const CStdStr& sName)
{
    for (;;)
    {
        // A missing metric keeps the loop going until the user has added it, ignores it or aborts.
        // Each retry searches the newly loaded chain.
        if (std::optional<CStdStr> sValue = GetMetricRawRecursive(sGroup, sName))
            return *std::move(sValue);

        const CStdStr sMessage =
            FormatString("The theme metric '%s-%s' is missing.  Correct this and click Retry, Ignore to go on without "
                         "it, or Abort to stop the game.",
                         sGroup.c_str(), sName.c_str());
        switch (Dialog::AbortRetryIgnore(sMessage))
        {
        case Dialog::retry: ReloadFromDisk(); break;
        case Dialog::ignore: return "";
        default:
            CoreException::Throw("Theme metric '%s : %s' could not be found in '%s' or '%s'.", sGroup.c_str(),
                                 sName.c_str(), GetMetricsIniPath(m_sCurThemeName).c_str(),
                                 GetMetricsIniPath(BASE_THEME_NAME).c_str());
        }
    }
}

CStdStr ThemeManager::GetMetric(const CStdStr& sGroup, const CStdStr& sName)
{
    CStdStr sValue = GetMetricRaw(sGroup, sName);
    // "Line one::Line two" becomes two lines. This comes before the markers are replaced, so text
    // that they bring in is not split. The numeric getters use the raw text and skip both steps.
    StringReplaceAll(sValue, "::", "\n");
    FontCharAliases::ReplaceMarkers(sValue);
    return sValue;
}

int ThemeManager::GetMetricI(const CStdStr& sGroup, const CStdStr& sName)
{
    return StringToInt(GetMetricRaw(sGroup, sName));
}

float ThemeManager::GetMetricF(const CStdStr& sGroup, const CStdStr& sName)
{
    return StringToFloat(GetMetricRaw(sGroup, sName));
}

bool ThemeManager::GetMetricB(const CStdStr& sGroup, const CStdStr& sName)
{
    return GetMetricI(sGroup, sName) != 0;
}

CoreColor ThemeManager::GetMetricC(const CStdStr& sGroup, const CStdStr& sName)
{
    const CStdStr sValue = GetMetricRaw(sGroup, sName);
    CoreColor color;
    if (!color.FromString(sValue))
        LOG->Warn("The color value '%s' for the theme metric '%s : %s' is invalid.", sValue.c_str(), sGroup.c_str(),
                  sName.c_str());
    return color;
}

int ThemeManager::GetMetricIWithin(const CStdStr& sGroup, const CStdStr& sName, int iLowest, int iHighest)
{
    const int iValue = GetMetricI(sGroup, sName);
    if (iValue >= iLowest && iValue <= iHighest)
        return iValue;
    // std::clamp requires that iLowest is not above iHighest. With a range of 1 to 8, a value of
    // 12 gives 8 and -3 gives 1.
    const int iUsed = std::clamp(iValue, iLowest, iHighest);
    // insert reports whether the name is new, so a metric that is read often is warned of once.
    // The set is reached through m_pChain only now, as GetMetricI may have replaced the chain.
    if (m_pChain->numbersWarnedOf.insert(sGroup + "::" + sName).second)
        LOG->Warn("%s::%s is %d, but only %d to %d make sense; %d is used.", sGroup.c_str(), sName.c_str(), iValue,
                  iLowest, iHighest, iUsed);
    return iUsed;
}

int ThemeManager::GetCount(const CStdStr& sGroup, const CStdStr& sCountName, const std::function<bool(int)>& bIsThere)
{
    const int iCount = GetMetricI(sGroup, sCountName);
    // Numbers start at 1, and counting stops at the first gap: with a count of 5 and number 3
    // missing, the result is 2, even if 4 and 5 exist. A negative count skips the loop and gives
    // 0.
    for (int n = 1; n <= iCount; ++n)
        if (!bIsThere(n))
        {
            LOG->Warn("%s::%s is %d, but number %d is missing; only %d are used.", sGroup.c_str(), sCountName.c_str(),
                      iCount, n, n - 1);
            return n - 1;
        }
    return std::max(iCount, 0);
}

int ThemeManager::GetCountOfMetrics(const CStdStr& sGroup, const CStdStr& sCountName, const CStdStr& sPrefix,
                                    const CStdStr& sSuffix)
{
    return GetCount(sGroup, sCountName,
                    [&](int n) { return HasMetric(sGroup, sPrefix + std::to_string(n) + sSuffix); });
}

CStdStr ThemeManager::GetPathToRaw(const CStdStr& sTheme, ElementCategory category, const CStdStr& sGroup,
                                   const CStdStr& sName)
{
    // Each further round starts with a reload, whether it comes from "continue" or from a broken
    // redirect that the user wants to retry.
    for (;; ReloadFromDisk())
    {
        const std::vector<CStdStr> asMatches = ListMatches(sTheme, category, sGroup, sName);
        // A font that is not in this theme's Fonts folder is sought in its Numbers folder before
        // any other group or theme is tried.
        if (asMatches.empty())
            return category == EC_FONTS ? GetPathToRaw(sTheme, EC_NUMBERS, sGroup, sName) : "";

        if (asMatches.size() > 1)
        {
            FlushAllDirCaches();
            m_pChain->pathCache[category].clear();
            const CStdStr sMessage =
                FormatString("ThemeManager:  There is more than one theme element element that matches '%s/%s/%s %s'.  "
                             "Please remove all but one of these matches.",
                             sTheme.c_str(), CATEGORIES[category].szFolder, sGroup.c_str(), sName.c_str());
            const Dialog::Result answer = Dialog::AbortRetryIgnore(sMessage);
            if (answer == Dialog::retry)
                continue;
            if (answer != Dialog::ignore)
                CoreException::Throw("%s", sMessage.c_str());
        }

        // If the user ignored several matches, this is the first one, and ListMatches puts
        // redirects before other files.
        const CStdStr& sPath = asMatches.front();
        if (!GetFileExtension(sPath).EqualsNoCase("redir"))
            return sPath;
        if (CStdStr sTarget = FollowRedirect(category, sPath); !sTarget.empty())
            return sTarget;
    }
}

// Empty when the redirect is broken and the user wants to retry.
CStdStr ThemeManager::FollowRedirect(ElementCategory category, const CStdStr& sRedirectPath)
{
    // The target is looked up through GetPath, which can come back here for a further redirect.
    // The depth is therefore a member rather than a local counter; 20 nested redirects are
    // followed and the next one throws.
    const ScopedIncrement nested(m_iRedirectDepth);
    if (m_iRedirectDepth > MAX_REDIRECTS)
        CoreException::Throw("ThemeManager:  The redirect '%s' leads back to itself.", sRedirectPath.c_str());

    CStdStr sTarget = GetRedirContents(sRedirectPath);
    // Searched in the whole chain, not just in the theme that holds the redirect. It is optional
    // so that a missing target is reported below as a broken redirect instead of as a missing
    // element.
    if (CStdStr sPath = sTarget.empty() ? "" : GetPathByFileName(category, sTarget, true); !sPath.empty())
        return sPath;

    // Changes only the name shown in the message, since the search is already over.
    if (category == EC_FONTS)
        StringReplaceAll(sTarget, " 16x16.png", "");
    const CStdStr sMessage = FormatString("ThemeManager:  The redirect '%s' points to the file '%s', which does not "
                                          "exist. Verify that this redirect is correct.",
                                          sRedirectPath.c_str(), sTarget.c_str());
    if (Dialog::AbortRetryIgnore(sMessage) != Dialog::retry)
        CoreException::Throw("%s", sMessage.c_str());
    return "";
}

CStdStr ThemeManager::GetPathToRawRecursive(const CStdStr& sTheme, ElementCategory category, CStdStr sGroup,
                                            const CStdStr& sName)
{
    for (int i = 0; i < MAX_GROUP_FALLBACKS; ++i)
    {
        if (CStdStr sPath = GetPathToRaw(sTheme, category, sGroup, sName); !sPath.empty())
            return sPath;
        // Asking for "Fallback" itself cannot recurse: the first theme in the chain that sets it
        // for the group gives the answer. That need not be sTheme.
        const std::optional<CStdStr> sFallback = GetMetricRawRecursive(sGroup, "Fallback");
        if (!sFallback)
            return "";
        sGroup = *sFallback;
    }
    CoreException::Throw("Infinite recursion looking up theme element from theme \"%s\", class \"%s\"", sTheme.c_str(),
                         sGroup.c_str());
}

CStdStr ThemeManager::FindInChain(ElementCategory category, const CStdStr& sGroup, const CStdStr& sName)
{
    // Each theme is tried with all fallback groups before the next one, so a file for a fallback
    // group in the selected theme wins over an exact match in the base theme.
    for (size_t i = 0; i < m_pChain->themes.size(); ++i)
    {
        // Copied, because a retry during the search replaces the chain and would destroy the name
        // while it is in use. For the same reason the loop uses an index and asks for the size
        // each time.
        const CStdStr sTheme = m_pChain->themes[i].m_sThemeName;
        if (CStdStr sPath = GetPathToRawRecursive(sTheme, category, sGroup, sName); !sPath.empty())
            return sPath;
    }
    return "";
}

// The placeholder's path, or the empty text when the user wants to retry.
CStdStr ThemeManager::ReportMissingElement(ElementCategory category, const CStdStr& sFileName)
{
    constexpr const char* DIALOG_ID = "MissingThemeElement";
    const char* szFolder = CATEGORIES[category].szFolder;
    const CStdStr sQuestion = FormatString("The theme element \"%s/%s\" is missing.", szFolder, sFileName.c_str());
    const Dialog::Result answer = category == EC_OTHER ? Dialog::AbortRetry(sQuestion, DIALOG_ID)
                                                       : Dialog::AbortRetryIgnore(sQuestion, DIALOG_ID);
    if (answer == Dialog::retry)
        return "";

    const CStdStr sBaseDir = GetThemeDirFromName(BASE_THEME_NAME);
    const CStdStr sMessage =
        FormatString("Theme element '%s/%s' could not be found in '%s' or '%s'.", szFolder, sFileName.c_str(),
                     GetThemeDirFromName(m_sCurThemeName).c_str(), sBaseDir.c_str());
    if (answer != Dialog::ignore)
        CoreException::Throw("%s", sMessage.c_str());

    LOG->Warn("%s", sMessage.c_str());
    // The placeholder itself is missing. Looking it up again below would lead straight back here,
    // so this has to stop.
    if (sFileName == PLACEHOLDER_ELEMENT)
        CoreException::Throw("'_missing' isn't present in '%s%s'", sBaseDir.c_str(), szFolder);
    return GetPath(category, "", PLACEHOLDER_ELEMENT);
}

CStdStr ThemeManager::GetPath(ElementCategory category, const CStdStr& sGroup, const CStdStr& sName, bool bOptional)
{
    const CStdStr sFileName = ClassAndElementToFileName(sGroup, sName);
    for (;; ReloadFromDisk())
    {
        // Valid only until the search starts, as a retry there replaces the chain. The result is
        // therefore stored through m_pChain again and not through this reference.
        const auto& cache = m_pChain->pathCache[category];
        if (const auto it = cache.find(sFileName); it != cache.end())
            return it->second;

        CStdStr sPath = FindInChain(category, sGroup, sName);
        // The placeholder's path is cached under the name of the missing element, so the user is
        // not asked again for it until the next load.
        if (sPath.empty() && !bOptional)
            sPath = ReportMissingElement(category, sFileName);
        if (!sPath.empty() || bOptional)
            return m_pChain->pathCache[category][sFileName] = sPath;
    }
}

CStdStr ThemeManager::GetPathByFileName(ElementCategory category, const CStdStr& sFileName, bool bOptional)
{
    CStdStr sGroup, sName;
    // The name is split so that a redirect's target can also be found through the fallbacks of its
    // group.
    FileNameToClassAndElement(sFileName, sGroup, sName);
    return GetPath(category, sGroup, sName, bOptional);
}

// This wrapper and those below differ only in the category. EC_NUMBERS has none here and is
// reached from GetPathToRaw when a font is not found.
CStdStr ThemeManager::GetPathB(const CStdStr& sGroup, const CStdStr& sName, bool bOptional)
{
    return GetPath(EC_BGANIMATIONS, sGroup, sName, bOptional);
}

// Can yield a png from the Numbers folder as well as an ini from Fonts, so callers cannot count on
// one extension.
CStdStr ThemeManager::GetPathF(const CStdStr& sGroup, const CStdStr& sName, bool bOptional)
{
    return GetPath(EC_FONTS, sGroup, sName, bOptional);
}

CStdStr ThemeManager::GetPathG(const CStdStr& sGroup, const CStdStr& sName, bool bOptional)
{
    return GetPath(EC_GRAPHICS, sGroup, sName, bOptional);
}

CStdStr ThemeManager::GetPathS(const CStdStr& sGroup, const CStdStr& sName, bool bOptional)
{
    return GetPath(EC_SOUNDS, sGroup, sName, bOptional);
}

CStdStr ThemeManager::GetPathO(const CStdStr& sGroup, const CStdStr& sName, bool bOptional)
{
    return GetPath(EC_OTHER, sGroup, sName, bOptional);
}
