#include "song/ChartTags.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "notes/TimingData.h"

#include <cmath>

const CStdStr& ChartTags::Tag::operator[](int iValue) const
{
    static const CStdStr MISSING;
    return iValue < CountValues() ? m_Values[iValue] : MISSING;
}

CStdStr ChartTags::Tag::GetTextFrom(int iFirst) const
{
    if (iFirst >= CountValues())
        return {};
    return JoinStrings(":", m_Values.begin() + iFirst, m_Values.end());
}

bool ChartTags::ReadSongFile(const CStdStr& sPath, MsdFile& out)
{
    if (out.ReadFile(sPath))
        return true;
    LOG->Warn("Error opening file \"%s\": %s", sPath.c_str(), out.GetError().c_str());
    return false;
}

void ChartTags::ReadNumberPairs(const CStdStr& sList, const std::function<void(float, float)>& onPair,
                                const std::function<void(const CStdStr&)>& onBadPiece)
{
    for (const CStdStr& sPiece : SplitString(sList, ","))
    {
        const std::vector<CStdStr> asParts = SplitString(sPiece, "=");
        if (asParts.size() == 2)
            onPair(StringToFloat(asParts[0]), StringToFloat(asParts[1]));
        else
            onBadPiece(sPiece);
    }
}

void ChartTags::AddTempo(TimingData& timing, const BPMSegment& seg, const CStdStr& sPath)
{
    // Time runs forwards only, at a pace that it can be divided by.
    if (std::isfinite(seg.m_fStartBeat) && std::isnormal(seg.m_fBPM) && seg.m_fBPM > 0)
        timing.AddBPMSegment(seg);
    else
        LOG->Warn("The song file '%s' has a tempo of %g at beat %.3f; ignored.", sPath.c_str(), seg.m_fBPM,
                  seg.m_fStartBeat);
}

void ChartTags::AddStop(TimingData& timing, const StopSegment& seg, const CStdStr& sPath)
{
    if (std::isfinite(seg.m_fStartBeat) && std::isfinite(seg.m_fStopSeconds))
        timing.AddStopSegment(seg);
    else
        LOG->Warn("The song file '%s' has a stop of %g seconds at beat %.3f; ignored.", sPath.c_str(),
                  seg.m_fStopSeconds, seg.m_fStartBeat);
}

CStdStr ChartTags::BlankOutSyntax(CStdStr sText)
{
    for (const char* szSyntax : {";", "//", "\r", "\n"})
        StringReplaceAll(sText, szSyntax, " ");
    return sText;
}

bool ChartTags::WriteSongFile(const CStdStr& sPath, const CStdStr& sText, int iMode)
{
    CoreFile file;
    if (!file.Open(sPath, iMode))
    {
        LOG->Warn("Error opening song file '%s' for writing: %s", sPath.c_str(), file.GetError().c_str());
        return false;
    }
    if (file.Write(sText) < 0 || !file.Close())
    {
        LOG->Warn("Error writing song file '%s': %s", sPath.c_str(), file.GetError().c_str());
        return false;
    }
    return true;
}

void ChartTags::Lines::AddTag(std::string_view sName, float fValue)
{
    AddTag(sName, FormatString("%.3f", fValue));
}
