/*
 * Turns a chart into note and attack text and back. Writing works on a copy whose holds are head
 * and tail cells, and gives each measure just as many lines as its notes need. Reading strips
 * comments, splits the text into views of measures and lines, places each line by its share of the
 * measure, and joins heads and tails into holds once all rows are in. Attacks go through a map
 * whose index is the letter's distance from 'a', which ties the cells to their definitions.
 */
#include "core/Assert.h"
#include "core/StringUtil.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"

#include <algorithm>
#include <numeric>

// The note text is measures separated by commas. A measure is lines, evenly spread over its four beats, of one
// character to a track. An attack cell is a letter, which the attack text defines as "letter=modifiers=seconds".

namespace
{
constexpr char FIRST_ATTACK_LETTER = 'a';
// A few bytes of text stand for a whole measure, so a damaged file could otherwise claim any amount of memory.
constexpr size_t MAX_MEASURES = (CHART_END_ROW + ROWS_PER_MEASURE - 1) / ROWS_PER_MEASURE;

bool IsAttackLetter(char c)
{
    return c >= FIRST_ATTACK_LETTER && c <= 'z';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Holds must already be head and tail cells. An attack index of 2 gives 'c'; only 0 to 25 give a
// letter that CharToCell takes back.
char CellToChar(TapNote tn)
{
    switch (tn.type)
    {
    case TapNote::empty: return '0';
    case TapNote::tap: return '1';
    case TapNote::hold_head: return '2';
    case TapNote::hold_tail: return '3';
    case TapNote::mine: return 'M';
    case TapNote::attack: return static_cast<char>(FIRST_ATTACK_LETTER + tn.attackIndex);
    default: FAIL_M("A hold body has no form in note text");
    }
}

TapNote CharToCell(char c)
{
    switch (c)
    {
    case '1': return TAP_TAP;
    case '2': return TAP_HOLD_HEAD;
    case '3': return TAP_HOLD_TAIL;
    case 'M': return TAP_MINE;
    }
    // Any other character, '0' included, ends up as a default cell.
    TapNote tn;
    if (IsAttackLetter(c))
        tn.Set(TapNote::attack, TapNote::authored, c - FIRST_ATTACK_LETTER);
    return tn;
}

// The spacing divides the offset of every row in use, so no note falls between two lines. A
// measure of 8ths gets eight lines. The heading counts from 1 and is dropped as a comment on
// reading.
void WriteMeasure(const NoteData& nd, int iMeasure, CStdStr& sOut)
{
    sOut += FormatString("  // measure %d\n", iMeasure + 1);
    const int iSpacing = NoteTypeToRows(NoteDataUtil::GetSmallestNoteTypeForMeasure(nd, iMeasure));
    for (int r = 0; r < ROWS_PER_MEASURE; r += iSpacing)
    {
        for (int t = 0; t < nd.GetNumTracks(); ++t)
            sOut += CellToChar(nd.GetTapNote(t, iMeasure * ROWS_PER_MEASURE + r));
        sOut += '\n';
    }
}

CStdStr WriteAttacks(const NoteData::AttackMap& attacks)
{
    std::vector<CStdStr> asEntries;
    for (const auto& [iIndex, attack] : attacks)
    {
        CStdStr sModifiers = attack.sModifiers;
        // A comma would end the entry on reading, so points stand in until ReadModifiers turns
        // them back.
        std::ranges::replace(sModifiers, ',', '.');
        asEntries.push_back(
            FormatString("%c=%s=%f,\n", FIRST_ATTACK_LETTER + iIndex, sModifiers.c_str(), attack.fSecsRemaining));
    }
    return JoinStrings(",", asEntries);
}

// A comment that no line break ends loses only its slashes.
std::string RemoveComments(std::string_view sText)
{
    constexpr std::string_view COMMENT = "//";
    // Looked up once, this tells for every comment whether a break follows, without searching to
    // the end of the text each time.
    const size_t iLastBreak = sText.rfind('\n');

    std::string sResult;
    size_t iPos = 0;
    for (size_t iComment; (iComment = sText.find(COMMENT, iPos)) != sText.npos;)
    {
        sResult += sText.substr(iPos, iComment - iPos);
        const bool bEnded = iLastBreak != sText.npos && iLastBreak > iComment;
        // Reading goes on at the break itself, not after it, so that the line does not run into
        // the next.
        iPos = bEnded ? sText.find('\n', iComment) : iComment + COMMENT.size();
    }
    sResult += sText.substr(iPos);
    return sResult;
}

// On text of nothing but white space the first search finds nothing and the minimum removes it
// all; the second then gives npos, and npos + 1 wraps to 0, for an empty result.
std::string_view Trimmed(std::string_view s)
{
    s.remove_prefix(std::min(s.find_first_not_of(WHITE_SPACE), s.size()));
    return s.substr(0, s.find_last_not_of(WHITE_SPACE) + 1);
}

// Replaces the list's contents by the pieces that are not empty, each trimmed.
void SplitAndTrim(std::string_view s, char cDelimiter, std::vector<std::string_view>& out)
{
    // The pieces are views into the given text, which has to outlive the list.
    out.clear();
    while (!s.empty())
    {
        const size_t iLength = std::min(s.find(cDelimiter), s.size());
        // The length is that before trimming: two commas in a row give no piece, but blanks
        // between them give an empty one, which counts as a measure without lines.
        if (iLength > 0)
            out.push_back(Trimmed(s.substr(0, iLength)));
        s.remove_prefix(std::min(iLength + 1, s.size()));
    }
}

bool HoldsNotes(std::string_view sLine, int iTracks)
{
    // Characters beyond the last track do not count, just as they are not read.
    return std::ranges::any_of(sLine.substr(0, static_cast<size_t>(iTracks)),
                               [](char c) { return CharToCell(c).type != TapNote::empty; });
}

// Gives whether notes lay from the chart's end on, where they are left out.
bool ReadMeasures(std::string_view sText, NoteData& out)
{
    std::vector<std::string_view> measures, lines;
    SplitAndTrim(sText, ',', measures);
    out.ReserveRows(static_cast<int>(std::min(measures.size(), MAX_MEASURES)) * ROWS_PER_MEASURE);

    for (size_t m = 0; m < measures.size(); ++m)
    {
        // Each measure was trimmed as a whole before, so the blank rest of its heading comment is
        // not counted as a line here.
        SplitAndTrim(measures[m], '\n', lines);
        for (size_t j = 0; j < lines.size(); ++j)
        {
            const double dMeasures =
                static_cast<double>(m) + static_cast<double>(j) / static_cast<double>(lines.size());
            const double dRow = dMeasures * ROWS_PER_MEASURE + 0.5;
            // Compared as a double, since the row of a very long text might not fit an int.
            if (dRow >= CHART_END_ROW)
            {
                // Rows only grow from line to line, so after the first note past the end nothing
                // that belongs in the chart can follow.
                if (HoldsNotes(lines[j], out.GetNumTracks()))
                    return true;
                continue;
            }
            const int iRow = static_cast<int>(dRow);
            // A short line leaves its remaining tracks as they were, and a long one is cut off.
            const int iTracks = std::min(out.GetNumTracks(), static_cast<int>(lines[j].size()));
            for (int t = 0; t < iTracks; ++t)
                out.SetTapNote(t, iRow, CharToCell(lines[j][t]));
        }
    }
    return false;
}

// Points stand for the commas between modifiers, except for the decimal point of a number, as in "1.5x".
CStdStr ReadModifiers(CStdStr sText)
{
    bool bInNumber = false;
    bool bAtWordStart = true;
    for (size_t i = 0; i < sText.size(); ++i)
    {
        char& c = sText[i];
        // A point is kept only between digits of a number that begins a word. "1.5x.mini" becomes
        // "1.5x,mini", while in "boost2.3x" the 2 belongs to a name and the result is "boost2,3x".
        if (c == '.' && !(bInNumber && IsDigit(sText[i + 1])))
            c = ',';
        // A kept point ends the number, so it can have no second one: "1.5.30" becomes "1.5,30".
        bInNumber = IsDigit(c) && (bInNumber || bAtWordStart);
        bAtWordStart = c == ',' || c == ' ' || c == '*';
    }
    return sText;
}

void ReadAttacks(std::string_view sText, NoteData::AttackMap& out)
{
    std::vector<std::string_view> entries;
    SplitAndTrim(sText, ',', entries);
    for (const std::string_view sEntry : entries)
    {
        const std::vector<CStdStr> asParts = SplitString(sEntry, "=");
        // This also passes over the blank entries that arise because WriteAttacks ends each entry
        // with a comma and joins them with another.
        if (asParts.size() < 3 || !IsAttackLetter(asParts[0][0]))
            continue;
        Attack attack;
        attack.sModifiers = ReadModifiers(asParts[1]);
        const std::optional<float> fSeconds = ReadNumber(asParts[2], NoteDataUtil::ATTACK_SECONDS);
        if (!fSeconds)
            continue;
        attack.fSecsRemaining = *fSeconds;
        // Of two entries with the same letter, the later one counts.
        out[asParts[0][0] - FIRST_ATTACK_LETTER] = attack;
    }
}
} // namespace

NoteType NoteDataUtil::GetSmallestNoteTypeForMeasure(const NoteData& in, int iMeasureIndex)
{
    // The widest spacing that meets every row in use. Notes at a half and a third of a beat give a
    // sixth of a beat, or 24 lines. An empty measure stays at one line to a beat, and the
    // measure's first row changes nothing, as gcd(x, 0) is x.
    int iCommonSpacing = ROWS_PER_BEAT;
    for (int r = 0; r < ROWS_PER_MEASURE; ++r)
        if (!in.IsRowEmpty(iMeasureIndex * ROWS_PER_MEASURE + r))
            iCommonSpacing = std::gcd(iCommonSpacing, r);

    const NoteType nt = GetNoteType(iCommonSpacing);
    // A spacing that is no note type of its own is written at the finest one.
    return nt == NOTE_TYPE_INVALID ? NOTE_TYPE_192ND : nt;
}

void NoteDataUtil::GetQNNoteDataString(const NoteData& in, CStdStr& sNotesOut, CStdStr& sAttacksOut)
{
    NoteData nd;
    nd.To2sAnd3s(in);

    sNotesOut.clear();
    const int iLastMeasure = nd.GetLastRow() / ROWS_PER_MEASURE;
    for (int m = 0; m <= iLastMeasure; ++m)
    {
        if (m > 0)
            sNotesOut += ',';
        WriteMeasure(nd, m, sNotesOut);
    }
    sAttacksOut = WriteAttacks(nd.GetAttackMap());
}

bool NoteDataUtil::HasNotesPastChartEnd(std::string_view sNotes, int iTracks)
{
    // The end lies in this measure, and nothing earlier reaches it.
    constexpr auto LAST_MEASURE = static_cast<size_t>(CHART_END_ROW / ROWS_PER_MEASURE);
    // Saves reading most charts in full. Commas inside comments are counted too, so the count can
    // be too high, which costs only the full reading, but not too low.
    if (static_cast<size_t>(std::ranges::count(sNotes, ',')) < LAST_MEASURE)
        return false;
    NoteData notes(iTracks);
    return ReadMeasures(RemoveComments(sNotes), notes);
}

void NoteDataUtil::LoadFromQNNoteDataString(NoteData& out, std::string_view sNotes, std::string_view sAttacks)
{
    // Only the number of tracks is kept, so the caller has to set it beforehand.
    out = NoteData(out.GetNumTracks());
    ReadMeasures(RemoveComments(sNotes), out);
    // Has to wait for the last measure, as a hold's tail may lie measures after its head.
    out.Convert2sAnd3sToHoldNotes();
    ReadAttacks(sAttacks, out.GetAttackMap());
}
