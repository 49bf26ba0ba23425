// A coverage-guided fuzz target for one reader of outside data, chosen by the environment's TORVELL_FUZZ_TARGET.
// `tools/trouble fuzz` runs it.

#include "Readers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
const Readers::Target* g_pTarget = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* szName = std::getenv("TORVELL_FUZZ_TARGET");
    g_pTarget = Readers::FindTarget(szName ? szName : "");
    if (!g_pTarget)
    {
        std::fprintf(stderr, "TORVELL_FUZZ_TARGET names none of:");
        for (const Readers::Target& target : Readers::GetTargets())
            std::fprintf(stderr, " %s", target.szName);
        std::fprintf(stderr, "\n");
        std::exit(EXIT_FAILURE);
    }
    // The log prints too; the fuzzer reports on the standard error.
    if (!std::freopen("/dev/null", "w", stdout))
        std::exit(EXIT_FAILURE);
    Readers::StartGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    Readers::Answer(*g_pTarget, {reinterpret_cast<const char*>(pData), iSize});
    return 0;
}
