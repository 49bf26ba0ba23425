#pragma once

#include "screen/Screen.h"

// The operator's actions on the machine's stored data. Each does its work as it is made, says how that went in a
// system message and goes on to its "NextScreen" without being shown. None asks first: that is left to the theme.

class ScreenClearBookkeepingData : public Screen
{
public:
    explicit ScreenClearBookkeepingData(const CStdStr& sName);
};

// The machine keeps its identifier.
class ScreenClearMachineStats : public Screen
{
public:
    explicit ScreenClearMachineStats(const CStdStr& sName);
};

// Copies the machine profile to the first memory card that is ready.
class ScreenDownloadMachineStats : public Screen
{
public:
    explicit ScreenDownloadMachineStats(const CStdStr& sName);
};

class ScreenResetToDefaults : public Screen
{
public:
    explicit ScreenResetToDefaults(const CStdStr& sName);
};
