/*
 * Parses a colour from decimal channels or, failing that, from hexadecimal bytes.
 */
#include "core/CoreColor.h"

#include <cstdio>

bool CoreColor::FromString(const std::string& sText)
{
    constexpr int REQUIRED_CHANNELS = 3;

    // Preset because alpha is optional: "1,0,0" fills three channels and leaves this 1.
    a = 1;
    if (std::sscanf(sText.c_str(), "%f,%f,%f,%f", &r, &g, &b, &a) >= REQUIRED_CHANNELS)
        return true;

    unsigned iRed = 0, iGreen = 0, iBlue = 0, iAlpha = 255;
    if (std::sscanf(sText.c_str(), "#%2x%2x%2x%2x", &iRed, &iGreen, &iBlue, &iAlpha) >= REQUIRED_CHANNELS)
    {
        // "#FF8000" gives 1, 128 / 255 or about 0.5, 0, and alpha 1 from the default 255.
        const auto ToChannel = [](unsigned iByte) { return static_cast<float>(iByte) / 255; };
        *this = {ToChannel(iRed), ToChannel(iGreen), ToChannel(iBlue), ToChannel(iAlpha)};
        return true;
    }

    *this = {1, 1, 1, 1};
    return false;
}
