#include <QApplication>
#include <gtest/gtest.h>

// One application for every case: the pages need fonts and the windows a
// platform (off screen).
int main(int argc, char** argv)
{
    qputenv("TZ", "America/Sao_Paulo");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
