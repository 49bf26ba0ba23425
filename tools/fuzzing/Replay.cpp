// Plays again the inputs that once found faults: `fuzz_replay TARGET FILE...` gives each file to the target's reader
// in turn, and fails if one is missing. A fault that comes back ends the program under the sanitizers.

#include "Readers.h"
#include "support/WirePeer.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    const Readers::Target* pTarget = argc > 1 ? Readers::FindTarget(argv[1]) : nullptr;
    if (!pTarget)
    {
        std::fprintf(stderr, "usage: fuzz_replay TARGET FILE...\n");
        return EXIT_FAILURE;
    }
    std::vector<std::string> asInputs;
    for (int i = 2; i < argc; ++i)
    {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file)
        {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return EXIT_FAILURE;
        }
        std::ostringstream contents;
        contents << file.rdbuf();
        asInputs.push_back(contents.str());
    }

    // The network's targets take the game's port, which the network tests share.
    std::optional<PortLock> port;
    if (std::string_view(pTarget->szPath).ends_with(".bin"))
        port.emplace();

    FILE* pReport = fdopen(dup(STDOUT_FILENO), "w");
    if (!std::freopen("/dev/null", "w", stdout))
        return EXIT_FAILURE;
    Readers::StartGame();
    for (size_t i = 0; i < asInputs.size(); ++i)
        std::fprintf(pReport, "%s: %s\n", argv[i + 2], Readers::Answer(*pTarget, asInputs[i]));
    return EXIT_SUCCESS;
}
