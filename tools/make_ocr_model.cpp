// Writes the recognition model the engine reads at its first stage. Until templates are trained
// the model holds empty template sets and a flat letter model.

#include "recognition/engine/ModelWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    ModelWriter writer;
    if (!writer.Write(argv[1])) {
        std::fprintf(stderr, "%s: cannot write the model to %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
