#pragma once

#include "display/ModelMesh.h"

// Meshes that are handed to the renderer once and drawn many times. Each renderer has its own kind; all keep the meshes
// back to back in one store, with the triangles' indices counted from the start of that store.
class CoreCompiledGeometry
{
public:
    struct MeshInfo
    {
        int iVertexStart;
        int iVertexCount;
        int iTriangleStart;
        int iTriangleCount;

        bool operator==(const MeshInfo&) const = default;
    };

    virtual ~CoreCompiledGeometry() = default;

    // Lays the meshes out, sizes the store and fills it.
    void Set(const std::vector<ModelMesh>& vMeshes);

    virtual void Allocate(const std::vector<ModelMesh>& vMeshes) = 0;
    // Refills the store from meshes with the same counts as those given to Set.
    virtual void Change(const std::vector<ModelMesh>& vMeshes) = 0;
    // For the renderer, once it has sent its matrices; others call CoreDisplay::DrawCompiledGeometry.
    virtual void Draw(int iMeshIndex) const = 0;

    int GetTotalVertices() const;
    int GetTotalTriangles() const;

protected:
    std::vector<MeshInfo> m_vMeshInfo;
};
