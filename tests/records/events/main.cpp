#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A zone away from UTC, so that a date moved on its way shows.
    qputenv("TZ", "America/Sao_Paulo");
    // The camera stand-in draws its snapshots: a GUI application, no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
