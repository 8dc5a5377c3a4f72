#pragma once

#include <QApplication>
#include <QTest>

// Like QTEST_MAIN, but on the offscreen platform unless the caller chose one, so the GUI tests
// run on machines without a display.
#define VELBROOK_GUI_TEST_MAIN(TestClass)                                  \
    int main(int argc, char** argv) {                                      \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {              \
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));    \
        }                                                                  \
        qputenv("VELBROOK_CREDENTIAL_STORE", QByteArrayLiteral("memory")); \
        QApplication app(argc, argv);                                      \
        TestClass tc;                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                         \
        return QTest::qExec(&tc, argc, argv);                              \
    }
