#pragma once

#include "core/CStdStr.h"
#include "core/StringUtil.h"
#include "file/MsdFile.h"
#include "notes/NoteDataUtil.h"
#include "notes/NoteTypes.h"

#include <functional>
#include <optional>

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

// The numbers that play can live with, for each kind of number that charts, courses and lyrics hold. No chart
// that people play comes near the bounds; every number inside reads back inside after the writers' three decimals.
constexpr NumberRange BEATS = {-MAX_CHART_BEAT, MAX_CHART_BEAT};
constexpr NumberRange TEMPOS = {0.001, 100000}; // beats a minute: time must run forwards, at a pace it can be cut by
constexpr NumberRange DISPLAYED_TEMPOS = {0, TEMPOS.fHighest};
constexpr NumberRange OFFSET_SECONDS = {-300, 300};
constexpr NumberRange STOP_SECONDS = {-300, 300};
constexpr NumberRange LENGTH_SECONDS = {0, 24 * 60 * 60};
constexpr NumberRange MUSIC_TIMES = {-LENGTH_SECONDS.fHighest, LENGTH_SECONDS.fHighest};
constexpr NumberRange START_SECONDS = {-1, LENGTH_SECONDS.fHighest}; // -1 for a time not yet known
constexpr NumberRange ATTACK_SECONDS = NoteDataUtil::ATTACK_SECONDS;
constexpr NumberRange ANIMATION_RATES = {0, 100}; // 0 holds a movie or animation still
constexpr NumberRange METERS = {0, 999};          // 0 for a meter to be worked out from the notes
constexpr NumberRange RADAR_VALUES = {-1, double{CHART_END_ROW} * MAX_NOTE_TRACKS}; // counts too; -1 unknown

// Tells of a number of a file that has no place in play, once however often the file is read while the library
// lasts: "file: tag makes no sense; outcome.", where the tag is shown with its value.
void WarnOfNumber(const CStdStr& sPath, std::string_view sTagAndValue, std::string_view sOutcome);
// From here on, each is told of once more.
void ForgetNumberWarnings();

// Reads the numbers of one file, and warns of each that it refuses.
class NumberReader
{
public:
    enum class Refusals
    {
        Warn,
        // For a file that the game wrote itself, such as a cache file: a number that it would never write means that
        // the file was damaged, and the caller deals with the whole file. The first is remembered for it.
        ToCaller,
    };

    explicit NumberReader(const CStdStr& sPath, Refusals refusals = Refusals::Warn)
        : m_sPath(sPath), m_Refusals(refusals)
    {
    }

    // Nothing, once the warning says that the entry is ignored.
    std::optional<float> Read(std::string_view sTag, const CStdStr& sText, NumberRange range) const;
    // The value that was read from the text, or the default once the warning says that it is used.
    template <typename T>
    T ValueOr(const std::optional<T>& value, std::string_view sTag, const CStdStr& sText, T fallback) const
    {
        if (!value)
            Replace(sTag, sText, FormatString("%g", static_cast<double>(fallback)));
        return value.value_or(fallback);
    }
    // Warns that the value is ignored, or that the replacement is used in its place.
    void Refuse(std::string_view sTag, const CStdStr& sText) const;
    void Replace(std::string_view sTag, const CStdStr& sText, const CStdStr& sReplacement) const;

    const CStdStr& GetPath() const { return m_sPath; }
    bool LeavesRefusalsToCaller() const { return m_Refusals == Refusals::ToCaller; }
    // Left to the caller: the first tag refused, with its value; empty while none was.
    const CStdStr& GetFirstRefused() const { return m_sFirstRefused; }

private:
    void Tell(const CStdStr& sTagAndValue, std::string_view sOutcome) const;

    CStdStr m_sPath;
    Refusals m_Refusals;
    mutable CStdStr m_sFirstRefused;
};

// Reads "low..high", or one whole number that stands for both, in the way that the scan "%d..%d" does, but each
// number as a decimal in its range. Gives how many numbers the text holds in that form; a number that is out of its
// range leaves its side empty.
int ReadWholeNumberRange(std::string_view sText, NumberRange range, std::optional<int>& lowOut,
                         std::optional<int>& highOut);

// Reads a list such as "0=120,16=180", each piece two numbers in their ranges. A piece without exactly one "=" goes
// to onBadPiece; one with a number out of its range is ignored with a warning.
void ReadNumberPairs(const NumberReader& reader, const CStdStr& sTag, const CStdStr& sList, NumberRange first,
                     NumberRange second, const std::function<void(float, float)>& onPair,
                     const std::function<void(const CStdStr&)>& onBadPiece);

// The seconds as a file's three decimals hold them, to the nearest millisecond (halves away from zero). Whatever
// weighs a time that will be written against another does so on these, so that it comes out the same on reading back.
float ToWholeMilliseconds(float fSeconds);

// "%.3f" or the like, except that a number too small to show is written as 0 and never as "-0.000".
CStdStr FormatDecimal(float fValue, int iDecimals = 3);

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
