/*
 * Writes folders with ini files and pictures under the game root, loads them as background
 * animations, and checks the actors that result or the pixels they draw. Both fixtures come from
 * one template and differ in the renderer: the picture test reads pixels back and uses OpenGL, the
 * others do without drawing. Load replaces the ini file of Scene and loads it into the same
 * animation, so a test can load several times in a row. Layer gives the actors inside one loaded
 * layer.
 */
#include "actor/BGAnimation.h"

#include "actor/ActorFactory.h"
#include "actor/AutoActor.h"
#include "core/StringUtil.h"
#include "support/LibraryFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDisplay.h"
#include "support/ThrowsWith.h"

namespace
{
template <TestDisplay::Renderer RENDERER>
class AnimationFixture : public testing::Test
{
protected:
    AnimationFixture() { root.WriteFile("Scene/dot.bmp", MakePicture(32, 32, 0xFF0000)); }

    void Load(const std::string& sIni)
    {
        root.WriteFile("Scene/BGAnimation.ini", sIni);
        animation.LoadFromAniDir("Scene");
    }

    const std::vector<Actor*>& Layer(int i) const
    {
        // Counts the loaded layers from 0, whatever their numbers in the ini file. A missing layer
        // or one that is no frame throws, and so fails the test.
        return dynamic_cast<ActorFrame&>(*animation.GetChildren().at(i)).GetChildren();
    }

    GameRoot root;
    TestGame game{root};
    TestDisplay display{RENDERER};
    BGAnimation animation;
};

using BGAnimationTest = AnimationFixture<TestDisplay::NULL_RENDERER>;
using BGAnimationPictureTest = AnimationFixture<TestDisplay::OPENGL>;
} // namespace

TEST_F(BGAnimationPictureTest, ShowsImportsConditionsTilesAndParticles)
{
    root.WriteFile("Floor/tile.bmp", MakePicture(32, 32, 0x0000FF));
    root.WriteFile("Floor/BGAnimation.ini", "[Layer1]\nType=tiles\nFile=tile.bmp\nTilesSpacingX=64\nTilesSpacingY=64");
    root.WriteFile("Scene/green.bmp", MakePicture(16, 16, 0x00FF00));
    // The second and third layers would cover the whole screen in red if their conditions let them
    // through. There is no Layer4, and the layers after the gap must load all the same.
    Load("[Layer1]\nImport=../Floor\n"
         "[Layer2]\nFile=dot\nStretch=1\nCondition=1==2\n"
         "[Layer3]\nFile=dot\nStretch=1\nDrawCond=false\n"
         "[Layer5]\nFile=dot\nCommand=linear,1;x,96\n"
         "[Layer6]\nType=Particles\nFile=green.bmp\nNumParticles=3\nVelocityXMin=100\nVelocityXMax=100\n"
         "Command=x,60;y,400");
    animation.Update(1);
    display.DrawFrame([&] { animation.Draw(); });

    // Tiles of 32 stand 64 apart with centres at multiples of 64, so (128, 64) is a centre, (635,
    // 450) lies on the tile around (640, 448), and (32, 32) falls in a gap. The dot has reached x
    // 96 after its one second. The particles start at 60 and move 100 a second, to 160.
    EXPECT_THAT(display.GetPixel(128, 64), IsColor(0, 0, 255));
    EXPECT_THAT(display.GetPixel(635, 450), IsColor(0, 0, 255));
    EXPECT_THAT(display.GetPixel(32, 32), IsColor(0, 0, 0));
    EXPECT_THAT(display.GetPixel(96, 240), IsColor(255, 0, 0));
    EXPECT_THAT(display.GetPixel(160, 400), IsColor(0, 255, 0));
    EXPECT_FLOAT_EQ(animation.GetLengthSeconds(), 1);
}

