// A CCTV device on loopback for trying the program without one:
//   camerasim [--porta N] [--usuario U --senha S] [--modo normal|erro|html|lento|mudo]
#include "CameraSimulada.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Drawing text needs a QGuiApplication; the offscreen platform lets it start with no display,
    // unless the caller chose a platform already.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.addHelpOption();
    opcoes.addOption({QStringLiteral("porta"), QStringLiteral("Porta TCP (0: qualquer)."), QStringLiteral("N"), QStringLiteral("0")});
    opcoes.addOption({QStringLiteral("usuario"), QStringLiteral("Usuário pedido."), QStringLiteral("U")});
    opcoes.addOption({QStringLiteral("senha"), QStringLiteral("Senha pedida."), QStringLiteral("S")});
    opcoes.addOption({QStringLiteral("modo"), QStringLiteral("normal, erro, html, lento ou mudo."), QStringLiteral("M"),
                      QStringLiteral("normal")});
    opcoes.process(app);
    TCameraSimulada camera;
    camera.Usuario = opcoes.value(QStringLiteral("usuario"));
    camera.Senha = opcoes.value(QStringLiteral("senha"));
    const QString modo = opcoes.value(QStringLiteral("modo"));
    using M = TCameraSimulada::Modo;
    // Any other word, a misspelt one included, gives Normal.
    camera.ModoResposta = modo == QLatin1String("erro")    ? M::Erro500
                          : modo == QLatin1String("html")  ? M::Html
                          : modo == QLatin1String("lento") ? M::Lento
                          : modo == QLatin1String("mudo")  ? M::Mudo
                                                           : M::Normal;
    // A port that does not parse as a number becomes 0, which asks for any free port.
    if (!camera.Inicia(quint16(opcoes.value(QStringLiteral("porta")).toUInt()))) {
        std::fprintf(stderr, "camerasim: a porta não está livre\n");
        return 1;
    }
    // The chosen port and the ready line are flushed at once so a process reading this output sees
    // them while the event loop runs.
    std::printf("PORTA %u\nPRONTO\n", camera.Porta());
    std::fflush(stdout);
    return app.exec();
}
