#pragma once

#include "core/CStdStr.h"

#include <functional>
#include <vector>

// What has to be done once a setting has changed.
enum ConfEffect : int
{
    EFFECT_SAVE_PREFS = 1,
    EFFECT_GRAPHICS = 2,
    EFFECT_THEME = 4,
    EFFECT_CHANGE_GAME = 8,
    EFFECT_SOUND_VOLUME = 16,
    EFFECT_AUTOGEN = 32
};

// One user setting, seen as a row of choices. The rows are a constant table that themes pick from by name.
class ConfOption
{
public:
    using Choices = std::vector<CStdStr>;

    // How a setting and the index of a choice stand for each other.
    struct Binding
    {
        std::function<Choices()> ListChoices;
        std::function<int()> Read;
        std::function<void(int)> Write;
    };

    ConfOption(const char* szName, Binding binding, int iEffects = 0);

    // The name is given without the row's line breaks, hyphens and spaces, in any case. Null when there is none.
    static const ConfOption* Find(const CStdStr& sName);
    static const std::vector<ConfOption>& GetAll();

    // With a line break where the label wraps.
    const CStdStr& GetName() const { return m_sName; }
    Choices MakeOptionsList() const { return m_Binding.ListChoices(); }
    // The choice that is nearest to the setting. A setting that is its own index may lie outside the choices.
    int Get() const { return m_Binding.Read(); }
    // Writes the setting, unless the choice is the one that it shows already or is not in the list. Gives the effects
    // that are now due: none when nothing changed.
    int Put(int iChoice) const;
    int GetEffects() const { return m_iEffects; }

private:
    CStdStr m_sName;
    Binding m_Binding;
    int m_iEffects;
};

// Installed themes', languages' or note skins' folders as a player reads them: "english" is "English", "my_theme"
// "My theme". Folders that would read alike, as "my_theme" and "My theme", keep their own names. The setting keeps
// the folder's name.
std::vector<CStdStr> ReadableFolderNames(const std::vector<CStdStr>& asFolders);
