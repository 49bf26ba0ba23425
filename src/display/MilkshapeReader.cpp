/*
 * Walks a Milkshape ASCII file line by line: FindSection skips to a header and gives its count,
 * and the read methods then take the lines that follow. They share m_sLine, which the next read
 * overwrites, and parse checks end in Require, which throws with that line.
 */
#include "display/MilkshapeReader.h"

#include "core/CoreException.h"
#include "core/PathUtil.h"

MilkshapeReader::MilkshapeReader(const CStdStr& sPath, const char* szCaller, ErrorLine errorLine)
    : m_sPath(ConvertBackslashesCopy(sPath)), m_ErrorLine(errorLine)
{
    if (!m_File.Open(m_sPath))
        CoreException::Throw("%s Could not open \"%s\": %s", szCaller, m_sPath.c_str(), m_File.GetError().c_str());
}

bool MilkshapeReader::FindSection(const char* szHeader, int& iCountOut)
{
    while (m_File.GetLine(m_sLine) > 0)
    {
        ++m_iLine;
        if (std::sscanf(m_sLine.c_str(), szHeader, &iCountOut) == 1)
        {
            Require(iCountOut >= 0);
            return true;
        }
    }
    return false;
}

const CStdStr& MilkshapeReader::ReadLine()
{
    if (m_ErrorLine == REPORT_OWN_LINE)
        ++m_iLine;
    Require(m_File.GetLine(m_sLine) > 0);
    return m_sLine;
}

int MilkshapeReader::ReadCount()
{
    int iCount;
    ScanLine("%d", &iCount);
    Require(iCount >= 0);
    return iCount;
}

CStdStr MilkshapeReader::ReadOptionalName()
{
    const CStdStr& sLine = ReadLine();
    // For "Bone01" the closing quote is at 7, so 6 characters are taken from 1 on. Without a
    // closing quote the rest of the line is taken.
    return sLine.starts_with('"') ? sLine.substr(1, sLine.find('"', 1) - 1) : "";
}

CStdStr MilkshapeReader::ReadName()
{
    CStdStr sName = ReadOptionalName();
    Require(!sName.empty());
    return sName;
}

void MilkshapeReader::Require(bool bCondition) const
{
    if (!bCondition)
        CoreException::Throw("Parse error in \"%s\" at line %d: '%s'", m_sPath.c_str(), m_iLine, m_sLine.c_str());
}
