/*
 * Adds coins to the game state's count first, and only then tells the log, the books and the
 * screens, so the log shows the new total.
 */
#include "app/Coins.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "profile/Bookkeeper.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"

void InsertCoin(int iNumCoins)
{
    GAMESTATE->m_iCoinCount += iNumCoins;
    LOG->Trace("%i coins inserted, %i needed to play", GAMESTATE->m_iCoinCount, PREFSMAN->m_iCoinsPerCredit);
    BOOKKEEPER->CoinInserted();
    SCREENMAN->RefreshCreditsText();
    SCREENMAN->PlayCoinSound();
}

void InsertCredit()
{
    InsertCoin(PREFSMAN->m_iCoinsPerCredit);
}
