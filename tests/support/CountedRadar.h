#pragma once

class NoteData;
class RadarValues;

// The radar values counted figure by figure, each with its own walk over the chart, as the game once did. Slow but
// plain, it is what the one-pass measurement must agree with to the last bit.
void CountRadarValuesOneByOne(const NoteData& in, float fSongSeconds, RadarValues& out);

// Whether two sets of radar values are the same bits.
bool SameBits(const RadarValues& a, const RadarValues& b);
