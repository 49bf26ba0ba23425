/*
 * Keeps settings as text in a two-level map, m_Sections, from section name to key to value.
 * ReadFile merges a file into that map line by line and WriteFile prints the map back, so the
 * output follows the map's order and loses the comments and unrecognised lines of the file that
 * was read. The typed SetValue overloads format their argument and end in the string overload. The
 * GetValue overloads look the text up through FindValue and convert it on each call.
 */
#include "file/IniFile.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "file/CoreFile.h"

#include <cstdio>

namespace
{

// Ends the section with a blank line. The empty section name gives "[]", which ReadFile turns back
// into the empty name.
bool WriteSection(CoreFile& file, const CStdStr& sName, const IniFile::KeyMap& keys)
{
    if (file.PutLine("[" + sName + "]") == -1)
        return false;
    for (const auto& [sKey, sValue] : keys)
    {
        if (file.PutLine(sKey + "=" + sValue) == -1)
            return false;
    }
    return file.PutLine("") != -1;
}
} // namespace

bool IniFile::ReadFile(const CStdStr& sPath)
{
    m_sPath = sPath;
    CHECKPOINT_M(FormatString("Reading '%s'", sPath.c_str()));

    CoreFile file;
    if (!file.Open(sPath))
    {
        m_sError = file.GetError();
        LOG->Trace("Reading '%s' failed: %s", sPath.c_str(), m_sError.c_str());
        return false;
    }

    CStdStr sSection;
    CStdStr sLine;
    int iResult = 0;
    while ((iResult = file.GetLine(sLine)) == 1)
    {
        // This comes before the tests below because a mark in front of '[' or "//" would hide the
        // header or comment.
        StripByteOrderMark(sLine);
        if (sLine.starts_with("//"))
            continue;

        // Both tests hold only for two characters or more, so size() - 2 cannot wrap. The split is
        // at the first '=': "a=b=c" gives key "a" and value "b=c". A header alone creates no
        // entry; the section appears with its first key.
        if (sLine.starts_with('[') && sLine.ends_with(']'))
            sSection = sLine.substr(1, sLine.size() - 2);
        else if (const size_t iEquals = sLine.find('='); iEquals != CStdStr::npos)
            m_Sections[sSection][sLine.substr(0, iEquals)] = sLine.substr(iEquals + 1);
    }

    // GetLine gives 1 for a line and -1 for an error. Entries read before an error stay in the
    // map.
    if (iResult == -1)
        m_sError = file.GetError();
    return iResult != -1;
}

bool IniFile::WriteFile(const CStdStr& sPath)
{
    CoreFile file;
    bool bWritten = file.Open(sPath, CoreFile::WRITE);
    // After the first failure the && skips all further writes, and Close below is not reached.
    // Sections without keys are left out, so they do not survive a write and a read.
    for (const auto& [sName, keys] : m_Sections)
        bWritten = bWritten && (keys.empty() || WriteSection(file, sName, keys));
    if (bWritten && file.Close())
        return true;

    m_sError = file.GetError();
    LOG->WarnOnce("Writing '%s' failed: %s", sPath.c_str(), m_sError.c_str());
    return false;
}

// The pointer leads into m_Sections and is good only until that key or its section is removed.
const CStdStr* IniFile::FindValue(const CStdStr& sSection, const CStdStr& sKey) const
{
    const KeyMap* pKeys = GetSection(sSection);
    if (!pKeys)
        return nullptr;
    const auto it = pKeys->find(sKey);
    return it == pKeys->end() ? nullptr : &it->second;
}

bool IniFile::GetValue(const CStdStr& sSection, const CStdStr& sKey, CStdStr& sOut) const
{
    const CStdStr* pValue = FindValue(sSection, sKey);
    if (pValue)
        sOut = *pValue;
    return pValue != nullptr;
}

