/*
 * Applies a string of commands such as "x,10;zoomx,2" to a matrix. Each command is looked up in a
 * table of functions that build one matrix from one number, and its matrix is multiplied onto the
 * result so far, so the order of the commands matters. A command with an unknown name or the wrong
 * number of pieces is reported in the log and in a dialog, then skipped, and the ones after it
 * still apply.
 */
#include "core/CoreMath.h"

#include "arch/Dialog/Dialog.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <algorithm>

namespace
{
// A name and its one argument.
constexpr int PIECES_PER_COMMAND = 2;

struct Command
{
    std::string_view sName;
    CoreMatrix (*pMake)(float);
};

// Names stand in lower case because the lookup compares them with a lowered copy of what was
// written.
constexpr Command COMMANDS[] = {
    {"x", [](float f) { return MatrixTranslation(f, 0, 0); }},
    {"y", [](float f) { return MatrixTranslation(0, f, 0); }},
    {"z", [](float f) { return MatrixTranslation(0, 0, f); }},
    {"zoomx", [](float f) { return MatrixScaling(f, 1, 1); }},
    {"zoomy", [](float f) { return MatrixScaling(1, f, 1); }},
    {"zoomz", [](float f) { return MatrixScaling(1, 1, f); }},
    {"rotationx", MatrixRotationX},
    {"rotationy", MatrixRotationY},
    {"rotationz", MatrixRotationZ},
};

void Complain(const CStdStr& sMessage)
{
    LOG->Warn("%s", sMessage.c_str());
    Dialog::OK(sMessage);
}
} // namespace

void MatrixCommand(const std::string& sCommands, CoreMatrix& matrix)
{
    for (const CStdStr& sCommand : SplitString(sCommands, ";"))
    {
        const std::vector<CStdStr> asPieces = SplitString(sCommand, ",");
        const CStdStr sName = asPieces.empty() ? "" : ToLowerCopy(asPieces[0]);
        const Command* pCommand = std::ranges::find(COMMANDS, std::string_view(sName), &Command::sName);

        if (pCommand == std::end(COMMANDS))
            Complain(FormatString("MatrixCommand:  Unrecognized matrix command name '%s' in command string '%s'.",
                                  sName.c_str(), sCommands.c_str()));
        else if (asPieces.size() != PIECES_PER_COMMAND)
            Complain(FormatString(
                "MatrixCommand:  Wrong number of parameters in command '%s'.  Expected %d but there are %d.",
                JoinStrings(",", asPieces).c_str(), PIECES_PER_COMMAND, static_cast<int>(asPieces.size())));
        else
            matrix = MatrixMultiply(matrix, pCommand->pMake(StringToFloat(asPieces[1])));
    }
}
