/*
 * Passes the arguments on unchanged and returns boot's exit code.
 */
#include "app/boot.hpp"

int main(int argc, char** argv) { return cranklet::boot(argc, argv); }
