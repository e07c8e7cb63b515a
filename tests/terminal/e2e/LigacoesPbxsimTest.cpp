// A whole call driven from the simulated PBX's commands, over a pseudo-terminal,
// through Vek's real link, the live terminal, the calls-in-progress window and
// the call log with its classification and rating.
#include "TerminalPbxsim.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/ui/FrmLigacoes.h"

#include <QTableWidget>
#include <QTest>

namespace {

using LigacoesPbxsim = TerminalPbxsim;

struct LinhaChamada {
    int tipo, ramal, tronco, duracao;
    QString numero, destino;
    double custo;
};

QList<LinhaChamada> chamadasGravadas()
{
    QList<LinhaChamada> r;
    TXQuery q(QStringLiteral("SELECT TIPO, RAMAL, TRONCO, DURACAO, NUMERO, DESTINO, CUSTO FROM CHAMADAS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next())
        r.append({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asInteger(), q.field(3).asInteger(),
                  q.field(4).asString(), q.field(5).asString().trimmed(), q.field(6).asFloat()});
    return r;
}

// The ticket requests (0xAD) the PBX has received.
int pedidosDeBilhetes(const TSimuladorPabx& Sim)
{
    int n = 0;
    for (const QByteArray& q : Sim.Recebidos)
        n += quint8(q[q[0] == char(0xFB) ? 3 : 2]) == 0xAD;
    return n;
}

// The poll started a second after the connection, and the connection's own
// request sent and done with.
void esperaPrimeiroPedido(TfrmComunicacao& Form, const TSimuladorPabx& Sim)
{
    QTimer* sondagem = LeituraBilhetes().Sondagem();
    ASSERT_TRUE(sondagem);
    ESPERA_QUE(sondagem->isActive(), 5000);
    ESPERA_IGUAL(pedidosDeBilhetes(Sim), 1, 5000);
    ESPERA_QUE(Form.ComunicacaoPabx().Fila.empty(), 5000);
}

// The poll's ticks, each as soon as the PBX has taken the request before and
// its ticket has come (the program's 2 s without the wait), until the PBX
// holds no ticket.
void sondaAteEsvaziar(const TfrmComunicacao& Form, const TSimuladorPabx& Sim)
{
    const quint64 recebidosAntes = LeituraBilhetes().Recebidos() - Sim.BilhetesEntregues;
    quint64 pedidos = Sim.PedidosBilhetes;
    ESPERA_QUE(([&] {
                   const bool respondido = Sim.PedidosBilhetes >= pedidos
                                        && LeituraBilhetes().Recebidos() - recebidosAntes == Sim.BilhetesEntregues;
                   if (respondido && !Sim.BilhetesGuardados.empty() && Form.EstadoLink() == 2) {
                       pedidos = Sim.PedidosBilhetes + 1;
                       LeituraBilhetes().Sonda();
                   }
                   return Sim.BilhetesGuardados.empty();
               }()),
               30000)
        << Sim.BilhetesGuardados.size() << " bilhetes no PABX";
}

TEST_P(LigacoesPbxsim, ChamadaTocaEAtendidaTransferidaEEncerradaVaiDaJanelaParaOLog)
{
    TfrmLigacoes janela;
    janela.show();

    comando(QStringLiteral("toca 10 1 2122212345"));
    ESPERA_IGUAL(int(RamalDoTronco(1)), 10, 3000);
    comando(QStringLiteral("atende 10 1"));
    // The answer's progress frame sets the start: the clock moves only after it.
    ESPERA_QUE(ListaChamadas->Count() == 1 && ListaChamadas->PegaChamada(0)->Fase == 3, 3000);
    agora = agora.addSecs(30);
    janela.AtualizaLigacoes();
    EXPECT_EQ(janela.stgLigacoes->item(0, 0)->text(), QStringLiteral("Recebida"));
    EXPECT_EQ(janela.stgLigacoes->item(0, 2)->text(), QStringLiteral(" 02"));
    EXPECT_EQ(janela.stgLigacoes->item(0, 3)->text(), QStringLiteral(" N: 2122212345"));
    EXPECT_EQ(janela.stgLigacoes->item(0, 6)->text(), QStringLiteral("00:00:30"));

    comando(QStringLiteral("transfere 10 12 1"));
    ESPERA_QUE(ListaChamadas->Count() == 1 && ListaChamadas->PegaChamada(0)->Ramal == 12, 3000);
    janela.AtualizaLigacoes();
    EXPECT_EQ(janela.stgLigacoes->item(0, 1)->text(), QStringLiteral(" N: 212"));
    agora = agora.addSecs(45);
    comando(QStringLiteral("desliga 12 1"));
    ESPERA_IGUAL(ListaChamadas->Count(), 0, 3000);
    janela.AtualizaLigacoes();
    ASSERT_EQ(janela.stgLigacoes->rowCount(), 1);
    EXPECT_TRUE(janela.stgLigacoes->item(0, 0)->text().isEmpty());

    // An outgoing call, priced; the digits the PBX reports start with the line seize "0".
    comando(QStringLiteral("disca 11 2 00152122212345"));
    ESPERA_IGUAL(ListaChamadas->Count(), 1, 3000);
    agora = agora.addSecs(125);
    comando(QStringLiteral("desliga 11 2"));
    ESPERA_IGUAL(ListaChamadas->Count(), 0, 3000);

    const auto c = chamadasGravadas();
    // The first extension's part, its consultation of 12, 12's part, the outgoing call.
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0].tipo, TipoRecebida);
    EXPECT_EQ(c[0].ramal, 10);
    EXPECT_EQ(c[0].duracao, 30);
    EXPECT_EQ(c[0].numero, QStringLiteral("2122212345"));
    EXPECT_EQ(c[1].tipo, TipoConsulta);
    EXPECT_EQ(c[1].ramal, 10);
    EXPECT_EQ(c[2].tipo, TipoRecebida);
    EXPECT_EQ(c[2].ramal, 12);
    EXPECT_EQ(c[2].tronco, 1);
    EXPECT_EQ(c[2].duracao, 45);
    EXPECT_EQ(c[2].numero, QStringLiteral("2122212345"));
    EXPECT_EQ(c[3].tipo, TipoEfetuada);
    EXPECT_EQ(c[3].duracao, 125);
    EXPECT_EQ(c[3].destino, QStringLiteral("Rio De Janeiro - RJ"));
    EXPECT_NEAR(c[3].custo, 2.1 * 0.50 * 1.175 * 1.10 + 0.05, 1e-9);
}

// Opening a door from the terminal asks no right: a user without any opens
// it and the opening is his.
TEST_P(LigacoesPbxsim, FechaduraAbertaFicaRegistradaARecusadaNao)
{
    TUsuario semDireito;
    semDireito.Codigo = 42;

    EXPECT_TRUE(AcionaSaida(3, 0, TOrigemAcionamento::Usuario, &semDireito));
    ESPERA_IGUAL(acessos.size(), 1, 3000);
    EXPECT_EQ(acessos[0].Porteiro, 0);
    EXPECT_EQ(acessos[0].Saida, 3);
    EXPECT_EQ(acessos[0].Usuario, 42);
    EXPECT_EQ(acessos[0].RamalEstacao, 3);
    ASSERT_EQ(pbx->Sim().AcionamentosPortas.size(), 1);
    EXPECT_EQ(pbx->Sim().AcionamentosPortas[0], qMakePair(quint8(0), quint8(3)));

    // The PBX does not confirm: nothing is logged.
    comando(QStringLiteral("porta recusa"));
    EXPECT_TRUE(AcionaSaida(1, 0, TOrigemAcionamento::Automatico));
    ESPERA_IGUAL(pbx->Sim().AcionamentosPortas.size(), 2, 3000);
    QTest::qWait(300);
    EXPECT_EQ(acessos.size(), 1);

    // No door phone: nothing is sent.
    EXPECT_FALSE(AcionaSaida(1, 255, TOrigemAcionamento::Automatico));
    EXPECT_EQ(PorteiroPadrao(), 0);
}

// Tickets stored in the PBX while nobody listened: with billing on, all read
// after one connection (the PBX deletes each once handed out).
TEST_P(LigacoesPbxsim, BilhetesGuardadosSaoTodosLidosNumaConexao)
{
    ASSERT_NO_FATAL_FAILURE(esperaPrimeiroPedido(*form, pbx->Sim()));
    Vek->ConfChamadas.Tarifar = true;
    const QStringList registros = {
        QStringLiteral("registro sainte 1 1 33334444 11/12/2024 09:00:00 5"),
        // The same number again 8 s later, once the first call has ended.
        QStringLiteral("registro sainte 1 1 33334444 11/12/2024 09:00:08 20"),
        QStringLiteral("registro entrante 2 2 4133335555 11/12/2024 09:01:00 30"),
        QStringLiteral("registro interna 3 - 204 11/12/2024 09:02:00 15"),
        QStringLiteral("registro naoatendida 5 1 4133336666 11/12/2024 09:03:00"),   // no duration
    };
    for (int vez = 0; vez < 2; ++vez)
        for (const QString& r : registros)
            comando(vez == 0 ? r : QString(r).replace(QStringLiteral("/12/2024 09"), QStringLiteral("/12/2024 08")));
    const int total = int(registros.size()) * 2;
    ASSERT_EQ(pbx->Sim().BilhetesGuardados.size(), size_t(total));
    ASSERT_NO_FATAL_FAILURE(sondaAteEsvaziar(*form, pbx->Sim()));
    ESPERA_IGUAL(int(chamadasGravadas().size()), total, 10000);
    EXPECT_TRUE(pbx->Sim().BilhetesGuardados.empty());
    EXPECT_EQ(Vek->LeituraBilhetesConcluida, 1);
}

// What a connection takes of the tickets the PBX holds, by billing at the
// connection and at the poll's first tick: with billing off one request and
// the one ticket it brings, the rest left to a station that bills; with it
// on every ticket, one a tick; turned on before the first tick, that tick
// goes on with the reading.
TEST_P(LigacoesPbxsim, ConexaoSemTarifacaoPedeUmBilheteSo)
{
    struct Caso {
        const char* nome;
        bool aoConectar, noTique;
        int guardados;
        int pedidosAntes, lidosAntes;   // before the poll's first tick
        bool sondagemSegue;
        int lidos;                      // in the end
    };
    const Caso casos[] = {
        {"desligada", false, false, 5, 1, 1, false, 1},
        {"desligada, um bilhete", false, false, 1, 1, 1, false, 1},
        {"desligada, nenhum bilhete", false, false, 0, 1, 0, false, 0},
        {"ligada", true, true, 5, 1, 1, true, 5},
        {"ligada antes do primeiro tique", false, true, 5, 1, 1, true, 5},
    };
    ASSERT_NO_FATAL_FAILURE(esperaPrimeiroPedido(*form, pbx->Sim()));
    QTimer* sondagem = LeituraBilhetes().Sondagem();
    const auto pedidos = [this] { return pedidosDeBilhetes(pbx->Sim()); };
    int minuto = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        for (int i = 0; i < k.guardados; ++i, ++minuto)
            comando(QStringLiteral("registro sainte 1 1 3333%1 11/12/2024 08:%2:00 30")
                        .arg(minuto, 4, 10, QLatin1Char('0'))
                        .arg(minuto, 2, 10, QLatin1Char('0')));
        Vek->ConfChamadas.Tarifar = k.aoConectar;
        const int antes = pedidos();
        // The next connection; the poll's ticks are the test's own.
        LeituraBilhetes().AoConectar();
        sondagem->start(600000);
        ESPERA_IGUAL(int(chamadasGravadas().size()), k.lidosAntes, 10000);
        ESPERA_IGUAL(pedidos() - antes, k.pedidosAntes, 10000);
        // Whatever a reading left going would ask for by now.
        QTest::qWait(500);
        EXPECT_EQ(pedidos() - antes, k.pedidosAntes);
        EXPECT_EQ(int(pbx->Sim().BilhetesGuardados.size()), k.guardados - k.lidosAntes);

        Vek->ConfChamadas.Tarifar = k.noTique;
        LeituraBilhetes().Sonda();
        EXPECT_EQ(sondagem->isActive(), k.sondagemSegue);
        if (k.sondagemSegue)
            ASSERT_NO_FATAL_FAILURE(sondaAteEsvaziar(*form, pbx->Sim()));
        ESPERA_IGUAL(int(chamadasGravadas().size()), k.lidos, 10000);
        QTest::qWait(300);
        EXPECT_EQ(int(chamadasGravadas().size()), k.lidos);
        EXPECT_EQ(int(pbx->Sim().BilhetesGuardados.size()), k.guardados - k.lidos);
        if (!k.sondagemSegue) {
            EXPECT_EQ(pedidos() - antes, k.pedidosAntes);
            EXPECT_EQ(Vek->BilhetesPendentes, 0);
            EXPECT_EQ(Vek->LeituraBilhetesConcluida, 1);
        }
        // The next case starts from an empty PBX.
        comando(QStringLiteral("perde-bilhetes"));
        ESPERA_IGUAL(form->EstadoLink(), 2, 5000);
    }
}

