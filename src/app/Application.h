#pragma once

// The whole life of the program: makes the managers in order, runs the game loop, deletes them, and only then shows a
// fatal error, if there was one. Gives the exit status.
int RunApplication(const char* szBuildTime);
