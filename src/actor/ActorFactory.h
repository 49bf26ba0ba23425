#pragma once

#include "actor/Actor.h"
#include "display/CoreTextureID.h"

#include <memory>

class IniFile;

// Makes actors from files. The result is never null: whatever is wrong with a file throws CoreException.
namespace ActorUtil
{
// A sprite, a model or what an ".actor" file describes, by the extension; a generic animation for a folder.
// A path serves as the ID.
std::unique_ptr<Actor> MakeActor(const CoreTextureID& ID);

// What one section of an ".actor" file or a BGAnimation.ini describes.
std::unique_ptr<Actor> LoadFromActorFile(const CStdStr& sIniPath, const CStdStr& sLayer);
std::unique_ptr<Actor> LoadFromActorFile(const IniFile& ini, const CStdStr& sLayer);

// The current song's background picture, or the theme's stand-in.
CStdStr GetSongBackgroundPath();

// Lives while a file that may name other files is loading. Throws CoreException when so many are nested that
// they must lead back to themselves.
class NestedLoad
{
public:
    explicit NestedLoad(const CStdStr& sPath);
    ~NestedLoad() { --s_iDepth; }
    NestedLoad(const NestedLoad&) = delete;
    NestedLoad& operator=(const NestedLoad&) = delete;

private:
    static inline int s_iDepth = 0;
};
} // namespace ActorUtil
