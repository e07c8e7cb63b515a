#include "TerminalAoVivoTeste.h"
#include "LimiteDeArquivo.h"
#include "core/db/XQuery.h"
#include "calls/Chamada.h"
#include "calls/ListaChamadas.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/LeituraBilhetes.h"
#include "core/db/BancoDados.h"
#include "calls/RelogioPabx.h"
#include "pbx/DataHora.h"
#include "platform/Clock.h"
#include "platform/VekError.h"

#include <QCoreApplication>
#include <QDir>

#include "tools/pbxsim/ComandosSimulador.h"
#include "tools/pbxsim/SimuladorPabx.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

using Bilhetes = TerminalAoVivoParam;

// A ticket frame: the count left, then the ticket.
TBuffer bilhete(quint8 restantes, const QByteArray& dados)
{
    return Quadro(0xA5, QByteArray(1, char(restantes)) + dados);
}

// The simulator's "registro interna" takes the other extension's number as
// Vek shows it: 205 is extension index 5, and comes back as 205.
TEST_P(Bilhetes, RegistroInternaDoSimuladorTomaONumeroDoRamal)
{
    TSimuladorPabx sim;
    TComandosSimulador comandos(sim);
    EXPECT_EQ(comandos.Executa(QStringLiteral("registro interna 3 - 205 30/03/2024 14:05:07 40")).last(),
              QStringLiteral("OK"));
    for (const char* fora : {"registro interna 3 - 5 30/03/2024 14:05:07", "registro interna 3 - 944 30/03/2024 14:05:07"})
        EXPECT_TRUE(comandos.Executa(QString::fromLatin1(fora)).last().startsWith(QStringLiteral("ERRO"))) << fora;
    ASSERT_EQ(sim.BilhetesGuardados.size(), size_t(1));
    LeituraBilhetes().RecebeBilhete(bilhete(0, sim.BilhetesGuardados.front()));
    ChamadasPendentes().TentaNovamente();
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].tipo, TipoInterna);
    EXPECT_EQ(r[0].ramal, 3);
    EXPECT_EQ(r[0].numero, QStringLiteral("205"));
    TXQuery q(QStringLiteral("SELECT RAMALA FROM CHAMADAS"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 5);
}

TEST_P(Bilhetes, DecodificaEGuardaComoAsRegrasMandam)
{
    const QDateTime inicio(QDate(2024, 3, 30), QTime(14, 5, 7));
    struct Caso {
        quint8 tipo;
        bool naoAtendida;
        int tipoGuardado;
        QString numero;
    };
    const Caso casos[] = {
        {0, false, TipoEfetuada, QStringLiteral("4133334444")},
        {252, false, TipoRecebida, QStringLiteral("4133334444")},
        {252, true, TipoNaoAtendida, QStringLiteral("4133334444")},
        {1, false, TipoInterna, QStringLiteral("215")},   // extension index 15, logical 215
    };
    int i = 0;
    for (const Caso& c : casos) {
        const QByteArray d = TSimuladorPabx::Bilhete(c.tipo, quint16(10 + i), 2,
                                                      c.tipo == 1 ? QStringLiteral("15") : c.numero, c.naoAtendida,
                                                      inicio.addSecs(600 * i), 95);
        LeituraBilhetes().RecebeBilhete(bilhete(9, d));
        ++i;
    }
    EXPECT_EQ(Vek->BilhetesPendentes, 9);
    ChamadasPendentes().TentaNovamente();
    ASSERT_EQ(ChamadasPendentes().Quantidade(), 0);
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r[k].tipo, casos[k].tipoGuardado);
        EXPECT_EQ(r[k].ramal, 10 + k);
        EXPECT_EQ(r[k].tronco, 2);
        EXPECT_EQ(r[k].numero, casos[k].numero);
        EXPECT_EQ(r[k].inicio, inicio.addSecs(600 * k));
        EXPECT_EQ(r[k].duracao, 95);
    }

    // The same tickets again (a reading repeated): nothing twice.
    i = 0;
    for (const Caso& c : casos) {
        LeituraBilhetes().RecebeBilhete(bilhete(
            1, TSimuladorPabx::Bilhete(c.tipo, quint16(10 + i), 2, c.tipo == 1 ? QStringLiteral("15") : c.numero,
                                       c.naoAtendida, inicio.addSecs(600 * i), 95)));
        ++i;
    }
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(chamadas().size(), 4);
}

TEST_P(Bilhetes, DataInvalidaNaoGuardaMasContaEOFimEncerraALeitura)
{
    QByteArray d = TSimuladorPabx::Bilhete(0, 10, 1, QStringLiteral("33445566"), false,
                                           QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 30);
    d[16] = char(31);   // day 31 of February
    d[17] = char(2);
    LeituraBilhetes().RecebeBilhete(bilhete(5, d));
    EXPECT_EQ(Vek->BilhetesPendentes, 5);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_EQ(Vek->LeituraBilhetesConcluida, 0);
    d[16] = char(1);
    d[17] = char(3);
    LeituraBilhetes().RecebeBilhete(bilhete(0, d));
    EXPECT_EQ(Vek->BilhetesPendentes, 0);
    EXPECT_EQ(Vek->LeituraBilhetesConcluida, 1);
}

