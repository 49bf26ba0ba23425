/*
 * Checks how NOTESKIN finds metrics and files for a button by walking from a skin through its
 * fallbacks. The fixture writes four small skins, which form the chain Fancy, basic, default and
 * common, and then has the manager read them for the dance game. Tests add files or break a skin
 * before they ask. Where the manager would put a question to the user, ScriptedDialogs records it
 * and answers.
 */
#include "theme/NoteSkinManager.h"

#include "core/PrefsManager.h"
#include "rules/GameManager.h"
#include "support/GameRoot.h"
#include "support/ScriptedDialogs.h"
#include "support/TestTheme.h"
#include "support/ThrowsWith.h"

using namespace testing;

namespace
{
class NoteSkinManagerTest : public Test
{
protected:
    NoteSkinManagerTest()
    {
        // Each skin on the way up defines one letter fewer: D is only in common, C reaches
        // default, B reaches basic, and A is in all four. The value names its skin, so a lookup
        // shows where it ended.
        Write("common/default/metrics.ini", "[NoteDisplay]\nA=common\nB=common\nC=common\nD=common");
        Write("dance/default/metrics.ini", "[NoteDisplay]\nA=default\nB=default\nC=default");
        Write("dance/basic/metrics.ini", "[NoteDisplay]\nA=basic\nB=basic\n[Left]\nA=left");
        Write("dance/Fancy/metrics.ini", "[Global]\nFallbackNoteSkin=basic\n[NoteDisplay]\nA=fancy");
        // TestTheme made its managers before these files were written, so the skins have to be
        // read now.
        NOTESKIN->RefreshNoteSkinData(pDance);
    }

    void Write(const std::string& sPath, const char* szContents = "")
    {
        root.WriteFile("NoteSkins/" + sPath, szContents);
    }

    GameRoot root;
    TestTheme theme{root};
    ScriptedDialogs dialogs;
    const Game* pDance = GameManager::StringToGameType("dance");
};

TEST_F(NoteSkinManagerTest, MetricsFallBackAlongTheChain)
{
    EXPECT_EQ(NOTESKIN->GetMetric("FANCY", "Up", "A"), "fancy");
    // The button's own group wins even from further down the chain: basic has [Left], which beats
    // the general [NoteDisplay] of the nearer Fancy.
    EXPECT_EQ(NOTESKIN->GetMetric("fancy", "Left", "A"), "left");
    EXPECT_EQ(NOTESKIN->GetMetric("fancy", "Up", "B"), "basic");
    EXPECT_EQ(NOTESKIN->GetMetric("fancy", "Up", "C"), "default");
    EXPECT_EQ(NOTESKIN->GetMetric("fancy", "Up", "D"), "common");
    EXPECT_THAT([] { NOTESKIN->GetMetric("fancy", "Up", "E"); }, ThrowsWith("'[Up] E' or '[NoteDisplay] E'"));
}

TEST_F(NoteSkinManagerTest, FindsElements)
{
    Write("dance/basic/Up Tap Note.png");
    Write("dance/default/Up Tap Note.png");
    Write("dance/Fancy/Down Tap Note.redir", "Up Tap Note");
    Write("common/default/Fallback Mine.png");
    Write("dance/basic/Up Hold.png");
    Write("dance/basic/Up Hold 4x2.png");

    // The redirect in Fancy gives only a name, which is looked up along the chain again and found
    // in basic before default.
    EXPECT_EQ(NOTESKIN->GetPathTo("fancy", "Down", "Tap Note"), "NoteSkins/dance/basic/Up Tap Note.png");
    // No skin has a mine for Left, so the file for "Fallback" stands in.
    EXPECT_EQ(NOTESKIN->GetPathTo("fancy", "Left", "mine"), "NoteSkins/common/default/Fallback Mine.png");
    EXPECT_EQ(NOTESKIN->GetPathTo("fancy", "Left", "Roll", true), "");
    // Both files fit the name. The one that sorts first is used, as a space comes before a full
    // stop, and the user is told.
    EXPECT_EQ(NOTESKIN->GetPathTo("fancy", "Up", "Hold"), "NoteSkins/dance/basic/Up Hold 4x2.png");
    EXPECT_THAT(dialogs.shown, ElementsAre(StartsWith("Multiple files match")));
}

TEST_F(NoteSkinManagerTest, BrokenSkinsAreReported)
{
    // This redirect names itself, and the next one names a file that isn't there.
    Write("dance/basic/Up Loop.redir", "Up Loop");
    Write("dance/basic/Up Lost.redir", "Nowhere");
    EXPECT_THAT([] { NOTESKIN->GetPathTo("basic", "Up", "Gone"); }, ThrowsWith("'Up Gone' could not be found"));
    EXPECT_THAT([] { NOTESKIN->GetPathTo("basic", "Up", "Loop"); }, ThrowsWith("leads back to itself"));
    EXPECT_THAT([] { NOTESKIN->GetPathTo("basic", "Up", "Lost"); }, ThrowsWith("points to the file 'Nowhere'"));

    // Creates the file while the lookup waits for its answer, so the retry has to look at the
    // folder afresh.
    dialogs.answer = [&]
    {
        Write("dance/basic/Nowhere.png");
        return Dialog::retry;
    };
    EXPECT_EQ(NOTESKIN->GetPathTo("basic", "Up", "Lost"), "NoteSkins/dance/basic/Nowhere.png");

    // Fancy already falls back to basic, so this closes a circle.
    Write("dance/basic/metrics.ini", "[Global]\nFallbackNoteSkin=fancy");
    EXPECT_THAT([&] { NOTESKIN->RefreshNoteSkinData(pDance); }, ThrowsWith("Circular NoteSkin fallback"));
}

TEST_F(NoteSkinManagerTest, DefaultIsListedFirstOrHidden)
{
    EXPECT_THAT(NOTESKIN->GetNoteSkinNames(pDance), ElementsAre("default", "basic", "fancy"));
    PREFSMAN->m_bHideDefaultNoteSkin = true;
    EXPECT_THAT(NOTESKIN->GetNoteSkinNames(pDance), ElementsAre("basic", "fancy"));
    // With another game loaded, the names for dance keep the case of their folders, so "Fancy"
    // replaces "fancy". The second argument brings the default back although the preference still
    // hides it.
    NOTESKIN->RefreshNoteSkinData(GameManager::GetGameFromIndex(1));
    EXPECT_THAT(NOTESKIN->GetNoteSkinNames(pDance, false), ElementsAre("default", "basic", "Fancy"));
}
} // namespace
