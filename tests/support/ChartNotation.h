#pragma once

#include "notes/NoteData.h"

#include <string>

// Charts written as words, in row and track order: "0:1" is a tap on row 0 of track 1, "48-96:2" a hold, and a
// leading "M", "A" or "+" marks a mine, an attack or an added note, as in "+M24:0".
NoteData MakeChart(const std::string& sNotes, int iNumTracks = 4);
std::string Describe(const NoteData& nd);
