#pragma once

#include "core/CStdStr.h"

// The file system starts before the log and stops after it. Without a log, a warning goes to stderr.
void WarnAboutFile(const CStdStr& sMessage);
