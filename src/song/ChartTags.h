#pragma once

#include "core/CStdStr.h"
#include "file/MsdFile.h"

#include <functional>

class TimingData;
struct BPMSegment;
struct StopSegment;

// What the readers and writers of the two chart formats have in common.
namespace ChartTags
{
// One "#NAME:value:value;" of a file.
class Tag
{
public:
    Tag(const MsdFile::Param& values) : m_Values(values) {}

    const CStdStr& GetName() const { return m_Values.front(); }
    bool Is(std::string_view sName) const { return GetName().EqualsNoCase(sName); }
    // The name counts, as value 0. A missing value reads as empty.
    int CountValues() const { return static_cast<int>(m_Values.size()); }
    const CStdStr& operator[](int iValue) const;
    // A text that held ':' was cut into several values; this puts the values from iFirst on back together.
    CStdStr GetTextFrom(int iFirst) const;

private:
    const MsdFile::Param& m_Values;
};

// False, with a warning that gives the reason, when the file can't be read.
bool ReadSongFile(const CStdStr& sPath, MsdFile& out);

// Reads a list such as "0=120,16=180". A piece without exactly one "=" goes to onBadPiece; the numbers of the others
// are handed on as they read, to be judged by what they are for.
void ReadNumberPairs(const CStdStr& sList, const std::function<void(float, float)>& onPair,
                     const std::function<void(const CStdStr&)>& onBadPiece);

// Each warns instead when the segment is one that time cannot be worked out with: a tempo that is not above 0, or
// a number that is not a number at all.
void AddTempo(TimingData& timing, const BPMSegment& seg, const CStdStr& sPath);
void AddStop(TimingData& timing, const StopSegment& seg, const CStdStr& sPath);

// What would end a tag, begin a comment or break a line can't stand in a value; a blank takes its place.
CStdStr BlankOutSyntax(CStdStr sText);

// Replaces the file with the text, or else warns, leaves it as it was and gives false.
bool WriteSongFile(const CStdStr& sPath, const CStdStr& sText, int iMode);

// Collects the text of a file.
class Lines
{
public:
    void Add(std::string_view sText) { m_sText += sText; }
    void AddLine(std::string_view sText = {}) { m_sText.append(sText).append("\r\n"); }
    void AddTag(std::string_view sName, const CStdStr& sValue) { AddLine(CStdStr("#") + sName + ":" + sValue + ";"); }
    // With three decimals.
    void AddTag(std::string_view sName, float fValue);

    const CStdStr& GetText() const { return m_sText; }

private:
    CStdStr m_sText;
};
} // namespace ChartTags
