#pragma once

#include <filesystem>

// The checkout that the tests were built from.
std::filesystem::path GetSourceDir();

// The folder that they were built in.
std::filesystem::path GetBuildDir();
