/*
 * Checks that Model reads its text files, shares meshes through ModelManager, plays bone
 * animations and draws the result. Short model files are put together from the three constants
 * below. Tests that look at pixels use the OpenGL renderer, and those that look at frames, errors
 * or textures use the null renderer. AnimatedTexture and the bone transforms are also tested on
 * their own.
 */
#include "actor/Model.h"

#include "actor/ModelManager.h"
#include "support/LibraryFixture.h"
#include "support/TestDisplay.h"
#include "support/ThrowsWith.h"

namespace
{
// A bar from (0, 0) to (200, 20): its left end follows the bone "upper", and all from x = 100 on follows "lower".
constexpr const char* BAR = "Meshes: 1\n\"bar\" 0 0\n6\n"
                            "0 0 0 0 0 0 0\n0 0 20 0 0 0 0\n0 100 0 0 0 0 1\n0 100 20 0 0 0 1\n"
                            "0 200 0 0 0 0 1\n0 200 20 0 0 0 1\n1\n0 0 1\n4\n"
                            "0 0 2 1 0 0 0 1\n0 1 2 3 0 0 0 1\n0 2 4 3 0 0 0 1\n0 3 4 5 0 0 0 1\n";
constexpr const char* RED = "Materials: 1\n\"red\"\n0 0 0 0\n1 0 0 1\n0 0 0 0\n0 0 0 0\n1\n1\n\"\"\n\"\"\n";
// In 40 frames "lower" turns by 120 degrees.
constexpr const char* BEND = "Bones: 2\n\"upper\"\n\"\"\n0 0 0 0 0 0 0\n0\n0\n"
                             "\"lower\"\n\"upper\"\n0 100 0 0 0 0 0\n0\n2\n0 0 0 0\n40.9 0 0 2.14152\n";

template <TestDisplay::Renderer RENDERER>
class ModelFixture : public testing::Test
{
protected:
    ModelFixture()
    {
        // The global points to the fixture's own manager. That one is declared before model, so it
        // is still alive when model is destroyed.
        MODELMAN = &models;
        root.WriteFile("arm.txt", std::string(BAR) + RED + BEND);
    }

    GameRoot root;
    TestDisplay display{RENDERER};
    ModelManager models;
    Model model;
};

using ModelTest = ModelFixture<TestDisplay::NULL_RENDERER>;
using ModelPictureTest = ModelFixture<TestDisplay::OPENGL>;
} // namespace

TEST_F(ModelPictureTest, BendsAtItsJointHoweverOftenItsMeshesAreBound)
{
    // Two models use the same meshes, and the bones are read a second time under another name. If
    // each binding moved shared vertices again, the bar would end up in the wrong place.
    Model twin;
    twin.Load("arm.txt");
    model.Load("arm.txt");
    model.LoadMilkshapeAsciiBones("again", "arm.txt");
    model.RunCommands("x,100;y,300;play,again,1");

    display.DrawFrame([&] { model.Draw(); });
    EXPECT_THAT(display.GetPixel(290, 290), IsColor(255, 0, 0));
    EXPECT_THAT(display.GetPixel(190, 210), IsColor(0, 0, 0));

    // One second is 30 frames, or 90 of the 120 degrees. The right half, which lay at x = 200 to
    // 300, now stands on the joint at (200, 300) and reaches up to y = 200, so (190, 210) turns
    // red and (290, 290) black. The left end stays where it was.
    model.Update(1);
    display.DrawFrame([&] { model.Draw(); });
    EXPECT_THAT(display.GetPixel(110, 295), IsColor(255, 0, 0));
    EXPECT_THAT(display.GetPixel(290, 290), IsColor(0, 0, 0));
    EXPECT_THAT(display.GetPixel(190, 210), IsColor(255, 0, 0));
}

TEST_F(ModelPictureTest, MissingMaterialsAndBonesCountAsNone)
{
    root.WriteFile("bare.txt", BAR);
    model.Load("bare.txt");
    model.SetXY(100, 300);
    model.Update(1);
    display.DrawFrame([&] { model.Draw(); });
    EXPECT_THAT(display.GetPixel(290, 290), IsColor(230, 230, 230));
}

