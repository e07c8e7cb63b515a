// pbxsim: a simulated PBX for Vek, on a pseudo-terminal and on UDP and TCP.
// It prints where it listens ("PTY /dev/pts/7", "UDP 127.0.0.2:5377", ...),
// then "PRONTO", and reads commands on its standard input (see
// ComandosSimulador.h).
#include "CanalPty.h"
#include "CanalRede.h"
#include "ComandosSimulador.h"
#include "SimuladorPabx.h"

#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "tools/pbxsim/modelo/LigaSimulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Each line is flushed at once so a process reading the pipe sees it immediately, such as the
// listening addresses ahead of PRONTO.
void escreve(const QString& linha)
{
    std::fputs(linha.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Splits at the last colon, so the port is what follows it; no colon or an empty host (":5377")
// fails, and the port must read as a number.
bool endereco(const QString& texto, QHostAddress& host, quint16& porta)
{
    const qsizetype dois = texto.lastIndexOf(QLatin1Char(':'));
    if (dois <= 0)
        return false;
    bool ok = false;
    porta = quint16(texto.mid(dois + 1).toUInt(&ok));
    return ok && host.setAddress(texto.left(dois));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pbxsim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("PABX simulado para o Vek."));
    parser.addHelpOption();
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Porta serial num pseudo-terminal."));
    const QCommandLineOption udp(QStringLiteral("udp"), QStringLiteral("PABX por UDP em ENDERECO:PORTA."),
                                 QStringLiteral("endereco:porta"));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("PABX por TCP em ENDERECO:PORTA."),
                                 QStringLiteral("endereco:porta"));
    const QCommandLineOption estacao(QStringLiteral("estacao"),
                                     QStringLiteral("Uma estação da rede em ENDERECO:PORTA (UDP)."),
                                     QStringLiteral("endereco:porta"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Emula uma linha serial de N bit/s."),
                                  QStringLiteral("n"));
    const QCommandLineOption modelo(QStringLiteral("modelo"), QStringLiteral("Código do modelo (hexadecimal)."),
                                    QStringLiteral("hh"));
    const QCommandLineOption modem(QStringLiteral("modem"),
                                   QStringLiteral("Um modem atende no pseudo-terminal antes do PABX."));
    const QCommandLineOption naoInstalado(QStringLiteral("nao-instalado"),
                                          QStringLiteral("A estação não está instalada no PABX."));
    const QCommandLineOption troncos(QStringLiteral("troncos"),
                                     QStringLiteral("Quantos troncos a programação do PABX tem (par, 0 a 16; as placas seguem)."),
                                     QStringLiteral("n"));
    parser.addOptions({pty, udp, tcp, estacao, baud, modelo, modem, naoInstalado, troncos});
    parser.process(app);

    TSimuladorPabx sim;
    // Taken as given: a value that is not a number reads as 0, which emulates no line.
    if (parser.isSet(baud))
        sim.Baud = parser.value(baud).toInt();
    if (parser.isSet(modelo))
        sim.Identidade.Modelo = quint8(parser.value(modelo).toUInt(nullptr, 16));
    if (parser.isSet(naoInstalado))
        sim.Identidade.Instalado = false;

    // The PBX's programming: it answers the dump request and applies the
    // packets it is sent.
    TProgramacaoSimulada programacao(sim.Identidade.Modelo,
                                     TextoVersaoFirmware(sim.Identidade.VersaoMaior, sim.Identidade.VersaoMenor));
    // A refused count ends the program with status 1 before any channel opens.
    if (parser.isSet(troncos)) {
        bool numero = false;
        const int n = parser.value(troncos).toInt(&numero);
        if (!numero || !programacao.DefineTroncos(n)) {
            escreve(QStringLiteral("ERRO --troncos: um número par de 0 a 16 (as placas de tronco têm 8, 4 ou 2)"));
            return 1;
        }
    }
    // The programming is wired into the simulator before any channel opens.
    LigaProgramacaoSimulada(sim, programacao);

    std::vector<std::unique_ptr<TCanalSimulador>> canais;
    TCanalTcp* canalTcp = nullptr;
    try {
        const bool nenhum = !parser.isSet(udp) && !parser.isSet(tcp) && !parser.isSet(estacao);
        // With none of the network options given, the pseudo-terminal opens by default.
        if (parser.isSet(pty) || nenhum) {
            auto c = std::make_unique<TCanalPty>(sim);
            c->Modem = parser.isSet(modem);
            escreve(c->Descricao());
            canais.push_back(std::move(c));
        }
        // Reused by every option below; each endereco call overwrites both.
        QHostAddress host;
        quint16 porta = 0;
        if (parser.isSet(udp)) {
            if (!endereco(parser.value(udp), host, porta))
                throw std::runtime_error("endereço UDP inválido");
            auto c = std::make_unique<TCanalUdp>(sim, host, porta);
            escreve(c->Descricao());
            canais.push_back(std::move(c));
        }
        if (parser.isSet(tcp)) {
            if (!endereco(parser.value(tcp), host, porta))
                throw std::runtime_error("endereço TCP inválido");
            auto c = std::make_unique<TCanalTcp>(sim, host, porta);
            // Kept for the command interpreter; it stays null without --tcp.
            canalTcp = c.get();
            escreve(c->Descricao());
            canais.push_back(std::move(c));
        }
        if (parser.isSet(estacao)) {
            if (!endereco(parser.value(estacao), host, porta))
                throw std::runtime_error("endereço da estação inválido");
            // Opened like the --udp channel, with the extra argument 0xFB.
            auto c = std::make_unique<TCanalUdp>(sim, host, porta, 0xFB);
            escreve(QStringLiteral("ESTACAO ") + c->Descricao().mid(4));
            canais.push_back(std::move(c));
        }
    } catch (const std::exception& e) {
        // An invalid address, or a channel that throws while opening, ends the program with status
        // 1 and PRONTO is never printed.
        escreve(QStringLiteral("ERRO ") + QString::fromUtf8(e.what()));
        return 1;
    }

    TComandosSimulador comandos(sim, canalTcp);
    // Each intact frame is echoed as RX with uppercase hex only while the interpreter's Eco is on;
    // the simulator keeps it either way.
    QObject::connect(&sim, &TSimuladorPabx::QuadroRecebido, [&comandos](const QByteArray& q) {
        if (comandos.Eco)
            escreve(QStringLiteral("RX ") + QString::fromLatin1(q.toHex()).toUpper());
    });

    // Standard input is watched by the event loop, so commands interleave with channel traffic
    // without blocking it.
    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray linha;
    QObject::connect(&entrada, &QSocketNotifier::activated, [&] {
        char buffer[1024];
        // One read may bring part of a line or several lines.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            entrada.setEnabled(false);   // no more commands; go on until stopped
            return;
        }
        // Text with no newline yet stays in linha until the rest arrives.
        linha.append(buffer, n);
        qsizetype fim;
        while ((fim = linha.indexOf('\n')) >= 0) {
            // Trimming also drops a carriage return, so CRLF input works.
            const QString comando = QString::fromLocal8Bit(linha.left(fim)).trimmed();
            linha.remove(0, fim + 1);
            for (const QString& s : comandos.Executa(comando))
                escreve(s);
            // Lines after a quitting command in the same read are not run.
            if (comandos.Sair) {
                QCoreApplication::quit();
                return;
            }
        }
    });
    // Printed only once every channel is open and input is watched.
    escreve(QStringLiteral("PRONTO"));
    return app.exec();
}
