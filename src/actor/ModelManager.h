#pragma once

#include "core/CStdStr.h"

#include <map>
#include <memory>

class CoreModelGeometry;

// Shares the meshes of each model file between the models that show it. It outlives every model, and DISPLAY
// outlives it. Main thread only.
class ModelManager
{
public:
    ModelManager();
    ~ModelManager();

    // Each is matched by an UnloadModel. Throws CoreException for a file that is missing or malformed.
    CoreModelGeometry* LoadMilkshapeAscii(const CStdStr& sPath);
    void UnloadModel(CoreModelGeometry* m);

    // Keeps meshes that nobody uses any more, in case they are wanted again.
    bool m_bDelayedDelete = false;

private:
    std::map<CStdStr, std::unique_ptr<CoreModelGeometry>> m_mapFileToGeometry;
};

extern ModelManager* MODELMAN;
