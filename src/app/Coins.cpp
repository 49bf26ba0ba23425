#include "app/Coins.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "profile/Bookkeeper.h"
#include "rules/GameState.h"

void InsertCoin(int iNumCoins)
{
    GAMESTATE->m_iCoinCount += iNumCoins;
    LOG->Trace("%i coins inserted, %i needed to play", GAMESTATE->m_iCoinCount, PREFSMAN->m_iCoinsPerCredit);
    BOOKKEEPER->CoinInserted();
}

void InsertCredit()
{
    InsertCoin(PREFSMAN->m_iCoinsPerCredit);
}
