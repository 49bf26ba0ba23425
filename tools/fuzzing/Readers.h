#pragma once

#include "core/CStdStr.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

// The game's readers of outside data, each behind one function that puts a file of the game folder to the use that
// the game would. Both fuzzers call them: `tools/trouble readers` by name, and the coverage-guided targets, which
// write each input to a fixed place first. A fatal error that the game could explain counts as a refusal.
namespace Readers
{
using Use = void (*)(const CStdStr& sPath);

// The uses by name, for `tools/trouble readers`.
const std::map<std::string, Use>& GetUses();

// A coverage-guided target: where its input goes in the game folder, and what reads it there. Furnish writes the
// files that the input leans on (the music beside a chart, the pictures of a font).
struct Target
{
    const char* szName;
    const char* szPath;
    Use use;
};
std::span<const Target> GetTargets();
const Target* FindTarget(std::string_view sName);

// Sets up the game over a fresh temporary folder, the working directory from then on, and furnishes it. Once only.
// The folder's path is returned.
std::string StartGame();

// "accepted" or "refused". Anything worse ends the program.
const char* Answer(Use use, const CStdStr& sPath);
// Writes the input to the target's place first.
const char* Answer(const Target& target, std::string_view sInput);
} // namespace Readers
