// The baseline of bench/web/wrk-chamadas: a bare QHttpServer that answers
// every request to /vek with the bytes of a file (the call-log page the real
// server gave), so that the load test reads the real server against the
// least an HTTP server on this machine takes.
//   bench_web_minimo ARQUIVO_RESPOSTA
// Prints "PORTA n" and serves until stdin closes.
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_web_minimo ARQUIVO_RESPOSTA\n");
        return 2;
    }
    QFile arquivo(QString::fromLocal8Bit(argv[1]));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray pagina = arquivo.readAll();
    QHttpServer servidor;
    servidor.route(QStringLiteral("/vek"), [pagina](const QHttpServerRequest&) {
        return QHttpServerResponse("text/html; charset=utf-8", pagina);
    });
    const quint16 porta = servidor.listen(QHostAddress::LocalHost, 0);
    if (porta == 0) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    std::printf("PORTA %u\n", unsigned(porta));
    std::fflush(stdout);
    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entrada, &QSocketNotifier::activated, &app, [&app] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            app.quit();
    });
    return app.exec();
}
