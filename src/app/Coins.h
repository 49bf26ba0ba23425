#pragma once

// Adds to the coins waiting to be spent. The books count one coin for each call, whatever the number.
void InsertCoin(int iNumCoins = 1);

// As many coins as one credit costs.
void InsertCredit();
