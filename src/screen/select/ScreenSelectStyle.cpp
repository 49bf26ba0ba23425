/*
 * Builds an icon for each mode choice, plus optional detail sprites and shared notices, around one
 * index, m_iSelection. The constructor makes the icons, the explanation and the details before it
 * calls UpdateSelectableChoices, which tints the icons and selects the first playable choice. Left
 * and Right go through Move, which skips choices that can't be played and has Select pass the
 * focus from the old entry to the new. MenuStart announces the selection and sends the icons, its
 * details and the notices off.
 */
#include "screen/select/ScreenSelectStyle.h"

#include "actor/ActorUtil.h"
#include "actor/BitmapText.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "network/NetworkSyncManager.h"
#include "rules/GameState.h"
#include "rules/Premium.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenSelectStyle);

namespace
{
constexpr CoreColor OPAQUE(1, 1, 1, 1);
constexpr CoreColor CLEAR(1, 1, 1, 0);
constexpr CoreColor ICON_TEXT_COLOR(0.5f, 0.5f, 0.5f, 1);
constexpr float ICON_TEXT_ZOOM = 0.5f;
} // namespace

// The base has to have filled m_aModeChoices by now, because m_Entries takes its size from it.
// From then on one index serves both lists.
ScreenSelectStyle::ScreenSelectStyle(const CStdStr& sName) : ScreenSelect(sName), m_Entries(m_aModeChoices.size())
{
    for (int i = 0; i < std::ssize(m_Entries); ++i)
        LoadIcon(i);
    m_Notices.push_back(&AddSprite(THEME->GetPathG(m_sName, "warning"), "Warning"));
    m_pExplanation = &AddSprite(THEME->GetPathG(m_sName, "explanation"), "Explanation");
    m_Notices.push_back(m_pExplanation);
    LoadDetails("picture%d", "Picture");
    LoadDetails("info%d", "Info");
    // This tints the icons, hides or shows the explanation and selects a choice, so all three
    // kinds of actor have to exist. Details loaded later would be missing from the first
    // selection.
    UpdateSelectableChoices();
    LoadPremium();
    m_soundChange.Load(THEME->GetPathS(m_sName, "change"));

    // The details are left out here, because Select gives them their on command whenever their
    // choice gains the focus.
    for (const Entry& entry : m_Entries)
        ActorUtil::SetXYAndOnCommand(*entry.pIcon, m_sName);
    for (Actor* pNotice : m_Notices)
        ActorUtil::SetXYAndOnCommand(*pNotice, m_sName);
    SortByDrawOrder();
}

// The screen owns the sprite. Callers may keep its address but must not delete it.
Actor& ScreenSelectStyle::AddSprite(const CStdStr& sPath, const CStdStr& sID)
{
    Sprite& sprite = AddOwnedChild(std::make_unique<Sprite>());
    sprite.SetName(sID);
    sprite.Load(sPath);
    return sprite;
}

// Choices count from 0 and theme files from 1, so choice 0 looks for "icon1" and is named "Icon1".
// Text stands in for a missing file. Either way pIcon gets set, which the other methods rely on
// without a check.
void ScreenSelectStyle::LoadIcon(int iChoice)
{
    Entry& entry = m_Entries[iChoice];
    const CStdStr sID = FormatString("Icon%d", iChoice + 1);
    if (const CStdStr sPath = THEME->GetPathG(m_sName, FormatString("icon%d", iChoice + 1), true); !sPath.empty())
    {
        entry.pIcon = &AddSprite(sPath, sID);
        entry.playableColor = OPAQUE;
        return;
    }

    BitmapText& text = AddOwnedChild(std::make_unique<BitmapText>());
    text.SetName(sID);
    text.LoadFromFont(THEME->GetPathF("Common normal"));
    text.SetText(m_aModeChoices[iChoice].m_sName);
    text.SetZoom(ICON_TEXT_ZOOM);
    entry.pIcon = &text;
    entry.playableColor = ICON_TEXT_COLOR;
}

// szElement is a format with one %d, so "picture%d" becomes "picture3" for entry 2. A choice
// without a file simply gets no detail. The sprites start transparent and stay so until Select
// shows them.
void ScreenSelectStyle::LoadDetails(const char* szElement, const char* szID)
{
    for (int i = 0; i < std::ssize(m_Entries); ++i)
    {
        const CStdStr sPath = THEME->GetPathG(m_sName, FormatString(szElement, i + 1), true);
        if (sPath.empty())
            continue;
        Actor& detail = AddSprite(sPath, szID);
        detail.SetDiffuse(CLEAR);
        m_Entries[i].details.push_back(&detail);
    }
}

