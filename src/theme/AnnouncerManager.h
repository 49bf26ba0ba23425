#pragma once

#include "core/CStdStr.h"

#include <vector>

// The selected voice pack under "Announcers/", whose subfolders each hold the sounds of one occasion.
// The empty name means no announcer. Nothing missing is an error: lookups then give the empty text.
class AnnouncerManager
{
public:
    AnnouncerManager();

    static CStdStr GetAnnouncerDirFromName(const CStdStr& sAnnouncer);
    static std::vector<CStdStr> GetAnnouncerNames();
    static bool DoesAnnouncerExist(const CStdStr& sAnnouncer);

    CStdStr GetCurAnnouncerName() const { return m_sCurAnnouncerName; }
    // Selects none when there is no such announcer.
    void SwitchAnnouncer(const CStdStr& sAnnouncer);
    // Cycles none, first, ..., last, none.
    void NextAnnouncer();

    // The folder, ending in "/", to play a random file from.
    CStdStr GetPathTo(const CStdStr& sFolder) const { return GetPathTo(m_sCurAnnouncerName, sFolder); }
    static CStdStr GetPathTo(const CStdStr& sAnnouncer, const CStdStr& sFolder);
    bool HasSoundsFor(const CStdStr& sFolder) const { return !GetPathTo(sFolder).empty(); }

private:
    CStdStr m_sCurAnnouncerName;
};

extern AnnouncerManager* ANNOUNCER;
