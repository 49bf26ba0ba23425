#pragma once

#include "core/CStdStr.h"

#include <memory>
#include <vector>

// The joysticks that were plugged in when it was made. One thread at a time may use it, which needn't be the main
// thread. A joystick that is pulled out lets go of everything.
class Joysticks
{
public:
    static constexpr int AXIS_RANGE = 100;
    static constexpr int HAT_CENTERED = -1;

    struct Info
    {
        CStdStr sName;
        int iNumAxes;
        int iNumHats;
        int iNumButtons;
    };

    struct Change
    {
        enum Kind
        {
            BUTTON, // 1 while down
            AXIS,   // -AXIS_RANGE to AXIS_RANGE; the axes come in the order X, Y, Z, their rotations, sliders
            HAT     // hundredths of a degree clockwise from north, or HAT_CENTERED
        };

        int iJoystick;
        Kind kind;
        int iNumber;
        int iValue;
    };

    // Opens at most so many, leaving out those that don't open. Throws CoreException if it can't look for any.
    explicit Joysticks(int iMaxCount);
    Joysticks(const Joysticks&) = delete;
    Joysticks& operator=(const Joysticks&) = delete;
    ~Joysticks();

    int GetCount() const;
    Info GetInfo(int iJoystick) const;

    // What has happened since the last call. Never waits, and there is nothing to wait on: call it often.
    std::vector<Change> Read();

private:
    struct OpenJoystick;

    void Open(int iDeviceIndex);

    std::vector<OpenJoystick> m_Open;
};
