#include "app/Application.h"
#include "core/CommandLine.h"

// From a source file that the build writes.
extern const char* const BUILD_TIME;

int main(int argc, char* argv[])
{
    ProgramArguments.assign(argv, argv + argc);
    return RunApplication(BUILD_TIME);
}
