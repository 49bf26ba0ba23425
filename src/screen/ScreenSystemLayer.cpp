/*
 * Draws text over the game and keeps it current. Update rewrites the statistics and looks for
 * skipped frames, while the credits change only through RefreshCreditsText. Both kinds of message
 * go through ShowMessage, which lays out the text, fits the backdrop to it and queues the same
 * tweens on both. ReloadFonts must run before a message is laid out, since it loads the font and
 * records the theme's maximum width; the constructor ends with it.
 */
#include "screen/ScreenSystemLayer.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "profile/MemoryCardManager.h"
#include "profile/ProfileManager.h"
#include "rules/CoinMode.h"
#include "rules/GameState.h"
#include "theme/Font.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "ScreenSystemLayer";

constexpr CoreColor VISIBLE(1, 1, 1, 1);
constexpr CoreColor INVISIBLE(1, 1, 1, 0);
constexpr float MESSAGE_HIDDEN_X = -640;
constexpr float MESSAGE_SECONDS = 5;
constexpr float MESSAGE_TWEEN_SECONDS = 0.5f;
constexpr float MESSAGE_BACKDROP_PADDING = 4; // at the sides: a line of text has room above and below already

constexpr float SKIP_X = 320;
constexpr float SKIP_Y = 60;
constexpr float SKIP_SPACING = 16;
constexpr float SKIP_SECONDS = 3;
constexpr float SKIP_TWEEN_SECONDS = 0.2f;
constexpr CoreColor SKIP_COLORS[] = {{0.2f, 0.2f, 1, 1}, {1, 1, 0, 1}, {1, 0.2f, 0.2f, 1}};

CStdStr GetText(const char* szMetric)
{
    return THEME->GetMetric(GROUP, szMetric);
}

CStdStr GetCardText(PlayerNumber pn)
{
    switch (MEMCARDMAN->GetCardState(pn))
    {
    case MEMORY_CARD_STATE_READY:
        return MEMCARDMAN->GetName(pn).empty() ? GetText("CreditsCardNoName") : MEMCARDMAN->GetName(pn);
    case MEMORY_CARD_STATE_TOO_LATE: return GetText("CreditsCardTooLate");
    case MEMORY_CARD_STATE_ERROR: return GetText("CreditsCardError");
    case MEMORY_CARD_STATE_NO_CARD:
        if (PROFILEMAN->IsUsingProfile(pn))
            return PROFILEMAN->GetPlayerName(pn);
        return GAMESTATE->PlayersCanJoin() ? GetText("CreditsInsertCard") : "";
    default: ASSERT(0);
    }
}

CStdStr GetCoinsText()
{
    // At least 1, so that nothing below divides by zero. With 3 coins to a credit, 7 coins add "
    // 2  1/3" and 2 coins only "  2/3"; with 1 coin to a credit the number of credits stands even
    // at 0.
    const int iCoinsPerCredit = std::max(PREFSMAN->m_iCoinsPerCredit, 1);
    const int iCredits = GAMESTATE->m_iCoinCount / iCoinsPerCredit;
    CStdStr sText = GetText("CreditsCredits");
    if (iCredits > 0 || iCoinsPerCredit == 1)
        sText += FormatString("  %d", iCredits);
    if (iCoinsPerCredit > 1)
        sText += FormatString("  %d/%d", GAMESTATE->m_iCoinCount % iCoinsPerCredit, iCoinsPerCredit);
    return sText;
}

CStdStr GetCoinModeText()
{
    if (PREFSMAN->GetCoinMode() == COIN_PAY)
        return GetCoinsText();
    if (!GAMESTATE->PlayersCanJoin())
        return GetText("CreditsNotPresent");
    return GetText(PREFSMAN->GetCoinMode() == COIN_FREE ? "CreditsFreePlay" : "CreditsPressStart");
}

// From 0, for a frame that is no skip, to 3.
int GetSkipLevel(float fSeconds, float fExpected)
{
    // Counts the thresholds passed, up to the first that is not. At 60 FPS a frame should take
    // 16.7 ms, so the limits are 33.3, 66.7 and 100 ms: 50 ms is level 1, 80 ms level 2 and 120 ms
    // level 3. At 20 FPS they are 100, 200 and 100 ms, so level 1 is followed directly by level 3.
    int iLevel = 0;
    for (const float fThreshold : {2 * fExpected, 4 * fExpected, 0.1f})
    {
        if (fSeconds <= fThreshold)
            break;
        ++iLevel;
    }
    return iLevel;
}

void LoadText(BitmapText& text, const CStdStr& sFont, const CStdStr& sName)
{
    text.LoadFromFont(THEME->GetPathF(sFont));
    ActorUtil::SetXYAndOnCommand(text, GROUP, sName);
}
} // namespace

