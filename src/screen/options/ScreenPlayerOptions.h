#pragma once

#include "screen/options/ScreenOptionsMaster.h"

// Each player's modifiers, between choosing a song and playing it. The preference ShowSongOptions says whether the
// song options follow, or are offered for one more Start while this screen goes out.
class ScreenPlayerOptions : public ScreenOptionsMaster
{
public:
    explicit ScreenPlayerOptions(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

protected:
    void GoToNextScreen() override;
    void GoToPrevScreen() override;

private:
    void LoadWayOut();
    void OfferSongOptions();
    void AcceptSongOptions();
    void CancelAll(PlayerNumber pn);
    void UpdateDisqualified();

    bool m_bAcceptedChoices = false;
    bool m_bGoToOptions;
    bool m_bAskOptionsMessage;
    Sprite m_sprOptionsMessage; // no child, since it is drawn over the transition
    PerPlayer<AutoActor> m_sprCancelAll;
};