TEST_F(BGAnimationTest, BrokenFoldersThrowAndLeaveLoadingUsable)
{
    root.WriteFile("Scene/notes.doc", "");
    // Names itself as its file, so loading it would go on for ever without a limit on nesting.
    root.WriteFile("Scene/self.actor", "[Actor]\nFile=self.actor");
    root.WriteFile("Swarm/BGAnimation.ini", "[Layer1]\nType=2\nFile=../Scene/dot.bmp");
    const std::pair<const char*, const char*> CASES[] = {
        {"Command=x,1", "is missing File"},
        {"Type=tiles", "is missing File"},
        {"File=notes", "has unknown type, \"doc\""},
        {"Import=../Gone", "Gone/ isn't a directory"},
        {"Import=.", "nested too deeply"},
        {"File=self", "nested too deeply"},
        {"File=../Scene", "nested too deeply"},
        {"File=../Swarm", "can't have particles"},
        {"File=dot\nCond=(", ""},
        {"Type=3\nFile=dot.bmp\nTilesSpacingX=0", "must be above 0"},
        {"Type=3\nFile=dot.bmp\nTilesSpacingX=0.0001", "too many tiles"},
    };
    for (const auto& test : CASES)
        EXPECT_THAT([&] { Load(std::string("[Layer1]\n") + test.first); }, ThrowsWith(test.second)) << test.first;

    // A good load after all the failures shows that none of them left a nesting count or
    // half-loaded layers behind.
    Load("[Layer1]\nFile=dot");
    EXPECT_EQ(Layer(0).size(), 1u);
}

TEST_F(BGAnimationTest, ABrokenDrawCondIsFatalOnlyInATheme)
{
    const std::string sIni = "[Layer1]\nFile=../../../Scene/dot.bmp\nDrawCond=Nonsense()";
    root.WriteFile("Themes/default/Scene/BGAnimation.ini", sIni);
    // Loading succeeds even with the bad condition, which is not worked out until drawing asks for
    // it.
    animation.LoadFromAniDir("Themes/default/Scene");
    EXPECT_THROW(animation.GetChildren()[0]->EarlyAbortDraw(), CoreException);

    Load("[Layer1]\nFile=dot\nDrawCond=Nonsense()");
    // Outside a theme the layer is just not drawn, with a warning.
    EXPECT_TRUE(animation.GetChildren()[0]->EarlyAbortDraw());
    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, testing::HasSubstr("DrawCond"));
    EXPECT_TRUE(animation.GetChildren()[0]->EarlyAbortDraw());
    // The warnings are unchanged after a second ask, so a bad condition doesn't fill the log frame
    // by frame.
    EXPECT_EQ(root.GetWarnings(), sWarnings);
}

TEST_F(BGAnimationTest, ImportsThatMultiplyEndInAnError)
{
    const auto ImportsOf = [](const char* szFolder)
    {
        std::string sImports;
        // Forty imports on each of three levels make 40 * 40 * 40 = 64000 folders. The nesting is
        // shallow, so a limit on depth would not catch this; the number of imports needs its own.
        for (int i = 1; i <= 40; ++i)
            sImports += FormatString("[Layer%d]\nImport=../%s\n", i, szFolder);
        return sImports;
    };
    root.WriteFile("Wide/BGAnimation.ini", ImportsOf("Wider"));
    root.WriteFile("Wider/BGAnimation.ini", ImportsOf("Widest"));
    root.WriteFile("Widest/BGAnimation.ini", "");
    EXPECT_THAT([&] { Load(ImportsOf("Wide")); }, ThrowsWith("imports too many folders"));

    root.WriteFile("Scene/Part/BGAnimation.ini", "[Layer1]\nFile=../dot.bmp");
    // Importing one folder twice is no loop and is allowed. Coming after the failed load, it also
    // shows that the count starts anew.
    Load("[Layer1]\nImport=Part\n[Layer2]\nImport=Part");
    EXPECT_EQ(animation.GetChildren().size(), 2u);
}

TEST_F(BGAnimationTest, ALengthThatIsNoTimeGivesWayToTheCommands)
{
    for (const char* szLength : {"-1", "nan", "inf", "1e99"})
    {
        // Each of these lengths is dropped with a warning, and the length comes from the layer's
        // command, 2.5 seconds.
        Load(std::string("[BGAnimation]\nLengthSeconds=") + szLength + "\n[Layer1]\nFile=dot\nCommand=sleep,2.5");
        EXPECT_EQ(animation.GetLengthSeconds(), 2.5f) << szLength;
    }
    EXPECT_THAT(root.GetWarnings(), testing::HasSubstr("is not a length of time"));

    // Zero is a proper length and must not be taken for a missing one.
    Load("[BGAnimation]\nLengthSeconds=0\n[Layer1]\nFile=dot\nCommand=sleep,2.5");
    EXPECT_EQ(animation.GetLengthSeconds(), 0);
}

