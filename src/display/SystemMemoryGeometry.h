#pragma once

#include "display/CoreCompiledGeometry.h"

// Compiled geometry whose store is two plain arrays. A renderer adds the drawing.
class SystemMemoryGeometry : public CoreCompiledGeometry
{
public:
    void Allocate(const std::vector<ModelMesh>& vMeshes) override;
    void Change(const std::vector<ModelMesh>& vMeshes) override;

protected:
    std::vector<CoreModelVertex> m_vVertices;
    std::vector<ModelTriangle> m_vTriangles;
};
