#include "TerminalAoVivoTeste.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "calls/Chamada.h"
#include "calls/ListaChamadas.h"
#include "calls/RelogioPabx.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/DiarioInstancia.h"
#include "terminal/live/DiarioLigacoes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "tools/pbxsim/SimuladorPabx.h"
#include "Espera.h"
#include "TravaEmOutraSessao.h"
#include "platform/InstanceLock.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/TextosTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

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

// A call rings at extension 7 from trunk 2 while extension 5 calls out on
// trunk 1 and hangs up; then the caller gives up. The ringing trunk is 7's,
// whatever extension the last state was of and in whatever order the PBX
// reports the trunk free and 7 idle (or never reports 7 idle): one missed
// call, on 7; 5 keeps its own call alone. Picked up by 5 instead, the call
// is answered: no missed call for 7 when the trunk goes free later.
TEST_P(Ligacoes, TroncoQueTocaNumRamalEhSoDele)
{
    enum Fim { TroncoDepoisRamal, RamalDepoisTronco, SoTronco, Captada };
    struct Caso {
        const char* nome;
        Fim fim;
    };
    const Caso casos[] = {
        {"tronco livre, depois o ramal", TroncoDepoisRamal},
        {"ramal livre, depois o tronco", RamalDepoisTronco},
        {"o ramal nunca dito livre", SoTronco},
        {"captada por outro ramal", Captada},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        bina(2, QStringLiteral("4133334444"));
        estado(7, 9, 252, 2);
        troncos({0, 0, 4, 0});
        avanca(2);
        if (k.fim == Captada) {
            estado(7, 0, 255);
            estado(5, 3, 252, 2);
            troncos({0, 0, 2, 0});
            avanca(30);
            estado(5, 0, 255);
            troncos({0, 0, 0, 0});
            const auto c = chamadas();
            ASSERT_EQ(c.size(), 1);
            EXPECT_EQ(c[0].tipo, TipoRecebida);
            EXPECT_EQ(c[0].ramal, 5);
            EXPECT_EQ(RamalDoTronco(2), Pabx::Nenhum);
            continue;
        }
        bina(1, QStringLiteral("33335555"));
        estado(5, 3, 0, 1);
        troncos({0, 2, 4, 0});
        avanca(5);
        estado(5, 0, 255);
        troncos({0, 0, 4, 0});
        EXPECT_EQ(RamalDoTronco(2), 7);
        avanca(3);
        if (k.fim == RamalDepoisTronco)
            estado(7, 0, 255);
        troncos({0, 0, 0, 0});
        if (k.fim == TroncoDepoisRamal)
            estado(7, 0, 255);
        EXPECT_EQ(ListaChamadas->Count(), 0);
        const auto c = chamadas();
        ASSERT_EQ(c.size(), 2);
        EXPECT_EQ(c[0].tipo, TipoEfetuada);
        EXPECT_EQ(c[0].ramal, 5);
        EXPECT_EQ(c[0].duracao, 5);
        EXPECT_EQ(c[1].tipo, TipoNaoAtendida);
        EXPECT_EQ(c[1].ramal, 7);
        EXPECT_EQ(c[1].tronco, 2);
        EXPECT_EQ(c[1].numero, QStringLiteral("4133334444"));
        EXPECT_EQ(RamalDoTronco(2), Pabx::Nenhum);
    }
}