// A ticket that cannot be read says so and leaves the count of those left
// and the end of the reading as they were, even when it says none is left:
// the next poll's answer tells. Whatever kind of ticket it is.
TEST_P(Bilhetes, BilheteIlegivelNaoMudaAContaNemEncerraALeitura)
{
    const QByteArray chamada = TSimuladorPabx::Bilhete(0, 10, 1, QStringLiteral("33445566"), false,
                                                       QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 30);
    QByteArray evento = chamada;
    evento[1] = 'W';   // a non-call kind: the event decoder's
    struct Caso {
        const char* nome;
        QByteArray dados;
    };
    const Caso casos[] = {
        {"bilhete de chamada cortado", chamada.left(10)},
        {"bilhete de evento que o decodificador recusa", evento},
    };
    QStringList avisos;
    DefineNotificadorTerminal([&](const QString& t) { avisos << t; });
    GanchosLigacoes().RecebeBilheteEvento = [](const TBuffer&) { throw VekError(QStringLiteral("evento ilegível")); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        avisos.clear();
        Vek->BilhetesPendentes = 5;
        Vek->LeituraBilhetesConcluida = 0;
        LeituraBilhetes().RecebeBilhete(bilhete(0, c.dados));
        EXPECT_EQ(Vek->BilhetesPendentes, 5);
        EXPECT_EQ(Vek->LeituraBilhetesConcluida, 0);
        EXPECT_TRUE(avisos.join(u'\n').contains(QStringLiteral("Erro ao receber bilhete"))) << avisos.join(u'\n').toStdString();
        EXPECT_TRUE(mensagens->shown().empty()) << "no box inside a frame handler";
    }
    GanchosLigacoes().RecebeBilheteEvento = {};
    DefineNotificadorTerminal({});
    // The next answer ends it.
    LeituraBilhetes().RecebeBilhete(bilhete(0, chamada));
    EXPECT_EQ(Vek->BilhetesPendentes, 0);
    EXPECT_EQ(Vek->LeituraBilhetesConcluida, 1);
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(chamadas().size(), 1);
}

