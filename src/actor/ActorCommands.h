#pragma once

#include "core/CStdStr.h"
#include "core/CoreColor.h"
#include "core/Rect.h"

#include <map>
#include <string_view>
#include <vector>

// The command language that themes animate actors with: "linear,0.5;x,320;diffuse,#ff0000".

// One token of a command, converted in advance to everything it may be read as.
struct ParsedCommandArg
{
    explicit ParsedCommandArg(const CStdStr& sText = "");

    CStdStr s;
    float f;
    int i;
    bool b;
    CoreColor c;
    bool bIsColor;
};

// The name of a command followed by its arguments.
using ParsedCommand = std::vector<ParsedCommandArg>;

// Splits at ";" and ",". Nothing is trimmed.
std::vector<ParsedCommand> ParseCommands(const CStdStr& sCommands);
CStdStr GetCommandString(const ParsedCommand& command);

// Reads the arguments of one command, numbered from 1, and remembers how far it has read.
// A missing argument reads as an empty token.
class CommandArgs
{
public:
    explicit CommandArgs(const ParsedCommand& command) : m_Command(command) {}

    const CStdStr& GetArgString(size_t iIndex) { return GetArg(iIndex).s; }
    float GetArgFloat(size_t iIndex) { return GetArg(iIndex).f; }
    int GetArgInt(size_t iIndex) { return GetArg(iIndex).i; }
    bool GetArgBool(size_t iIndex) { return GetArg(iIndex).b; }
    // One "#rrggbb[aa]" token, or four floats.
    CoreColor GetArgColor(size_t iIndex);
    // Left, top, right and bottom.
    RectF GetArgRect(size_t iIndex);
    // All the arguments, however many there are.
    ParsedCommand GetRest();

    // Tells the theme's author when the command has more or fewer arguments than were read.
    void CheckArgCount() const;

private:
    const ParsedCommandArg& GetArg(size_t iIndex);

    const ParsedCommand& m_Command;
    size_t m_iHighestRead = 0;
};

// The commands that one class of actor adds, by name.
template <typename T>
using CommandTable = std::map<std::string_view, void (*)(T&, CommandArgs&)>;

// Runs the command and checks its argument count. Returns false, having done nothing, when the table lacks it.
template <typename T>
bool RunCommandFromTable(const CommandTable<T>& table, T& actor, const ParsedCommand& command)
{
    CommandArgs args(command);
    const auto it = table.find(args.GetArgString(0));
    if (it == table.end())
        return false;
    it->second(actor, args);
    args.CheckArgCount();
    return true;
}