// No programming received yet (a fresh station, a restart without a saved
// file): the trunks of the PBX's model are followed all the same, so a call
// that rings and is given up is logged, one answered is logged with its
// number, and the caller shows while it rings.
TEST_P(Ligacoes, SemProgramacaoAsChamadasDosTroncosNaoSePerdem)
{
    Vek->Pabx.Programacoes.fbNumTroncos = 0;
    AtualizaTerminal();
    ASSERT_EQ(Qor->NumTroncos, 16);   // the model's (0x22)

    bina(1, QStringLiteral("4133334444"));
    estado(10, 9, 0, 1);
    troncos({0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(TroncoValido(1));
    EXPECT_EQ(MostraNumeroExterno(1, false), QStringLiteral(" N: 4133334444"));
    avanca(20);
    estado(10, 0, 255);
    troncos({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

    bina(2, QStringLiteral("4155556666"));
    estado(11, 9, 0, 2);
    troncos({0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    avanca(3);
    estado(11, 3, 252, 2);
    troncos({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    avanca(40);
    estado(11, 0, 255);
    troncos({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

    const auto c = chamadas();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].tipo, TipoNaoAtendida);
    EXPECT_EQ(c[0].ramal, 10);
    EXPECT_EQ(c[0].tronco, 1);
    EXPECT_EQ(c[0].numero, QStringLiteral("4133334444"));
    EXPECT_EQ(c[1].tipo, TipoRecebida);
    EXPECT_EQ(c[1].tronco, 2);
    EXPECT_EQ(c[1].numero, QStringLiteral("4155556666"));
    EXPECT_EQ(c[1].duracao, 40);

    // Once the programming says 4 trunks, that count rules again.
    Vek->Pabx.Programacoes.fbNumTroncos = 4;
    AtualizaTerminal();
    EXPECT_EQ(Qor->NumTroncos, 4);
    EXPECT_FALSE(TroncoValido(5));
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

    // An internal call of 12 s between extensions 10 and 11; AntesDoFim
    // runs just before they hang up.
    void interna(const std::function<void()>& AntesDoFim)
    {
        estado(10, 5, 0, 255, 11);
        estado(11, 6, 0, 255, 10);
        estado(10, 6, 0, 255, 11);
        avanca(12);
        AntesDoFim();
        estado(11, 0, 255);
        estado(10, 0, 255);
    }
    // The same call, ending while the database is closed.
    void terminaComBancoFechado()
    {
        interna([] { FechaBanco(); });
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

// Another session keeps the call log locked (another station's upgrade; on
// SQLite another instance's write) for longer than the program may wait: a
// call that ends meanwhile is not stored by waiting for the lock, which would
// hold every other call's frames. It waits in the queue and its journal, as
// for a lost server, even across an exit, and once the lock is over it is
// stored once, with the times it had.
TEST_P(LigacoesDiario, ChamadaQueTerminaComOLogTravadoEmOutraSessaoEsperaPelaRetentativa)
{
    ChamadasPendentes().DefineDiario(arquivo());
    {
        TravaEmOutraSessao outra(banco->pasta(), banco->config(),
                                 motor() == MotorBanco::PostgreSQL
                                     ? QStringList{QStringLiteral("BEGIN"),
                                                   QStringLiteral("LOCK TABLE CHAMADAS IN ACCESS EXCLUSIVE MODE")}
                                     : QStringList{QStringLiteral("BEGIN IMMEDIATE")},
                                 {}, 5000);
        ASSERT_TRUE(outra.Travada()) << outra.Erro().toStdString();
        interna([] {});
        EXPECT_FALSE(outra.Liberada()) << "the call's end waited for the lock";
        EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);
        EXPECT_TRUE(QFile::exists(arquivo()));
        EXPECT_TRUE(mensagens->shown().empty()) << "no box inside a frame handler";
    }
    reinicia();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);
    avanca(100);
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].duracao, 12);
    EXPECT_EQ(c[0].ramal, 11);
}

// The journal of waiting calls that all instances shared in an earlier
// version: the first instance to start takes it over, stores its calls once
// and removes it; another finds nothing to take.
TEST_P(LigacoesDiario, DiarioCompartilhadoDeOutraVersaoEhAcolhidoUmaVez)
{
    const QString proprio = ArquivoChamadasPendentes();
    const QString compartilhado = QFileInfo(proprio).absolutePath() + QStringLiteral("/ChamadasPendentes.dat");
    ASSERT_NE(proprio, compartilhado);
    ChamadasPendentes().DefineDiario(compartilhado);
    terminaComBancoFechado();
    ASSERT_TRUE(QFile::exists(compartilhado));
    ChamadasPendentes().Descarta();   // the old version ended

    ChamadasPendentes().DefineDiario(proprio,
                                     AcolheDiarioCompartilhado(QStringLiteral("ChamadasPendentes"), proprio));
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);
    EXPECT_FALSE(QFile::exists(compartilhado));
    EXPECT_TRUE(AcolheDiarioCompartilhado(QStringLiteral("ChamadasPendentes"), proprio + QStringLiteral("-outra"))
                    .isEmpty());
    AbreBanco(banco->pasta(), banco->config());
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_FALSE(QFile::exists(proprio));
    EXPECT_EQ(chamadas().size(), 1);
    ChamadasPendentes().Descarta();
    ChamadasPendentes().DefineDiario(proprio,
                                     AcolheDiarioCompartilhado(QStringLiteral("ChamadasPendentes"), proprio));
    ChamadasPendentes().TentaNovamente();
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


// A program that dies during calls: the journal of the calls in progress
// gives them back at the next start, held until the PBX's states tell what
// became of them.
class LigacoesEmAndamento : public TerminalAoVivoParam {
protected:
    void SetUp() override
    {
        TerminalAoVivoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DefineNotificadorTerminal([this](const QString& t) { avisos.append(t); });
        DiarioLigacoes().DefineDiario(diario());
    }
    void TearDown() override
    {
        DefineNotificadorTerminal({});
        TerminalAoVivoParam::TearDown();
    }
    QString diario() const { return config.filePath(QStringLiteral("LigacoesEmAndamento.dat")); }

    // Killed between two turns of the event loop: nothing of memory is kept,
    // no call is ended; then started again, not yet told any state. Espera:
    // the file of the rows that wait for their tickets, read as the start
    // reads it (before the calls in progress).
    void morreEReinicia(const QString& Espera = {})
    {
        QCoreApplication::processEvents();
        ChamadasPendentes().Descarta();
        DiarioLigacoes().Descarta();
        RecriaListaChamadas();
        IniciaTerminal();
        IniciaLigacoes();
        if (!Espera.isEmpty())
            ChamadasPendentes().DefineEsperaBilhetes(Espera);
        DiarioLigacoes().DefineDiario(diario());
        AtualizaTerminal();
    }
    // The ticket reading after a connection, and the PBX with no ticket left.
    void leituraSemBilhetes()
    {
        LeituraBilhetes().AoConectar();
        LeituraBilhetes().RecebeBilhete(Quadro(0xA5, Bytes({0, 0, 99})));
    }
    // An incoming call on trunk 0 answered at extension 10; returns its start.
    QDateTime atendeEntrante()
    {
        bina(0, QStringLiteral("33445566"));
        estado(10, 9, 0, 0);
        troncos({4, 0, 0, 0});
        avanca(4);
        const QDateTime inicio = agora;
        estado(10, 3, 252, 0);
        troncos({2, 0, 0, 0});
        EXPECT_EQ(ListaChamadas->Count(), 1);
        QCoreApplication::processEvents();
        return inicio;
    }

    QStringList avisos;
};

// The PBX shows the extension in another call: the held one ended while
// nobody watched. It ends when it was last seen alive (not at the restart,
// after a long outage) and is stored once, also across another restart.
TEST_P(LigacoesEmAndamento, TerminadaNaAusenciaESalvaUmaVezAteOUltimoMomentoVista)
{
    const QDateTime inicio = atendeEntrante();
    avanca(40);
    DiarioLigacoes().Grava(*ListaChamadas);   // the periodic "seen alive"
    avanca(20);
    morreEReinicia();
    avanca(3600);
    EXPECT_EQ(ListaChamadas->Count(), 0);
    // Another extension's state says nothing of it: it stays held, and in the file.
    estado(20, 0, 255);
    EXPECT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    EXPECT_TRUE(chamadas().isEmpty());
    morreEReinicia();
    ASSERT_EQ(DiarioLigacoes().Retidas().size(), 1u);

    troncos({0, 0, 0, 0});   // its trunk is free
    estado(10, 0, 255);
    // Until the tickets are read: the PBX may hold one of it.
    EXPECT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    EXPECT_TRUE(chamadas().isEmpty());
    leituraSemBilhetes();
    EXPECT_TRUE(DiarioLigacoes().Retidas().empty());
    EXPECT_EQ(ListaChamadas->Count(), 0);
    auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].tipo, TipoRecebida);
    EXPECT_EQ(r[0].ramal, 10);
    EXPECT_EQ(r[0].tronco, 0);
    EXPECT_EQ(r[0].numero, QStringLiteral("33445566"));
    EXPECT_EQ(r[0].inicio, inicio);
    EXPECT_EQ(r[0].duracao, 40);
    EXPECT_FALSE(QFile::exists(diario()));
    morreEReinicia();
    estado(10, 0, 255);
    EXPECT_EQ(chamadas().size(), 1);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// The durations of calls that a killed program held, each within a few
// seconds of the real one, however late the PBX reports them ended: a call
// that ended while the program was away takes the PBX's ticket of it; without
// a ticket, it ends when last seen alive, which the journal keeps within a
// few seconds. The idle state the PBX reports after the restart is no end.
TEST_P(LigacoesEmAndamento, DuracaoDeUmaChamadaQueAtravessaUmaMorte)
{
    // Seen alive 6 s into the call, then killed; the PBX reports the
    // extension idle long after: no ticket, so it ends 6 s in.
    QDateTime inicio = atendeEntrante();
    avanca(6);
    DiarioLigacoes().Grava(*ListaChamadas);
    morreEReinicia();
    avanca(300);
    estado(10, 0, 255);
    troncos({0, 0, 0, 0});
    leituraSemBilhetes();
    auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].inicio, inicio);
    EXPECT_EQ(r[0].duracao, 6);
    EXPECT_TRUE(DiarioLigacoes().Retidas().empty());

    // Ended while the program restarted, 26 s in: the extension is reported
    // idle first, then the PBX's ticket of it comes and gives its real end.
    avanca(60);
    inicio = atendeEntrante();
    avanca(5);
    morreEReinicia();
    avanca(21);
    ASSERT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    LeituraBilhetes().AoConectar();
    estado(10, 0, 255);
    troncos({0, 0, 0, 0});
    EXPECT_EQ(chamadas().size(), 1);
    LeituraBilhetes().RecebeBilhete(Quadro(
        0xA5, QByteArray(1, char(0))
                  + TSimuladorPabx::Bilhete(252, 10, 0, QStringLiteral("33445566"), false, inicio.addSecs(-1), 26)));
    ChamadasPendentes().TentaNovamente();
    EXPECT_TRUE(DiarioLigacoes().Retidas().empty());
    avanca(600);
    troncos({0, 0, 0, 0});   // the trunk free says nothing more of it
    estado(10, 0, 255);
    r = chamadas();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].duracao, 26);

    // Killed 40 s in, ended while away with no ticket: the journal had seen
    // it alive a moment before the kill.
    inicio = atendeEntrante();
    avanca(40);
    const QDateTime antes = QFileInfo(diario()).lastModified();
    ESPERA_QUE(QFileInfo(diario()).lastModified() > antes, 5000);
    morreEReinicia();
    avanca(14);
    troncos({0, 0, 0, 0});
    leituraSemBilhetes();
    r = chamadas();
    ASSERT_EQ(r.size(), 3);
    EXPECT_GE(r[2].duracao, 38);
    EXPECT_LE(r[2].duracao, 40);

    // Found ended once the reading is over: stored at once.
    inicio = atendeEntrante();
    avanca(12);
    DiarioLigacoes().Grava(*ListaChamadas);
    morreEReinicia();
    leituraSemBilhetes();
    avanca(50);
    estado(10, 0, 255);
    r = chamadas();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[3].duracao, 12);
}

