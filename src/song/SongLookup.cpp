/*
 * Indexes a list of songs by lower-cased folder and group name in one pass of the constructor. The
 * finders lower-case their argument in the same way, which is what makes them caseless. The index
 * copies only the pointers and the order, so it has to be built anew when the list changes.
 */
#include "song/SongLookup.h"

#include "core/StringUtil.h"
#include "song/Song.h"

SongLookup::SongLookup(const std::vector<Song*>& vpSongs)
{
    m_viGroupNumbers.reserve(vpSongs.size());
    for (Song* pSong : vpSongs)
    {
        // try_emplace leaves an existing entry alone, so the first of two songs with one folder
        // stays.
        m_ByDir.try_emplace(ToLowerCopy(pSong->m_sSongDir), pSong);
        const int iNextNumber = static_cast<int>(m_ByGroup.size());
        // The number counts only if the group is new: songs of groups A, B and a get 0, 1 and 0.
        Group& group = m_ByGroup.try_emplace(ToLowerCopy(pSong->m_sGroupName), Group{iNextNumber, {}}).first->second;
        group.vpSongs.push_back(pSong);
        m_viGroupNumbers.push_back(group.iNumber);
    }
}

Song* SongLookup::FindByDir(const CStdStr& sDir) const
{
    const auto it = m_ByDir.find(ToLowerCopy(sDir));
    return it == m_ByDir.end() ? nullptr : it->second;
}

const SongLookup::Group* SongLookup::FindGroup(const CStdStr& sGroup) const
{
    const auto it = m_ByGroup.find(ToLowerCopy(sGroup));
    return it == m_ByGroup.end() ? nullptr : &it->second;
}

const std::vector<Song*>& SongLookup::GetGroup(const CStdStr& sGroup) const
{
    static const std::vector<Song*> none;
    const Group* pGroup = FindGroup(sGroup);
    return pGroup ? pGroup->vpSongs : none;
}

int SongLookup::GetGroupNumber(const CStdStr& sGroup) const
{
    const Group* pGroup = FindGroup(sGroup);
    return pGroup ? pGroup->iNumber : -1;
}