TEST_F(BGAnimationTest, FileNamesChooseTheEffects)
{
    for (const char* szName : {"_hidden", "a particlesbounce stretchstill", "b tilescrollleft", "c"})
        root.WriteFile(FormatString("Named/%s.png", szName), MakePicture(32, 32));
    animation.LoadFromAniDir("Named");

    // Three layers from four files, as the one with the leading underscore is left out.
    ASSERT_EQ(animation.GetChildren().size(), 3u);
    EXPECT_EQ(Layer(0).size(), 300u);
    // Tiles of 32 need 20 by 15 to fill 640 by 480, and two more each way make 22 by 17.
    EXPECT_EQ(Layer(1).size(), 22u * 17);
    EXPECT_EQ(Layer(2).at(0)->GetX(), 320);
    EXPECT_EQ(animation.GetLengthSeconds(), 10);
}

TEST_F(BGAnimationTest, FocusSetsTheRateAndRestartsWhatDoesNotRepeat)
{
    Load("[Layer1]\nFile=dot\nOnCommand=addx,1\n[Layer2]\nFile=dot\nCommand=addx,1\nCommandRepeatSeconds=2");
    animation.GainFocus(2, true, false);
    // The dot starts at the centre, 320. Its OnCommand ran once at loading and again on focus,
    // while the repeating layer's command below has run just once.
    EXPECT_EQ(Layer(0)[0]->GetX(), 322);
    EXPECT_EQ(Layer(1)[0]->GetX(), 321);

    // Nine steps of 0.25 are 2.25 seconds, or 4.5 at the rate of 2. The command repeats every 2,
    // so it runs twice more, from 321 to 323.
    for (int i = 0; i < 9; ++i)
        animation.Update(0.25f);
    EXPECT_EQ(Layer(1)[0]->GetX(), 323);

    // With a negative rate, even five seconds bring no further repeat.
    animation.GainFocus(-1, true, false);
    animation.Update(5);
    EXPECT_EQ(Layer(1)[0]->GetX(), 323);
}

TEST_F(BGAnimationTest, TheScrollerRunsFromPaddingToPadding)
{
    const ScriptedDialogs dialogs;
    Load("[BGAnimation]\nUseScroller=1\n[Scroller]\nItemPaddingStart=1.7\nItemPaddingEnd=2\n"
         "[Layer1]\nFile=dot\n[Layer2]\nFile=dot");
    // The start padding of 1.7 is cut to 1, so the scroller begins at -1. The end padding of 2
    // counts from the last item, 1, and gives 3.
    EXPECT_EQ(animation.GetCurrentItem(), -1);
    EXPECT_EQ(animation.GetDestinationItem(), 3);
    // The path terms left out of the ini file are reported, yet the load goes on.
    EXPECT_THAT(dialogs.shown, testing::Contains(testing::EndsWith("missing the value Scroller::TranslateTerm1Y")));
}

TEST_F(BGAnimationTest, AFolderUsedAsAGraphicWaitsToBeCommanded)
{
    root.WriteFile("Scene/BGAnimation.ini", "[Layer1]\nFile=dot\nCommand=sleep,2");
    AutoActor actor;
    actor.Load("Scene");
    // A folder loaded through AutoActor holds its commands back until On is played, unlike one
    // loaded with LoadFromAniDir.
    EXPECT_EQ(actor->GetTweenTimeLeft(), 0);
    actor->RunCommands("playcommand,On");
    EXPECT_EQ(actor->GetTweenTimeLeft(), 2);
}

TEST_F(BGAnimationTest, AnUnclearFileIsPutToTheUser)
{
    ScriptedDialogs dialogs;
    root.WriteFile("Scene/late.actor", "[Actor]\nFile=arrives\nBaseZoomX=3");
    // No file matches "arrives" at first. The answer to the dialog creates one and asks for
    // another try.
    dialogs.answer = [&]
    {
        root.WriteFile("Scene/arrives 2x1.bmp", MakePicture(32, 32));
        return Dialog::retry;
    };
    // "2x1" in the name splits the 32 pixels into two frames of 16, and the base zoom of 3 makes
    // 48.
    EXPECT_EQ(ActorUtil::MakeActor("Scene/late.actor")->GetZoomedWidth(), 48);

    // Now two files begin with "arrives", so the name is ambiguous, and aborting the dialog
    // throws.
    root.WriteFile("Scene/arrives too.bmp", MakePicture(32, 32));
    dialogs.AlwaysAnswer(Dialog::abort);
    EXPECT_THAT([] { ActorUtil::MakeActor("Scene/late.actor"); }, ThrowsWith("has multiple matches"));
}
