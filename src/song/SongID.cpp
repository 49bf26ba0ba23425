/*
 * Reduces a song to its folder, finds the song again from that folder, and carries the folder
 * through XML as the Dir attribute of a Song node.
 */
#include "song/SongID.h"

#include "core/Assert.h"
#include "file/XmlNode.h"
#include "song/Song.h"
#include "song/SongManager.h"

void SongID::FromSong(const Song* pSong)
{
    // A null song gives an empty folder, for which IsValid is false.
    m_sDir = pSong ? pSong->m_sSongDir : CStdStr();
}

Song* SongID::ToSong() const
{
    return SONGMAN->GetSongFromDir(m_sDir);
}

std::unique_ptr<XmlNode> SongID::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("Song");
    pNode->AppendAttr("Dir", m_sDir);
    return pNode;
}

void SongID::LoadFromNode(const XmlNode* pNode)
{
    ASSERT(pNode->m_sName == "Song");
    pNode->GetAttrValue("Dir", m_sDir);
}