// The simulated PBX keeps a ticket of every part of a trunk call it carried,
// timed by its own clock, ten seconds between one command and the next.
TEST_P(Bilhetes, SimuladorGuardaUmBilheteDeCadaParte)
{
    struct Esperado {
        int tipo, ramal, tronco;
        int inicio;    // seconds after the first command
        int duracao;
    };
    struct Caso {
        const char* nome;
        QStringList comandos;
        std::vector<Esperado> bilhetes;
    };
    const QString n = QStringLiteral("4133334444");
    const Caso casos[] = {
        {"atendida", {"toca 10 1 N", "atende 10 1", "desliga 10 1"}, {{TipoRecebida, 10, 1, 10, 10}}},
        {"nao atendida", {"toca 10 1 N", "desliga 10 1"}, {{TipoNaoAtendida, 10, 1, 0, 10}}},
        {"transferida", {"toca 10 1 N", "atende 10 1", "transfere 10 12 1", "desliga 12 1"},
         {{TipoRecebida, 10, 1, 10, 10}, {TipoRecebida, 12, 1, 20, 10}}},
        {"cega, o chamador desiste", {"toca 10 1 N", "atende 10 1", "cega 10 12 1", "desliga 12 1"},
         {{TipoRecebida, 10, 1, 10, 10}, {TipoNaoAtendida, 12, 1, 20, 10}}},
        {"captura", {"toca 10 1 N", "capta 14 1", "desliga 14 1"}, {{TipoRecebida, 14, 1, 10, 10}}},
        {"sainte", {"disca 10 2 N", "desliga 10 2"}, {{TipoEfetuada, 10, 2, 0, 10}}},
        {"o chamador desliga na consulta", {"toca 10 1 N", "atende 10 1", "consulta 10 12", "desliga - 1", "desliga 10"},
         {{TipoRecebida, 10, 1, 10, 20}}},
        {"relogio do PABX 2 s atras", {"desvio -2", "toca 10 1 N", "atende 10 1", "desliga 10 1", "desvio 0"},
         {{TipoRecebida, 10, 1, 18, 10}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TSimuladorPabx sim;
        TComandosSimulador comandos(sim);
        const QDateTime t0 = agora;
        for (const QString& c : k.comandos) {
            EXPECT_EQ(comandos.Executa(QString(c).replace(QStringLiteral(" N"), u' ' + n)).last(), QStringLiteral("OK"))
                << c.toStdString();
            avanca(10);
        }
        ASSERT_EQ(sim.BilhetesGuardados.size(), k.bilhetes.size());
        for (size_t i = 0; i < k.bilhetes.size(); ++i) {
            const Esperado& e = k.bilhetes[i];
            const auto d = DecodificaBilhete(bilhete(0, sim.BilhetesGuardados[i]));
            ASSERT_TRUE(d && d->Valida);
            const TChamada& c = *d->Chamada;
            EXPECT_EQ(c.Tipo, e.tipo) << i;
            EXPECT_EQ(c.Ramal, e.ramal) << i;
            EXPECT_EQ(c.Tronco, e.tronco) << i;
            EXPECT_EQ(c.Numero.toStdString(), n.toStdString()) << i;
            EXPECT_EQ(c.Inicio(), t0.addSecs(e.inicio)) << i;
            EXPECT_EQ(c.Duracao, e.duracao) << i;
        }
    }
}

// The PBX deletes a ticket once handed out: one handed out after the reading
// that followed the connection (a later poll) is stored all the same.
TEST_P(Bilhetes, BilheteDepoisDaPrimeiraLeituraTambemEhGuardado)
{
    Vek->LeituraBilhetesConcluida = 1;
    for (int i = 0; i < 3; ++i)
        LeituraBilhetes().RecebeBilhete(bilhete(
            quint8(2 - i), TSimuladorPabx::Bilhete(0, 10, 1, QStringLiteral("3344556%1").arg(i), false,
                                                   QDateTime(QDate(2024, 3, 1), QTime(9, i)), 30)));
    EXPECT_EQ(chamadas().size(), 3);
}

// Two tickets of one extension and trunk that overlap in time tell of one
// call; a second call that began after the first ended is stored too, even a
// few seconds later and with the same or a shorter number.
TEST_P(Bilhetes, SoAMesmaChamadaEhRepetida)
{
    const QDateTime t0(QDate(2024, 3, 1), QTime(9, 0, 0));
    struct Par {
        const char* nome;
        QString numero1, numero2;
        int duracao1;   // of the first, in seconds
        int segundos;   // between the two starts
        quint8 tronco2;
        int guardadas;
    };
    const QString n = QStringLiteral("4133334444");
    const Par pares[] = {
        {"mesmo chamador 8 s depois, a primeira acabada", n, n, 3, 8, 1, 2},
        // Redialled as the first ended: each ticket a row of its own.
        {"mesmo chamador 1 s depois do fim", n, n, 10, 11, 1, 2},
        {"mesmo chamador 2 s depois do fim", n, n, 10, 12, 1, 2},
        {"mesmo chamador no instante do fim", n, n, 10, 10, 1, 2},
        {"mesmo chamador 2 s depois, sobrepostas", n, n, 30, 2, 1, 1},
        {"numero contido, sobrepostas", QStringLiteral("5508001234"), QStringLiteral("0800123"), 30, 5, 1, 1},
        {"numero contido, a primeira acabada", QStringLiteral("5508001234"), QStringLiteral("0800123"), 3, 6, 1, 2},
        {"sem numero, a primeira acabada", n, QString(), 3, 6, 1, 2},
        {"mesma chamada em outro tronco", n, n, 30, 0, 2, 2},
        {"a mesma chamada", n, n, 30, 0, 1, 1},
    };
    Vek->ConfChamadas.SalvarSemNumero = true;
    for (const Par& p : pares) {
        SCOPED_TRACE(p.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        LeituraBilhetes().RecebeBilhete(
            bilhete(1, TSimuladorPabx::Bilhete(252, 10, 1, p.numero1, false, t0, p.duracao1)));
        LeituraBilhetes().RecebeBilhete(
            bilhete(0, TSimuladorPabx::Bilhete(252, 10, p.tronco2, p.numero2, false, t0.addSecs(p.segundos), 30)));
        EXPECT_EQ(chamadas().size(), p.guardadas);
    }
}

// A call followed live and its ticket are one row, whichever comes first,
// with the PBX's start and duration: the ticket read while the extension is
// still off the hook (the far end hung up first) waits for the call to end,
// also with the PBX's clock an hour off and never told; and a ticket that
// tells more than a live call cut short.
TEST_P(Bilhetes, AoVivoEBilheteSaoUmaLinhaComOsTemposDoPabx)
{
    const QString n = QStringLiteral("1122223333");
    for (const int relogio : {0, -3600}) {
        SCOPED_TRACE(relogio);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        IniciaLigacoes();
        // Answered at extension 10 on trunk 1; the far end hangs up after 40 s.
        bina(1, n);
        troncos({0, 2, 0, 0});
        estado(10, 3, 252, 1);
        const QDateTime inicio = agora;
        avanca(40);
        progresso(1, 5);
        troncos({0, 0, 0, 0});
        LeituraBilhetes().RecebeBilhete(
            bilhete(0, TSimuladorPabx::Bilhete(252, 10, 1, n, false, inicio.addSecs(relogio - 1), 41)));
        ChamadasPendentes().TentaNovamente();
        EXPECT_EQ(chamadas().size(), 0);
        ASSERT_EQ(ChamadasPendentes().Aguardando(), 1);
        avanca(6);
        estado(10, 0, 255);
        // The end of the turn.
        QCoreApplication::processEvents();
        ChamadasPendentes().TentaNovamente();
        const auto r = chamadas();
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
        EXPECT_LE(std::abs(r[0].inicio.secsTo(inicio)), 1);
        EXPECT_EQ(r[0].duracao, 41);
    }

    // A ticket that waits for a call that goes without ending here (the link
    // started again) is stored on its own at the next look.
    TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
    IniciaLigacoes();
    troncos({0, 2, 0, 0});
    estado(10, 3, 252, 1);
    avanca(10);
    LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 10, 1, n, false, agora.addSecs(-10), 10)));
    ChamadasPendentes().TentaNovamente();
    ASSERT_EQ(ChamadasPendentes().Aguardando(), 1);
    RecriaListaChamadas();
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(chamadas().size(), 1);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    estado(10, 0, 255);
    troncos({0, 0, 0, 0});

    // Followed live for 8 s only; the PBX saw 25.
    TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
    avanca(60);
    troncos({0, 2, 0, 0});
    estado(10, 3, 252, 1);
    const QDateTime outro = agora;
    avanca(8);
    estado(10, 0, 255);
    troncos({0, 0, 0, 0});
    ASSERT_EQ(chamadas().size(), 1);
    LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 10, 1, n, false, outro, 25)));
    ChamadasPendentes().TentaNovamente();
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].inicio, outro);
    EXPECT_EQ(r[0].duracao, 25);
}

