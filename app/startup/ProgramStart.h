#pragma once

// The program's start: the start log, one instance per user (a later start hands its file to the running
// one and ends with 0), the published server name, the settings identity, the main window with the splash,
// the window's first work, then the event loop. Returns the exit code.
int RunProgram(int argc, char** argv);
