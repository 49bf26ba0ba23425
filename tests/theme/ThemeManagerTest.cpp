/*
 * Checks how THEME resolves metrics, languages and element files through a chain of themes, and
 * how ANNOUNCER picks its folders. The fixture writes three themes and switches to the top one.
 * AddMetrics and SetMetric of the TestTheme change the default theme at the bottom and reload,
 * while files written through root reach the other two. A file added after a lookup may need
 * ReloadMetrics before it is seen. Questions to the user go to ScriptedDialogs, so a test can
 * check that none came up, or answer them.
 */
#include "theme/ThemeManager.h"

#include "core/CommandLine.h"
#include "core/CoreColor.h"
#include "support/GameRoot.h"
#include "support/ScriptedDialogs.h"
#include "support/TestTheme.h"
#include "support/ThrowsWith.h"
#include "theme/ThemeMetric.h"

#include <fstream>

using namespace testing;

namespace
{
// The chain top -> middle -> default.
class ThemeManagerTest : public Test
{
protected:
    ThemeManagerTest()
    {
        // A, B and C each stop at a different theme, and the value names it. Middle sets no
        // FallbackTheme and so falls back to default.
        theme.AddMetrics("[Foo]\nA=default\nB=default\nC=default\nD=default\n[OptionNames]\nOn=");
        root.WriteFile("Themes/middle/metrics.ini", "[Foo]\nA=middle\nB=middle\n[OptionNames]\nOff=");
        root.WriteFile("Themes/top/metrics.ini",
                       "[Global]\nFallbackTheme=middle\n[Foo]\nA=top\nFallback=Bar\n[Bar]\nD=top's Bar");
        THEME->SwitchThemeAndLanguage("top", "english");
    }
    // The arguments are global, so metrics given there would leak into later tests.
    ~ThemeManagerTest() override { ProgramArguments.clear(); }

    void Touch(std::initializer_list<const char*> aszPaths)
    {
        for (const char* szPath : aszPaths)
            root.WriteFile(std::string("Themes/") + szPath, "");
    }