TEST_F(ModelTest, LoopsOrRevertsAtTheEnd)
{
    model.Load("arm.txt");
    // 1.5 seconds are 45 frames, and the animation starts over after 40, which leaves 5.
    model.Update(1.5f);
    EXPECT_FLOAT_EQ(model.GetCurFrame(), 5);

    model.m_bRevertToDefaultAnimation = true;
    model.SetDefaultAnimation("default", 2);
    // 5 + 45 passes the end, so the default animation starts from frame 0 and the 10 frames left
    // over are dropped. At rate 2 the next half second gives 0.5 * 30 * 2 = 30.
    model.Update(1.5f);
    model.Update(0.5f);
    EXPECT_FLOAT_EQ(model.GetCurFrame(), 30);
}

TEST_F(ModelTest, KeysAndRestPosesTurnTheSameWay)
{
    ModelBone bone;
    // All three angles differ from zero, as a turn about one axis would not show a difference in
    // the order of the turns.
    bone.Rotation = {20, -50, 110};
    bone.RotationKeys = {{0, {0, 0, 0}}, {10, bone.Rotation}};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(bone.GetKeyTransform(10)[i], bone.GetRestTransform()[i], 1e-4) << i;
}

TEST_F(ModelTest, ReportsBrokenFiles)
{
    // File name, content and a part of the expected message. A leading empty line counts as a
    // line, negative counts are errors, and a count of two billion must lead to the parse error at
    // the bad line rather than to running out of memory.
    const std::tuple<const char*, const char*, const char*> CASES[] = {
        {"a.txt", "\nMaterials: -1", "at line 2: 'Materials: -1'"},
        {"b.txt", "Bones: 2000000000\n\"only\"\n\"\"\nnonsense", "at line 1: 'nonsense'"},
        {"c.txt", "Bones: 1\n\"a\"\n\"\"\n0 0 0 0 0 0 0\n-4", "Parse error"},
        {"d.txt", "Materials: 1\n\"m\"\n0 0 0 0\n0 0 0 0\n0 0 0 0\n0 0 0 0\n1\n1\n\"gone.png\"", "does not exist"},
        {"e.model", "[Model]\nMeshes=arm.txt\nMaterials=arm.txt", "is missing the value [Model] Bones."},
    };
    for (const auto& test : CASES)
    {
        root.WriteFile(std::get<0>(test), std::get<1>(test));
        EXPECT_THAT([&] { model.Load(std::get<0>(test)); }, ThrowsWith(std::get<2>(test)));
    }
}

TEST_F(ModelTest, MeshesAreSharedAndKeptOnlyOnRequest)
{
    models.m_bDelayedDelete = true;
    model.Load("arm.txt");
    model.Clear();
    // The new file has no meshes, so a model that still has something to draw must have got the
    // meshes kept from before.
    root.WriteFile("arm.txt", std::string(RED) + BEND);
    model.Load("arm.txt");
    EXPECT_FALSE(model.EarlyAbortDraw());

    // With the flag off, the old meshes go when the model lets go of them, and the file is read
    // again.
    models.m_bDelayedDelete = false;
    model.Load("arm.txt");
    EXPECT_TRUE(model.EarlyAbortDraw());
}

TEST_F(ModelTest, AnimatedTexturesStepThroughTheirFrames)
{
    root.WriteFile("a.bmp", MakePicture(8, 8));
    root.WriteFile("b.bmp", MakePicture(8, 8));
    // Frame0002 has no delay, which ends the list after two states.
    root.WriteFile("skin.ini", "[AnimatedTexture]\nTexVelocityX=2\nFrame0000=a.bmp\nDelay0000=0.5\n"
                               "Frame0001=b.bmp\nDelay0001=0.5\nFrame0002=a.bmp");
    AnimatedTexture texture;
    texture.Load("skin.ini");
    const CoreTexture* pFirst = texture.GetCurrentTexture();
    EXPECT_EQ(texture.GetNumStates(), 2);

    // At exactly 0.5 seconds the first frame still shows; the time has to pass the delay. The
    // scroll runs on without wrapping at 1: 0.75 seconds at 2 a second give 1.5.
    texture.Update(0.5f);
    EXPECT_EQ(texture.GetCurrentTexture(), pFirst);
    texture.Update(0.25f);
    EXPECT_NE(texture.GetCurrentTexture(), pFirst);
    EXPECT_FLOAT_EQ(texture.GetScroll().x, 1.5f);
    // One round lasts 1 second, so 1.25 is 0.25 seconds into the first frame.
    texture.SetSecondsIntoAnimation(1.25f);
    EXPECT_EQ(texture.GetCurrentTexture(), pFirst);
}
