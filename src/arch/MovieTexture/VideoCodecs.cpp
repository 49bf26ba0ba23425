/*
 * Logs the installed video codecs and tells the player about a DivX that is out of date.
 * ListVideoCodecs hands each codec to LogCodec, which makes its code readable and passes those
 * that can decode on to CheckDivXVersion. WarnMissingDivX stands apart and logs a graph that
 * couldn't be built.
 */
#include "arch/MovieTexture/VideoCodecs.h"

#include "arch/Dialog/Dialog.h"
#include "arch/Host/MovieGraph.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <cstdio>

namespace
{
constexpr const char* DIVX_ADDRESS = "https://www.divx.com/";

void LogCodec(int iIndex, const MovieGraph::Codec& codec)
{
    const CStdStr sCode = FourCCToString(codec.iFourCC);
    if (sCode == "ASV1")
        return LOG->Info("%i: %s: skipped", iIndex, sCode.c_str());

    LOG->Trace("Scanning codec %s", sCode.c_str());
    if (!codec.bCanDecode)
        return LOG->Info("Couldn't open video codec %s", sCode.c_str());
    CheckDivXVersion(sCode, codec.sDescription);
    LOG->Info("    %s: %s (%s)", sCode.c_str(), codec.sName.c_str(), codec.sDescription.c_str());
}
} // namespace

void ListVideoCodecs()
{
    LOG->Info("Video codecs:");
    const std::vector<MovieGraph::Codec> vCodecs = MovieGraph::GetCodecs();
    for (int i = 0; i < std::ssize(vCodecs); ++i)
        LogCodec(i, vCodecs[i]);
    if (vCodecs.empty())
        LOG->Info("    None found");
}

void CheckDivXVersion(const CStdStr& sCode, const CStdStr& sDescription)
{
    if (!sCode.EqualsNoCase("DIVX"))
        return;

    int iMajor, iMinor, iRevision;
    // All three numbers have to be found. "DivX Pro 5.0.2" stops the first pattern at the P with
    // none read, so the second is tried; "DivX 5.0" yields two and ends in the warning.
    if (std::sscanf(sDescription.c_str(), "DivX %i.%i.%i", &iMajor, &iMinor, &iRevision) != 3 &&
        std::sscanf(sDescription.c_str(), "DivX Pro %i.%i.%i", &iMajor, &iMinor, &iRevision) != 3)
        return LOG->Warn("Couldn't parse DivX version \"%s\"", sDescription.c_str());

    // 5.0.4 brings up the notice; 5.0.5, 5.1.0 and 4.0.0 don't.
    if (iMajor == 5 && iMinor == 0 && iRevision < 5)
        Dialog::OK(FormatString("The version of DivX installed, %i.%i.%i, is out of date and may\n"
                                "cause instability.  Please upgrade to DivX 5.0.5 or newer, available at:\n\n%s",
                                iMajor, iMinor, iRevision, DIVX_ADDRESS),
                   sDescription);
}

void WarnMissingDivX(const char* szWhat, int iResult)
{
    LOG->Warn("There was an error initializing a movie: %s.\n"
              "Could not locate the DivX video codec.\n"
              "DivX is required to movie textures and must\n"
              "be installed before running the application.\n\n"
              "Please visit %s to download the latest version.",
              FormatDirectXError(iResult, "%s", szWhat).c_str(), DIVX_ADDRESS);
}

CStdStr FourCCToString(uint32_t iFourCC)
{
    CStdStr sCode;
    for (int iShift = 0; iShift < 32; iShift += 8)
    {
        // The conversion keeps the lowest eight bits: 0x58564944 gives 0x44, 0x49, 0x56 and 0x58,
        // which spell "DIVX".
        const uint8_t c = iFourCC >> iShift;
        // Each byte yields exactly one character, so the result is always four long.
        sCode += c <= ' ' || c > 127 ? ' ' : c == 127 ? '~' : static_cast<char>(c);
    }
    return sCode;
}
