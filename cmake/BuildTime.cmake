# Script: writes the source file OUTPUT, which holds the time of the build.
string(TIMESTAMP now "%Y-%m-%d %H:%M:%S")
file(WRITE ${OUTPUT} "extern const char* const BUILD_TIME = \"${now}\";\n")
