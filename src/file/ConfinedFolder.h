#pragma once

#include "core/CStdStr.h"

#include <sys/types.h>

// A real folder held open, so that whatever is reached through it lies in it, whatever changes meanwhile: a link that
// leads out of it is not followed, and once another folder, or a link, has taken its place, its path leads nowhere.
// That is how a memory card keeps to itself. The kernel does the walk, so no link swapped in halfway can mislead it.
class ConfinedFolder
{
public:
    explicit ConfinedFolder(const CStdStr& sPath);
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;
    ~ConfinedFolder();

    // 0 while the path leads to the folder that was opened; ESTALE when it leads to another, or the errno value of the
    // path, such as ENOENT once a card has gone.
    int CheckPath() const;

    // A descriptor of what lies at a path within the folder ("" is the folder itself), or -1 with errno set: EXDEV
    // when the path leads out of it, ESTALE when the folder has been replaced.
    int Open(const CStdStr& sWithin, int iFlags, mode_t iMode = 0) const;
    // Whether a path within the folder exists and stays within it.
    bool Holds(const CStdStr& sWithin) const;

private:
    CStdStr m_sPath;
    int m_iDescriptor = -1;
    dev_t m_iDevice = 0;
    ino_t m_iInode = 0;
};