// Killed while the mark of a call just stored was being appended to the
// file of the rows that wait for their tickets, at any byte of it (the
// journal of the calls in progress still holding the call): after the
// restart its ticket, the PBX's clock 40 min off and never told, meets the
// call's row. One row per call.
TEST_P(LigacoesEmAndamento, MortoAoGuardarAMarcaNaoDuplicaAChamada)
{
    const QString espera = config.filePath(QStringLiteral("EsperaBilhetes.dat"));
    const QString foto = config.filePath(QStringLiteral("LigacoesEmAndamento.foto"));
    qint64 tamanho = 1;   // of the mark's record, once known
    for (qint64 k = 0; k < tamanho; ++k) {
        SCOPED_TRACE(k);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        QFile::remove(espera);
        QFile::remove(foto);
        morreEReinicia(espera);
        // An earlier call's mark is in the file.
        recebidaAoVivo(20, 1, QStringLiteral("1122223333"), 5);
        QCoreApplication::processEvents();
        const qint64 antes = QFileInfo(espera).size();
        ASSERT_GT(antes, 0);

        const QDateTime inicio = atendeEntrante();
        avanca(40);
        DiarioLigacoes().Grava(*ListaChamadas);
        ASSERT_TRUE(QFile::copy(diario(), foto));
        troncos({0, 0, 0, 0});
        estado(10, 0, 255);
        QCoreApplication::processEvents();
        ASSERT_EQ(chamadas().size(), 2);
        tamanho = QFileInfo(espera).size() - antes;
        ASSERT_GT(tamanho, 0);

        // The kill: the record cut at byte k, the journal as it was.
        {
            QFile f(espera);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(antes + k));
        }
        QFile::remove(diario());
        ASSERT_TRUE(QFile::copy(foto, diario()));
        morreEReinicia(espera);
        RelogioPabx().Esquece();
        avanca(120);
        troncos({0, 0, 0, 0});
        estado(10, 0, 255);
        LeituraBilhetes().AoConectar();
        LeituraBilhetes().RecebeBilhete(Quadro(
            0xA5, QByteArray(1, char(0))
                      + TSimuladorPabx::Bilhete(252, 10, 0, QStringLiteral("33445566"), false,
                                                inicio.addSecs(-2400), 40)));
        ChamadasPendentes().TentaNovamente();
        estado(10, 0, 255);
        const auto r = chamadas();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[1].ramal, 10);
        EXPECT_EQ(r[1].inicio, inicio);
        EXPECT_EQ(r[1].duracao, 40);
        EXPECT_TRUE(DiarioLigacoes().Retidas().empty());
    }
    RelogioPabx().Esquece();
}

