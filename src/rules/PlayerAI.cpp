#include "rules/PlayerAI.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/MathUtil.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "file/IniFile.h"
#include "rules/GameState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr const char* AI_INI = "Data/AI.ini";
constexpr int SKILL_LOST_PER_ATTACK_LEVEL = 3;

// The chance of each judgment; they add up to 1.
using Chances = std::array<float, NUM_TAP_NOTE_SCORES>;
std::array<Chances, PlayerAI::NUM_SKILL_LEVELS> g_Chances;

Chances ReadSkill(const IniFile& ini, const CStdStr& sSection)
{
    if (!ini.GetSection(sSection))
        CoreException::Throw("AI.ini: '%s' doesn't exist.", sSection.c_str());

    Chances fWeights{};
    for (TapNoteScore tns : EnumRange(TNS_MISS, NUM_TAP_NOTE_SCORES))
        ini.GetValue(sSection, TapNoteScoreToString(tns) + "Weight", fWeights[tns]);

    const float fSum = SumFloats(fWeights);
    if (!std::isfinite(fSum) || fSum <= 0)
        CoreException::Throw("AI.ini: the weights of '%s' must add up to more than 0.", sSection.c_str());
    for (float& fWeight : fWeights)
        fWeight /= fSum;
    return fWeights;
}

int GetEffectiveSkill(PlayerNumber pn)
{
    int iSkill = GAMESTATE->m_iComputerSkill[pn];
    ASSERT_M(iSkill >= 0 && iSkill <= PlayerAI::MAX_SKILL, FormatString("%i", iSkill));
    if (GAMESTATE->m_fAttackFadeSeconds[pn] > 0)
        iSkill -= SKILL_LOST_PER_ATTACK_LEVEL * GAMESTATE->m_iLastAttackLevelSum[pn];
    return std::clamp(iSkill, 0, PlayerAI::MAX_SKILL);
}
} // namespace

void PlayerAI::InitFromDisk()
{
    IniFile ini;
    ini.ReadFile(AI_INI);
    for (int iSkill = 0; iSkill < NUM_SKILL_LEVELS; ++iSkill)
        g_Chances[iSkill] = ReadSkill(ini, FormatString("Skill%d", iSkill));
}

TapNoteScore PlayerAI::GetTapNoteScore(PlayerNumber pn)
{
    const PlayerController control = GAMESTATE->m_PlayerControl[pn];
    ASSERT_M(control == PC_CPU, FormatString("%i", control));

    constexpr float ROUNDING_ALLOWANCE = 0.0001f;
    const Chances& fChances = g_Chances[GetEffectiveSkill(pn)];
    const float fDraw = RandomFloat();
    float fSum = 0;
    for (TapNoteScore tns : EnumRange(NUM_TAP_NOTE_SCORES))
    {
        // Without the first test, the allowance would now and then give a judgment that has no chance.
        fSum += fChances[tns];
        if (fChances[tns] > 0 && fSum + ROUNDING_ALLOWANCE >= fDraw)
            return tns;
    }
    FAIL_M("The computer player's skills have not been loaded");
}