// The program ends and starts again (what it held in memory gone, its files
// kept) between a call followed live and the reading of the call's ticket,
// once or twice: one row with the PBX's start and duration, whatever the
// PBX's clock, told or not.
TEST_P(Bilhetes, BilheteLidoDepoisDeReinicioEncontraAChamadaAoVivo)
{
    const QString arquivo = config.filePath(QStringLiteral("EsperaBilhetes.dat"));
    const QString n = QStringLiteral("1122223333");
    const auto reinicia = [&] {
        ChamadasPendentes().Descarta();
        IniciaLigacoes();
        ChamadasPendentes().DefineEsperaBilhetes(arquivo);
    };
    for (const int relogio : {0, -2400, 45}) {
        for (const int reinicios : {1, 2}) {
            SCOPED_TRACE(testing::Message() << relogio << " s, " << reinicios << " reinício(s)");
            TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
            reinicia();
            avanca(600);
            const QDateTime inicio = recebidaAoVivo(10, 1, n, 5);
            ASSERT_EQ(chamadas().size(), 1);
            for (int i = 0; i < reinicios; ++i)
                reinicia();
            avanca(20);
            LeituraBilhetes().RecebeBilhete(
                bilhete(0, TSimuladorPabx::Bilhete(252, 10, 1, n, false, inicio.addSecs(relogio), 6)));
            ChamadasPendentes().TentaNovamente();
            const auto r = chamadas();
            ASSERT_EQ(r.size(), 1);
            EXPECT_EQ(r[0].inicio, inicio);
            EXPECT_EQ(r[0].duracao, 6);
            EXPECT_TRUE(ChamadasPendentes().EsperaBilhetes().Vazia());
        }
    }
}

// With the PBX's clock an hour off and never told, an offset learnt from the
// calls before a restart still lets the tickets handed out again after it (the
// last poll was never answered) meet their rows: a call followed live and a
// call made while nobody listened.
TEST_P(Bilhetes, BilheteRepetidoDepoisDeReinicioNaoDuplica)
{
    const QString arquivo = config.filePath(QStringLiteral("EsperaBilhetes.dat"));
    ChamadasPendentes().DefineEsperaBilhetes(arquivo);
    const QString n = QStringLiteral("1122223333");
    const QDateTime inicio = recebidaAoVivo(10, 1, n, 40);
    ASSERT_EQ(chamadas().size(), 1);
    const QByteArray seguida = TSimuladorPabx::Bilhete(252, 10, 1, n, false, inicio.addSecs(-3600), 40);
    const QByteArray semOPrograma
        = TSimuladorPabx::Bilhete(0, 12, 2, QStringLiteral("33335555"), false, inicio.addSecs(60 - 3600), 30);
    LeituraBilhetes().RecebeBilhete(bilhete(1, seguida));
    LeituraBilhetes().RecebeBilhete(bilhete(0, semOPrograma));
    auto r = chamadas();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].inicio, inicio);
    EXPECT_EQ(r[1].inicio, inicio.addSecs(60));

    ChamadasPendentes().Descarta();
    IniciaLigacoes();
    ChamadasPendentes().DefineEsperaBilhetes(arquivo);
    avanca(600);
    Vek->LeituraBilhetesConcluida = 0;
    LeituraBilhetes().RecebeBilhete(bilhete(1, seguida));
    LeituraBilhetes().RecebeBilhete(bilhete(0, semOPrograma));
    r = chamadas();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].inicio, inicio);
    EXPECT_EQ(r[0].duracao, 40);
    EXPECT_EQ(r[1].inicio, inicio.addSecs(60));
}

// A record damaged in the middle of the file of the rows that wait for their
// tickets costs that row alone: after a restart, the ticket of a call whose
// mark came after it still meets the call's row, the PBX's clock 40 min off
// and never told.
TEST_P(Bilhetes, MarcaDanificadaNoMeioNaoDuplicaAsSeguintes)
{
    const QString arquivo = config.filePath(QStringLiteral("EsperaBilhetes.dat"));
    const QString n = QStringLiteral("1122223333");
    ChamadasPendentes().DefineEsperaBilhetes(arquivo);
    std::vector<QDateTime> inicios;
    std::vector<qint64> fins;
    for (quint16 ramal : {10, 11, 12}) {
        avanca(60);
        inicios.push_back(recebidaAoVivo(ramal, 1, n, 20));
        fins.push_back(QFileInfo(arquivo).size());
    }
    ASSERT_EQ(chamadas().size(), 3);
    {
        // A byte in the middle of the second call's record.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 p = (fins[0] + fins[1]) / 2;
        ASSERT_TRUE(f.seek(p));
        char b = 0;
        ASSERT_TRUE(f.getChar(&b));
        ASSERT_TRUE(f.seek(p));
        ASSERT_TRUE(f.putChar(char(b ^ 0x5a)));
    }
    ChamadasPendentes().Descarta();
    RelogioPabx().Esquece();
    IniciaLigacoes();
    ChamadasPendentes().DefineEsperaBilhetes(arquivo);
    avanca(600);
    LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 12, 1, n, false, inicios[2].addSecs(-2400), 20)));
    ChamadasPendentes().TentaNovamente();
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[2].ramal, 12);
    EXPECT_EQ(r[2].inicio, inicios[2]);
    EXPECT_EQ(QDir(config.path()).entryList({QStringLiteral("EsperaBilhetes.dat.danificado-*")}).size(), 1);
    RelogioPabx().Esquece();
}