// With billing off, a ticket the PBX sends all the same (the answer to a
// request of another time) is stored once and asks for no other; billing
// turned on once the poll has stopped reads the rest at the next connection.
TEST_P(LigacoesPbxsim, BilheteNaoPedidoSemTarifacaoEhGuardadoENaoPedeOutro)
{
    ASSERT_NO_FATAL_FAILURE(esperaPrimeiroPedido(*form, pbx->Sim()));
    QTimer* sondagem = LeituraBilhetes().Sondagem();
    const auto pedidos = [this] { return pedidosDeBilhetes(pbx->Sim()); };
    Vek->ConfChamadas.Tarifar = false;
    for (int i = 0; i < 3; ++i)
        comando(QStringLiteral("registro sainte 1 1 3333000%1 11/12/2024 08:0%1:00 30").arg(i));
    LeituraBilhetes().AoConectar();
    ESPERA_IGUAL(int(chamadasGravadas().size()), 1, 10000);
    LeituraBilhetes().Sonda();
    ASSERT_FALSE(sondagem->isActive());
    const int antes = pedidos();

    const auto chega = [&](int i) {
        pbx->Sim().Empurra(0xA5, QByteArray(1, char(2)) + TSimuladorPabx::Bilhete(252, 2, 2, QStringLiteral("41999900%1").arg(i), false,
                                                                             QDateTime(QDate(2024, 12, 11), QTime(7, i)), 40));
    };
    chega(0);
    ESPERA_IGUAL(int(chamadasGravadas().size()), 2, 10000);
    // Billing on now: still nothing asked until the next connection.
    Vek->ConfChamadas.Tarifar = true;
    chega(1);
    ESPERA_IGUAL(int(chamadasGravadas().size()), 3, 10000);
    QTest::qWait(500);
    EXPECT_EQ(pedidos(), antes);
    EXPECT_EQ(pbx->Sim().BilhetesGuardados.size(), size_t(2));
    EXPECT_EQ(int(chamadasGravadas().size()), 3);

    LeituraBilhetes().AoConectar();
    ASSERT_NO_FATAL_FAILURE(sondaAteEsvaziar(*form, pbx->Sim()));
    ESPERA_IGUAL(int(chamadasGravadas().size()), 5, 10000);
}

