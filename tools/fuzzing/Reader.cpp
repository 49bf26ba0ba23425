// The game's side of `tools/trouble readers`. It prints the path of a game folder, and then answers each line "use
// path" of its input by putting that file of the folder to the use that the game would.

#include "Readers.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

int main()
{
    // The log prints too, so the answers take the standard output for themselves.
    FILE* pAnswers = fdopen(dup(STDOUT_FILENO), "w");
    setlinebuf(pAnswers);
    if (!std::freopen("/dev/null", "w", stdout))
        return EXIT_FAILURE;

    std::fprintf(pAnswers, "%s\n", Readers::StartGame().c_str());
    for (std::string sUse, sPath; std::cin >> sUse >> std::ws && std::getline(std::cin, sPath);)
        std::fprintf(pAnswers, "%s\n", Readers::Answer(Readers::GetUses().at(sUse), sPath));
    std::_Exit(EXIT_SUCCESS);
}
