/*
 * Keeps one list of the preference objects, which subscribe themselves on construction, and loads,
 * reads or writes all of them by walking it; each is stored in the section of its group under its
 * own key.
 */
#include "core/Preference.h"

#include "core/Assert.h"
#include "file/IniFile.h"

#include <vector>

namespace
{
// Made on first use, because preferences are static objects that are constructed in any order.
std::vector<PreferenceBase*>& GetSubscribers()
{
    static std::vector<PreferenceBase*> apSubscribers;
    return apSubscribers;
}
} // namespace

const char* PrefsGroupToSection(PrefsGroup group)
{
    switch (group)
    {
    case PREFS_DEBUG: return "Debug";
    case PREFS_EDITOR: return "Editor";
    case PREFS_OPTIONS: return "Options";
    }
    FAIL_M("Unknown preference group " + std::to_string(group));
}

void SubscribePreference(PreferenceBase* pPreference)
{
    GetSubscribers().push_back(pPreference);
}

PreferenceBase::~PreferenceBase()
{
    // A static preference subscribes inside its constructor, so the list is complete before the
    // preference is and is destroyed after it. It therefore still exists here at exit.
    std::erase(GetSubscribers(), this);
}

void PreferenceBase::LoadAllDefaults()
{
    for (PreferenceBase* pPreference : GetSubscribers())
        pPreference->LoadDefault();
}

void PreferenceBase::ReadAllFrom(const IniFile& ini)
{
    for (PreferenceBase* pPreference : GetSubscribers())
        pPreference->ReadFrom(ini);
}

void PreferenceBase::WriteAllTo(IniFile& ini)
{
    for (const PreferenceBase* pPreference : GetSubscribers())
        pPreference->WriteTo(ini);
}

template <typename T>
void Preference<T>::ReadFrom(const IniFile& ini)
{
    ini.GetValue(PrefsGroupToSection(m_Group), m_sKey, m_Value);
}

template <typename T>
void Preference<T>::WriteTo(IniFile& ini) const
{
    ini.SetValue(PrefsGroupToSection(m_Group), m_sKey, m_Value);
}

// The member definitions above are seen only here, so a preference of another type needs its own
// line here to link.
template class Preference<bool>;
template class Preference<int>;
template class Preference<float>;
template class Preference<CStdStr>;