// An offset of the PBX's clock that the PBX has since left (its clock set
// right at the PBX, the program not told) carries no ticket onto another
// call, in the run that saw it or after a restart: a ticket met by its own
// call followed live at one offset is not moved by an older one, and a
// call made while nobody listened is not joined to an earlier, longer call
// it would fall inside of.
TEST_P(Bilhetes, DesvioDeixadoPeloRelogioDoPabxNaoLevaBilheteAOutraChamada)
{
    const QString arquivo = config.filePath(QStringLiteral("EsperaBilhetes.dat"));
    const QString n = QStringLiteral("1122223333");
    struct Caso {
        const char* nome;
        int adiante;      // s the PBX's clock ran ahead, seen by a call
        int duracaoY;     // the next call followed live, its ticket met at once
        bool reinicio;    // the program started again before the last ticket
        bool semOPrograma;// a call 70 min after Y's start, made while nobody listened
        int tarde = 0;    // s the live tracking saw Y begin late (a loaded machine)
    };
    const Caso casos[] = {
        {"uma hora adiante, depois uma chamada sem o programa", 3600, 1800, false, true},
        {"uma hora adiante, reinicio, depois uma chamada sem o programa", 3600, 1800, true, true},
        {"um minuto adiante, a chamada seguinte ao vivo", 60, 90, false, false},
        // Off by more than the tolerance at the offset the PBX is at now, and
        // overlapping the row at the one it left: the nearer offset wins.
        {"um minuto adiante, a chamada seguinte vista 5 s tarde", 60, 100, false, false, 5},
        {"um minuto adiante, a chamada seguinte vista 7 s tarde", 60, 100, false, false, 7},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        QFile::remove(arquivo);
        ChamadasPendentes().Descarta();
        RelogioPabx().Esquece();
        IniciaLigacoes();
        ChamadasPendentes().DefineEsperaBilhetes(arquivo);
        Vek->LeituraBilhetesConcluida = 1;
        avanca(600);
        // Seen by a call: the offset is learnt.
        const QDateTime w = recebidaAoVivo(5, 2, n, 10);
        LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 5, 2, n, false, w.addSecs(k.adiante), 10)));
        ChamadasPendentes().TentaNovamente();
        ASSERT_EQ(RelogioPabx().Desvios().first(), -k.adiante);
        // Then set right at the PBX.
        avanca(60);
        const QDateTime y = agora;
        avanca(k.tarde);
        recebidaAoVivo(3, 1, n, k.duracaoY - k.tarde);
        LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 3, 1, n, false, y, k.duracaoY)));
        ChamadasPendentes().TentaNovamente();
        std::vector<std::pair<QDateTime, int>> esperadas{{w, 10}, {y, k.duracaoY}};
        if (k.semOPrograma) {
            if (k.reinicio) {
                ChamadasPendentes().Descarta();
                RelogioPabx().Esquece();
                IniciaLigacoes();
                ChamadasPendentes().DefineEsperaBilhetes(arquivo);
            }
            const QDateTime x = y.addSecs(70 * 60 + 16);
            agora = x.addSecs(300);
            LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 3, 1, n, false, x, 120)));
            ChamadasPendentes().TentaNovamente();
            esperadas.push_back({x, 120});
        }
        const auto r = chamadas();
        EXPECT_EQ(r.size(), esperadas.size());
        for (size_t i = 0; i < esperadas.size() && i < size_t(r.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r[int(i)].inicio, esperadas[i].first);
            EXPECT_EQ(r[int(i)].duracao, esperadas[i].second);
        }
    }
    RelogioPabx().Esquece();
}

// The program's own clock and its monotonic clock move together (time
// passes) unless a case moves the wall clock alone; a program started again
// sees nothing of what its clock did while it was off.
class RelogiosJuntos {
public:
    explicit RelogiosJuntos(const QDateTime& Agora) : agora_(Agora)
    {
        Clock::setMonotonicSource([this] { return agora_.toMSecsSinceEpoch() - corrigido_ * 1000; });
    }
    ~RelogiosJuntos() { Clock::setMonotonicSource({}); }
    // The wall clock set `Segundos` off with no time passing.
    void corrige(qint64 Segundos) { corrigido_ += Segundos; }

private:
    const QDateTime& agora_;
    qint64 corrigido_ = 0;
};

// A call X of extension 3 on trunk 1 whose ticket never comes (lost, or taken
// by a station that bills), then a call Y of the same extension, trunk and
// number within a second of X's length, the PBX's clock off and never told.
// In every order of Y and its ticket (the far end hanging up first: the
// ticket is read while the extension is still off the hook), with or without
// a restart between them, Y's ticket meets Y's row, X's row stays as it was
// and waits no longer, and no offset is learnt from the two; a call of
// another extension then shows the offset, and a later call of X's
// extension, trunk, number and length made while nobody listened is stored
// on its own at its time.
TEST_P(Bilhetes, ChamadaAnteriorSemBilheteNaoTomaOBilheteDaSeguinte)
{
    const QString arquivo = config.filePath(QStringLiteral("EsperaBilhetes.dat"));
    const QString n = QStringLiteral("1122223333");
    const RelogiosJuntos relogios(agora);
    const auto reinicia = [&] {
        ChamadasPendentes().Descarta();
        IniciaLigacoes();
        ChamadasPendentes().DefineEsperaBilhetes(arquivo);
    };
    struct Caso {
        const char* nome;
        int adiante;        // s the PBX's clock runs ahead of the program's
        bool bilheteAntes;  // Y's ticket read before Y's extension hangs up
        bool reinicio;      // the program started again between Y and its ticket
    };
    const Caso casos[] = {
        {"ligacao e depois o bilhete", 60, false, false},
        {"ligacao, reinicio e o bilhete", 60, false, true},
        {"ligacao, reinicio e o bilhete, PABX 200 s adiante", 200, false, true},
        {"ligacao, reinicio e o bilhete, PABX 60 s atras", -60, false, true},
        {"bilhete antes do ramal desligar", 60, true, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        QFile::remove(arquivo);
        reinicia();
        Vek->LeituraBilhetesConcluida = 1;
        avanca(600);
        recebidaAoVivo(3, 1, n, 6);
        ASSERT_EQ(chamadas().size(), 1);
        const Linha linhaX = chamadas()[0];
        avanca(200);
        QDateTime y;
        const QByteArray bilheteY = TSimuladorPabx::Bilhete(252, 3, 1, n, false, agora.addSecs(k.adiante), 7);
        if (k.bilheteAntes) {
            bina(1, n);
            troncos({0, 2, 0, 0});
            estado(3, 3, 252, 1);
            y = agora;
            avanca(7);
            progresso(1, 5);
            troncos({0, 0, 0, 0});
            LeituraBilhetes().RecebeBilhete(bilhete(0, bilheteY));
            ChamadasPendentes().TentaNovamente();
            EXPECT_EQ(ChamadasPendentes().Aguardando(), 1);
            avanca(3);
            estado(3, 0, 255);
            QCoreApplication::processEvents();
        } else {
            y = recebidaAoVivo(3, 1, n, 7);
            if (k.reinicio)
                reinicia();
            avanca(20);
            LeituraBilhetes().RecebeBilhete(bilhete(0, bilheteY));
        }
        ChamadasPendentes().TentaNovamente();
        auto r = chamadas();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].inicio, linhaX.inicio);
        EXPECT_EQ(r[0].duracao, linhaX.duracao);
        EXPECT_EQ(r[1].inicio, y);
        EXPECT_EQ(r[1].duracao, 7);
        EXPECT_EQ(RelogioPabx().Desvios().first(), 0);
        EXPECT_TRUE(ChamadasPendentes().EsperaBilhetes().Vazia());

        // Another extension's call, its ticket alone: the offset.
        avanca(60);
        const QDateTime v = recebidaAoVivo(5, 2, n, 10);
        LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 5, 2, n, false, v.addSecs(k.adiante), 10)));
        ChamadasPendentes().TentaNovamente();
        EXPECT_EQ(RelogioPabx().Desvios().first(), -k.adiante);
        // X's extension, trunk, number and length, while nobody listened.
        avanca(120);
        const QDateTime z = agora;
        avanca(300);
        LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 3, 1, n, false, z.addSecs(k.adiante), 6)));
        ChamadasPendentes().TentaNovamente();
        r = chamadas();
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[0].inicio, linhaX.inicio);
        EXPECT_EQ(r[0].duracao, linhaX.duracao);
        EXPECT_EQ(r[3].inicio, z);
        EXPECT_EQ(r[3].duracao, 6);
        EXPECT_EQ(RelogioPabx().Desvios().first(), -k.adiante);
    }
    RelogioPabx().Esquece();
}

