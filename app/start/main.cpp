// The program's entry: everything start-up does lives in app/startup.
#include "app/startup/ProgramStart.h"

int main(int argc, char* argv[])
{
    return RunProgram(argc, argv);
}
