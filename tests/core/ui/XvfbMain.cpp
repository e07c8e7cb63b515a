#include <QApplication>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The tests of this program look at what an X server shows: they run on an
// Xvfb of their own, on a display number the server picks free.
namespace {

pid_t xvfb = -1;

std::string iniciaXvfb()
{
    int canal[2];
    if (pipe(canal) != 0)
        return {};
    xvfb = fork();
    if (xvfb == 0) {
        // Ends with the tests, whatever their end; its chatter stays out of their output.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(canal[0]);
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, STDOUT_FILENO);
        dup2(nulo, STDERR_FILENO);
        const std::string fd = std::to_string(canal[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(canal[1]);
    std::string numero;
    pollfd p{canal[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) > 0 && read(canal[0], &c, 1) == 1 && c != '\n')
        numero += c;
    close(canal[0]);
    return numero.empty() ? std::string() : ":" + numero;
}

void paraXvfb()
{
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        xvfb = -1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Only listed (at build time): no display needed.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const std::string tela = iniciaXvfb();
    if (tela.empty()) {
        std::fprintf(stderr, "Xvfb did not start (scripts/setup installs it)\n");
        paraXvfb();
        return 1;
    }
    setenv("DISPLAY", tela.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int resultado = 1;
    {
        QApplication app(argc, argv);
        resultado = RUN_ALL_TESTS();
    }
    paraXvfb();
    return resultado;
}
