/*
 * Checks how a list of meshes is packed into one vertex array and one triangle array. The subclass
 * opens the protected arrays to the test and stubs drawing, so no display is needed. MakeMesh
 * numbers each vertex by its x, which later shows where it ended up.
 */
#include "display/SystemMemoryGeometry.h"

#include <gmock/gmock.h>

namespace
{
class InspectableGeometry : public SystemMemoryGeometry
{
public:
    void Draw(int) const override {}

    using SystemMemoryGeometry::m_vMeshInfo;
    using SystemMemoryGeometry::m_vTriangles;
    using SystemMemoryGeometry::m_vVertices;
};

ModelMesh MakeMesh(int iVertices, std::vector<ModelTriangle> vTriangles)
{
    ModelMesh mesh;
    for (int i = 0; i < iVertices; ++i)
        mesh.Vertices.push_back({.p = {static_cast<float>(i), 0, 0}});
    mesh.Triangles = std::move(vTriangles);
    return mesh;
}
} // namespace

TEST(CompiledGeometry, MeshesLieBackToBackWithTheirIndicesMoved)
{
    InspectableGeometry geometry;
    EXPECT_EQ(geometry.GetTotalVertices(), 0);

    // An empty mesh in the middle takes no room.
    geometry.Set({MakeMesh(3, {{0, 1, 2}}), MakeMesh(0, {}), MakeMesh(5, {{0, 1, 2}, {2, 3, 4}})});
    // Each entry holds the first vertex, the vertex count, the first triangle and the triangle
    // count. The third mesh starts at vertex 3, so its triangle {2, 3, 4} is stored as {5, 6, 7}.
    EXPECT_THAT(geometry.m_vMeshInfo, testing::ElementsAre(CoreCompiledGeometry::MeshInfo{0, 3, 0, 1},
                                                           CoreCompiledGeometry::MeshInfo{3, 0, 1, 0},
                                                           CoreCompiledGeometry::MeshInfo{3, 5, 1, 2}));
    EXPECT_EQ(geometry.GetTotalVertices(), 8);
    EXPECT_EQ(geometry.GetTotalTriangles(), 3);
    EXPECT_THAT(geometry.m_vTriangles,
                testing::ElementsAre(ModelTriangle{0, 1, 2}, ModelTriangle{3, 4, 5}, ModelTriangle{5, 6, 7}));
    EXPECT_EQ(geometry.m_vVertices[3].p.x, 0);
    EXPECT_EQ(geometry.m_vVertices[7].p.x, 4);

    // Fewer meshes shrink the store.
    geometry.Set({MakeMesh(2, {})});
    EXPECT_EQ(geometry.m_vVertices.size(), 2u);
    EXPECT_TRUE(geometry.m_vTriangles.empty());
}