// Two instances on one database folder: each has its own journal of the
// calls in progress, so that one's calls ending leave the other's file; the
// file an earlier version shared is taken over once, by one of them.
TEST_P(LigacoesEmAndamento, CadaInstanciaTemSeuDiario)
{
    const QString d = ArquivoDiarioLigacoes();
    QString e;
    {
        VekScope outra(config.filePath(QStringLiteral("Vek.ini")), {QStringLiteral("vek"), QStringLiteral("/MULTI2")});
        outra->BaseDados = (**vek).BaseDados;
        e = ArquivoDiarioLigacoes();
    }
    ASSERT_NE(d, e);
    EXPECT_EQ(QFileInfo(d).absolutePath(), QFileInfo(e).absolutePath());
    EXPECT_EQ(d, ArquivoChamadasPendentes().replace(QStringLiteral("ChamadasPendentes"), QStringLiteral("LigacoesEmAndamento")));

    // D's call goes on when D is killed, seen alive 10 s in.
    DiarioLigacoes().DefineDiario(d);
    const QDateTime inicio = atendeEntrante();
    avanca(10);
    DiarioLigacoes().Grava(*ListaChamadas);
    morreEReinicia();
    DiarioLigacoes().Descarta();
    // E runs meanwhile: a call of its own starts and ends.
    DiarioLigacoes().DefineDiario(e);
    estado(20, 5, 0, 255, 21);
    estado(21, 6, 0, 255, 20);
    estado(20, 6, 0, 255, 21);
    ASSERT_TRUE(QFile::exists(e));
    avanca(5);
    estado(21, 0, 255);
    estado(20, 0, 255);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(e));
    ASSERT_TRUE(QFile::exists(d));
    // D starts again and finds it ended.
    DiarioLigacoes().DefineDiario(d);
    ASSERT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    avanca(5);
    estado(10, 0, 255);
    leituraSemBilhetes();
    auto r = chamadas();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].inicio, inicio);
    EXPECT_EQ(r[1].duracao, 10);

    // A journal of an earlier version under the shared name.
    const QString compartilhado = QFileInfo(d).absolutePath() + QStringLiteral("/LigacoesEmAndamento.dat");
    DiarioLigacoes().DefineDiario(compartilhado);
    atendeEntrante();
    morreEReinicia();
    DiarioLigacoes().Descarta();
    ASSERT_TRUE(QFile::exists(compartilhado));
    DiarioLigacoes().DefineDiario(d, AcolheDiarioCompartilhado(QStringLiteral("LigacoesEmAndamento"), d));
    EXPECT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    EXPECT_FALSE(QFile::exists(compartilhado));
    EXPECT_TRUE(AcolheDiarioCompartilhado(QStringLiteral("LigacoesEmAndamento"), e).isEmpty());
    // Killed again before the PBX said anything: still there at the next start.
    DiarioLigacoes().Descarta();
    DiarioLigacoes().DefineDiario(d, AcolheDiarioCompartilhado(QStringLiteral("LigacoesEmAndamento"), d));
    EXPECT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    estado(10, 0, 255);
    leituraSemBilhetes();
    EXPECT_EQ(chamadas().size(), 3);
}

