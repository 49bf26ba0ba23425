/*
 * Builds the theme folder on disk and keeps the text of its metrics.ini in memory too. The
 * constructor takes over an existing file, or starts from the built-in metrics and writes
 * placeholders, then sets the global pointers and goes through AddMetrics. Later changes take that
 * same path: the text grows at its end, the file is written whole, and the theme reads it again.
 */
#include "support/TestTheme.h"

#include "support/GameRoot.h"
#include "support/WavFile.h"

namespace
{
constexpr const char* BASE_METRICS = R"([Common]
WindowTitle=Torvell 2
DefaultModifiers=
DefaultCpuModifiers=
DifficultiesToShow=beginner,easy,medium,hard,challenge
CourseDifficultiesToShow=easy,regular,difficult
ColorP1=0,1,1,1
ColorP2=1,0.5,0,1
[HighScore]
EmptyName=EVNT
)";

constexpr const char* SILENT_SOUNDS[] = {"_missing", "MemoryCardManager ready", "MemoryCardManager too late",
                                         "MemoryCardManager error", "MemoryCardManager disconnect"};
constexpr const char* METRICS_FILE = "Themes/default/metrics.ini";

constexpr const char* EMPTY_FILES[] = {
    "Themes/default/Languages/english.ini",     "Themes/default/BGAnimations/_missing/BGAnimation.ini",
    "Themes/default/Fonts/_missing.ini",        "Themes/default/Graphics/_missing.png",
    "Themes/default/Numbers/_missing.png",      "Themes/default/Other/Profile Stats.xsl",
    "Themes/default/Other/Profile Catalog.xsl", "Themes/default/Other/Profile Common.xsl",
    "NoteSkins/common/default/metrics.ini",     "NoteSkins/dance/default/metrics.ini",
};

// Keeps what is there already, so a test can supply its own version of one of these files by
// writing it first.
void WritePlaceholders(const GameRoot& root)
{
    for (const char* szPath : EMPTY_FILES)
        if (!root.Exists(szPath))
            root.WriteFile(szPath, "");
    for (const std::string sName : SILENT_SOUNDS)
        if (!root.Exists("Themes/default/Sounds/" + sName + ".wav"))
            root.WriteFile("Themes/default/Sounds/" + sName + ".wav", MakeWav({}));
}
} // namespace

TestTheme::TestTheme(const GameRoot& root, std::string_view sMetrics) : m_Root(root), m_sMetrics(BASE_METRICS)
{
    // The line break keeps a group header that is added next off the last line of a file that ends
    // without one.
    if (root.Exists(METRICS_FILE))
        m_sMetrics = root.ReadFile(METRICS_FILE) + "\n";
    else
        WritePlaceholders(root);
    THEME = &m_Theme;
    NOTESKIN = &m_NoteSkins;
    ANNOUNCER = &m_Announcer;
    AddMetrics(sMetrics);
}

TestTheme::~TestTheme()
{
    THEME = nullptr;
    NOTESKIN = nullptr;
    ANNOUNCER = nullptr;
}

void TestTheme::AddMetrics(std::string_view sMetrics)
{
    m_sMetrics.append(sMetrics).append("\n");
    m_Root.WriteFile(METRICS_FILE, m_sMetrics);
    m_Theme.ReloadMetrics();
}

void TestTheme::SetMetric(const std::string& sGroup, const std::string& sName, const std::string& sValue)
{
    // Opens the group again at the end of the text, so the new value comes after an earlier one
    // and wins.
    AddMetrics("[" + sGroup + "]\n" + sName + "=" + sValue);
}
