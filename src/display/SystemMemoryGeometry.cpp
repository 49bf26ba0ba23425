/*
 * Packs the vertices and triangles of all meshes into two arrays, at the offsets that m_vMeshInfo
 * holds for each mesh. Allocate sizes the arrays and has to run before Change, which copies
 * without checking for room.
 */
#include "display/SystemMemoryGeometry.h"

#include <algorithm>

void SystemMemoryGeometry::Allocate(const std::vector<ModelMesh>&)
{
    m_vVertices.resize(GetTotalVertices());
    m_vTriangles.resize(GetTotalTriangles());
}

void SystemMemoryGeometry::Change(const std::vector<ModelMesh>& vMeshes)
{
    for (size_t i = 0; i < vMeshes.size(); ++i)
    {
        const MeshInfo& info = m_vMeshInfo[i];
        std::ranges::copy(vMeshes[i].Vertices, m_vVertices.begin() + info.iVertexStart);
        // A mesh counts its indices from its own first vertex. Adding iVertexStart makes them
        // count from the start of the shared array: index 2 of a mesh that starts at 100 becomes
        // 102.
        std::ranges::transform(vMeshes[i].Triangles, m_vTriangles.begin() + info.iTriangleStart,
                               [&info](ModelTriangle triangle)
                               {
                                   for (uint16_t& iIndex : triangle)
                                       iIndex += info.iVertexStart;
                                   return triangle;
                               });
    }
}
