// The main of the Google Benchmark programs that have none of their own: the library's, except
// that an argument the library does not know is refused with the usage.
#include <benchmark/benchmark.h>

#include "bench_arguments.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (bench::RefuseLeftOver(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