    GameRoot root;
    TestTheme theme{root};
    ScriptedDialogs dialogs;
};

TEST_F(ThemeManagerTest, MetricsComeFromTheNearestThemeOrItsFallbackGroup)
{
    EXPECT_EQ(THEME->GetMetric("Foo", "A"), "top");
    EXPECT_EQ(THEME->GetMetric("Foo", "B"), "middle");
    EXPECT_EQ(THEME->GetMetric("Foo", "C"), "default");
    // Default has D in Foo itself, but the fallback group of the nearer theme is tried before a
    // theme further down.
    EXPECT_EQ(THEME->GetMetric("Foo", "D"), "top's Bar");
    EXPECT_FALSE(THEME->HasMetric("Foo", "E"));
    // The names are gathered from the whole chain: Off is in middle and On in default.
    EXPECT_THAT(THEME->GetOptionNames(), ElementsAre("Off", "On"));
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

TEST_F(ThemeManagerTest, ConvertsMetrics)
{
    // Covers each kind of replacement once. "::" is a line break, and &UP; and &x41; are
    // characters. What &#38; yields is not read again, so "&hn;" stays as text, and so do the
    // unknown &foo; and the lone & at the end.
    theme.AddMetrics("[T]\nText=a::&UP;&#38;hn;&foo;&x41;&\nNumber=2.5\nColor=#ff000080\nBad=red");
    EXPECT_EQ(THEME->GetMetric("T", "Text"), "a\n\uE000&hn;&foo;A&");
    EXPECT_EQ(THEME->GetMetricRaw("T", "Text"), "a::&UP;&#38;hn;&foo;&x41;&");
    EXPECT_EQ(THEME->GetMetricI("T", "Number"), 2);
    EXPECT_EQ(THEME->GetMetricF("T", "Number"), 2.5f);
    // The last two digits are the alpha: 0x80 is 128 of 255.
    EXPECT_EQ(THEME->GetMetricC("T", "Color"), CoreColor(1, 0, 0, 128 / 255.f));
    // A colour that can't be read becomes white, with a warning and no exception.
    EXPECT_EQ(THEME->GetMetricC("T", "Bad"), CoreColor(1, 1, 1, 1));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("'red'"));
}

TEST_F(ThemeManagerTest, ACountIsBelievedAsFarAsWhatItCountsIsThere)
{
    // Top's own group holds the first item, its fallback group the second; the third is nowhere.
    theme.AddMetrics("[Foo]\nAll=2\nMore=2000000000\nNone=-5\nItem1Name=x\n[Bar]\nItem2Name=y");
    EXPECT_EQ(THEME->GetCountOfMetrics("Foo", "All", "Item", "Name"), 2);
    EXPECT_EQ(THEME->GetCountOfMetrics("Foo", "None", "Item", "Name"), 0);
    // Has to come before the next query, which does warn.
    EXPECT_EQ(root.GetWarnings(), "");
    // Counting ends at the first number that is missing, so the huge value costs no more than
    // three lookups.
    EXPECT_EQ(THEME->GetCountOfMetrics("Foo", "More", "Item", "Name"), 2);
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Foo::More is 2000000000, but number 3 is missing; only 2 are used."));
    // Probing for item 3 must not count as a missing metric, which would ask the user.
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

TEST_F(ThemeManagerTest, ALanguageOverridesEnglishAndSurvivesAReloadAndARestart)
{
    // Only english.ini has B, so German has to fall back to it. Both files also beat the
    // metrics.ini of the themes.
    root.WriteFile("Themes/top/Languages/english.ini", "[Foo]\nA=hello\nB=bye");
    root.WriteFile("Themes/top/Languages/german.ini", "[Foo]\nA=hallo");
    EXPECT_THAT(THEME->GetLanguages(), ElementsAre("english", "german"));

    THEME->SwitchThemeAndLanguage("top", "german");
    THEME->ReloadMetrics();
    EXPECT_EQ(THEME->GetMetric("Foo", "A"), "hallo");
    EXPECT_EQ(THEME->GetMetric("Foo", "B"), "bye");

    // A new manager has no theme loaded yet, so it must find out for itself that top has German.
    ThemeManager restarted;
    restarted.SwitchThemeAndLanguage("top", "german");
    EXPECT_EQ(restarted.GetCurLanguage(), "german");

    // An unknown theme gives way to the default one, and an unknown language to English.
    THEME->SwitchThemeAndLanguage("nowhere", "klingon");
    EXPECT_EQ(THEME->GetCurThemeName(), "default");
    EXPECT_EQ(THEME->GetCurLanguage(), "english");
}

TEST_F(ThemeManagerTest, TheCommandLineOverridesEveryTheme)
{
    // The name ends at the first equals sign after the colons, so the value here is "1=2".
    ProgramArguments = {"torvell", "--metric=Foo::A=1=2", "--metric=Foo::C=3"};
    // Top is last in the order, so the next theme is default again. Loading it also reads the
    // arguments.
    THEME->NextTheme();
    EXPECT_EQ(THEME->GetCurThemeName(), "default");
    EXPECT_EQ(THEME->GetMetric("Foo", "A"), "1=2");
    EXPECT_EQ(THEME->GetMetric("Foo", "C"), "3");

    // Without "::" there is no telling the group from the name.
    ProgramArguments = {"torvell", "--metric=Foo=1"};
    EXPECT_THAT([] { THEME->ReloadMetrics(); }, ThrowsWith("Invalid argument \"--metric=Foo=1\""));
}

TEST_F(ThemeManagerTest, AThemeMetricFollowsTheThemeAndItsGroup)
{
    ThemeMetric<CStdStr> metric("Foo", "D");
    EXPECT_EQ(metric.GetValue(), "top's Bar");
    THEME->SwitchThemeAndLanguage("middle", "english");
    // The object gets its new value through the switch alone, with no call to Load. Only top sends
    // Foo on to Bar, so D now comes from default.
    EXPECT_EQ(metric.GetValue(), "default");

    theme.SetMetric("Other", "D", "1");
    metric.Load("Other");
    // The metric must follow its new group, not Foo, when the theme is reloaded.
    theme.SetMetric("Other", "D", "2");
    EXPECT_EQ(metric.GetValue(), "2");
}

TEST_F(ThemeManagerTest, FindsElements)
{
    // Most names here have a near miss beside them: an .xcf that is no usable graphic, "Foo intro"
    // next to "Foo in", and "Foo bigger" next to "Foo big".
    Touch({"default/Graphics/Foo arrow.png", "top/Graphics/Bar arrow 2x2.png", "top/Graphics/Foo arrow.xcf",
           "middle/BGAnimations/Foo in/1.png", "middle/BGAnimations/Foo intro/1.png", "default/Fonts/Foo big.ini",
           "default/Fonts/Foo big 16x16.png", "default/Fonts/Foo bigger.ini", "default/Numbers/Foo score 5x3.png",
           "default/Sounds/Common beep.ogg", "default/Other/Foo page.html"});
    root.WriteFile("Themes/top/Sounds/Foo start.redir", "Common beep\r\n");

    // Top's fallback group supplies Bar arrow, and that goes before the Foo arrow of a theme
    // further down.
    EXPECT_EQ(THEME->GetPathG("Foo", "arrow"), "Themes/top/Graphics/Bar arrow 2x2.png");
    EXPECT_EQ(THEME->GetPathB("Foo in"), "Themes/middle/BGAnimations/Foo in");
    // A font with both an ini and a bitmap is known by its ini.
    EXPECT_EQ(THEME->GetPathF("Foo", "big"), "Themes/default/Fonts/Foo big.ini");
    // Fonts are also looked for in the Numbers folder.
    EXPECT_EQ(THEME->GetPathF("Foo", "score"), "Themes/default/Numbers/Foo score 5x3.png");
    // The redirect lies in top, but its target is searched along the whole chain. The line end in
    // the file is cut off.
    EXPECT_EQ(THEME->GetPathS("Foo", "start"), "Themes/default/Sounds/Common beep.ogg");
    EXPECT_EQ(THEME->GetPathO("Foo", "page.html"), "Themes/default/Other/Foo page.html");
    EXPECT_EQ(THEME->GetPathG("Foo", "nothing", true), "");
    EXPECT_THAT(dialogs.shown, IsEmpty());

    Touch({"top/Graphics/Foo nothing.png"});
    EXPECT_EQ(THEME->GetPathG("Foo", "nothing", true), "") << "absence is cached";
    // Reloading clears what was remembered, found or not.
    THEME->ReloadMetrics();
    EXPECT_NE(THEME->GetPathG("Foo", "nothing", true), "");
}

TEST_F(ThemeManagerTest, WhatIsMissingCanBeIgnored)
{
    Touch({"top/Graphics/Foo twice.png", "top/Graphics/Foo twice.jpg"});
    EXPECT_EQ(THEME->GetMetric("Foo", "E"), "");
    EXPECT_EQ(THEME->GetPathG("Foo", "gone"), "Themes/default/Graphics/_missing.png");
    // The second lookup must not ask again: the list below has one entry for "gone".
    EXPECT_EQ(THEME->GetPathG("Foo", "gone"), "Themes/default/Graphics/_missing.png");
    // Of two files that fit, the one that sorts first is taken, here .jpg before .png.
    EXPECT_EQ(THEME->GetPathG("Foo", "twice"), "Themes/top/Graphics/Foo twice.jpg");
    EXPECT_THAT(dialogs.shown, ElementsAre(HasSubstr("'Foo-E' is missing"),
                                           HasSubstr("\"Graphics/Foo gone\" is missing"), HasSubstr("more than one")));
}

TEST_F(ThemeManagerTest, AbortIsFatal)
{
    root.WriteFile("Themes/top/Sounds/Foo broken.redir", "Common nothing");
    // These two throw under the same answers that let a missing metric read as empty. A broken
    // redirect and a missing file in Other have no placeholder to fall back on.
    EXPECT_THAT([] { THEME->GetPathS("Foo", "broken"); }, ThrowsWith("points to the file 'Common nothing'"));
    EXPECT_THAT([] { THEME->GetPathO("Foo", "gone.txt"); }, ThrowsWith("'Other/Foo gone.txt' could not be found"));
    dialogs.AlwaysAnswer(Dialog::abort);
    EXPECT_THAT([] { THEME->GetMetric("Foo", "E"); }, ThrowsWith("'Foo : E' could not be found"));
    // The message names the current theme and the default one as the places searched.
    EXPECT_THAT([] { THEME->GetPathG("Foo", "gone"); }, ThrowsWith("in 'Themes/top/' or 'Themes/default/'"));
}

TEST_F(ThemeManagerTest, RetryFindsWhatWasAddedMeanwhile)
{
    // Makes the folder, since an ofstream doesn't create one.
    Touch({"top/Graphics/other.png"});
    const auto mendBy = [&](const char* szPath, const char* szContents)
    {
        // Copies the two pointers, because mendBy has returned by the time the dialog calls this.
        // Each lookup below should need one dialog. From the third on the answer is abort, so a
        // mend that goes unnoticed ends in an exception and not in an endless loop.
        dialogs.answer = [=, this]
        {
            std::ofstream(root.GetPath(szPath), std::ios::app) << szContents;
            return dialogs.shown.size() <= 2 ? Dialog::retry : Dialog::abort;
        };
    };
    // The line lands in the last group of that file, which is Bar, and Foo finds it through its
    // fallback.
    mendBy("Themes/top/metrics.ini", "\nE=mended");
    EXPECT_EQ(THEME->GetMetric("Foo", "E"), "mended");
    mendBy("Themes/top/Graphics/Foo late.png", "");
    EXPECT_EQ(THEME->GetPathG("Foo", "late"), "Themes/top/Graphics/Foo late.png");
}

TEST_F(ThemeManagerTest, CyclesEndInAnError)
{
    // Four kinds of circle: between redirects, between groups for a metric and for an element, and
    // between themes. The themes come last, because after that they can't be loaded.
    root.WriteFile("Themes/top/Graphics/a.redir", "b");
    root.WriteFile("Themes/top/Graphics/b.redir", "a");
    EXPECT_THAT([] { THEME->GetPathG("a"); }, ThrowsWith("leads back to itself"));

    theme.AddMetrics("[X]\nFallback=Y\n[Y]\nFallback=X");
    EXPECT_THAT([] { THEME->GetMetric("X", "A"); }, ThrowsWith("Infinite recursion looking up theme metric"));
    EXPECT_THAT([] { THEME->GetPathG("X", "a"); }, ThrowsWith("Infinite recursion looking up theme element"));

    root.WriteFile("Themes/middle/metrics.ini", "[Global]\nFallbackTheme=top");
    EXPECT_THAT([] { THEME->ReloadMetrics(); }, ThrowsWith("Circular theme fallback"));
}

TEST_F(ThemeManagerTest, TheBaseThemesOwnFallbackDoesNotLeadBackToIt)
{
    root.WriteFile("Themes/bedrock/metrics.ini", "[Foo]\nE=bedrock");
    // A theme that names no fallback gets default, so bedrock would point back to default and
    // close a circle. The chain has to end at bedrock.
    theme.SetMetric("Global", "FallbackTheme", "bedrock");
    EXPECT_EQ(THEME->GetMetric("Foo", "E"), "bedrock");
}

TEST_F(ThemeManagerTest, AnnouncersCycleAndKnowOlderFolderNames)
{
    for (const char* szPath : {"A/select style intro/1.ogg", "B/gameplay ready/1.ogg", "Empty/x/1.ogg", "cvs/x"})
        root.WriteFile(std::string("Announcers/") + szPath, "");

    // No announcer is chosen at first, so there is nothing to play.
    EXPECT_FALSE(ANNOUNCER->HasSoundsFor("gameplay ready"));
    ANNOUNCER->NextAnnouncer();
    // The folder bears the older name for the same cue.
    EXPECT_EQ(ANNOUNCER->GetPathTo("ScreenSelectStyle intro"), "Announcers/A/select style intro/");
    EXPECT_EQ(ANNOUNCER->GetPathTo("gameplay ready"), "");
    ANNOUNCER->NextAnnouncer();
    EXPECT_EQ(ANNOUNCER->GetPathTo("gameplay ready"), "Announcers/B/gameplay ready/");
    // Neither Empty nor cvs takes a turn: after B comes the state without an announcer. Asking for
    // Empty by name leaves it that way too.
    ANNOUNCER->NextAnnouncer();
    EXPECT_EQ(ANNOUNCER->GetCurAnnouncerName(), "");
    ANNOUNCER->SwitchAnnouncer("Empty");
    EXPECT_EQ(ANNOUNCER->GetCurAnnouncerName(), "");
}
} // namespace