// Two calls of extension 3 on trunk 1 from one caller, of one length, 9 s
// apart, the PBX's clock 45 s ahead and never told. Either row could take
// the first ticket alone: it meets the first call's row and shows the offset
// all the same, whether it waits for the second ticket, which the PBX says it
// holds, or came while the second call went on on its busy trunk (the
// database away meanwhile: the ticket is matched only once the second row is
// in the log).
TEST_P(Bilhetes, PrimeiroBilheteDeDuasRediscagensTomaAPrimeira)
{
    const QString n = QStringLiteral("1122223333");
    const RelogiosJuntos relogios(agora);
    for (const bool duranteASegunda : {false, true}) {
        SCOPED_TRACE(duranteASegunda ? "lido durante a segunda, banco fora" : "um a um, o PABX com mais um");
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        ChamadasPendentes().Descarta();
        QFile::remove(config.filePath(QStringLiteral("EsperaBilhetes.dat")));
        IniciaLigacoes();
        ChamadasPendentes().DefineEsperaBilhetes(config.filePath(QStringLiteral("EsperaBilhetes.dat")));
        ChamadasPendentes().DefineDiario(config.filePath(QStringLiteral("ChamadasPendentes.dat")));
        Vek->LeituraBilhetesConcluida = 1;
        avanca(600);
        const QDateTime r1 = recebidaAoVivo(3, 1, n, 4);
        avanca(5);
        const QByteArray b1 = TSimuladorPabx::Bilhete(252, 3, 1, n, false, r1.addSecs(45), 4);
        QDateTime r2;
        if (duranteASegunda) {
            bina(1, n);
            troncos({0, 2, 0, 0});
            estado(3, 3, 252, 1);
            r2 = agora;
            avanca(2);
            FechaBanco();
            LeituraBilhetes().RecebeBilhete(bilhete(0, b1));
            avanca(2);
            estado(3, 0, 255);
            troncos({0, 0, 0, 0});
            QCoreApplication::processEvents();
            AbreBanco(banco->pasta(), banco->config());
            ChamadasPendentes().TentaNovamente();
        } else {
            r2 = recebidaAoVivo(3, 1, n, 4);
            avanca(5);
            LeituraBilhetes().RecebeBilhete(bilhete(1, b1));
            ChamadasPendentes().TentaNovamente();
            EXPECT_EQ(ChamadasPendentes().Aguardando(), 1);
        }
        LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 3, 1, n, false, r2.addSecs(45), 4)));
        ChamadasPendentes().TentaNovamente();
        const auto r = chamadas();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].inicio, r1);
        EXPECT_EQ(r[0].duracao, 4);
        EXPECT_EQ(r[1].inicio, r2);
        EXPECT_EQ(r[1].duracao, 4);
        EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
        EXPECT_EQ(RelogioPabx().Desvios().first(), -45);
    }
    ChamadasPendentes().DefineDiario({});
    RelogioPabx().Esquece();
}