ScreenSystemLayer::ScreenSystemLayer() : Screen(GROUP)
{
    m_quadMessageBackdrop.SetHorizAlign(HALIGN_LEFT);
    m_quadMessageBackdrop.SetDiffuse(INVISIBLE);
    // Added before the message's text, so that it is drawn behind it.
    AddChild(&m_quadMessageBackdrop);
    for (BitmapText* pText : {&m_textMessage, &m_textStats, &m_textTime, &m_textCredits[0], &m_textCredits[1]})
        AddChild(pText);

    m_quadSkipBackground.StretchTo(RectF(312, 52, 480, 140));
    m_quadSkipBackground.SetDiffuse({0, 0, 0, 0.4f});
    m_quadSkipBackground.SetHidden(!PREFSMAN->m_bTimestamping);
    AddChild(&m_quadSkipBackground);

    // The five lines start at 60, 76, 92, 108 and 124, inside the background that spans 52 to 140.
    float fY = SKIP_Y;
    for (BitmapText& text : m_textSkips)
    {
        text.LoadFromFont(THEME->GetPathF("Common normal"));
        text.SetXY(SKIP_X, fY);
        text.SetHorizAlign(HALIGN_LEFT);
        text.SetVertAlign(VALIGN_TOP);
        text.SetZoom(0.5f);
        text.SetDiffuse(INVISIBLE);
        text.SetShadowLength(0);
        AddChild(&text);
        fY += SKIP_SPACING;
    }
    ReloadFonts();
}

void ScreenSystemLayer::ReloadFonts()
{
    LoadText(m_textMessage, "ScreenSystemLayer message", "Message");
    // Read right after loading, because LayOutMessage later replaces the text's own maximum width
    // with one that fits the screen.
    m_fThemeMessageMaxWidth = m_textMessage.GetMaxWidth();
    LoadText(m_textStats, "ScreenSystemLayer stats", "Stats");
    m_textTime.SetHidden(!PREFSMAN->m_bTimestamping);
    LoadText(m_textTime, "ScreenSystemLayer time", "Time");
    for (const PlayerNumber pn : ALL_PLAYERS)
        LoadText(m_textCredits[pn], "ScreenManager credits", FormatString("CreditsP%d", pn + 1));
}

void ScreenSystemLayer::SystemMessage(const CStdStr& sText, float fY)
{
    ShowMessage(sText, fY, true);
}

void ScreenSystemLayer::SystemMessageStatic(const CStdStr& sText, float fY)
{
    ShowMessage(sText, fY, false);
}

void ScreenSystemLayer::ShowMessage(const CStdStr& sText, float fY, bool bSlideIn)
{
    // Where the theme puts it, clear of the pages' titles.
    const float fMessageX = THEME->GetMetricF(GROUP, "MessageX");
    // Ends the tweens of the message before, so that the layout below applies at once and not to a
    // tween still queued.
    m_textMessage.FinishTweening();
    LayOutMessage(m_textMessage, sText, fY, m_fThemeMessageMaxWidth);

    m_quadMessageBackdrop.FinishTweening();
    m_quadMessageBackdrop.SetY(m_textMessage.GetY());
    // The padding counts twice here and once in the backdrop's x: a text 200 wide at x 20 gets a
    // backdrop 208 wide from x 16.
    m_quadMessageBackdrop.SetWidth(m_textMessage.GetZoomedWidth() + 2 * MESSAGE_BACKDROP_PADDING);
    m_quadMessageBackdrop.SetHeight(m_textMessage.GetZoomedHeight());
    const CoreColor backdrop = THEME->GetMetricC(GROUP, "MessageBackdropColor");

    // Setters after BeginTweening give that tween's end. A sliding message takes 0.5 s to come in,
    // holds for 5 s and fades for 0.5 s; a static one skips the first part. Text and backdrop
    // share the timing, so they move as one.
    const auto Show = [&](Actor& actor, float fX, const CoreColor& color)
    {
        actor.SetDiffuse(color);
        if (bSlideIn)
        {
            actor.SetX(MESSAGE_HIDDEN_X + fX);
            actor.BeginTweening(MESSAGE_TWEEN_SECONDS);
        }
        actor.SetX(fX);
        actor.Sleep(MESSAGE_SECONDS);
        actor.BeginTweening(MESSAGE_TWEEN_SECONDS);
        actor.SetDiffuse(CoreColor(color.r, color.g, color.b, 0));
    };
    Show(m_textMessage, fMessageX, VISIBLE);
    Show(m_quadMessageBackdrop, fMessageX - MESSAGE_BACKDROP_PADDING, backdrop);
}

