#include "TerminalAoVivoTeste.h"
#include "core/db/BancoDados.h"
#include "terminal/Chamada.h"
#include "terminal/ListaChamadas.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/Ligacoes.h"

#include <QDir>
#include <QFile>

namespace {

using Ligacoes = TerminalAoVivoParam;


TEST_P(Ligacoes, EntranteTocaEAtendidaEEncerrada)
{
    bina(0, QStringLiteral("33445566"));
    estado(10, 9, 0, 0);
    troncos({4, 0, 0, 0});
    EXPECT_EQ(RamalDoTronco(0), 10);
    EXPECT_EQ(ListaChamadas->Count(), 0);
    avanca(4);
    const QDateTime atendida = agora;
    estado(10, 3, 252, 0);
    troncos({2, 0, 0, 0});
    ASSERT_EQ(ListaChamadas->Count(), 1);
    EXPECT_EQ(ListaChamadas->PegaChamada(0)->Tipo, TipoRecebida);
    EXPECT_EQ(ListaChamadas->PegaChamada(0)->Numero, QStringLiteral("33445566"));
    // The same frame again changes nothing.
    estado(10, 3, 252, 0);
    EXPECT_EQ(ListaChamadas->Count(), 1);
    avanca(65);
    estado(10, 0, 255);
    estado(10, 0, 255);
    troncos({0, 0, 0, 0});
    EXPECT_EQ(ListaChamadas->Count(), 0);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].tipo, TipoRecebida);
    EXPECT_EQ(c[0].ramal, 10);
    EXPECT_EQ(c[0].tronco, 0);
    EXPECT_EQ(c[0].numero, QStringLiteral("33445566"));
    EXPECT_EQ(c[0].inicio, atendida);
    EXPECT_EQ(c[0].duracao, 65);
}

TEST_P(Ligacoes, TroncoQueTocaEFicaLivreENaoAtendida)
{
    bina(1, QStringLiteral("4133334444"));
    estado(10, 9, 0, 1);
    troncos({0, 7, 0, 0});
    EXPECT_EQ(NumeroDoTronco(1), QStringLiteral("4133334444"));
    avanca(20);
    troncos({0, 0, 0, 0});
    EXPECT_EQ(ListaChamadas->Count(), 0);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].tipo, TipoNaoAtendida);
    EXPECT_EQ(c[0].tronco, 1);
    EXPECT_EQ(c[0].numero, QStringLiteral("4133334444"));
    EXPECT_EQ(RamalDoTronco(1), Pabx::Nenhum);
}

// Extension 255 exists on this PBX: its hanging up is not a trunk left ringing.
TEST_P(Ligacoes, Ramal255QueDesligaNaoInventaNaoAtendidas)
{
    troncos({0, 0, 0, 0});
    estado(255, 11, 0);
    estado(255, 0, 255);
    EXPECT_EQ(ListaChamadas->Count(), 0);
    EXPECT_TRUE(chamadas().isEmpty());
}

TEST_P(Ligacoes, InternaAtendidaFazUmaSoChamadaENaoAtendidaFicaRegistrada)
{
    estado(10, 5, 0, 255, 11);
    EXPECT_EQ(ChamadorInterno(10), 10);
    EXPECT_EQ(ChamadoInterno(10), 11);
    estado(11, 6, 0, 255, 10);
    estado(10, 6, 0, 255, 11);
    EXPECT_EQ(ListaChamadas->Count(), 1);
    EXPECT_EQ(ChamadorInterno(10), -1);
    EXPECT_EQ(ChamadoInterno(10), -1);
    avanca(30);
    estado(10, 0, 255);
    estado(11, 0, 255);
    auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].tipo, TipoInterna);
    EXPECT_EQ(c[0].duracao, 30);

    // Extension 12 calls 13 and gives up.
    estado(12, 5, 0, 255, 13);
    avanca(8);
    estado(12, 0, 255);
    c = chamadas();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[1].tipo, TipoNaoAtendida);
    EXPECT_EQ(c[1].ramal, 12);
    EXPECT_EQ(ChamadoInterno(12), -1);
}

