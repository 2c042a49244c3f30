#include "BenchMain.h"

#include <QApplication>

int runGuiBenchmarks(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name: the options are the benchmarks'.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return runBenchmarks(argc, argv);
}
