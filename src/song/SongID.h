#pragma once

#include "core/CStdStr.h"

#include <memory>

class Song;
class XmlNode;

// Names a song by its folder, so that a profile can keep the scores of a song that is not installed.
class SongID
{
public:
    void FromSong(const Song* pSong);
    // Null when no loaded song has this folder.
    Song* ToSong() const;

    bool IsValid() const { return !m_sDir.empty(); }
    const CStdStr& ToString() const { return m_sDir; }

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);

    bool operator<(const SongID& other) const { return m_sDir < other.m_sDir; }
    bool operator==(const SongID& other) const = default;

private:
    CStdStr m_sDir;
};
