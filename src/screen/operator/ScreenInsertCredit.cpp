/*
 * The constructor does the work, so making the screen once inserts one credit.
 */
#include "screen/operator/ScreenInsertCredit.h"

#include "app/Coins.h"

REGISTER_SCREEN(ScreenInsertCredit);

ScreenInsertCredit::ScreenInsertCredit(const CStdStr& sName) : Screen(sName)
{
    InsertCredit();
    Screen::HandleScreenMessage(MSG_GoToNextScreen);
}
