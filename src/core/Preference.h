#pragma once

#include "core/CStdStr.h"

class IniFile;

enum PrefsGroup
{
    PREFS_DEBUG,
    PREFS_EDITOR,
    PREFS_OPTIONS
};

// The section of the preference files that holds a group.
const char* PrefsGroupToSection(PrefsGroup group);

// What PrefsManager needs of a setting that another module declares.
class PreferenceBase
{
public:
    virtual ~PreferenceBase();
    PreferenceBase(const PreferenceBase&) = delete;
    PreferenceBase& operator=(const PreferenceBase&) = delete;

    virtual void LoadDefault() = 0;
    virtual void ReadFrom(const IniFile& ini) = 0;
    virtual void WriteTo(IniFile& ini) const = 0;

    static void LoadAllDefaults();
    static void ReadAllFrom(const IniFile& ini);
    static void WriteAllTo(IniFile& ini);

protected:
    PreferenceBase() = default;
};

// The preference stays subscribed until it is destroyed.
void SubscribePreference(PreferenceBase* pPreference);

// A bool, int, float or CStdStr setting that lives with the module that uses it and is stored with all the others:
//     static Preference<bool> g_bLogFPS(PREFS_DEBUG, "LogFPS", true);
template <typename T = bool>
class Preference : public PreferenceBase
{
public:
    Preference(PrefsGroup group, const CStdStr& sKey, const T& defaultValue)
        : m_Group(group), m_sKey(sKey), m_Default(defaultValue), m_Value(defaultValue)
    {
        SubscribePreference(this);
    }

    const T& Get() const { return m_Value; }
    operator const T&() const { return m_Value; }
    void Set(const T& value) { m_Value = value; }

    void LoadDefault() override { m_Value = m_Default; }
    void ReadFrom(const IniFile& ini) override;
    void WriteTo(IniFile& ini) const override;

private:
    PrefsGroup m_Group;
    CStdStr m_sKey;
    T m_Default;
    T m_Value;
};
