/*
 * Works out where each mesh starts in the shared store, then has the subclass size the store and
 * fill it.
 */
#include "display/CoreCompiledGeometry.h"

void CoreCompiledGeometry::Set(const std::vector<ModelMesh>& vMeshes)
{
    m_vMeshInfo.clear();
    // The totals are read before the new entry is added, so meshes of 4 and 6 vertices start at 0
    // and 4.
    for (const ModelMesh& mesh : vMeshes)
        m_vMeshInfo.push_back({GetTotalVertices(), static_cast<int>(mesh.Vertices.size()), GetTotalTriangles(),
                               static_cast<int>(mesh.Triangles.size())});
    Allocate(vMeshes);
    Change(vMeshes);
}

int CoreCompiledGeometry::GetTotalVertices() const
{
    return m_vMeshInfo.empty() ? 0 : m_vMeshInfo.back().iVertexStart + m_vMeshInfo.back().iVertexCount;
}

int CoreCompiledGeometry::GetTotalTriangles() const
{
    return m_vMeshInfo.empty() ? 0 : m_vMeshInfo.back().iTriangleStart + m_vMeshInfo.back().iTriangleCount;
}
