/*
 * Replaces the game's dialog driver with one that writes each message to a list and takes its
 * answer from a function the test can change.
 */
#pragma once

#include "arch/Dialog/DialogDriver.h"

#include <functional>
#include <string>
#include <vector>

// While it lives the game counts as windowed, and its notices and questions come here instead of on screen.
class ScriptedDialogs
{
public:
    ScriptedDialogs()
    {
        SetDialogDriver(std::make_unique<Driver>(*this));
        Dialog::SetWindowed(true);
    }
    // The driver keeps a reference to this very object, so it must stay where it was made.
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
    ~ScriptedDialogs()
    {
        Dialog::SetWindowed(false);
        Dialog::Shutdown();
    }

    void AlwaysAnswer(Dialog::Result result)
    {
        answer = [result] { return result; };
    }

    std::vector<std::string> shown;
    // Called anew for each question, so a test can put in a function whose answers vary.
    std::function<Dialog::Result()> answer = [] { return Dialog::ignore; };

private:
    struct Driver : DialogDriver
    {
        explicit Driver(ScriptedDialogs& dialogs) : m_Dialogs(dialogs) {}

        void OK(const CStdStr& sMessage, const CStdStr&) override { m_Dialogs.shown.push_back(sMessage); }
        Dialog::Result AbortRetryIgnore(const CStdStr& sMessage, const CStdStr& sID) override
        {
            // The message is noted before the answer is asked for, so the function already finds
            // it last in the list.
            OK(sMessage, sID);
            return m_Dialogs.answer();
        }
        Dialog::Result AbortRetry(const CStdStr& sMessage, const CStdStr& sID) override
        {
            // This question has no ignore: any answer but retry, the default included, becomes
            // cancel.
            return AbortRetryIgnore(sMessage, sID) == Dialog::retry ? Dialog::retry : Dialog::cancel;
        }

        ScriptedDialogs& m_Dialogs;
    };
};
