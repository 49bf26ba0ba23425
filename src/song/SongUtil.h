#pragma once

#include "core/CStdStr.h"
#include "rules/Difficulty.h"
#include "rules/ProfileSlot.h"
#include "rules/SortOrder.h"

#include <vector>

class Profile;
class Song;

// The orders in which songs are listed, and the names of the music wheel's sections. Every sort is stable
// and computes each song's key once. Whatever looks at charts or grades needs a current style.
namespace SongUtil
{
// Upper case, without a leading dot, and with texts that start with a symbol placed after all others.
CStdStr MakeSortString(CStdStr s);

bool CompareSongPointersByTitle(const Song* a, const Song* b);
bool CompareSongPointersByBPM(const Song* a, const Song* b);
bool CompareSongPointersByGroupAndTitle(const Song* a, const Song* b);

void SortSongPointerArrayByTitle(std::vector<Song*>& vpSongs);
void SortSongPointerArrayByBPM(std::vector<Song*>& vpSongs);
void SortSongPointerArrayByGroupAndTitle(std::vector<Song*>& vpSongs);
void SortSongPointerArrayByArtist(std::vector<Song*>& vpSongs);
void SortSongPointerArrayByDisplayArtist(std::vector<Song*>& vpSongs);
void SortSongPointerArrayByDifficulty(std::vector<Song*>& vpSongs);
void SortSongPointerArrayByGroupAndDifficulty(std::vector<Song*>& vpSongs);
void SortSongPointerArrayByMeter(std::vector<Song*>& vpSongs, Difficulty dc);
// The songs with the most charts at the machine's best grades come first.
void SortSongPointerArrayByGrade(std::vector<Song*>& vpSongs);
void SortSongPointerArrayByNumPlays(std::vector<Song*>& vpSongs, const Profile* pProfile, bool bDescending);
// Does nothing when the slot has no profile.
void SortSongPointerArrayByNumPlays(std::vector<Song*>& vpSongs, ProfileSlot slot, bool bDescending);

// The meter of the easiest chart from Easy to Challenge; 1 when there is none.
int GetEasiestNotesMeter(const Song* pSong);
// Empty for the orders that have no sections.
CStdStr GetSectionNameFromSongAndSort(const Song* pSong, SortOrder so);
// What sections are ordered by: "NUM" comes first and "OTHER" last.
CStdStr GetSectionSortKey(const CStdStr& sSection);
} // namespace SongUtil
