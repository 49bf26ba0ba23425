#include "sound/CoreSoundReader_FileReader.h"

#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "sound/CoreSoundReader_MP3.h"
#include "sound/CoreSoundReader_Silent.h"
#include "sound/CoreSoundReader_Vorbisfile.h"
#include "sound/CoreSoundReader_WAV.h"

#include <set>

namespace
{
std::unique_ptr<CoreSoundReader_FileReader> MakeReader(const CStdStr& sFormat)
{
    if (sFormat == "wav")
        return std::make_unique<CoreSoundReader_WAV>();
    if (sFormat == "mp3")
        return std::make_unique<CoreSoundReader_MP3>();
    if (sFormat == "ogg")
        return std::make_unique<CoreSoundReader_Vorbisfile>();
    return nullptr;
}
} // namespace

std::unique_ptr<CoreSoundReader> CoreSoundReader_FileReader::OpenFile(const CStdStr& sPath, CStdStr& sError)
{
    if (CoreFile file; !file.Open(sPath))
    {
        sError = file.GetError();
        return nullptr;
    }

    sError.clear();
    bool bKeepTrying = true;
    std::set<CStdStr> Formats = {"mp3", "ogg", "wav"};

    if (const CStdStr sExtension = ToLowerCopy(GetFileExtension(sPath)); Formats.erase(sExtension) > 0)
    {
        if (auto pReader = OpenFormat(sPath, sExtension, sError, bKeepTrying))
            return pReader;
    }

    for (const CStdStr& sFormat : Formats)
    {
        if (!bKeepTrying)
            break;
        if (auto pReader = OpenFormat(sPath, sFormat, sError, bKeepTrying))
        {
            LOG->Warn("File \"%s\" is really %s", sPath.c_str(), sFormat.c_str());
            return pReader;
        }
    }
    return nullptr;
}

std::unique_ptr<CoreSoundReader> CoreSoundReader_FileReader::OpenFormat(const CStdStr& sPath, const CStdStr& sFormat,
                                                                        CStdStr& sError, bool& bKeepTrying)
{
    std::unique_ptr<CoreSoundReader_FileReader> pReader = MakeReader(sFormat);
    if (!pReader)
        return nullptr;

    const OpenResult result = pReader->Open(sPath);
    if (result == OPEN_OK)
        return pReader;

    LOG->Trace("Format %s failed: %s", sFormat.c_str(), pReader->GetError().c_str());
    bKeepTrying = result != OPEN_FAILED;
    sError = bKeepTrying ? CStdStr("Unknown file format") : pReader->GetError();
    return nullptr;
}

CoreSoundReader_FileReader::OpenResult CoreSoundReader_FileReader::Refuse(OpenResult result, const CStdStr& sError)
{
    SetError(sError);
    return result;
}

std::unique_ptr<CoreSoundReader> CoreSoundReader_FileReader::Reopen(std::unique_ptr<CoreSoundReader_FileReader> pReader,
                                                                    const CStdStr& sPath)
{
    if (pReader->Open(sPath) == OPEN_OK)
        return pReader;
    LOG->Warn("Couldn't open \"%s\" again: %s", sPath.c_str(), pReader->GetError().c_str());
    return std::make_unique<CoreSoundReader_Silent>();
}