// The poll after connecting, with billing on: one ticket a tick, every 2 s
// while the PBX reports more left (a ticket asks for nothing), and once none
// are left the reading is done and every 30 s the poll looks for tickets
// stored since.
TEST_P(LigacoesPbxsim, SondagemPedeUmBilhetePorVezACada2sEnquantoHaBilhetes)
{
    ASSERT_NO_FATAL_FAILURE(esperaPrimeiroPedido(*form, pbx->Sim()));
    QTimer* sondagem = LeituraBilhetes().Sondagem();
    const auto pedidos = [this] { return pedidosDeBilhetes(pbx->Sim()); };
    Vek->ConfChamadas.Tarifar = true;
    const int inicio = pedidos();
    // The poll's own ticks meanwhile ask too.
    int tiques = 0;
    QObject::connect(sondagem, &QTimer::timeout, sondagem, [&] { ++tiques; });
    // The answer to the connection's request: more than the count can say.
    const auto chegaBilhete = [&](int restantes) {
        const quint64 antes = LeituraBilhetes().Recebidos();
        pbx->Sim().Empurra(0xA5, QByteArray(1, char(restantes)) + QByteArray(34, '\0'));
        ESPERA_QUE(LeituraBilhetes().Recebidos() > antes, 5000);
    };
    for (int tique = 1; tique <= 3; ++tique) {
        SCOPED_TRACE(tique);
        chegaBilhete(255);
        EXPECT_EQ(Vek->BilhetesPendentes, 255);
        // Nothing more comes of the ticket.
        QTest::qWait(300);
        EXPECT_EQ(pedidos(), inicio + tique - 1 + tiques);
        ESPERA_IGUAL(form->EstadoLink(), 2, 5000);
        LeituraBilhetes().Sonda();
        EXPECT_TRUE(sondagem->isActive());
        EXPECT_EQ(sondagem->interval(), 2000);
        EXPECT_EQ(Vek->LeituraBilhetesConcluida, 0);
        ESPERA_IGUAL(pedidos(), inicio + tique + tiques, 5000);
    }

    // The last one.
    chegaBilhete(0);
    EXPECT_EQ(Vek->LeituraBilhetesConcluida, 1);
    QTest::qWait(300);
    EXPECT_EQ(pedidos(), inicio + 3 + tiques);
    ESPERA_IGUAL(form->EstadoLink(), 2, 5000);
    LeituraBilhetes().Sonda();
    EXPECT_TRUE(sondagem->isActive());
    EXPECT_EQ(sondagem->interval(), 30000);
    ESPERA_IGUAL(pedidos(), inicio + 4 + tiques, 5000);
}

