/*
 * Runs one carousel of mode choices that the players steer together, with an optional second Start
 * and an optional character for each player. The constructor loads sounds and sprites, then
 * UpdateSelectableChoices fills m_aiListedChoices, which turns a place on the carousel into an
 * index of m_aModeChoices. Moves go to the carousel and drop a pending confirm. The deciding Start
 * sets m_bFinal, stores the characters in the game state, runs the exit commands and posts
 * MSG_ChoicesMade with a delay.
 */
#include "screen/select/ScreenSelectMode.h"

#include "actor/ActorUtil.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/Premium.h"
#include "screen/ScreenManager.h"
#include "song/Character.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <numeric>

REGISTER_SCREEN(ScreenSelectMode);

namespace
{
constexpr const char* GROUP = "ScreenSelectMode";
const ThemeMetric<int> USE_CONFIRM(GROUP, "UseConfirm");
const ThemeMetric<bool> ENABLE_CHAR_SELECT(GROUP, "EnableCharSelect");
const ThemeMetric<bool> ONLY_2D_CHARS(GROUP, "Only2DChars");
const ThemeMetric<int> INCLUDE_DOUBLE_IN_JOINT_PREMIUM(GROUP, "IncludeDoubleInJointPremium");

constexpr size_t MAX_LISTED_CHOICES = 31;
constexpr float SECONDS_AFTER_CHOICE = 0.5f;
constexpr const char* DOUBLE_PREFIXES[] = {"DOUBLE", "ARCADE-DOUBLE", "HALFDOUBLE", "ARCADE-HALFDOUBLE"};

// Two players who came in on one credit get the modes for one player on both pads only if the theme says so.
bool IsLeftOutByJointPremium(const ModeChoice& choice)
{
    if (PREFSMAN->GetPremium() != PREMIUM_JOINT || GAMESTATE->GetNumSidesJoined() < NUM_PLAYERS ||
        INCLUDE_DOUBLE_IN_JOINT_PREMIUM == 1)
        return false;
    CStdStr sName = choice.m_sName;
    sName.ToUpper();
    // Compares in upper case and only at the start, so "Double-Hard" is left out while
    // "Versus-Double" stays.
    return std::ranges::any_of(DOUBLE_PREFIXES, [&](const char* szPrefix) { return sName.starts_with(szPrefix); });
}
} // namespace

ScreenSelectMode::ScreenSelectMode(const CStdStr& sName) : ScreenSelect(sName)
{
    m_soundChange.Load(THEME->GetPathS(GROUP, "modechange"));
    m_soundConfirm.Load(THEME->GetPathS(GROUP, "modeconfirm"));
    m_soundStart.Load(THEME->GetPathS(GROUP, "menustart"));

    m_Carousel.SetSpacing(THEME->GetMetricI(GROUP, "ElementSpacing"));
    // The carousel gets its position first because AddOnCarousel copies it for the frame and the
    // highlight.
    ActorUtil::SetXYAndOnCommand(m_Carousel, GROUP, "ScrollingList");
    AddOnCarousel(m_sprListFrame, "list frame", "ChoiceListFrame");
    AddChild(&m_Carousel);
    AddOnCarousel(m_sprListHighlight, "list highlight", "ChoiceListHighlight");

    m_sprGuide.SetName("Guide");
    m_sprGuide.Load(THEME->GetPathG("select mode guide"));
    ActorUtil::SetXYFromMetrics(m_sprGuide, GROUP);
    AddChild(&m_sprGuide);

    if (ENABLE_CHAR_SELECT)
        LoadCharacters();
    UpdateSelectableChoices();
    SortByDrawOrder();
}

ScreenSelectMode::~ScreenSelectMode()
{
    LOG->Trace("ScreenSelectMode::~ScreenSelectMode()");
}

void ScreenSelectMode::AddOnCarousel(Sprite& sprite, const char* szElement, const char* szID)
{
    sprite.SetName(szID);
    sprite.Load(THEME->GetPathG(GROUP, szElement));
    sprite.SetXY(m_Carousel.GetX(), m_Carousel.GetY());
    AddChild(&sprite);
}

void ScreenSelectMode::LoadCharacters()
{
    const std::vector<Character*> vpAll = GAMESTATE->GetCharacters();
    // The 2D restriction applies only if at least one character has 2D animations; otherwise the
    // players would be left with nothing but the null entry, so all are kept.
    const bool bOnly2D = ONLY_2D_CHARS && std::ranges::any_of(vpAll, &Character::Has2DAnimations);
    for (int i = 0; i < std::ssize(vpAll); ++i)
    {
        const bool b2D = vpAll[i]->Has2DAnimations();
        LOG->Trace("Char: %d, %s, 2D: %s", i, vpAll[i]->GetSongSelectIconPath().c_str(), b2D ? "true" : "false");
        if (b2D || !bOnly2D)
            m_vpCharacters.push_back(vpAll[i]);
    }

    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        ShowCharacter(pn);
        ActorUtil::SetXYAndOnCommand(m_sprCharacterIcons[pn], m_sName, FormatString("CharacterIconP%d", pn + 1));
        AddChild(&m_sprCharacterIcons[pn]);
    }
}