// The program's clock ten minutes ahead and the PBX's an hour ahead of it;
// a call whose ticket waits; the program sets the PBX's clock to its own;
// a call made while the link is down; the program ends, its clock is set
// right (or not) and it starts again. The waiting ticket, timed before the
// setting, meets its row and teaches nothing: the second call's ticket is
// stored where the PBX's clock, set by the program, put it.
TEST_P(Bilhetes, AcertoDoRelogioDoPabxAtravessaACorrecaoDoRelogioDoPrograma)
{
    const QString arquivo = config.filePath(QStringLiteral("EsperaBilhetes.dat"));
    const QString n = QStringLiteral("1122223333");
    for (const int correcao : {-600, 0, 600}) {
        SCOPED_TRACE(correcao);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        QFile::remove(arquivo);
        ChamadasPendentes().Descarta();
        RelogiosJuntos relogios(agora);
        IniciaLigacoes();
        ChamadasPendentes().DefineEsperaBilhetes(arquivo);
        Vek->LeituraBilhetesConcluida = 1;
        avanca(600);
        const QDateTime a = recebidaAoVivo(3, 1, n, 5);
        const QByteArray bilheteA = TSimuladorPabx::Bilhete(252, 3, 1, n, false, a.addSecs(3600), 5);
        avanca(30);
        // "Sincronizar": the PBX's clock is the program's from now on.
        auto& p = Vek->Pabx.Programacoes;
        p.fdDataPabx = DataHora::DeData(agora.date());
        p.fdDiferencaRelogio = DataHora::DeDataHora(agora) - DataHora::DeHora(agora.time());
        p.fdMomentoRelogio = DataHora::DeDataHora(agora);
        ChamadasPendentes().GuardaRelogioPabx();
        avanca(60);
        const QDateTime b = agora;
        avanca(80);
        // The program ends; its clock is corrected while it is off.
        ChamadasPendentes().Descarta();
        p.fdDataPabx = 0;
        p.fdDiferencaRelogio = 0;
        p.fdMomentoRelogio = 0;
        avanca(30);
        agora = agora.addSecs(correcao);
        relogios.corrige(correcao);
        IniciaLigacoes();
        ChamadasPendentes().DefineEsperaBilhetes(arquivo);
        LeituraBilhetes().RecebeBilhete(bilhete(1, bilheteA));
        LeituraBilhetes().RecebeBilhete(bilhete(0, TSimuladorPabx::Bilhete(252, 4, 2, n, false, b, 70)));
        ChamadasPendentes().TentaNovamente();
        const auto r = chamadas();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].inicio, a);
        EXPECT_EQ(r[0].duracao, 5);
        EXPECT_EQ(r[1].inicio, b);
        EXPECT_EQ(r[1].duracao, 70);
        EXPECT_EQ(RelogioPabx().Desvios().first(), 0);
    }
    RelogioPabx().Esquece();
}

// Tickets are in the journal before the next is asked for (billing on: the
// reading goes ticket after ticket): a program killed in the middle of a
// reading stores them at its next start, and a reading repeated after it
// stores nothing twice.
TEST_P(Bilhetes, ProgramaMortoNoMeioDaLeituraNaoPerdeNemDuplica)
{
    Vek->ConfChamadas.Tarifar = true;
    const QString diario = config.filePath(QStringLiteral("ChamadasPendentes.dat"));
    ChamadasPendentes().DefineDiario(diario);
    const int total = 650;
    const QDateTime inicio(QDate(2024, 3, 1), QTime(8, 0));
    const auto frame = [&](int i) {
        return bilhete(quint8(qMin(total - 1 - i, 255)),
                       TSimuladorPabx::Bilhete(0, quint16(i % 50), 0, QStringLiteral("3344%1").arg(i, 4, 10, QLatin1Char('0')),
                                               false, inicio.addSecs(60 * i), 30));
    };
    for (int i = 0; i < 450; ++i)
        LeituraBilhetes().RecebeBilhete(frame(i));
    // The program is killed: what it held in memory is gone.
    ChamadasPendentes().Descarta();
    const int antes = int(chamadas().size());
    EXPECT_LT(antes, 450);

    // The next start takes the journal back; the PBX had deleted those 450.
    // The journal emptied as batches were stored holds exactly the rest.
    ChamadasPendentes().DefineDiario(diario);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 450 - antes);
    EXPECT_TRUE(QDir(config.path()).entryList({QStringLiteral("*danificado*")}).isEmpty());
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(chamadas().size(), 450);

    // Then a reading that hands some out again (the last poll was never answered).
    for (int i = 440; i < total; ++i)
        LeituraBilhetes().RecebeBilhete(frame(i));
    EXPECT_EQ(Vek->LeituraBilhetesConcluida, 1);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_FALSE(QFile::exists(diario));
    const auto r = chamadas();
    ASSERT_EQ(r.size(), total);
    QSet<QString> numeros;
    for (const auto& l : r)
        numeros.insert(l.numero);
    EXPECT_EQ(numeros.size(), total);
}

