#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    // A zone away from UTC, so that a date-time shifted on its way through the
    // database shows.
    qputenv("TZ", "America/Sao_Paulo");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