void ScreenSelectMode::UpdateSelectableChoices()
{
    m_aiListedChoices.resize(m_aModeChoices.size());
    std::iota(m_aiListedChoices.begin(), m_aiListedChoices.end(), 0);
    // Dropping every choice would leave the carousel empty, so in that case all stay. With
    // "Single", "Double" and "Versus" the list becomes 0,2, and place 1 on the carousel then means
    // choice 2.
    if (!std::ranges::all_of(m_aModeChoices, IsLeftOutByJointPremium))
        std::erase_if(m_aiListedChoices, [this](int i) { return IsLeftOutByJointPremium(m_aModeChoices[i]); });
    if (m_aiListedChoices.size() > MAX_LISTED_CHOICES)
        CoreException::Throw("Screen \"%s\" lists more than %zu choices", m_sName.c_str(), MAX_LISTED_CHOICES);

    std::vector<CStdStr> asPaths;
    for (const int iChoice : m_aiListedChoices)
        asPaths.push_back(THEME->GetPathG(GROUP, m_aModeChoices[iChoice].m_sName));
    CancelConfirm();
    m_Carousel.SetSelection(0);
    m_Carousel.Load(asPaths);
}

void ScreenSelectMode::Update(float fDeltaTime)
{
    // A second player may join at any time.
    for (const PlayerNumber pn : ALL_PLAYERS)
        m_sprCharacterIcons[pn].SetHidden(!GAMESTATE->IsPlayerEnabled(pn));
    ScreenSelect::Update(fDeltaTime);
}

bool ScreenSelectMode::IsSelectionPlayable() const
{
    return m_aModeChoices[GetSelectionIndex(PLAYER_1)].IsPlayable();
}

void ScreenSelectMode::CancelConfirm()
{
    m_bConfirmPending = false;
    m_Carousel.StopPulse();
}

void ScreenSelectMode::Move(void (ScrollingList::*pMove)())
{
    if (m_bFinal)
        return;
    // After a move the next Start has to ask again, so a confirm can't carry over to another
    // choice.
    CancelConfirm();
    (m_Carousel.*pMove)();
    m_soundChange.Play();
}

void ScreenSelectMode::ChangeCharacter(PlayerNumber pn, int iStep)
{
    if (!ENABLE_CHAR_SELECT)
        return;
    // May step outside the list for a moment: with four entries, Up from 0 gives -1, which WrapInt
    // turns into 3.
    m_iCharacter[pn] += iStep;
    WrapInt(m_iCharacter[pn], static_cast<int>(m_vpCharacters.size()));
    ShowCharacter(pn);
}

// Three cases: the null entry shows "nochar", a character without an icon path shows
// "chariconmissing", and others show their own icon.
void ScreenSelectMode::ShowCharacter(PlayerNumber pn)
{
    const Character* pCharacter = m_vpCharacters[m_iCharacter[pn]];
    const CStdStr sIcon = pCharacter ? pCharacter->GetSongSelectIconPath() : THEME->GetPathG(GROUP, "nochar");
    m_sprCharacterIcons[pn].Load(sIcon.empty() ? THEME->GetPathG(GROUP, "chariconmissing") : sIcon);
}

// The null entry leaves the player's current character in the game state as it was.
void ScreenSelectMode::ApplyCharacters() const
{
    for (const PlayerNumber pn : EnabledPlayers())
        if (Character* pCharacter = m_vpCharacters[m_iCharacter[pn]])
            GAMESTATE->m_pCurCharacters[pn] = pCharacter;
}

// Refuses an unplayable choice before it can become pending. With USE_CONFIRM at 1 the first Start
// only sets the flag and starts the pulse, and the next one goes on to the final part.
void ScreenSelectMode::MenuStart(PlayerNumber)
{
    if (!IsSelectionPlayable())
        return SCREENMAN->PlayInvalidSound();
    if (!m_bConfirmPending && USE_CONFIRM == 1)
    {
        m_bConfirmPending = true;
        m_soundConfirm.Play();
        m_Carousel.StartPulse();
        return;
    }

    m_bFinal = true;
    m_soundStart.Play();
    ApplyCharacters();
    for (Actor* pActor : std::initializer_list<Actor*>{&m_Carousel, &m_sprGuide, &m_sprListHighlight, &m_sprListFrame})
        ActorUtil::OffCommand(*pActor, m_sName);
    for (Sprite& icon : m_sprCharacterIcons)
        ActorUtil::OffCommand(icon, m_sName);
    PostScreenMessage(MSG_ChoicesMade, SECONDS_AFTER_CHOICE);
}

void ScreenSelectMode::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_MenuTimer)
    {
        // The timer runs out only once, so its Start must neither be refused nor wait for another.
        for (size_t i = 0; i < m_aiListedChoices.size() && !IsSelectionPlayable(); ++i)
            m_Carousel.Right();
        // Set after the search and before the base class handles the message, so MenuStart skips
        // the confirm step. If a full round finds nothing playable, the loop still ends, and Start
        // is refused.
        m_bConfirmPending = true;
    }
    ScreenSelect::HandleScreenMessage(message);
}
