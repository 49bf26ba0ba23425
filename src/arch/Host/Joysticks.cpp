/*
 * Reads joysticks through SDL's event queue. The constructor starts SDL's joystick subsystem and
 * opens the devices; Read then updates them, takes their events off the queue and turns them into
 * Changes. Callers know a joystick by its index in m_Open, while SDL's events carry an instance
 * id, so Read translates one into the other.
 */
#include "arch/Host/Joysticks.h"

#include "arch/LowLevelWindow/SdlUtil.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

struct Joysticks::OpenJoystick
{
    std::unique_ptr<SDL_Joystick, decltype(&SDL_JoystickClose)> pHandle;
    SDL_JoystickID id;
    Info info;
};

namespace
{
constexpr Uint8 HAT_POSITIONS[] = {SDL_HAT_UP,   SDL_HAT_RIGHTUP,  SDL_HAT_RIGHT, SDL_HAT_RIGHTDOWN,
                                   SDL_HAT_DOWN, SDL_HAT_LEFTDOWN, SDL_HAT_LEFT,  SDL_HAT_LEFTUP};
constexpr int HAT_STEP = 4500;

int GetHatAngle(Uint8 iPosition)
{
    // A place in the table times 45 degrees: SDL_HAT_RIGHT, at index 2, gives 9000. The centre
    // isn't in the table.
    const Uint8* pFound = std::ranges::find(HAT_POSITIONS, iPosition);
    return pFound == std::end(HAT_POSITIONS) ? Joysticks::HAT_CENTERED : (pFound - HAT_POSITIONS) * HAT_STEP;
}

int ScaleAxis(int iValue)
{
    // Rounding keeps the result in range though SDL's negative side reaches one further: -32768
    // gives about -100.003, hence -100.
    return std::lround(static_cast<float>(iValue) * Joysticks::AXIS_RANGE / SDL_JOYSTICK_AXIS_MAX);
}

// The joystick is named by SDL's id.
Joysticks::Change Translate(const SDL_Event& event)
{
    using enum Joysticks::Change::Kind;
    switch (event.type)
    {
    case SDL_JOYAXISMOTION: return {event.jaxis.which, AXIS, event.jaxis.axis, ScaleAxis(event.jaxis.value)};
    case SDL_JOYHATMOTION: return {event.jhat.which, HAT, event.jhat.hat, GetHatAngle(event.jhat.value)};
    default: return {event.jbutton.which, BUTTON, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN};
    }
}
} // namespace

Joysticks::Joysticks(int iMaxCount)
{
    // Otherwise the window's update would read the joysticks too, and SDL would judge the focus for us.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        CoreException::Throw("InputHandler_DInput: DirectInputCreate (%s)", GetSdlError().c_str());

    // Turns off SDL's joystick events, before the loop lets through the four that Translate knows.
    // Ball motion lies within the range that Read fetches, and would be taken for a button.
    SDL_JoystickEventState(SDL_IGNORE);
    for (Uint32 iType : {SDL_JOYAXISMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP})
        SDL_EventState(iType, SDL_ENABLE);

    // A device that fails to open takes no place, so indices here can differ from SDL's.
    for (int i = 0; i < SDL_NumJoysticks() && GetCount() < iMaxCount; ++i)
        Open(i);
}

Joysticks::~Joysticks()
{
    // The handles must be closed while the subsystem still runs.
    m_Open.clear();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void Joysticks::Open(int iDeviceIndex)
{
    const char* szName = SDL_JoystickNameForIndex(iDeviceIndex);
    const CStdStr sName = szName ? szName : "";
    LOG->Trace("Opening device '%s'", sName.c_str());

    SDL_Joystick* pHandle = SDL_JoystickOpen(iDeviceIndex);
    if (!pHandle)
        return LOG->Info("OpenDevice: IDirectInput_CreateDevice (%s)", GetSdlError().c_str());
    m_Open.push_back(
        {{pHandle, SDL_JoystickClose},
         SDL_JoystickInstanceID(pHandle),
         {sName, SDL_JoystickNumAxes(pHandle), SDL_JoystickNumHats(pHandle), SDL_JoystickNumButtons(pHandle)}});
}

int Joysticks::GetCount() const
{
    return static_cast<int>(m_Open.size());
}

Joysticks::Info Joysticks::GetInfo(int iJoystick) const
{
    return m_Open.at(iJoystick).info;
}

std::vector<Joysticks::Change> Joysticks::Read()
{
    std::vector<Change> changes;
    if (m_Open.empty())
        return changes;

    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_JOYBUTTONUP) == 1)
    {
        Change change = Translate(event);
        // An id that isn't open gives the end of m_Open, so an index equal to GetCount(), and the
        // change is dropped.
        change.iJoystick = std::ranges::find(m_Open, change.iJoystick, &OpenJoystick::id) - m_Open.begin();
        if (change.iJoystick < GetCount())
            changes.push_back(change);
    }
    return changes;
}
