#pragma once

#include "display/ModelMesh.h"

#include <memory>

class CoreCompiledGeometry;

// The meshes of one model file, shared by every model that shows it. Lives no longer than DISPLAY.
class CoreModelGeometry
{
public:
    CoreModelGeometry();
    ~CoreModelGeometry();

    // Reads the meshes of a Milkshape ASCII file and uploads them. Throws CoreException for a file that is missing or
    // malformed. Call it once.
    void LoadMilkshapeAscii(CStdStr sPath);

    bool HasAnyPerVertexBones() const;

    int m_iRefCount = 1; // kept by the model manager
    std::vector<ModelMesh> m_Meshes;
    std::unique_ptr<CoreCompiledGeometry> m_pCompiledGeometry;
    CoreVector3 m_vMins{0, 0, 0};
    CoreVector3 m_vMaxs{0, 0, 0};
};
