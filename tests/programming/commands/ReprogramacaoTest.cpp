/*
 * Tests reprogramming. ReprogramaAlteracoes sends only what differs, ReprogramaTudo sends
 * everything in a fixed order, and TSelecaoReprog builds a checklist whose marks follow the
 * differences and later resends the marked items. General packets go to the context's queue.
 * Extension, door-phone and private-code work goes through the three callbacks of a
 * TComandosRamais, which Gravador replaces so that both paths can be observed.
 */
#include "CenarioComandos.h"
#include "programming/commands/Reprogramacao.h"

namespace {

// Extension, door-phone and private-code builders that only record their calls.
struct Gravador {
    // Calls in order: R<index>:<command>, P<index>:<command>, or CP for the private codes.
    QStringList chamadas;
    // The lambdas capture this, so the Gravador must outlive every use of the set it returns.
    TComandosRamais Ramais()
    {
        TComandosRamais r;
        r.Ramal = [this](TContextoComandos&, ComandoRamal k, quint16 i, quint8) {
            chamadas << QStringLiteral("R%1:%2").arg(i).arg(int(k));
        };
        r.Porteiro = [this](TContextoComandos&, ComandoPorteiro k, quint8 i, quint8) {
            chamadas << QStringLiteral("P%1:%2").arg(i).arg(int(k));
        };
        r.CodigoParticular = [this](TContextoComandos&, quint8) { chamadas << QStringLiteral("CP"); };
        return r;
    }
};

// On each of four models at factory state there are no packets, no callback calls and no checklist
// marks. So a builder that sends without a difference fails here, and the joined descriptions name
// what it queued.
TEST(Reprogramacao, PadraoNadaEnfileira)
{
    for (quint8 modelo : {0x20, 0x21, 0x23, 0x26}) {
        SCOPED_TRACE(modelo);
        TCenario c(modelo);
        Gravador g;
        ReprogramaAlteracoes(c.C, g.Ramais());
        EXPECT_TRUE(c.Fila.Entradas.isEmpty()) << c.Fila.Descricoes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(g.chamadas.isEmpty());
        TSelecaoReprog s;
        s.MontaProgPabxSelecionadas(c.C);
        for (const auto& item : s.Itens)
            EXPECT_FALSE(item.Marcado) << item.Legenda.toStdString();
    }
}

// A lock-mode change reaches only the door-phone callback. After reverting it, the five edits
// queue four general packets in this order. They also make three extension calls: index 1's
// flexible number, then index 2's multi-user and user commands.
TEST(Reprogramacao, SoAsAlteracoes)
{
    TCenario c(0x23);
    Gravador g;
    c.E().Porteiros[3].fbFech1 = 2;
    ReprogramaAlteracoes(c.C, g.Ramais());
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    EXPECT_EQ(g.chamadas, QStringList{QStringLiteral("P3:%1").arg(int(ComandoPorteiro::ModoFechadura1))});

    g.chamadas.clear();
    c.E().Porteiros[3].fbFech1 = 0;
    c.E().fwTempoLoop = 600;
    c.E().Alarme.fwSenha = 42;
    c.E().Acionamentos[0] = {1, 6, 0, 0, 0};
    c.E().Ramais[2].fbCodUsuario = 5;
    c.E().fsNumeracao[1] = "301";
    ReprogramaAlteracoes(c.C, g.Ramais());
    EXPECT_EQ(c.Fila.Hex(), (QStringList{"09600CFF", "1920042CFF", "76BB3CFF", "760106001CFF"}));
    EXPECT_EQ(g.chamadas,
              (QStringList{QStringLiteral("R1:%1").arg(int(ComandoRamal::NumeroFlexivel)),
                           QStringLiteral("R2:%1").arg(int(ComandoRamal::MultiUsuario)),
                           QStringLiteral("R2:%1").arg(int(ComandoRamal::Usuario))}));
}

// Among 0x20, 0x21 and 0x24, only 0x21 puts a capacity packet (code 2) at the head of the queue.
TEST(Reprogramacao, CapacidadeSoNosModelosDeBastidor)
{
    for (quint8 modelo : {0x20, 0x21, 0x24}) {
        TCenario c(modelo);
        Gravador g;
        c.E().fbNumTroncos = 8;
        ReprogramaAlteracoes(c.C, g.Ramais());
        const bool capacidade = !c.Fila.Entradas.isEmpty() && c.Fila.Entradas[0].Codigo == 2;
        EXPECT_EQ(capacidade, modelo == 0x21) << int(modelo);
    }
}

// Both copies get 2 trunks, so the trunk block appears twice and code 32 twice.
TEST(Reprogramacao, TudoEmOrdem)
{
    TCenario c(0x23);
    c.V().fbNumTroncos = c.E().fbNumTroncos = 2;
    Gravador g;
    ReprogramaTudo(c.C, g.Ramais());
    ASSERT_FALSE(c.Fila.Entradas.isEmpty());
    EXPECT_EQ(c.Fila.Entradas.first().Codigo, 2);     // capacity first
    EXPECT_EQ(c.Fila.Entradas[1].Codigo, 1);          // then the profile
    // 16 general settings (17 packets with the day and night attendant and 4 billing).
    QList<quint8> codigos;
    for (const auto& e : c.Fila.Entradas)
        codigos << e.Codigo;
    EXPECT_EQ(codigos.mid(1, 19), (QList<quint8>{1, 3, 4, 4, 5, 6, 6, 6, 6, 8, 9, 16, 18, 19, 4, 21, 23, 22, 17}));
    EXPECT_EQ(codigos.count(153), 1 + 100);   // smart-route switch, then every 99
    EXPECT_EQ(codigos.count(152), 30);
    EXPECT_EQ(codigos.count(80), 8);          // every group cleared
    EXPECT_EQ(codigos.count(32), 2);          // one category per trunk
    // The order of the blocks: alarm, trunks, smart routes, groups, overflow,
    // boards, video (the count alone: the live PBX has no video board),
    // tables (the private codes go through the extension catalogue),
    // interphones, actuations, specials 99 and 98, SD card.
    QList<quint8> blocos;
    for (quint8 k : codigos)
        if (blocos.isEmpty() || blocos.back() != k)
            blocos << k;
    // Runs of equal codes collapse into one block each. So a trunk's nine codes show once per
    // trunk, with 40 placed between 35 and 36.
    const QList<quint8> tronco{32, 33, 34, 35, 40, 36, 39, 37, 38};
    const QList<quint8> esperados = QList<quint8>{25} + tronco + tronco
        + QList<quint8>{153, 144, 80, 98, 105, 99, 102, 128, 131, 132, 133, 116, 117, 113, 114, 112, 146, 118, 153,
                        152, 147};
    EXPECT_EQ(blocos.mid(blocos.indexOf(25)), esperados);
    // Door phones, then the 31 extension builders of each live extension, last.
    const int ramais = c.V().fwNumRamais;
    // That is 1 private-code call, 6 commands for each of 40 door phones, and 31 commands per
    // extension. So index 1 + 240 is the first extension call.
    ASSERT_EQ(g.chamadas.size(), 1 + 40 * 6 + 31 * ramais);
    EXPECT_EQ(g.chamadas.first(), QStringLiteral("CP"));
    EXPECT_EQ(g.chamadas[1], QStringLiteral("P0:0"));
    EXPECT_EQ(g.chamadas.last(),
              QStringLiteral("R%1:%2").arg(ramais - 1).arg(int(ComandoRamal::TipoTelefone)));
    EXPECT_EQ(g.chamadas[1 + 240], QStringLiteral("R0:%1").arg(int(ComandoRamal::Desvio)));
    EXPECT_TRUE(c.Mensagens.texts().isEmpty()) << c.Mensagens.last().toStdString();
}

// The item count is 34 general items, one per trunk, 8 groups, two per extension and 40 door
// phones. So 34 + 1 + 8 = 43 is the first extension. The marks follow the password, trunk and
// do-not-disturb edits plus capacity. With capacity unmarked, the resend queues the password (3)
// and the trunk block, and makes 9 extension calls, starting at index 3.
TEST(Reprogramacao, Selecao)
{
    TCenario c(0x23);
    c.E().fwSenha = 1234;
    c.E().Troncos[0].fbMultifrequencial = !c.V().Troncos[0].fbMultifrequencial;
    c.E().fbNumTroncos = 1;
    c.V().fbNumTroncos = 1;
    c.E().Ramais[3].fbNaoPerturbe = 1;
    TSelecaoReprog s;
    s.MontaProgPabxSelecionadas(c.C);
    ASSERT_EQ(s.Itens.size(), 34 + 1 + 8 + 2 * c.E().fwNumRamais + 40);
    EXPECT_EQ(s.Itens[2].Legenda, QStringLiteral("Senha de Programação"));
    EXPECT_EQ(s.Itens[34].Legenda, QStringLiteral("Tronco (01)"));
    EXPECT_EQ(s.Itens[35].Legenda, QStringLiteral("Grupo (61)"));
    EXPECT_EQ(s.Itens[43].Legenda, QStringLiteral("Ramal (200)"));
    EXPECT_EQ(s.Itens.last().Legenda, QStringLiteral("Porteiro (40)"));
    QStringList marcados;
    for (const auto& item : s.Itens)
        if (item.Marcado)
            marcados << item.Legenda;
    EXPECT_EQ(marcados, (QStringList{"Capacidade", "Senha de Programação", "Tronco (01)",
                                     "Ramal (203) Prog. Especial"}));
    Gravador g;
    s.Itens[0].Marcado = false;
    s.RefazProgPabxSelecionadas(c.C, g.Ramais());
    QList<quint8> codigos;
    for (const auto& e : c.Fila.Entradas)
        codigos << e.Codigo;
    EXPECT_EQ(codigos, (QList<quint8>{3, 32, 33, 34, 35, 40, 36, 39, 37, 38}));
    EXPECT_EQ(g.chamadas.size(), 9);
    EXPECT_EQ(g.chamadas.first(), QStringLiteral("R3:%1").arg(int(ComandoRamal::Desvio)));
}
}
