#pragma once

#include "file/CoreFile.h"

#include <cstdio>

// Reads the sections of a Milkshape ASCII file line by line. Every failure throws CoreException.
class MilkshapeReader
{
public:
    // Which line number an error inside a section is reported with.
    enum ErrorLine
    {
        REPORT_OWN_LINE,
        REPORT_HEADER_LINE
    };

    // szCaller begins the message about a file that can't be opened.
    MilkshapeReader(const CStdStr& sPath, const char* szCaller, ErrorLine errorLine);
    const CStdStr& GetPath() const { return m_sPath; }

    // Passes over everything up to the next header, a pattern such as "Bones: %d". False at the end of the file.
    bool FindSection(const char* szHeader, int& iCountOut);

    // Each of these reads one line, which must be there.
    template <class... Fields>
    void ScanLine(const char* szPattern, Fields*... pFields)
    {
        Require(std::sscanf(ReadLine().c_str(), szPattern, pFields...) == sizeof...(Fields));
    }
    int ReadCount();
    // Empty when the line does not begin with a quoted name.
    CStdStr ReadOptionalName();
    CStdStr ReadName();

    // Fails with the last line read, unless the condition holds.
    void Require(bool bCondition) const;

private:
    const CStdStr& ReadLine();

    CStdStr m_sPath;
    ErrorLine m_ErrorLine;
    CoreFile m_File;
    CStdStr m_sLine;
    int m_iLine = 0;
};
