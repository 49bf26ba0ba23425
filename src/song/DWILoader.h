#pragma once

#include "song/NotesLoader.h"

class Steps;
namespace ChartTags
{
class Tag;
class NumberReader;
} // namespace ChartTags

// Reads "*.dwi" chart files. Bad values are logged and skipped; an unreadable file is a fatal error.
class DWILoader : public NotesLoader
{
public:
    void GetApplicableFiles(const CStdStr& sDir, std::vector<CStdStr>& out) const override;
    bool LoadFromDir(const CStdStr& sDir, Song& out) override;

    bool LoadFromDWIFile(const CStdStr& sPath, Song& out);
    // False when the mode is not the name of a chart tag.
    bool LoadFromDWITokens(const CStdStr& sMode, const CStdStr& sDifficulty, const CStdStr& sMeter,
                           const CStdStr& sFirstPad, const CStdStr& sSecondPad, Steps& out) const;

private:
    bool ReadSongTag(const ChartTags::Tag& tag, const ChartTags::NumberReader& numbers, Song& song);
    void ReadChartTag(const ChartTags::Tag& tag, Song& song) const;

    CStdStr m_sLoadingFile;
};
