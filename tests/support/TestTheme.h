#pragma once

#include "theme/AnnouncerManager.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <string>
#include <string_view>

class GameRoot;

// Puts a minimal theme "default" and a note skin "default" for the dance game into a game folder, and is THEME,
// NOTESKIN and ANNOUNCER while it lives. Declare it right after the GameRoot. A folder that has that theme's
// metrics.ini already keeps its own theme.
//
// Dialogs pass unseen in tests, so a missing metric reads as empty and a missing element is the placeholder.
class TestTheme
{
public:
    // The metrics, in INI form, are added to the few that every game needs.
    explicit TestTheme(const GameRoot& root, std::string_view sMetrics = "");
    TestTheme(const TestTheme&) = delete;
    TestTheme& operator=(const TestTheme&) = delete;
    ~TestTheme();

    // Both override earlier values and reload the theme.
    void AddMetrics(std::string_view sMetrics);
    void SetMetric(const std::string& sGroup, const std::string& sName, const std::string& sValue);

private:
    const GameRoot& m_Root;
    std::string m_sMetrics;
    ThemeManager m_Theme;
    NoteSkinManager m_NoteSkins;
    AnnouncerManager m_Announcer;
};