// Other premium settings add nothing. This has to run before the constructor goes through
// m_Notices, or the sprite would miss its on command.
void ScreenSelectStyle::LoadPremium()
{
    const int iPremium = PREFSMAN->GetPremium();
    if (iPremium != PREMIUM_DOUBLES && iPremium != PREMIUM_JOINT)
        return;
    const char* szElement = iPremium == PREMIUM_DOUBLES ? "doubles premium" : "joint premium";
    m_Notices.push_back(&AddSprite(THEME->GetPathG(m_sName, szElement), "Premium"));
}

// iFrom itself is tested first, and one outside the list gives -1 at once, so Move may pass an
// index beyond either end. iStep must not be 0. If only choices 0 and 3 of four are playable,
// FindPlayable(1, 1) gives 3 and FindPlayable(2, -1) gives 0.
int ScreenSelectStyle::FindPlayable(int iFrom, int iStep) const
{
    for (int i = iFrom; i >= 0 && i < std::ssize(m_aModeChoices); i += iStep)
    {
        if (m_aModeChoices[i].IsPlayable())
            return i;
    }
    return -1;
}

// The selection does not wrap around. With nothing playable further on, it stays and no sound is
// played.
void ScreenSelectStyle::Move(int iStep)
{
    const int iChoice = FindPlayable(m_iSelection + iStep, iStep);
    if (iChoice < 0)
        return;
    Select(iChoice);
    m_soundChange.Play();
}

// iChoice may equal the current selection, as it can on the first call. The details are then
// cleared and shown again.
void ScreenSelectStyle::Select(int iChoice)
{
    m_Entries[m_iSelection].pIcon->RunCommands(THEME->GetMetric(m_sName, "IconLoseFocusCommand"));
    for (Actor* pDetail : m_Entries[m_iSelection].details)
    {
        pDetail->StopTweening();
        pDetail->SetDiffuse(CLEAR);
        pDetail->SetGlow(CLEAR);
    }

    m_iSelection = iChoice;

    m_Entries[m_iSelection].pIcon->RunCommands(THEME->GetMetric(m_sName, "IconGainFocusCommand"));
    for (Actor* pDetail : m_Entries[m_iSelection].details)
    {
        // The details were left transparent, so colour and zoom are put back before the on command
        // runs.
        pDetail->SetDiffuse(OPAQUE);
        pDetail->SetZoom(1);
        ActorUtil::SetXYAndOnCommand(*pDetail, m_sName);
    }
}

void ScreenSelectStyle::UpdateSelectableChoices()
{
    // It tells of another side joining, which is only worth reading while one can.
    m_pExplanation->SetHidden(!GAMESTATE->PlayersCanJoin() || std::ranges::none_of(ALL_PLAYERS, CanJoinSide));

    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        m_Entries[i].pIcon->SetDiffuse(m_aModeChoices[i].IsPlayable() ? m_Entries[i].playableColor
                                                                      : THEME->GetMetricC(m_sName, "DisabledColor"));
    }

    // Each call goes back to the first playable choice, even if the current one can still be
    // played.
    if (const int iFirst = FindPlayable(0, 1); iFirst >= 0)
        return Select(iFirst);
    SCREENMAN->SystemMessage("No Styles are selectable.");
    // As the initial screen it waits for a player, where loading itself again would never end.
    if (const CStdStr sInitial = THEME->GetMetric("Common", "InitialScreen"); sInitial != m_sName)
        SCREENMAN->SetNewScreen(sInitial);
}

void ScreenSelectStyle::MenuStart(PlayerNumber)
{
    for (Actor* pChild : m_SubActors)
        pChild->StopTweening();

    NSMAN->ReportStyle();
    SCREENMAN->PlayStartSound();
    SCREENMAN->SendMessageToTopScreen(MSG_ChoicesMade);
    SOUND->PlayOnceFromAnnouncer(
        FormatString("%s comment %s", m_sName.c_str(), m_aModeChoices[m_iSelection].m_sName.c_str()));

    for (const Entry& entry : m_Entries)
        ActorUtil::OffCommand(*entry.pIcon, m_sName);
    // The details of the other choices are already transparent, so they need no off command.
    for (Actor* pActor : m_Entries[m_iSelection].details)
        ActorUtil::OffCommand(*pActor, m_sName);
    for (Actor* pActor : m_Notices)
        ActorUtil::OffCommand(*pActor, m_sName);
}
