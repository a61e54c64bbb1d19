#include "confman/program.h"

int main(int argc, char** argv) {
    return confman::runConfman(argc, argv);
}
