#pragma once

#include "core/CStdStr.h"

#include <ctime>

// Small services of the host. Look-ups fail softly, with an empty text or false.

// localtime and gmtime for any thread. Both return `pOut`.
tm* my_localtime_r(const time_t* pTime, tm* pOut);
tm* my_gmtime_r(const time_t* pTime, tm* pOut);

// The real, absolute path of the running program. Safe to call in a signal handler.
const char* GetExecutablePath();

// Starts the program anew, without this run's options, and ends this process. A request to end that comes meanwhile
// is taken by the new program. Safe to call in a signal handler.
[[noreturn]] void RestartProgram();

// The same, with the given environment.
[[noreturn]] void ReplaceWithNewProcess(char* const* aszEnvironment);

// Open a web address in the user's browser, and a file of the game folder in the desktop's program for it.
bool GotoURL(const CStdStr& sAddress);
bool OpenInViewer(const CStdStr& sFileName);
// OpenInViewer, and where no program takes the file, as on a cabinet, a box that says where it is and how it ends.
void ViewFileInViewerOrBox(const CStdStr& sFileName);

// Where a file of the game folder lies on the disk.
CStdStr GetGameFolderPath(const CStdStr& sFileName);

// The name by which the video settings are chosen on a first run.
CStdStr GetPrimaryVideoDriverName();

int GetPhysicalMemoryMegabytes();

// Asks for a larger share of the processor, or for the usual one. Does nothing without the right to.
void SetProcessPriorityRaised(bool bRaised);

// The real path of a shared library that the program has loaded, from the start of its file name.
CStdStr FindSystemFile(const CStdStr& sName);

// A real file's version, size and date, for the log.
bool GetFileVersion(const CStdStr& sPath, CStdStr& sOut);