TEST_P(Ligacoes, NumeroDiscadoQueCresceReiniciaOInicio)
{
    bina(2, QStringLiteral("33"));
    estado(20, 3, 0, 2);
    ASSERT_EQ(ListaChamadas->Count(), 1);
    TChamada* c = ListaChamadas->PegaChamada(0);
    EXPECT_EQ(c->Tipo, TipoEfetuada);
    avanca(3);
    bina(2, QStringLiteral("33445566"));
    estado(20, 3, 0, 2);
    EXPECT_EQ(c->Numero, QStringLiteral("33445566"));
    const QTime reiniciada = agora.time();
    EXPECT_EQ(c->Hora, reiniciada);
    avanca(3);
    bina(2, QStringLiteral("3344"));   // shorter: kept as it was
    estado(20, 3, 0, 2);
    EXPECT_EQ(c->Numero, QStringLiteral("33445566"));
    EXPECT_EQ(c->Hora, reiniciada);
    EXPECT_EQ(ListaChamadas->Count(), 1);
}

TEST_P(Ligacoes, ChamadaQuePassaDaMeiaNoiteGuardaADuracaoInteira)
{
    agora = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50));
    bina(0, QStringLiteral("33445566"));
    estado(10, 3, 0, 0);
    agora = QDateTime(QDate(2024, 4, 1), QTime(0, 0, 10));
    estado(10, 0, 255);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].duracao, 20);
    EXPECT_EQ(c[0].inicio, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50)));
}

TEST_P(Ligacoes, ChamadaTransferidaFicaEmTresRegistros)
{
    bina(0, QStringLiteral("33445566"));
    estado(10, 9, 0, 0);
    troncos({4, 0, 0, 0});
    estado(10, 3, 252, 0);
    troncos({2, 0, 0, 0});
    avanca(10);
    estado(10, 13, 5, 0, 12);          // consults 12
    ASSERT_EQ(ListaChamadas->Count(), 2);
    avanca(5);
    estado(10, 0, 255);                // hands over and hangs up
    estado(12, 3, 252, 0);
    ASSERT_EQ(ListaChamadas->Count(), 1);
    EXPECT_EQ(ListaChamadas->PegaChamada(0)->Ramal, 12);
    avanca(40);
    estado(12, 0, 255);
    troncos({0, 0, 0, 0});
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].tipo, TipoRecebida);
    EXPECT_EQ(c[0].ramal, 10);
    EXPECT_EQ(c[0].duracao, 15);
    EXPECT_EQ(c[1].tipo, TipoConsulta);
    EXPECT_EQ(c[1].duracao, 5);
    EXPECT_EQ(c[2].tipo, TipoRecebida);
    EXPECT_EQ(c[2].ramal, 12);
    EXPECT_EQ(c[2].numero, QStringLiteral("33445566"));
    EXPECT_EQ(c[2].duracao, 40);
}

TEST_P(Ligacoes, TroncoQueCaiCongelaADuracao)
{
    bina(3, QStringLiteral("33445566"));
    estado(10, 3, 0, 3);
    progresso(3, 0);
    TChamada* c = ListaChamadas->PegaChamada(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Fase, 1);
    EXPECT_EQ(c->Inicio(), agora.addSecs(-2));
    avanca(10);
    progresso(3, 3);
    EXPECT_EQ(c->Fase, 3);
    avanca(30);
    progresso(3, 5);                   // the trunk ended the call
    EXPECT_TRUE(c->Finalizada);
    avanca(20);
    estado(10, 0, 255);
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].duracao, 30);
}

// A call that ends while the database is closed waits for it; when the
// program ends meanwhile, the journal gives it back at the next start.
class LigacoesDiario : public TerminalAoVivoParam {
protected:
    QString arquivo() const { return config.filePath(QStringLiteral("ChamadasPendentes.dat")); }

    // An internal call of 12 s that ends while the database is closed.
    void terminaComBancoFechado()
    {
        estado(10, 5, 0, 255, 11);
        estado(11, 6, 0, 255, 10);
        estado(10, 6, 0, 255, 11);
        avanca(12);
        FechaBanco();
        estado(11, 0, 255);
        estado(10, 0, 255);
        ASSERT_EQ(ChamadasPendentes().Quantidade(), 1);
    }
    // What an exit and a start do to the queue.
    void reinicia()
    {
        ChamadasPendentes().Descarta();
        ChamadasPendentes().DefineDiario(arquivo());
    }
};

