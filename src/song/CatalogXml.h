#pragma once

// Data/Catalog.xml lists the machine's songs, courses and the themed names of things, so that the style
// sheets of a profile can show its statistics as readable pages.
namespace CatalogXml
{
inline constexpr const char* FILE_NAME = "Catalog.xml";
inline constexpr const char* STYLE_SHEET = "Catalog.xsl";
inline constexpr const char* PATH = "Data/Catalog.xml";

void Save();
} // namespace CatalogXml
