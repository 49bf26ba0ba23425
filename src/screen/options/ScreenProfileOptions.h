#pragma once

#include "screen/options/ScreenOptions.h"

// The operator's page for the machine's local profiles: each player's default one, and creating, renaming and
// deleting them. It opens itself anew after every change to the list.
class ScreenProfileOptions : public ScreenOptions
{
public:
    explicit ScreenProfileOptions(const CStdStr& sName);

    void MenuStart(PlayerNumber pn, InputEventType type) override;
    void HandleScreenMessage(ScreenMessage message) override;

protected:
    void ImportOptions() override;
    void ExportOptions() override;
    void GoToNextScreen() override;
    void GoToPrevScreen() override;

private:
    struct ListedProfile
    {
        CStdStr sID;
        CStdStr sName;

        CStdStr Describe() const { return sID + " '" + sName + "'"; }
    };

    void ListProfiles();
    // Both texts are empty for "None".
    const ListedProfile& GetSelectedProfile(int iRow) const;
    void AskAboutRow(int iRow);
    void ShowOutcome(bool bSucceeded, const CStdStr& sError);

    std::vector<ListedProfile> m_Profiles; // by choice
};
