#include "arch/Host/MessageBox.h"

#include <SDL_messagebox.h>

#include <cstdlib>

namespace
{
constexpr size_t LINE_WIDTH = 100;

// SDL makes the box as wide as its longest line, even beyond the screen.
std::string WrapLines(std::string sText)
{
    std::erase(sText, '\r');
    size_t iLineStart = 0;
    for (size_t i = 0; i < sText.size(); ++i)
    {
        if (sText[i] == ' ' && sText.find_first_of(" \n", i + 1) > iLineStart + LINE_WIDTH &&
            sText.size() > iLineStart + LINE_WIDTH)
            sText[i] = '\n';
        if (sText[i] == '\n')
            iLineStart = i + 1;
    }
    return sText;
}

Uint32 GetIconFlag(MessageBox::Icon icon)
{
    switch (icon)
    {
    case MessageBox::Icon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBox::Icon::Error: return SDL_MESSAGEBOX_ERROR;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}
} // namespace

bool MessageBox::IsAvailable()
{
    const auto IsSet = [](const char* szName) { return getenv(szName) && *getenv(szName); };
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

std::optional<int> MessageBox::Show() const
{
    if (!IsAvailable())
        return std::nullopt;

    std::vector<SDL_MessageBoxButtonData> vButtons;
    for (int i = 0; i < int(vszButtons.size()); ++i)
    {
        const Uint32 iFlags = (i == iDefaultButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0) |
                              (i == iCloseButton ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0);
        vButtons.push_back({iFlags, i, vszButtons[i]});
    }

    const std::string sWrapped = WrapLines(sText);
    const SDL_MessageBoxData data = {.flags = GetIconFlag(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                     .window = nullptr,
                                     .title = sTitle.c_str(),
                                     .message = sWrapped.c_str(),
                                     .numbuttons = int(vButtons.size()),
                                     .buttons = vButtons.data(),
                                     .colorScheme = nullptr};
    int iPressed = -1;
    if (SDL_ShowMessageBox(&data, &iPressed) != 0)
        return std::nullopt;
    return iPressed < 0 ? iCloseButton : iPressed;
}
