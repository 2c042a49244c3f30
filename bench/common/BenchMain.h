#pragma once
// The benchmark programs' entry: a program's main() sets up what its benchmarks run in and
// hands over to one of these.

// Runs the benchmarks the command line picks (Google Benchmark's options); 1 when it holds an
// argument no benchmark knows, else 0.
int runBenchmarks(int argc, char** argv);

// The same inside a QApplication, headless unless QT_QPA_PLATFORM names a platform. Defined
// in a library of its own, so a program without widgets does not link them.
int runGuiBenchmarks(int argc, char** argv);
