#include "BenchMain.h"

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, {});
}
