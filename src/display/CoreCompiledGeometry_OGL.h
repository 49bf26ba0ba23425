#pragma once

#include "display/CoreCompiledGeometry.h"

#include <memory>

// Geometry in buffer objects if the current context has them, else in system memory.
std::unique_ptr<CoreCompiledGeometry> MakeOGLCompiledGeometry();

// Uploads all geometry again, after the context that held its buffers was replaced.
void RebuildOGLCompiledGeometry();