bool IniFile::GetValue(const CStdStr& sSection, const CStdStr& sKey, int& iOut) const
{
    const CStdStr* pValue = FindValue(sSection, sKey);
    // Reads a leading number, so "12px" gives 12. The result below tells whether the key exists,
    // not whether a number was found.
    if (pValue)
        std::sscanf(pValue->c_str(), "%d", &iOut);
    return pValue != nullptr;
}

bool IniFile::GetValue(const CStdStr& sSection, const CStdStr& sKey, unsigned& iOut) const
{
    const CStdStr* pValue = FindValue(sSection, sKey);
    if (pValue)
        std::sscanf(pValue->c_str(), "%u", &iOut);
    return pValue != nullptr;
}

bool IniFile::GetValue(const CStdStr& sSection, const CStdStr& sKey, float& fOut) const
{
    const CStdStr* pValue = FindValue(sSection, sKey);
    if (pValue)
        fOut = StringToFloat(*pValue);
    return pValue != nullptr;
}

bool IniFile::GetValue(const CStdStr& sSection, const CStdStr& sKey, bool& bOut) const
{
    const CStdStr* pValue = FindValue(sSection, sKey);
    if (pValue)
        bOut = StringToInt(*pValue) != 0;
    return pValue != nullptr;
}

void IniFile::SetValue(const CStdStr& sSection, const CStdStr& sKey, const CStdStr& sValue)
{
    // Creates the section and the key when they are missing.
    m_Sections[sSection][sKey] = sValue;
}

// Without this overload a string literal would go to the bool one, since a pointer converts to
// bool more readily than to a CStdStr. The bool overload relies on it too and would otherwise call
// itself without end.
void IniFile::SetValue(const CStdStr& sSection, const CStdStr& sKey, const char* szValue)
{
    SetValue(sSection, sKey, CStdStr(szValue));
}

void IniFile::SetValue(const CStdStr& sSection, const CStdStr& sKey, int iValue)
{
    SetValue(sSection, sKey, FormatString("%d", iValue));
}

void IniFile::SetValue(const CStdStr& sSection, const CStdStr& sKey, unsigned iValue)
{
    SetValue(sSection, sKey, FormatString("%u", iValue));
}

void IniFile::SetValue(const CStdStr& sSection, const CStdStr& sKey, float fValue)
{
    // Keeps six decimals: 0.5 is stored as "0.500000".
    SetValue(sSection, sKey, FormatString("%f", fValue));
}

void IniFile::SetValue(const CStdStr& sSection, const CStdStr& sKey, bool bValue)
{
    SetValue(sSection, sKey, bValue ? "1" : "0");
}

const IniFile::KeyMap* IniFile::GetSection(const CStdStr& sSection) const
{
    const auto it = m_Sections.find(sSection);
    return it == m_Sections.end() ? nullptr : &it->second;
}

int IniFile::CountKeys(const CStdStr& sSection) const
{
    const KeyMap* pKeys = GetSection(sSection);
    return pKeys ? static_cast<int>(pKeys->size()) : -1;
}

// A section that loses its last key stays in the map: CountKeys then gives 0, not -1.
bool IniFile::DeleteValue(const CStdStr& sSection, const CStdStr& sKey)
{
    const auto it = m_Sections.find(sSection);
    return it != m_Sections.end() && it->second.erase(sKey) != 0;
}

bool IniFile::DeleteSection(const CStdStr& sSection)
{
    return m_Sections.erase(sSection) != 0;
}

void IniFile::RenameSection(const CStdStr& sOldName, const CStdStr& sNewName)
{
    // Must come before the extraction: inserting under a name in use would fail, and the extracted
    // section would be lost with its handle.
    if (m_Sections.contains(sNewName))
        return;
    // A key can be changed only while its node is out of the map. The values move along without
    // being copied, and a missing section gives an empty handle, which tests false.
    if (auto section = m_Sections.extract(sOldName))
    {
        section.key() = sNewName;
        m_Sections.insert(std::move(section));
    }
}
