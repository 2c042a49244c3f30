// Test entry: a QApplication (offscreen under ctest) so widget tests and queued calls work.
#include <QApplication>
#include <QLocale>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Death tests fork; with threads around, re-executing the binary is the safe style.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RUN_ALL_TESTS();
}

// Under an X display the platform's D-Bus client keeps buffers until the process ends, which
// LeakSanitizer would report for every test that shows a window.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