// Whatever its length, the message stays on the screen, with as much room on the right as on the left: it is broken
// into lines between its words, and a word too long even for a line of its own is squeezed. Its first line stands at
// the height given, and any more below it.
void ScreenSystemLayer::LayOutMessage(BitmapText& text, const CStdStr& sText, float fY, float fThemeMaxWidth)
{
    const float fZoom = text.GetZoomX();
    // Widths given to the text are measured before its zoom, so the room is divided by it: a
    // screen 640 wide with MessageX 20 and a zoom of 0.5 gives 600 / 0.5 = 1200. The floor of 1
    // and the fallback zoom of 1 keep the result positive.
    const float fRoom =
        std::max(CoreDisplay::VIRTUAL_WIDTH - 2 * THEME->GetMetricF(GROUP, "MessageX"), 1.f) / (fZoom > 0 ? fZoom : 1);
    text.SetMaxWidth(fThemeMaxWidth > 0 ? std::min(fThemeMaxWidth, fRoom) : fRoom);
    text.SetText(sText, "", static_cast<int>(fRoom));
    // The text's y is its middle, so further lines must push it down by half their height: three
    // lines of 16 are 48 high and move it by (48 - 16) / 2 = 16, which leaves the first line at
    // fY.
    const float fFirstLineHeight = text.GetFont()->GetHeight() * text.GetZoomY();
    text.SetY(fY + std::max(text.GetZoomedHeight() - fFirstLineHeight, 0.f) / 2);
}

RectF ScreenSystemLayer::GetMessageBox() const
{
    // The x comes from the metric, because the text itself may still be sliding in.
    const float fX = THEME->GetMetricF(GROUP, "MessageX"), fY = m_textMessage.GetY();
    const float fHalfHeight = m_textMessage.GetZoomedHeight() / 2;
    return {fX, fY - fHalfHeight, fX + m_textMessage.GetZoomedWidth(), fY + fHalfHeight};
}

CStdStr ScreenSystemLayer::GetMessage() const
{
    // The text stays set after it has faded, so the time left in its tweens decides.
    return m_textMessage.GetTweenTimeLeft() > 0 ? m_textMessage.GetText() : CStdStr();
}

CStdStr ScreenSystemLayer::GetCreditsText(PlayerNumber pn)
{
    if (THEME->GetMetricB(GROUP, "CreditsJoinOnly") && !GAMESTATE->PlayersCanJoin())
        return "";
    // Once the players are locked, being enabled counts; until then, having joined on that side
    // does.
    const bool bPresent = GAMESTATE->m_bPlayersLocked ? GAMESTATE->IsPlayerEnabled(pn) : GAMESTATE->m_bSideJoined[pn];
    return bPresent && !GAMESTATE->m_bInOperatorMenu ? GetCardText(pn) : GetCoinModeText();
}

void ScreenSystemLayer::RefreshCreditsText()
{
    for (const PlayerNumber pn : ALL_PLAYERS)
        m_textCredits[pn].SetText(GetCreditsText(pn));
}

void ScreenSystemLayer::Update(float fDeltaTime)
{
    Screen::Update(fDeltaTime);
    UpdateStats();
    UpdateSkips();
}

void ScreenSystemLayer::UpdateStats()
{
    m_textStats.SetDiffuseAlpha(PREFSMAN->m_bShowStats ? 0.7f : 0);
    if (!PREFSMAN->m_bShowStats)
        return;
    if (DISPLAY->GetFPS() == 0)
        m_textStats.SetText("-- FPS\n-- av FPS\n-- VPF");
    else
        m_textStats.SetText(
            FormatString("%i FPS\n%i av FPS\n%i VPF", DISPLAY->GetFPS(), DISPLAY->GetCumFPS(), DISPLAY->GetVPF()));
}

void ScreenSystemLayer::UpdateSkips()
{
    // Taken before any return, so that the delta covers a single frame; a reset left out would
    // make the next frame look like a skip.
    const float fSeconds = m_timerSkip.GetDeltaAndReset();
    if (PREFSMAN->m_bTimestamping)
        m_textTime.SetText(FormatMinSecCentis(CoreTimer::GetTimeSinceStart()));
    // Without a frame rate there is no expected time to compare with, and the division below needs
    // a rate above 0.
    if (DISPLAY->GetFPS() <= 0)
        return;

    const float fExpected = 1.0f / DISPLAY->GetFPS();
    const int iLevel = GetSkipLevel(fSeconds, fExpected);
    if (iLevel == 0)
        return;

    const CStdStr sSkip = FormatString("%.0fms (%.0f)", fSeconds * 1000, fSeconds / fExpected);
    if (PREFSMAN->m_bTimestamping)
        AddSkipLine(m_textTime.GetText() + ": " + sSkip, SKIP_COLORS[iLevel - 1]);
    if (PREFSMAN->m_bLogSkips)
        LOG->Trace("Frame skip: %s", sSkip.c_str());
}

void ScreenSystemLayer::AddSkipLine(const CStdStr& sText, const CoreColor& color)
{
    BitmapText& text = m_textSkips[m_iNextSkip];
    m_iNextSkip = (m_iNextSkip + 1) % m_textSkips.size();

    text.SetText(sText);
    text.StopTweening();
    text.SetDiffuse({1, 1, 1, 1});
    text.BeginTweening(SKIP_TWEEN_SECONDS);
    text.SetDiffuse(color);
    text.Sleep(SKIP_SECONDS);
    text.BeginTweening(SKIP_TWEEN_SECONDS);
    text.SetDiffuse(INVISIBLE);
}
