#pragma once

#include "core/CStdStr.h"

#include <map>

// Sections of key/value pairs, read from and written to INI files. Names are case-sensitive and nothing is
// trimmed. Keys in front of the first header belong to the section with the empty name.
class IniFile
{
public:
    using KeyMap = std::map<CStdStr, CStdStr>;
    using SectionMap = std::map<CStdStr, KeyMap>;

    // Adds to and overwrites what is already held.
    bool ReadFile(const CStdStr& sPath);
    // True only once the whole file is in place; otherwise the old one is intact.
    bool WriteFile(const CStdStr& sPath);
    const CStdStr& GetPath() const { return m_sPath; }
    const CStdStr& GetError() const { return m_sError; }

    // False, with the output untouched, for a missing key. Text that is no number leaves an int or an unsigned
    // as it was, and reads as a float of 0 or a bool of false.
    bool GetValue(const CStdStr& sSection, const CStdStr& sKey, CStdStr& sOut) const;
    bool GetValue(const CStdStr& sSection, const CStdStr& sKey, int& iOut) const;
    bool GetValue(const CStdStr& sSection, const CStdStr& sKey, unsigned& iOut) const;
    bool GetValue(const CStdStr& sSection, const CStdStr& sKey, float& fOut) const;
    bool GetValue(const CStdStr& sSection, const CStdStr& sKey, bool& bOut) const;

    void SetValue(const CStdStr& sSection, const CStdStr& sKey, const CStdStr& sValue);
    void SetValue(const CStdStr& sSection, const CStdStr& sKey, const char* szValue);
    void SetValue(const CStdStr& sSection, const CStdStr& sKey, int iValue);
    void SetValue(const CStdStr& sSection, const CStdStr& sKey, unsigned iValue);
    void SetValue(const CStdStr& sSection, const CStdStr& sKey, float fValue);
    void SetValue(const CStdStr& sSection, const CStdStr& sKey, bool bValue);

    const SectionMap& GetSections() const { return m_Sections; }
    // Null for a missing section.
    const KeyMap* GetSection(const CStdStr& sSection) const;
    void SetSection(const CStdStr& sSection, const KeyMap& keys) { m_Sections[sSection] = keys; }
    // -1 for a missing section.
    int CountKeys(const CStdStr& sSection) const;

    bool DeleteValue(const CStdStr& sSection, const CStdStr& sKey);
    bool DeleteSection(const CStdStr& sSection);
    // Does nothing when the new name is taken.
    void RenameSection(const CStdStr& sOldName, const CStdStr& sNewName);
    void Reset() { m_Sections.clear(); }

private:
    const CStdStr* FindValue(const CStdStr& sSection, const CStdStr& sKey) const;

    CStdStr m_sPath;
    SectionMap m_Sections;
    CStdStr m_sError;
};
