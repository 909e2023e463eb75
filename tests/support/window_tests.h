#pragma once

// A test program of windows: each tst_*.cpp registers its test classes here and the shared
// main (window_tests_main.cpp) runs them all, with the application, its look and the one
// message dialog alive for the whole run, as in the program.
//
//     static const bool registered = registerWindowTest<MyTest>();
#include <QTest>

#include <functional>
#include <vector>

using WindowTestRunner = std::function<int(int, char**)>;
std::vector<WindowTestRunner>& windowTestRunners();

template <typename T>
bool registerWindowTest() {
    windowTestRunners().push_back([](int argc, char** argv) {
        T test;
        return QTest::qExec(&test, argc, argv);
    });
    return true;
}
