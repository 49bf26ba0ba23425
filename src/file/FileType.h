#pragma once

// The answer of every type query of the virtual file system.
enum FileType
{
    FT_FILE,
    FT_DIRECTORY,
    FT_NONE
};
