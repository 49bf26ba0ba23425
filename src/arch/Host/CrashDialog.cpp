/*
 * Carries a crash from the process it happened in to a fresh one that can show it. The crashed
 * side packs its message into NAME=value strings, puts them ahead of its own environment and
 * replaces itself. The fresh side takes them out of its environment, shows a box and ends with a
 * failure status. A failure of the crash handler itself travels in a variable of its own, which is
 * looked for first.
 */
#include "arch/Host/CrashDialog.h"

#include "arch/Host/DisplayLoss.h"
#include "arch/Host/MessageBox.h"
#include "arch/Host/SystemUtil.h"
#include "core/StringUtil.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr const char* REASON_VARIABLE = "TORVELL_CRASH_REASON";
// Beside the reason goes either this or NO_STACK_VARIABLE. The name tells the fresh process
// whether the text is a call stack or the explanation for having none.
constexpr const char* STACK_VARIABLE = "TORVELL_CRASH_STACK";
constexpr const char* NO_STACK_VARIABLE = "TORVELL_CRASH_NO_STACK";
constexpr const char* HANDLER_FAILURE_VARIABLE = "TORVELL_CRASH_HANDLER_FAILURE";

// Counts the additions and the closing null too: with two additions, 1021 inherited variables fit
// and the rest are dropped.
constexpr size_t MAX_VARIABLES = 1024;
constexpr size_t FRAMES_SHOWN = 12;
constexpr int FRAME_WIDTH = 96;

// Only the pointers are copied, so the strings must last until the process is replaced. The
// additions go first, so that a full table loses inherited variables and not the message.
[[noreturn]] void HandOver(std::initializer_list<char*> additions)
{
    static std::array<char*, MAX_VARIABLES> aszEnvironment;
    auto next = std::copy(additions.begin(), additions.end(), aszEnvironment.begin());
    for (char** pVariable = environ; *pVariable && next + 1 != aszEnvironment.end(); ++pVariable)
        *next++ = *pVariable;
    *next = nullptr;
    ReplaceWithNewProcess(aszEnvironment.data());
}

// Removes the variable too, so that a restart from the dialog is an ordinary start.
std::optional<CStdStr> TakeVariable(const char* szName)
{
    const char* szValue = getenv(szName);
    if (!szValue)
        return std::nullopt;
    // Copied before unsetenv, after which the pointer from getenv may no longer be valid.
    const CStdStr sValue = szValue;
    unsetenv(szName);
    return sValue;
}

CStdStr DescribeCrash(const CStdStr& sReason, const CStdStr& sStack)
{
    CStdStr sText = "Torvell 2 has crashed due to a program error.  Diagnostic information has been saved to a file "
                    "called \"crashinfo.txt\" in the Torvell 2 program directory.  Hit \"View crash dump\" to view it. "
                    "Please include this file in all bug reports.";
    sText += "\n\n" + sReason + "\n\nEstimated call stack";

    const std::vector<CStdStr> asFrames = SplitString(sStack, "\r\n");
    // Of 30 frames the first 12 are shown, which are the innermost. Of 5, all are: first() must
    // not be asked for more than there are.
    for (const CStdStr& sFrame : std::span(asFrames).first(std::min(asFrames.size(), FRAMES_SHOWN)))
        sText += "\n" + sFrame.Left(FRAME_WIDTH);
    return sText;
}

void WarnOfMissingStack()
{
    MessageBox{MessageBox::Icon::Warning,
               "Torvell 2 warning",
               "Torvell 2 cannot load its crash resource file, and thus the crash dump will be missing the most "
               "important part, the call stack. Crash dumps are much less useful without the call stack.",
               {"OK"}}
        .Show();
}

void ShowCrashDialog(const CStdStr& sText, bool bHasStack)
{
    // These are the positions of the labels in the box below, so the two lists must change
    // together.
    enum
    {
        VIEW_DUMP,
        VIEW_LOG,
        RESTART,
        CLOSE
    };
    const MessageBox box = {MessageBox::Icon::Error,
                            "Torvell Error",
                            sText,
                            {"View crash dump", "View Log", "Restart", "Close"},
                            CLOSE,
                            CLOSE};

    fprintf(stderr, "%s\n", sText.c_str());
    for (;;)
    {
        // A box that ends without an answer counts as Close. Viewing a file comes back to the box.
        switch (box.Show().value_or(CLOSE))
        {
        case VIEW_DUMP:
            if (!bHasStack)
                WarnOfMissingStack();
            ViewFileInViewerOrBox("crashinfo.txt");
            break;
        case VIEW_LOG: ViewFileInViewerOrBox("log.txt"); break;
        case RESTART:
            if (!MessageBox::IsQuitAsked())
                RestartProgram();
            return;
        default: return;
        }
    }
}
} // namespace

void HandOverToCrashDialog(const CrashData& crash)
{
    // Static, because three texts of 64 KB would take 192 KB of the handler's stack.
    static BacktraceText stack, stackVariable, reasonVariable;
    const bool bHasStack = DescribeBacktrace(crash.backtrace, stack);
    stackVariable << (bHasStack ? STACK_VARIABLE : NO_STACK_VARIABLE) << "=" << stack;
    reasonVariable << REASON_VARIABLE << "=" << crash.reason;
    HandOver({reasonVariable.c_str(), stackVariable.c_str()});
}

void HandOverToHandlerFailure(bool bReportWritten)
{
    // A local is enough here, as HandOver never returns to release it.
    FixedText<256> variable;
    variable << HANDLER_FAILURE_VARIABLE << "="
             << (bReportWritten ? "The error reporting interface has crashed.  However, crashinfo.txt was"
                                  "written successfully to the program directory.\n"
                                : "The error reporting interface has crashed.\n");
    HandOver({variable.c_str()});
}

void RunCrashDialogIfHandedOver()
{
    if (const auto sFailure = TakeVariable(HANDLER_FAILURE_VARIABLE))
    {
        fputs(sFailure->c_str(), stderr);
        MessageBox{MessageBox::Icon::Error, "Fatal Error", *sFailure, {"OK"}}.Show();
        // Ends without running exit handlers or static destructors.
        _exit(EXIT_FAILURE);
    }

    if (const auto sReason = TakeVariable(REASON_VARIABLE))
    {
        // What crashed has been told; a display that goes as well ends the box with no more words.
        SetDisplayLossHandler(nullptr);
        LeaveQuietlyOnDisplayLoss();
        const auto sStack = TakeVariable(STACK_VARIABLE);
        const CStdStr sWhyNoStack = TakeVariable(NO_STACK_VARIABLE).value_or("");
        // Without a stack, the explanation takes its place in the text, and the flag makes "View
        // crash dump" warn first.
        ShowCrashDialog(DescribeCrash(*sReason, sStack.value_or(sWhyNoStack)), sStack.has_value());
        _exit(EXIT_FAILURE);
    }
}
