#pragma once

#include "core/CStdStr.h"

#include <map>
#include <memory>
#include <utility>

class Font;

// Shares fonts between text actors: one Font for each path and character list, counted by reference.
class FontManager
{
public:
    FontManager();
    ~FontManager();

    // The characters, if any, are shown by the frames of the font's texture in order.
    // Every LoadFont is matched by an UnloadFont.
    Font* LoadFont(const CStdStr& sPath, const CStdStr& sChars = "");
    void UnloadFont(Font* pFont);
    void ReloadFonts();

private:
    std::map<std::pair<CStdStr, CStdStr>, std::unique_ptr<Font>> m_mapFonts;
};

extern FontManager* FONT;
