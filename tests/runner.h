#pragma once
// Several QtTest classes in one program, which links and loads Qt once for all of them. Each
// class still runs alone in a process of its own, chosen by the first argument (its file's name
// without the extension: `console_tests tst_keys -functions`); the rest of the arguments are
// QtTest's. A file ends with the one line that names its class and the application object it
// runs under, in place of QTEST_MAIN and its like:
//
//   PLINTHOR_TEST_WIDGETS(TestKeys)    // QApplication, as QTEST_MAIN with Qt Widgets
//   PLINTHOR_TEST_GUI(TestWebPage)     // QGuiApplication, as QTEST_MAIN with Qt Gui only
//   PLINTHOR_TEST_GUILESS(TestMat)     // QCoreApplication, as QTEST_GUILESS_MAIN
//   PLINTHOR_TEST_APPLESS(TestCli)     // none, as QTEST_APPLESS_MAIN
//   PLINTHOR_TEST_FUNCTION(runTestX)   // a main of the test's own, int (int argc, char** argv)
#include <QTest>

namespace testrunner {
using Main = int (*)(int argc, char* argv[]);
// Files the class's main under the base name of `file`; true, for a static initialiser.
bool add(const char* file, Main main);
} // namespace testrunner

// As QTEST_MAIN_WRAPPER, but filed instead of being the program's main().
#define PLINTHOR_TEST_WRAPPER(TestObject, ...)                                                               \
    namespace {                                                                                              \
    int runTest(int argc, char* argv[]) {                                                                    \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    [[maybe_unused]] const bool registered = testrunner::add(__FILE__, runTest);                             \
    }

#define PLINTHOR_TEST_FUNCTION(function)                                                                     \
    namespace {                                                                                              \
    [[maybe_unused]] const bool registered = testrunner::add(__FILE__, function);                            \
    }

#define PLINTHOR_TEST_APPLESS(TestObject) PLINTHOR_TEST_WRAPPER(TestObject)
#define PLINTHOR_TEST_GUILESS(TestObject)                                                                    \
    PLINTHOR_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#ifdef QT_GUI_LIB
#include <QGuiApplication>
#define PLINTHOR_TEST_GUI(TestObject) PLINTHOR_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QGuiApplication))
#endif
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#define PLINTHOR_TEST_WIDGETS(TestObject)                                                                    \
    PLINTHOR_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QApplication) QTEST_DISABLE_KEYPAD_NAVIGATION)
#endif
