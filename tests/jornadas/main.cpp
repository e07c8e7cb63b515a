#include "core/app/programa/Programa.h"

#include <QApplication>
#include <gtest/gtest.h>

// One application for the journeys, prepared as the program prepares its own.
int main(int argc, char** argv)
{
    qputenv("TZ", "America/Sao_Paulo");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PreparaAplicacao();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