// Two ordinary instances of one user on one database folder that do not see
// each other's instance lock (other runtime folders): the journals are held
// by a lock beside them, so the second takes a set of its own, says so in the
// log and never writes the first one's; once the first has ended, its
// journal is taken over. With every set held, an instance keeps none.
TEST_P(LigacoesEmAndamento, InstanciasDeUmNomeNaoDividemOsDiarios)
{
    QStringList log;
    static QStringList* registro = nullptr;
    registro = &log;
    const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        registro->append(m);
    });
    const auto trava = [](int Conjunto) {
        const QFileInfo f(TravaDiarios(Conjunto));
        return std::make_unique<InstanceLock>(f.completeBaseName(), f.path());
    };

    // The other instance started first and holds the plain names; it has a
    // call in progress in its journal.
    auto outra = trava(1);
    ASSERT_TRUE(outra->acquireAlone());
    const QString pasta = QFileInfo(TravaDiarios(1)).path();
    const QString daOutra = pasta + QStringLiteral("/LigacoesEmAndamento-") + IdentidadeInstancia() + QStringLiteral(".dat");
    DiarioLigacoes().DefineDiario(daOutra);
    atendeEntrante();
    DiarioLigacoes().Descarta();
    RecriaListaChamadas();
    ASSERT_TRUE(QFile::exists(daOutra));
    const QByteArray seu = [&] {
        QFile f(daOutra);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // This one takes the next set, for every journal, and says so.
    EXPECT_EQ(ConjuntoDiarios(), 2);
    for (const auto& [nome, arquivo] :
         {std::pair{QStringLiteral("LigacoesEmAndamento"), ArquivoDiarioLigacoes()},
          std::pair{QStringLiteral("ChamadasPendentes"), ArquivoChamadasPendentes()},
          std::pair{QStringLiteral("EventosPendentes"), ArquivoDiarioInstancia(QStringLiteral("EventosPendentes"))}})
        EXPECT_EQ(arquivo, pasta + u'/' + nome + u'-' + IdentidadeInstancia() + QStringLiteral("-2.dat"));
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("em uso por outra instância"))) << log.join(u'\n').toStdString();
    const QString meu = ArquivoDiarioLigacoes();
    // Its start takes over nothing the other holds.
    EXPECT_TRUE(AcolheDiarioCompartilhado(QStringLiteral("LigacoesEmAndamento"), meu).isEmpty());
    DiarioLigacoes().DefineDiario(meu);
    EXPECT_TRUE(DiarioLigacoes().Retidas().empty());
    // Its own calls come and go in its own file.
    estado(20, 5, 0, 255, 21);
    estado(21, 6, 0, 255, 20);
    estado(20, 6, 0, 255, 21);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(meu));
    avanca(35);
    estado(21, 0, 255);
    estado(20, 0, 255);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(meu));
    {
        QFile f(daOutra);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), seu);
    }
    auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].duracao, 35);

    // The other one ends, its call still in its journal: the next start of
    // this one takes it over, once.
    outra.reset();
    const QString acolhido = AcolheDiarioCompartilhado(QStringLiteral("LigacoesEmAndamento"), meu);
    EXPECT_EQ(acolhido, meu + QStringLiteral(".anterior"));
    EXPECT_FALSE(QFile::exists(daOutra));
    DiarioLigacoes().DefineDiario(meu, acolhido);
    EXPECT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    EXPECT_FALSE(QFile::exists(acolhido));
    EXPECT_TRUE(AcolheDiarioCompartilhado(QStringLiteral("LigacoesEmAndamento"), meu).isEmpty());

    // Every set held elsewhere: no journal at all, and the log says why.
    QTemporaryDir cheia;
    const QString base = Vek->BaseDados;
    Vek->BaseDados = cheia.path();
    std::vector<std::unique_ptr<InstanceLock>> outras;
    for (int n = 1; n <= MaximoConjuntosDiarios; ++n) {
        outras.push_back(trava(n));
        ASSERT_TRUE(outras.back()->acquireAlone()) << n;
    }
    log.clear();
    EXPECT_EQ(ConjuntoDiarios(), 0);
    EXPECT_TRUE(ArquivoChamadasPendentes().isEmpty());
    EXPECT_TRUE(AcolheDiarioCompartilhado(QStringLiteral("ChamadasPendentes"), ArquivoChamadasPendentes()).isEmpty());
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("não guarda diários"))) << log.join(u'\n').toStdString();
    Vek->BaseDados = base;
    qInstallMessageHandler(anterior);
}