// The link busy at a tick of the poll never holds the request back for a
// whole interval: frames just received are no reason to wait, and an
// exchange of the program's own under way makes the next tick come a second
// later (a regular exchange of the link that kept meeting the 30 s ticks held
// the poll back for minutes).
TEST_P(LigacoesPbxsim, SondagemNaoEsperaOLinkFicarOcioso)
{
    ASSERT_NO_FATAL_FAILURE(esperaPrimeiroPedido(*form, pbx->Sim()));
    QTimer* sondagem = LeituraBilhetes().Sondagem();
    const auto pedidos = [this] { return pedidosDeBilhetes(pbx->Sim()); };
    Vek->ConfChamadas.Tarifar = true;
    Vek->BilhetesPendentes = 0;

    // An extension's state has just arrived: "Recebendo".
    pbx->Sim().EmpurraEstadoRamal(0x96, 10, 9, 0, 1, 255);
    ESPERA_IGUAL(form->EstadoLink(), 4, 5000);
    LeituraBilhetes().Sonda();
    ESPERA_IGUAL(pedidos(), 2, 5000);
    EXPECT_EQ(sondagem->interval(), 30000);

    // The program's own exchange waits for its answer: the tick comes back soon.
    ESPERA_IGUAL(form->EstadoLink(), 2, 5000);
    form->AtualizaEstado(5);
    LeituraBilhetes().Sonda();
    EXPECT_EQ(sondagem->interval(), TLeituraBilhetes::OcupadoMs);
    QTest::qWait(200);
    EXPECT_EQ(pedidos(), 2);
    form->AtualizaEstado(2);
    LeituraBilhetes().Sonda();
    ESPERA_IGUAL(pedidos(), 3, 5000);
    EXPECT_EQ(sondagem->interval(), 30000);
}

VEK_NOS_DOIS_MOTORES(LigacoesPbxsim);

} // namespace