TEST_P(LigacoesDiario, ChamadaQueTerminaComOBancoFechadoESalvaUmaVezQuandoEleVolta)
{
    terminaComBancoFechado();
    EXPECT_EQ(ListaChamadas->Count(), 0);
    EXPECT_TRUE(mensagens->shown().empty()) << "no box inside a frame handler";
    avanca(100);
    ChamadasPendentes().TentaNovamente();      // still closed
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);

    AbreBanco(banco->pasta(), banco->config());
    ChamadasPendentes().TentaNovamente();
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].duracao, 12);   // fixed when it ended, not when stored
}

// Calls that end together: the first is stored at once, the others in one
// transaction when the turn is over; until then they are in the journal, so
// a program killed meanwhile stores them at its next start.
TEST_P(LigacoesDiario, ChamadasQueTerminamJuntasVaoNumLoteENaoSePerdem)
{
    ChamadasPendentes().DefineDiario(arquivo());
    for (quint16 r = 10; r < 16; r += 2) {
        estado(r, 5, 0, 255, quint16(r + 1));
        estado(quint16(r + 1), 6, 0, 255, r);
        estado(r, 6, 0, 255, quint16(r + 1));
    }
    avanca(20);
    for (quint16 r = 10; r < 16; r += 2) {
        estado(quint16(r + 1), 0, 255);
        estado(r, 0, 255);
    }
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 2);
    ASSERT_TRUE(QFile::exists(arquivo()));
    reinicia();   // killed before the turn ended
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 2);
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_FALSE(QFile::exists(arquivo()));
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 3);
    for (const auto& l : c)
        EXPECT_EQ(l.duracao, 20);
}

TEST_P(LigacoesDiario, ChamadaPendenteSobreviveASaidaEESalvaUmaVez)
{
    ChamadasPendentes().DefineDiario(arquivo());
    terminaComBancoFechado();
    ASSERT_TRUE(QFile::exists(arquivo()));
    reinicia();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);
    AbreBanco(banco->pasta(), banco->config());
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_FALSE(QFile::exists(arquivo()));
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].duracao, 12);
    EXPECT_EQ(c[0].ramal, 11);
    // Another start finds nothing to store.
    reinicia();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_EQ(chamadas().size(), 1);
}

// Killed after the row was written and before the journal was emptied.
TEST_P(LigacoesDiario, MortoEntreGravarEApagarODiarioNaoSalvaDuasVezes)
{
    ChamadasPendentes().DefineDiario(arquivo());
    terminaComBancoFechado();
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    AbreBanco(banco->pasta(), banco->config());
    ChamadasPendentes().TentaNovamente();
    ASSERT_EQ(chamadas().size(), 1);
    ASSERT_FALSE(QFile::exists(arquivo()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(antes);
    f.close();

    reinicia();
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_EQ(chamadas().size(), 1);
    EXPECT_FALSE(QFile::exists(arquivo()));
}

// Calls that wait keep the order they ended in, and a new one joins the file.
TEST_P(LigacoesDiario, ChamadasQueChegamDepoisEntramNoDiario)
{
    ChamadasPendentes().DefineDiario(arquivo());
    terminaComBancoFechado();
    avanca(60);
    estado(30, 5, 0, 255, 31);
    estado(31, 6, 0, 255, 30);
    estado(30, 6, 0, 255, 31);
    avanca(30);
    estado(31, 0, 255);
    estado(30, 0, 255);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 2);
    reinicia();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 2);
    AbreBanco(banco->pasta(), banco->config());
    ChamadasPendentes().TentaNovamente();
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].ramal, 11);
    EXPECT_EQ(c[1].ramal, 31);
    EXPECT_EQ(c[1].duracao, 30);
}

TEST_P(LigacoesDiario, DiarioDanificadoEGuardadoAParteENadaSePerde)
{
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é um diário");
    }
    ChamadasPendentes().DefineDiario(arquivo());
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_FALSE(QFile::exists(arquivo()));
    const QStringList aParte = QDir(config.path()).entryList({QStringLiteral("ChamadasPendentes.dat.danificado-*")});
    EXPECT_EQ(aParte.size(), 1);
    // The journal goes on in a new file.
    terminaComBancoFechado();
    EXPECT_TRUE(QFile::exists(arquivo()));
    reinicia();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);
}

VEK_NOS_DOIS_MOTORES(Ligacoes);
VEK_NOS_DOIS_MOTORES(LigacoesDiario);

} // namespace
