// Trunk calls answered, consulted, transferred (after a consultation or
// blind), picked up and hung up in each order, played by the simulated PBX
// over a pseudo-terminal: every stored part of an external call keeps the
// other party's number, and the PBX's tickets of those parts, read afterwards,
// add no second row.
#include "TerminalPbxsim.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/LeituraBilhetes.h"

#include <QCoreApplication>

#include <algorithm>
#include <tuple>

namespace {

using TransferenciasPbxsim = TerminalPbxsim;

struct Parte {
    int tipo;
    int ramal;
    bool operator<(const Parte& o) const { return std::tie(tipo, ramal) < std::tie(o.tipo, o.ramal); }
    bool operator==(const Parte&) const = default;
};

int guardadas()
{
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS"));
    q.open();
    return q.field(0).asInteger();
}

struct Sequencia {
    const char* nome;
    QStringList comandos;   // "%1" is the caller's number
    std::vector<Parte> partes;   // the stored parts on the trunk, in any order
};

TEST_P(TransferenciasPbxsim, CadaParteGuardaONumeroEOBilheteNaoDuplica)
{
    // Extensions 10 (the operator), 12 and 14; trunk 1.
    const Sequencia sequencias[] = {
        {"atende e desliga", {"toca 10 1 %1", "atende 10 1", "desliga 10 1"}, {{2, 10}}},
        {"consulta e transfere", {"toca 10 1 %1", "atende 10 1", "consulta 10 12", "transfere 10 12 1", "desliga 12 1"},
         {{2, 10}, {2, 12}}},
        {"transfere sem consultar", {"toca 10 1 %1", "atende 10 1", "transfere 10 12 1", "desliga 12 1"},
         {{2, 10}, {2, 12}}},
        {"transfere e o chamador desliga primeiro",
         {"toca 10 1 %1", "atende 10 1", "transfere 10 12 1", "desliga - 1", "desliga 12"}, {{2, 10}, {2, 12}}},
        {"transferencia cega atendida", {"toca 10 1 %1", "atende 10 1", "cega 10 12 1", "atende 12 1", "desliga 12 1"},
         {{2, 10}, {2, 12}}},
        {"transferencia cega, o chamador desiste", {"toca 10 1 %1", "atende 10 1", "cega 10 12 1", "desliga 12 1"},
         {{2, 10}, {3, 12}}},
        {"captura", {"toca 10 1 %1", "capta 14 1", "desliga 14 1"}, {{2, 14}}},
        {"captura e transfere", {"toca 10 1 %1", "capta 14 1", "transfere 14 12 1", "desliga 12 1"},
         {{2, 14}, {2, 12}}},
        {"consulta e volta", {"toca 10 1 %1", "atende 10 1", "consulta 10 12", "volta 10", "desliga 10 1"}, {{2, 10}}},
        {"o chamador desliga durante a consulta",
         {"toca 10 1 %1", "atende 10 1", "consulta 10 12", "desliga - 1", "desliga 10"}, {{2, 10}}},
        {"nao atendida", {"toca 10 1 %1", "desliga 10 1"}, {{3, 10}}},
        {"sainte transferida", {"disca 10 1 %1", "transfere 10 12 1", "desliga 12 1"}, {{1, 10}, {1, 12}}},
        // The caller's number reaches the PBX after the answer.
        {"numero depois do atendimento",
         {"toca 10 1 -", "atende 10 1", "bina 1 %1", "transfere 10 12 1", "desliga 12 1"}, {{2, 10}, {2, 12}}},
    };
    // Only the reading asked for below takes the tickets.
    Vek->ConfChamadas.Tarifar = false;
    if (LeituraBilhetes().Sondagem())
        LeituraBilhetes().Sondagem()->stop();
    int marca = 0;
    // Every frame pushed so far has been handled once a mark on a trunk no
    // call uses has.
    const auto sincroniza = [&] {
        const QString m = QStringLiteral("9%1").arg(++marca);
        comando(QStringLiteral("bina 3 ") + m);
        ESPERA_IGUAL(Qor->BinaTroncos[3], m, 5000);
    };
    int vistas = 0;
    for (size_t i = 0; i < std::size(sequencias); ++i) {
        const Sequencia& s = sequencias[i];
        SCOPED_TRACE(s.nome);
        const QString numero = QStringLiteral("21333%1").arg(1000 + int(i));
        for (const QString& c : s.comandos) {
            comando(QString(c).replace(QStringLiteral("%1"), numero));
            sincroniza();
            agora = agora.addSecs(7);
        }
        ESPERA_IGUAL(ListaChamadas->Count(), 0, 5000);
        for (int k = 0; k < ListaChamadas->Count(); ++k) {
            const TChamada* c = ListaChamadas->PegaChamada(k);
            ADD_FAILURE() << "ainda em andamento: tipo " << int(c->Tipo) << ", ramal " << c->Ramal << ", tronco "
                          << int(c->Tronco);
        }
        ESPERA_IGUAL(ChamadasPendentes().Quantidade(), 0, 5000);
        QCoreApplication::processEvents();

        std::vector<Parte> partes;
        TXQuery q(QStringLiteral("SELECT TIPO, RAMAL, TRONCO, NUMERO FROM CHAMADAS WHERE CODIGO > :visto ORDER BY CODIGO"));
        q.bind(QStringLiteral("visto"), vistas);
        for (q.open(); !q.eof(); q.next()) {
            if (q.field(2).asInteger() != 1)
                continue;   // a consultation between extensions
            partes.push_back({q.field(0).asInteger(), q.field(1).asInteger()});
            EXPECT_EQ(q.field(3).asString().toStdString(), numero.toStdString())
                << "parte do ramal " << q.field(1).asInteger();
        }
        std::vector<Parte> esperadas = s.partes;
        std::sort(partes.begin(), partes.end());
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(partes, esperadas);

        const int antes = guardadas();
        // The PBX kept a ticket of each part: read now, one request each
        // (billing is off), each is a call the log holds.
        while (!pbx->Sim().BilhetesGuardados.empty()) {
            const size_t guardados = pbx->Sim().BilhetesGuardados.size();
            ASSERT_TRUE(SolicitaBilhetes());
            ESPERA_QUE(pbx->Sim().BilhetesGuardados.size() < guardados, 5000);
        }
        sincroniza();
        ESPERA_IGUAL(ChamadasPendentes().Quantidade(), 0, 5000);
        EXPECT_EQ(guardadas(), antes);
        TXQuery ultimo(QStringLiteral("SELECT MAX(CODIGO) FROM CHAMADAS"));
        ultimo.open();
        vistas = ultimo.field(0).asInteger();
        agora = agora.addSecs(60);
    }
}

VEK_NOS_DOIS_MOTORES(TransferenciasPbxsim);

} // namespace
