/*
 * Loads the theme graphic that is named after the sort order.
 */
#include "widget/MusicSortDisplay.h"

#include "theme/ThemeManager.h"

void MusicSortDisplay::Set(SortOrder so)
{
    Load(THEME->GetPathG("MusicSortDisplay", SortOrderToString(so)));
}
