#pragma once

#include "arch/Host/CrashReport.h"

// A crashed process cannot be trusted to open a window, so it replaces itself with a fresh copy of the program and
// leaves what to say in the environment.

// In the crashed process. Neither allocates.
[[noreturn]] void HandOverToCrashDialog(const CrashData& crash);
[[noreturn]] void HandOverToHandlerFailure(bool bReportWritten);

// In the fresh one: shows the dialog and ends the process. Returns at once in an ordinary start.
void RunCrashDialogIfHandedOver();
