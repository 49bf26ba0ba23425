/*
 * Returns the SOURCE_DIR and BUILD_DIR of the build as filesystem paths.
 */
#include "support/BuildPaths.h"

std::filesystem::path GetSourceDir()
{
    return SOURCE_DIR;
}

std::filesystem::path GetBuildDir()
{
    return BUILD_DIR;
}