// The PBX shows the extension still talking on the trunk: the call is
// followed again from its own start and stored once when it ends.
TEST_P(LigacoesEmAndamento, AindaEmCursoContinuaComOInicioOriginal)
{
    const QDateTime inicio = atendeEntrante();
    avanca(20);
    morreEReinicia();
    avanca(30);
    troncos({2, 0, 0, 0});   // the trunk busy tells nothing of the extension
    EXPECT_EQ(DiarioLigacoes().Retidas().size(), 1u);
    estado(10, 3, 252, 0);
    ASSERT_EQ(ListaChamadas->Count(), 1);
    EXPECT_EQ(ListaChamadas->PegaChamada(0)->Inicio(), inicio);
    EXPECT_TRUE(DiarioLigacoes().Retidas().empty());
    EXPECT_TRUE(chamadas().isEmpty());
    // Dies again while it goes on: the journal still holds it.
    avanca(10);
    morreEReinicia();
    estado(10, 3, 252, 0);
    ASSERT_EQ(ListaChamadas->Count(), 1);
    avanca(40);
    estado(10, 0, 255);
    troncos({0, 0, 0, 0});
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].inicio, inicio);
    EXPECT_EQ(r[0].duracao, 100);
    EXPECT_FALSE(QFile::exists(diario()));
}