// A full disk: a ticket that neither the journal nor the database can keep
// stops the reading (nothing more is asked for; the PBX would delete it),
// and the notices say why. When there is room again the ticket is kept and
// the reading goes on; none is lost across a restart.
TEST_P(Bilhetes, SemEspacoALeituraParaSemPerderBilhetes)
{
    Vek->ConfChamadas.Tarifar = true;
    QStringList avisos;
    DefineNotificadorTerminal([&](const QString& t) { avisos << t; });
    const QString pasta = config.filePath(QStringLiteral("cheia"));
    const QString diario = pasta + QStringLiteral("/ChamadasPendentes.dat");
    // The folder is missing: the journal cannot be written.
    ChamadasPendentes().DefineDiario(diario);
    FechaBanco();
    const QDateTime inicio(QDate(2024, 3, 1), QTime(8, 0));
    const auto frame = [&](int i, int restantes) {
        return bilhete(quint8(restantes), TSimuladorPabx::Bilhete(0, quint16(10 + i), 0, QStringLiteral("334455%1").arg(i),
                                                                 false, inicio.addSecs(60 * i), 30));
    };
    LeituraBilhetes().RecebeBilhete(frame(0, 5));
    EXPECT_TRUE(Vek->LeituraBilhetesSuspensa);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos.join(u'\n').contains(QStringLiteral("Leitura de bilhetes interrompida"))) << avisos.join(u'\n').toStdString();
    LeituraBilhetes().TentaRetomar();
    EXPECT_TRUE(Vek->LeituraBilhetesSuspensa);

    // Room again, for the journal only.
    ASSERT_TRUE(QDir().mkpath(pasta));
    LeituraBilhetes().TentaRetomar();
    EXPECT_FALSE(Vek->LeituraBilhetesSuspensa);
    EXPECT_TRUE(avisos.last().contains(QStringLiteral("retomada")));
    LeituraBilhetes().RecebeBilhete(frame(1, 4));
    EXPECT_FALSE(Vek->LeituraBilhetesSuspensa);

    // Killed; the next start finds the database back.
    ChamadasPendentes().Descarta();
    AbreBanco(banco->pasta(), banco->config());
    ChamadasPendentes().DefineDiario(diario);
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(chamadas().size(), 2);

    // The database alone takes it: the reading goes on.
    ChamadasPendentes().DefineDiario(config.filePath(QStringLiteral("falta/ChamadasPendentes.dat")));
    LeituraBilhetes().RecebeBilhete(frame(2, 3));
    EXPECT_FALSE(Vek->LeituraBilhetesSuspensa);
    EXPECT_EQ(chamadas().size(), 3);

    // A journal of 0 bytes left by a write that failed is no damage.
    ChamadasPendentes().DefineDiario({});
    QFile vazio(diario);
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    avisos.clear();
    ChamadasPendentes().DefineDiario(diario);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral("*danificado*")}).isEmpty());
    DefineNotificadorTerminal({});
}

// The disk fills up in the middle of a reading, the database on it too. The
// journal held room for each ticket before it was asked for: every ticket the
// PBX handed out (and deleted) is written whole; once that room is gone and no
// more can be had, the reading stops before asking for another. Killed then,
// the next start reads the journal back whole (nothing set aside as damaged)
// and stores every ticket once.
TEST_P(Bilhetes, DiscoCheioNaLeituraNaoPerdeNemCortaBilhete)
{
    Vek->ConfChamadas.Tarifar = true;
    QStringList avisos;
    DefineNotificadorTerminal([&](const QString& t) { avisos << t; });
    const QString diario = config.filePath(QStringLiteral("ChamadasPendentes.dat"));
    ChamadasPendentes().DefineDiario(diario);
    FechaBanco();
    const QDateTime inicio(QDate(2024, 3, 1), QTime(8, 0));
    const auto frame = [&](int i) {
        return bilhete(250, TSimuladorPabx::Bilhete(0, quint16(i % 200), quint8(i % 4),
                                                    QStringLiteral("4133%1").arg(i, 6, 10, QLatin1Char('0')), false,
                                                    inicio.addSecs(60 * i), 30 + i % 50));
    };
    LeituraBilhetes().AoConectar();
    ASSERT_FALSE(Vek->LeituraBilhetesSuspensa);
    int entregues = 0;
    for (; entregues < 3; ++entregues)
        LeituraBilhetes().RecebeBilhete(frame(entregues));
    ASSERT_FALSE(Vek->LeituraBilhetesSuspensa);
    {
        // Less room than one more ticket takes.
        const LimiteDeArquivo cheio(rlim_t(QFileInfo(diario).size() + 60));
        EXPECT_TRUE(cheio.Ativo());
        // The PBX hands out the next ticket only when asked.
        while (!Vek->LeituraBilhetesSuspensa && entregues < 5000)
            LeituraBilhetes().RecebeBilhete(frame(entregues++));
        EXPECT_TRUE(Vek->LeituraBilhetesSuspensa) << entregues;
        EXPECT_TRUE(avisos.join(u'\n').contains(QStringLiteral("Leitura de bilhetes interrompida")))
            << avisos.join(u'\n').toStdString();
        // Still no room: the reading does not go on.
        LeituraBilhetes().TentaRetomar();
        EXPECT_TRUE(Vek->LeituraBilhetesSuspensa);
    }

    // Killed; the next start has room and the database again.
    ChamadasPendentes().Descarta();
    Vek->LeituraBilhetesSuspensa = false;
    avisos.clear();
    AbreBanco(banco->pasta(), banco->config());
    ChamadasPendentes().DefineDiario(diario);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), entregues);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(config.path()).entryList({QStringLiteral("*danificado*")}).isEmpty());
    ChamadasPendentes().TentaNovamente();
    const auto r = chamadas();
    EXPECT_EQ(r.size(), entregues);
    QSet<QString> numeros;
    for (const auto& l : r)
        numeros.insert(l.numero);
    EXPECT_EQ(numeros.size(), entregues);

    // A reading that starts on a full disk asks for no ticket until there is
    // room for one.
    ChamadasPendentes().DefineDiario(config.filePath(QStringLiteral("Novo.dat")));
    {
        const LimiteDeArquivo cheio(64);
        EXPECT_TRUE(cheio.Ativo());
        LeituraBilhetes().AoConectar();
        EXPECT_TRUE(Vek->LeituraBilhetesSuspensa);
        LeituraBilhetes().TentaRetomar();
        EXPECT_TRUE(Vek->LeituraBilhetesSuspensa);
    }
    LeituraBilhetes().TentaRetomar();
    EXPECT_FALSE(Vek->LeituraBilhetesSuspensa);
    EXPECT_GT(QFileInfo(config.filePath(QStringLiteral("Novo.dat"))).size(), TChamadasPendentes::RegistroMaximo);
    DefineNotificadorTerminal({});
}

VEK_NOS_DOIS_MOTORES(Bilhetes);

} // namespace
