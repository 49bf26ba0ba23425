#include "song/SongLookup.h"

#include "core/StringUtil.h"
#include "song/Song.h"

SongLookup::SongLookup(const std::vector<Song*>& vpSongs)
{
    for (Song* pSong : vpSongs)
    {
        m_ByDir.try_emplace(ToLowerCopy(pSong->m_sSongDir), pSong);
        m_ByGroup[ToLowerCopy(pSong->m_sGroupName)].push_back(pSong);
    }
}

Song* SongLookup::FindByDir(const CStdStr& sDir) const
{
    const auto it = m_ByDir.find(ToLowerCopy(sDir));
    return it == m_ByDir.end() ? nullptr : it->second;
}

const std::vector<Song*>& SongLookup::GetGroup(const CStdStr& sGroup) const
{
    static const std::vector<Song*> none;
    const auto it = m_ByGroup.find(ToLowerCopy(sGroup));
    return it == m_ByGroup.end() ? none : it->second;
}
