/*
 * Shows the boxes of Dialog with real buttons and turns the index of the pressed one, or the lack
 * of any, into an answer. Notices and questions go through ShowOverGame, which logs the text
 * before it waits. Error shows its box directly and can open the log or restart the program.
 */
#include "arch/Dialog/DialogDriver_SDL.h"

#include "arch/Host/MessageBox.h"
#include "arch/Host/SystemUtil.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/ProductInfo.h"

#include <SDL_events.h>

namespace
{
std::optional<int> ShowOverGame(const MessageBox& box)
{
    // Whoever finds the game standing still can read in the log what it is waiting for.
    if (LOG)
    {
        LOG->Trace("Dialog: %s", box.sText.c_str());
        LOG->Flush();
    }
    // Lets SDL take in the waiting window events first, as the game's own loop stands still until
    // the box is answered.
    SDL_PumpEvents();
    return box.Show();
}
} // namespace

DialogDriver_SDL::DialogDriver_SDL()
{
    // Failing here keeps a driver that can show nothing from being made; the null driver is the
    // next name in Dialog's list.
    if (!MessageBox::IsAvailable())
        CoreException::ThrowSilently("There is no display.");
}

void DialogDriver_SDL::Error(const CStdStr& sMessage, const CStdStr& sID)
{
    // These are indices into the button list below, so both must keep the same order.
    enum
    {
        VIEW_LOG,
        RESTART,
        CLOSE
    };
    const CStdStr sText = "Sorry!  An error has occurred while running Torvell 2.\r\n\r\n"
                          "Specific details about the error:\n\n" +
                          sMessage + "\n\nThe log, " + GetGameFolderPath("log.txt") + ", tells more.";
    const MessageBox box = {
        MessageBox::Icon::Error, "Torvell Error", sText, {"View Log", "Restart Torvell", "Close"}, CLOSE, CLOSE};

    DialogDriver::Error(sMessage, sID);
    std::optional<int> iPressed;
    // Viewing the log brings the box back; any other button, or none, ends the loop.
    while ((iPressed = box.Show()) == VIEW_LOG)
        ViewFileInViewerOrBox("log.txt");
    // Not once the game has been told to end, however close the two came.
    if (iPressed == RESTART && !MessageBox::IsQuitAsked())
        RestartProgram();
}

void DialogDriver_SDL::OK(const CStdStr& sMessage, const CStdStr& sID)
{
    constexpr int NEVER_AGAIN = 1;
    MessageBox box = {MessageBox::Icon::Information, "Torvell", sMessage, {"OK"}};
    if (!sID.empty())
        box.vszButtons.push_back("Don't display this message");
    // Index 1 exists only if the button was added above, so a message without an id can't be
    // switched off here.
    if (ShowOverGame(box) == NEVER_AGAIN)
        Dialog::IgnoreMessage(sID);
}

Dialog::Result DialogDriver_SDL::AbortRetryIgnore(const CStdStr& sMessage, const CStdStr& /*sID*/)
{
    // The buttons stand in the order of the results.
    const MessageBox box = {MessageBox::Icon::Warning,    PRODUCT_NAME,  sMessage,
                            {"Abort", "Retry", "Ignore"}, Dialog::retry, Dialog::ignore};
    // The index is cast straight to a result: "Retry" is button 1, and Dialog::retry is 1.
    // Reordering either one breaks this. No button at all counts as ignore.
    return Dialog::Result(ShowOverGame(box).value_or(Dialog::ignore));
}

Dialog::Result DialogDriver_SDL::AbortRetry(const CStdStr& sMessage, const CStdStr& /*sID*/)
{
    // No cast is possible here, since CANCEL is 1 and Dialog::cancel is 3. An empty answer is
    // unequal to RETRY and so becomes cancel.
    enum
    {
        RETRY,
        CANCEL
    };
    const MessageBox box = {MessageBox::Icon::Warning, PRODUCT_NAME, sMessage, {"Retry", "Cancel"}, RETRY, CANCEL};
    return ShowOverGame(box) == RETRY ? Dialog::retry : Dialog::cancel;
}
