/*
 * Reads the name that a profile remembers, and writes a new one to the profile and to the records
 * that wait for it.
 */
#include "screen/stage/RankingName.h"

#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/RankingFeat.h"

std::u16string GetLastRankingName(PlayerNumber pn, size_t iMaxLength)
{
    const Profile* pProfile = PROFILEMAN->GetProfile(pn);
    // Cut after the conversion, so that the limit counts UTF-16 units, not UTF-8 bytes.
    return pProfile ? Utf8ToWide(pProfile->m_sLastUsedHighScoreName).substr(0, iMaxLength) : u"";
}

CStdStr SignRecords(PlayerNumber pn, const std::u16string& sName)
{
    CStdStr sText = WideToUtf8(sName);
    if (Profile* pProfile = PROFILEMAN->GetProfile(pn))
        pProfile->m_sLastUsedHighScoreName = sText;
    TrimChars(sText, " ");
    // Listed before the name is stored but read after it, so the first record shows what was
    // really kept.
    const std::vector<RankingFeat> feats = GAMESTATE->GetRankingFeats(pn);
    GAMESTATE->StoreRankingName(pn, sText);
    return feats.empty() ? sText : *feats.front().pStringToFill;
}
