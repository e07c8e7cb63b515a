// One application object for every test of this executable: timers, sockets
// and serial ports need an event loop.
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
class AmbienteQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char nome[] = "link_tests";
        static char* argv[] = {nome, nullptr};
        if (!QCoreApplication::instance())
            app_ = new QCoreApplication(argc, argv);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QCoreApplication* app_ = nullptr;
};

const auto* const ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);
} // namespace
