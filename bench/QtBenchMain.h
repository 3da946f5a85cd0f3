#pragma once

#include <benchmark/benchmark.h>

// Runs the registered benchmarks inside a Qt application object of the given kind, for
// benchmarks whose code needs an event loop, timers or fonts.
template <typename Application>
int runQtBenchmarks(int argc, char** argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
