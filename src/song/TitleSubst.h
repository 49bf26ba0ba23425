#pragma once

#include "core/CStdStr.h"

#include <vector>

struct TitleFields
{
    CStdStr Title;
    CStdStr Subtitle;
    CStdStr Artist;
    CStdStr TitleTranslit;
    CStdStr SubtitleTranslit;
    CStdStr ArtistTranslit;
};

struct TitleTrans;

// The rules of one section of Data/Translation.dat. A rule recognises a song or course by patterns and
// replaces its titles, keeping the old ones as the transliteration.
class TitleSubst
{
public:
    explicit TitleSubst(const CStdStr& sSection);
    ~TitleSubst();

    // Applies every matching rule in file order; each sees what the earlier ones left.
    void Subst(TitleFields& fields) const;

private:
    void Load(const CStdStr& sPath, const CStdStr& sSection);

    std::vector<TitleTrans> m_Rules;
};