// Other kinds of call and other news from the PBX.
TEST_P(LigacoesEmAndamento, TroncoLivreOuOutroRamalDizemOFimDaChamada)
{
    // An outgoing call on trunk 2, and an internal call 30-31.
    estado(12, 3, 0, 2);
    bina(2, QStringLiteral("33335555"));
    estado(12, 3, 0, 2);
    const QDateTime saida = ListaChamadas->LocalizaRamal(12)->Inicio();
    estado(30, 5, 0, 255, 31);
    estado(31, 6, 0, 255, 30);
    estado(30, 6, 0, 255, 31);
    ASSERT_EQ(ListaChamadas->Count(), 2);
    avanca(25);
    morreEReinicia();
    avanca(600);
    // The trunk is free: the outgoing call is over, whatever 12 shows later.
    troncos({0, 0, 0, 0});
    leituraSemBilhetes();
    auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].tipo, TipoEfetuada);
    EXPECT_EQ(r[0].inicio, saida);
    EXPECT_EQ(r[0].duracao, 25);
    // Extension 31 still talks to 30: the internal call goes on.
    estado(31, 6, 0, 255, 30);
    EXPECT_EQ(ListaChamadas->Count(), 1);
    EXPECT_TRUE(DiarioLigacoes().Retidas().empty());
    avanca(5);
    estado(31, 0, 255);
    estado(30, 0, 255);
    r = chamadas();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].tipo, TipoInterna);
    EXPECT_EQ(r[1].duracao, 630);
}

// A damaged journal is reported and kept aside; one that cannot be read at
// all is reported and left as it is; neither stops the calls of this run.
TEST_P(LigacoesEmAndamento, DiarioDanificadoOuIlegivelEAvisadoENaoDerrubaNada)
{
    atendeEntrante();
    QCoreApplication::processEvents();
    QFile f(diario());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray dados = f.readAll();
    f.close();
    for (const QByteArray& estrago : {QByteArray("não é um diário"), dados.left(dados.size() - 7),
                                      dados.left(6) + QByteArray(40, '\xff')}) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(estrago);
        f.close();
        avisos.clear();
        morreEReinicia();
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("está danificado e foi guardado como"))) << avisos[0].toStdString();
        EXPECT_TRUE(DiarioLigacoes().Retidas().empty());
        const QStringList aParte = QDir(config.path()).entryList({QStringLiteral("LigacoesEmAndamento.dat.danificado-*")});
        ASSERT_EQ(aParte.size(), 1);
        EXPECT_TRUE(QFile::remove(config.filePath(aParte[0])));
        // The calls of this run go into a new file.
        estado(10, 3, 252, 0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFile::exists(diario()));
        avanca(1);
    }
    // A folder where the file should be: nothing read, nothing written over.
    estado(10, 0, 255);
    QCoreApplication::processEvents();
    ASSERT_FALSE(QFile::exists(diario()));
    ASSERT_TRUE(QDir().mkpath(diario()));
    avisos.clear();
    morreEReinicia();
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Erro ao ler as ligações em andamento."))) << avisos[0].toStdString();
    atendeEntrante();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo(diario()).isDir());
}

VEK_NOS_DOIS_MOTORES(Ligacoes);
VEK_NOS_DOIS_MOTORES(LigacoesDiario);
VEK_NOS_DOIS_MOTORES(LigacoesEmAndamento);

} // namespace
