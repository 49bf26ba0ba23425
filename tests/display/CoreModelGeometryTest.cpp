/*
 * Loads a small MilkShape text model through CoreModelGeometry and checks the meshes, bones,
 * bounds and compiled totals that come out. The failure test then breaks one line of the same text
 * at a time and expects an exception that quotes it.
 */
#include "display/CoreModelGeometry.h"

#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "display/CoreCompiledGeometry.h"
#include "support/GameRoot.h"
#include "support/TestDisplay.h"

namespace
{
// The malformed line test addresses this text by line number, counted from 1, so an added or
// removed line shifts its cases.
const std::string MODEL = R"(// MilkShape 3D ASCII
Frames: 30
Meshes: 2
"left arm" 0 1
3
0 0 0 0 0 0 2
0 4 0 0 1 0 2
0 0 5 -6 0 1 2
2
0 0 8
0 0 0
1
0 0 1 2 0 0 1 1
"cape" 0 -1
2
0 1 1 1 0 0 2
0 2 2 2 0 0 3
0
0
Materials: 0
)";

class CoreModelGeometryTest : public testing::Test
{
protected:
    GameRoot m_Root;
    TestDisplay m_Display;
    CoreModelGeometry m_Geometry;
};
} // namespace

TEST_F(CoreModelGeometryTest, ReadsMeshesAndGathersTheirBones)
{
    m_Root.WriteFile("Characters/model.txt", MODEL);
    m_Geometry.LoadMilkshapeAscii("Characters\\model.txt");
    ASSERT_EQ(m_Geometry.m_Meshes.size(), 2u);

    // All three vertices hang on bone 2, so the bone moves up to the mesh and the vertices keep
    // none; the cape mixes bones 2 and 3 and can't do so.
    const ModelMesh& arm = m_Geometry.m_Meshes[0];
    EXPECT_EQ(arm.sName, "left arm");
    EXPECT_EQ(arm.nMaterialIndex, 1);
    EXPECT_EQ(arm.nBoneIndex, 2);
    EXPECT_EQ(arm.Vertices[0].nBoneIndex, NO_BONE);
    EXPECT_EQ(arm.Vertices[1].t, CoreVector2(1, 0));
    EXPECT_EQ(arm.Vertices[1].n, CoreVector3(0, 0, 1));
    // The triangle assigns the normals: vertex 1 takes (0, 0, 8), scaled to length 1, and vertex 2
    // the zero normal, which must stay zero.
    EXPECT_EQ(arm.Vertices[2].n, CoreVector3(0, 0, 0));

    EXPECT_EQ(m_Geometry.m_Meshes[1].nBoneIndex, NO_BONE);
    EXPECT_TRUE(m_Geometry.HasAnyPerVertexBones());
    EXPECT_EQ(m_Geometry.m_vMins, CoreVector3(0, 0, -6));
    EXPECT_EQ(m_Geometry.m_vMaxs, CoreVector3(4, 5, 2));
    EXPECT_EQ(m_Geometry.m_pCompiledGeometry->GetTotalVertices(), 5);
    EXPECT_EQ(m_Geometry.m_pCompiledGeometry->GetTotalTriangles(), 1);
}

TEST_F(CoreModelGeometryTest, MalformedLineIsNamed)
{
    const std::pair<int, const char*> badLines[] = {
        {3, "Meshes: -1"},
        {4, "\"a name that is thirty-two long..\" 0 1"},
        {5, "-3"},
        {6, "// no comments in a mesh"},
        {7, "0 4 0 0 1 0 200"},
        {13, "0 0 1 3 0 0 1 1"},
        {13, "0 0 1 2 0 -1 1 1"},
        {15, "65534"},
        {20, "Meshes: 1"},
    };
    for (const auto& [iLine, szText] : badLines)
    {
        std::vector<CStdStr> asLines = SplitString(MODEL, "\n");
        asLines[iLine - 1] = szText;
        m_Root.WriteFile("model.txt", JoinStrings("\n", asLines));
        const std::string sExpected = FormatString("Parse error in \"model.txt\" at line %d: '%s'", iLine, szText);
        EXPECT_THAT([this] { m_Geometry.LoadMilkshapeAscii("model.txt"); },
                    testing::ThrowsMessage<CoreException>(sExpected));
    }

    // The header still promises two meshes, but the text ends after the first.
    m_Root.WriteFile("model.txt", MODEL.substr(0, MODEL.find("\"cape\"")));
    EXPECT_THROW(m_Geometry.LoadMilkshapeAscii("model.txt"), CoreException);
    EXPECT_THROW(m_Geometry.LoadMilkshapeAscii("missing.txt"), CoreException);
}
