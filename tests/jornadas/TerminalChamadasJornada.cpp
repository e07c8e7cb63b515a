// The live terminal and the calls it stores, in the assembled program.
#include "Jornada.h"

#include "billing/ui/FrmTarifacao.h"
#include "calls/ListaChamadas.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/XQuery.h"
#include "pbx/Pacote.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/app/programa/Programa.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/Qor.h"
#include "terminal/ui/FrmTerminal.h"
#include "tools/pbxsim/SimuladorPabx.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <random>

namespace {

using TerminalQuadrosAleatorios = Jornada;

// A station that has not received the PBX's programming yet, on a PBX of
// 4 trunks and 13 extensions (model 0x20): frames of random content with valid
// checksums (a noisy line) make calls only on the trunks and extensions the
// PBX has; the trunk-state frames, whatever their length, add none.
TEST_F(TerminalQuadrosAleatorios, NenhumaChamadaEmTroncoOuRamalQueOPabxNaoTem)
{
    Pabx().Identidade.Modelo = 0x20;
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_IGUAL(TroncosDoPabx(), 4, 5000);

    std::mt19937 sorteio(59);
    const auto ate = [&](int n) { return int(sorteio() % unsigned(n)); };
    const quint8 estados[] = {0, 3, 5, 6, 7, 9, 9, 13};
    const quint8 linhas[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 15, 0xF0, 255};
    for (int i = 0; i < 3000; ++i) {
        const int tipo = ate(20);
        if (tipo < 8) {
            const quint8 estado = estados[ate(int(sizeof estados))];
            Pabx().Empurra(0x96, TSimuladorPabx::DadosEstadoRamal(quint16(ate(20)), estado, quint8(ate(2) ? 0 : 252),
                                                                  linhas[ate(int(sizeof linhas))], quint16(ate(20))));
        } else if (tipo < 11) {
            QByteArray d;
            for (int t = 1 + ate(20); t > 0; --t)
                d.append(char(ate(9)));
            Pabx().Empurra(0x95, d);
        } else if (tipo < 14) {
            QString numero;
            for (int n = 4 + ate(7); n > 0; --n)
                numero += QChar(u'0' + ate(10));
            Pabx().Empurra(0x93, QByteArray(1, char(ate(16))) + CompactaDigitos(numero));
        } else if (tipo < 16) {
            Pabx().Empurra(0xA3, QByteArray(1, char(ate(16))) + QByteArray(1, char(1 + ate(3))));
        } else {
            Pabx().Empurra(0x96, TSimuladorPabx::DadosEstadoRamal(quint16(ate(20)), 0, 255, 255, 255));
        }
    }
    // Every extension hangs up; then a number on trunk 2 that ends the run.
    for (quint16 r = 0; r < 20; ++r)
        Pabx().Empurra(0x96, TSimuladorPabx::DadosEstadoRamal(r, 0, 255, 255, 255));
    Pabx().Empurra(0x93, QByteArray(1, char(2)) + CompactaDigitos(QStringLiteral("5959595959")));
    ESPERA_QUE(Qor->BinaTroncos[2] == QStringLiteral("5959595959"), 60000);
    ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 0, 10000);
    QCoreApplication::processEvents();

    EXPECT_EQ(int(Qor->NumTroncos), 4);
    // 0xF0 is "any trunk" and 255 none: lines, not trunks.
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral(
                  "SELECT COUNT(*) FROM CHAMADAS WHERE TRONCO >= 4 AND TRONCO NOT IN (240, 255)")),
              0);
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral(
                  "SELECT COUNT(*) FROM CHAMADAS WHERE RAMAL >= 13 OR (RAMALA >= 13 AND RAMALA <> 65535)")),
              0);
    // The noise did make calls, on what the PBX has.
    EXPECT_GT(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE TRONCO < 4")), 0);
}

using TerminalJanelasChamadas = Jornada;

// The terminal and the billing window open while calls end: the terminal's
// "Chamadas:" and the billing list take each call as it is stored.
TEST_F(TerminalJanelasChamadas, TerminalETarifacaoAcompanhamAsChamadas)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    Menu(QStringLiteral("menuTarifacao"));
    TfrmTarifacao* tarifacao = EsperaJanela<TfrmTarifacao>();
    ASSERT_NE(tarifacao, nullptr);
    const int antes = tarifacao->dbgTarifacao->model()->rowCount();
    for (int n = 1; n <= 2; ++n) {
        // The same number again at once: two calls followed live are two
        // calls, however close they come.
        Simulador(QStringLiteral("disca 5 1 33445566"));
        ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1, 10000);
        AvancaRelogio(30);
        Simulador(QStringLiteral("desliga 5 1"));
        ESPERA_QUE(terminal->mmDisplay2->toPlainText().contains(QStringLiteral("Chamadas: %1").arg(n)), 10000);
        ESPERA_IGUAL(tarifacao->dbgTarifacao->model()->rowCount(), antes + n, 10000);
    }
    tarifacao->close();
    terminal->close();
}

// A station not installed yet has no extension of its own: extension 201
// talks on trunk 1 and the terminal's side lines show no call time as the
// station's, though they are written again as the clock runs on.
TEST_F(TerminalJanelasChamadas, EstacaoSemRamalNaoMostraOTempoDeOutroRamal)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_EQ(Vek->Ramal, 0xFFFF);
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    Simulador(QStringLiteral("toca 1 1 2122212345"));
    Simulador(QStringLiteral("atende 1 1"));
    ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1 && ListaChamadas->PegaChamada(0)->Tipo == TipoRecebida,
               10000);
    const QString relogio = terminal->mmDisplay2->toPlainText();
    AvancaRelogio(65);
    ESPERA_QUE(terminal->mmDisplay2->toPlainText() != relogio, 10000);
    EXPECT_TRUE(terminal->mmDisplay3->toPlainText().trimmed().isEmpty()) << terminal->mmDisplay3->toPlainText().toStdString();
    Simulador(QStringLiteral("desliga 1 1"));
    ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 0, 10000);
    terminal->close();
}

// Calls stored while no window shows the count: the terminal opened
// afterwards shows them counted at once. Their tickets are read (billing on)
// before it opens: nothing stored after the opening counts them.
TEST_F(TerminalJanelasChamadas, TerminalAbertoDepoisContaAsChamadasJaSalvas)
{
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const quint64 recebidosAntes = LeituraBilhetes().Recebidos() - Pabx().BilhetesEntregues;
    for (int n = 1; n <= 2; ++n) {
        Simulador(QStringLiteral("disca 5 1 3344556%1").arg(n));
        ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1, 10000);
        AvancaRelogio(30);
        Simulador(QStringLiteral("desliga 5 1"));
        ESPERA_IGUAL(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS")), n, 10000);
    }
    const auto lidos = [&] {
        if (!Pabx().BilhetesGuardados.empty() && Programa().Comunicacao()->EstadoLink() == 2)
            LeituraBilhetes().Sonda();
        return Pabx().BilhetesGuardados.empty()
            && LeituraBilhetes().Recebidos() - recebidosAntes == Pabx().BilhetesEntregues
            && ChamadasPendentes().Quantidade() == 0;
    };
    ESPERA_QUE(lidos(), 15000);
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS")), 2);
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    ESPERA_QUE(terminal->mmDisplay2->toPlainText().contains(QStringLiteral("Chamadas: 2")), 10000)
        << terminal->mmDisplay2->toPlainText().toStdString();
    terminal->close();
}

} // namespace
