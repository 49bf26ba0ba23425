#pragma once

#include "actor/ActorScroller.h"

class BGAnimationLayer;
class IniFile;

// A scene of layers, made from a folder: from its BGAnimation.ini, or else from each of its pictures and movies.
//
// An ordinary animation fills the screen and starts when it is loaded. A generic one is placed and commanded like
// any other actor: its layers lie around its own position and wait for PlayCommand("On").
// Every load replaces the layers, and throws CoreException for whatever is wrong with the files.
class BGAnimation : public ActorScroller
{
public:
    static constexpr const char* INI_NAME = "BGAnimation.ini";

    explicit BGAnimation(bool bGeneric = false) : m_bGeneric(bGeneric) {}

    void Unload() { DeleteAllChildren(); }
    // An empty path only unloads.
    void LoadFromAniDir(const CStdStr& sAniDir);
    void LoadFromStaticGraphic(const CStdStr& sPath);
    // Paused until it gains focus.
    void LoadFromMovie(const CStdStr& sMoviePath);
    // The movie is added to the current song's background.
    void LoadFromVisualization(const CStdStr& sMoviePath);

    float GetLengthSeconds() const { return m_fLengthSeconds; }

private:
    void AddLayersFromAniDir(const CStdStr& sAniDir);
    void AddLayersFromIni(const CStdStr& sAniDir, const IniFile& ini);
    void AddLayersFromFiles(const CStdStr& sAniDir);
    void LoadScroller(const IniFile& ini);
    float ReadLengthSeconds(const IniFile& ini) const;
    BGAnimationLayer& AddLayer();

    float m_fLengthSeconds = 10;
    bool m_bGeneric;
    int m_iFoldersImported = 0; // by the load under way
};
