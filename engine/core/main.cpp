#include "engine/core/Program.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
