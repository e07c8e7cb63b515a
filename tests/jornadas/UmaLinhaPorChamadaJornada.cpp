// A call reaches Chamadas by two ways, followed live and from the PBX's
// stored ticket; in every order, whatever the two clocks do and with the
// program started again between the two, it is one row with the PBX's start
// and duration and the price of that duration, and nothing is made up when
// the link comes back. Billing on; the ticket poll is
// run at once instead of waiting its 30 s.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "billing/classify/ClassificaChamada.h"
#include "calls/ListaChamadas.h"
#include "calls/RelogioPabx.h"
#include "calls/ServicosChamada.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/XQuery.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "programming/ui/FrmAtualizaFirmware.h"
#include "programming/ui/FrmProgramacoes.h"
#include "programming/ui/PaginaGerais.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/DiarioLigacoes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/Ligacoes.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

namespace {

// A row the log must hold: extension index, type, start by the program's
// clock, duration in seconds; and the seconds that passed on the real clock
// while the call lasted (a busy machine's), by which the PBX, timing the call
// by its own clock, may find it longer.
struct Esperada {
    int ramal;
    int tipo;
    QDateTime inicio;
    int duracao;
    int folga = 0;
};

// Whole seconds, rounded up, since t started.
int segundosReais(const QElapsedTimer& t)
{
    return int((t.elapsed() + 999) / 1000);
}

class UmaLinhaPorChamada;

struct Ordem {
    const char* nome;
    std::function<std::vector<Esperada>(UmaLinhaPorChamada&)> cena;
};

void PrintTo(const Ordem& o, std::ostream* os)
{
    *os << o.nome;
}

const QString Local = QStringLiteral("33335555");
const QString Chamador = QStringLiteral("1122223333");

class UmaLinhaPorChamada : public Jornada, public ::testing::WithParamInterface<Ordem> {
public:
    // What the rows' scenes drive.
    using Jornada::AvancaRelogio;
    using Jornada::Pabx;
    using Jornada::RecebeProgramacoes;
    using Jornada::SaltaRelogio;
    using Jornada::Simulador;
    using Jornada::AbreProgramacao;
    using Jornada::SalvaProgramacaoComo;
    using Jornada::Menu;
    int emAndamento() const { return ListaChamadas ? ListaChamadas->Count() : -1; }
    // The program's clock now, to the second, as the tickets and rows hold it.
    static QDateTime agora()
    {
        const QDateTime t = Clock::now();
        return t.addMSecs(-t.time().msec());
    }
    // The extension's call on the trunk, until it is followed live.
    QDateTime liga(int ramal, int tronco, bool sai)
    {
        const QDateTime t = agora();
        if (sai) {
            Simulador(QStringLiteral("disca %1 %2 %3").arg(ramal).arg(tronco).arg(Local));
        } else {
            Simulador(QStringLiteral("toca %1 %2 %3").arg(ramal).arg(tronco).arg(Chamador));
            Simulador(QStringLiteral("atende %1 %2").arg(ramal).arg(tronco));
        }
        return t;
    }
    void esperaAndamento(int n) { ESPERA_IGUAL(emAndamento(), n, 10000); }
    // The ticket poll, now, tick after tick.
    void leBilhetes() { LeBilhetes(); }
    void desconecta()
    {
        ASSERT_NO_FATAL_FAILURE(SemPedidoDeBilhetesACaminho());
        Principal().ConectaDesconecta();
        ESPERA_IGUAL(Programa().Comunicacao()->EstadoLink(), quint8(0), 15000);
    }
    // The program is ended as the end of the session ends it (SIGTERM) and
    // started again on the same settings and data.
    void reinicia()
    {
        ASSERT_NO_FATAL_FAILURE(SemPedidoDeBilhetesACaminho());
        Encerra();
        ASSERT_NO_FATAL_FAILURE(Inicia());
    }
    // The same, with the program's clock set `segundos` off while it is off.
    void reiniciaCorrigindoORelogio(int segundos)
    {
        Encerra();
        SaltaRelogio(segundos);
        ASSERT_NO_FATAL_FAILURE(Inicia());
    }
    void conecta()
    {
        Principal().ConectaDesconecta();
        ESPERA_IGUAL(Programa().Comunicacao()->EstadoLink(), quint8(2), 15000);
    }
    // The firmware wizard's file dialog, cancelled: the link stops while the
    // wizard is open, and the user connects again once it is closed.
    void assistenteFirmware(const std::function<void()>& Enquanto)
    {
        Caixas.Espera(QStringLiteral("O arquivo informado não existe!"));
        NaJanela<TfrmAtualizaFirmWare>([&] { Menu(QStringLiteral("menuFirmWare")); },
                                       [&](TfrmAtualizaFirmWare& j) {
                                           NaJanela<QFileDialog>([&] { j.btnAvancar->click(); },
                                                                 [](QFileDialog& d) { d.reject(); });
                                           EXPECT_EQ(Programa().Comunicacao()->EstadoLink(), 0);
                                           Enquanto();
                                           j.close();
                                       });
        EXPECT_EQ(Programa().Comunicacao()->EstadoLink(), 0);
        conecta();
    }

    // Programações › Gerais › "Sincronizar": the program sets the PBX's
    // clock to its own, as an installer does.
    void sincronizaRelogio()
    {
        NaJanela<TfrmProgramacoes>([&] { Menu(QStringLiteral("menuProgramacoes")); },
                                   [&](TfrmProgramacoes& j) {
                                       j.pgGerais->btnSincronizar->click();
                                       ESPERA_QUE(Simulador(QStringLiteral("relogio")).join(u' ').contains(u'/'),
                                                  10000);
                                       j.bbtnOK->click();
                                   });
    }
    // The program's own hourly setting of the PBX's clock, with "Sincronizar
    // hora" on for it: the tick that ends the hour, and the ones after it
    // while the link is busy.
    void acertoDeHoraEmHora()
    {
        TfrmComunicacao& c = *Programa().Comunicacao();
        Vek->ParSerial.SincronizarHora = true;
        const auto tique = [&] {
            c.ContadorDataHora = 60;
            c.tmDataHoraTimer();
            return c.ContadorDataHora == 0;
        };
        ESPERA_QUE(tique(), 10000) << "estado do link " << int(c.EstadoLink());
        Vek->ParSerial.SincronizarHora = false;
        ESPERA_QUE(Simulador(QStringLiteral("relogio")).join(u' ').contains(u'/'), 10000);
    }

    // What the program's rating gives a call of that row.
    static double custo(const ChamadaGravada& g)
    {
        TChamada c(g.inicio);
        c.DefineTipo(quint8(g.tipo));
        c.Ramal = quint16(g.ramal);
        c.Tronco = quint8(g.tronco);
        DefineNumeroChamada(c, g.numero);
        c.Duracao = g.duracao;
        c.Finalizada = true;
        ServicosChamada().AtualizaDadosChamada(c);
        ServicosChamada().TarifaLigacao(c);
        return c.Custo;
    }
};

using U = UmaLinhaPorChamada;

// A call of the extension on the trunk, followed live, that lasts `segundos`
// and ends with the extension hanging up: the row it must leave.
Esperada fala(U& j, int ramal, int tronco, bool sai, int segundos)
{
    QElapsedTimer real;
    real.start();
    const QDateTime t = j.liga(ramal, tronco, sai);
    j.esperaAndamento(1);
    j.AvancaRelogio(segundos);
    j.Simulador(QStringLiteral("desliga %1 %2").arg(ramal).arg(tronco));
    const int folga = segundosReais(real);
    j.esperaAndamento(0);
    return {ramal, sai ? TipoEfetuada : TipoRecebida, t, segundos, folga};
}

std::string texto(const std::vector<ChamadaGravada>& r)
{
    QStringList l;
    for (const ChamadaGravada& g : r)
        l << QStringLiteral("ramal %1 tipo %2 %3 %4 s R$ %5")
                 .arg(g.ramal)
                 .arg(g.tipo)
                 .arg(g.inicio.toString(QStringLiteral("dd/MM HH:mm:ss")))
                 .arg(g.duracao)
                 .arg(g.custo);
    return l.join(QLatin1Char('\n')).toStdString();
}

TEST_P(UmaLinhaPorChamada, UmaLinhaComOInicioADuracaoEOPrecoDoPabx)
{
    const Ordem o = GetParam();
    ASSERT_NO_FATAL_FAILURE(PreparaTarifacao());
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
    // The PBX's clock is left as it is: the program only reads it.
    Ajusta(QStringLiteral("SincronizarHora"), QStringLiteral("dword:0"));
    Caixas.Espera(QStringLiteral("VEK desconectado do PABX"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // The connection's own request goes a second after connecting.
    ESPERA_QUE(Pabx().PedidosBilhetes > 0, 15000);
    ASSERT_NO_FATAL_FAILURE(SemPedidoDeBilhetesACaminho());
    const std::vector<Esperada> esperadas = o.cena(*this);
    ASSERT_FALSE(HasFatalFailure());
    leBilhetes();
    esperaAndamento(0);
    // A late copy would come now.
    QTest::qWait(300);
    leBilhetes();

    const std::vector<ChamadaGravada> r = ChamadasGravadas(QStringLiteral("DATA, HORA, RAMAL"));
    ASSERT_EQ(r.size(), esperadas.size()) << texto(r);
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].ramal, esperadas[i].ramal) << texto(r);
        EXPECT_EQ(r[i].tipo, esperadas[i].tipo) << texto(r);
        EXPECT_LE(std::abs(r[i].inicio.secsTo(esperadas[i].inicio)), 1) << texto(r);
        EXPECT_GE(r[i].duracao, esperadas[i].duracao - 1) << texto(r);
        EXPECT_LE(r[i].duracao, esperadas[i].duracao + esperadas[i].folga + 1) << texto(r);
        EXPECT_DOUBLE_EQ(r[i].custo, custo(r[i])) << texto(r);
        if (r[i].tipo == TipoEfetuada)
            EXPECT_GT(r[i].custo, 0) << texto(r);
    }
}

// A call answered at extension index 3 on trunk 1, talked for `antes` s, then
// the link goes (`corte`) and comes back, and the call lasts `depois` s more.
std::vector<Esperada> retida(U& j, int antes, int depois, bool firmware)
{
    QElapsedTimer real;
    real.start();
    const QDateTime t = j.liga(3, 1, false);
    j.esperaAndamento(1);
    j.AvancaRelogio(antes);
    if (firmware) {
        j.assistenteFirmware([&] { j.AvancaRelogio(10); });
    } else {
        j.desconecta();
        j.AvancaRelogio(10);
        j.conecta();
    }
    j.AvancaRelogio(depois - 10);
    j.Simulador(QStringLiteral("desliga 3 1"));
    return {{3, TipoRecebida, t, antes + depois, segundosReais(real)}};
}

std::vector<Esperada> naoAtendida(U& j, int toque)
{
    QElapsedTimer real;
    real.start();
    const QDateTime t = U::agora();
    j.Simulador(QStringLiteral("toca 3 1 ") + Chamador);
    EXPECT_TRUE(EsperaQue([] { return !ToquesTroncos().isEmpty(); }, 10000));
    j.AvancaRelogio(toque);
    j.Simulador(QStringLiteral("desliga - 1"));
    const int folga = segundosReais(real);
    j.esperaAndamento(0);
    return {{3, TipoNaoAtendida, t, toque, folga}};
}

// The far end hangs up first: the PBX frees the trunk and keeps its ticket,
// which is read while the extension is still off the hook. `desvio`: the
// PBX's clock that many seconds from the program's, never told.
std::vector<Esperada> bilheteAntesDoRamal(U& j, bool sai, int desvio = 0)
{
    if (desvio != 0)
        j.Simulador(QStringLiteral("desvio %1").arg(desvio));
    QElapsedTimer real;
    real.start();
    const QDateTime t = j.liga(3, 1, sai);
    j.esperaAndamento(1);
    j.AvancaRelogio(70);
    j.Simulador(QStringLiteral("desliga - 1"));
    const int folga = segundosReais(real);
    j.leBilhetes();
    EXPECT_EQ(j.emAndamento(), 1);
    // Its ticket waits for it.
    EXPECT_EQ(ChamadasPendentes().Aguardando(), 1);
    j.AvancaRelogio(6);
    j.Simulador(QStringLiteral("desliga 3"));
    return {{3, sai ? TipoEfetuada : TipoRecebida, t, 70, folga}};
}

// An answered and an outgoing call, as every clock row places them.
std::vector<Esperada> duasChamadas(U& j)
{
    const Esperada recebida = fala(j, 3, 1, false, 15);
    return {recebida, fala(j, 4, 2, true, 65)};
}

// The PBX's clock `desvio` s from the program's, read by the program with the
// PBX's programming.
std::vector<Esperada> relogioDoPabx(U& j, int desvio)
{
    j.Simulador(QStringLiteral("desvio %1").arg(desvio));
    j.RecebeProgramacoes();
    return duasChamadas(j);
}

// The PBX's clock `desvio` s from the program's and the program never told:
// no programming received, the clock not synchronised. The calls show it.
std::vector<Esperada> relogioDoPabxSemAviso(U& j, int desvio)
{
    j.Simulador(QStringLiteral("desvio %1").arg(desvio));
    return duasChamadas(j);
}

// The program set the PBX's clock, and then it was moved at the PBX.
std::vector<Esperada> relogioDoPabxMudado(U& j, int desvio)
{
    j.Simulador(QStringLiteral("desvio 600"));
    j.RecebeProgramacoes();
    j.sincronizaRelogio();
    j.Simulador(QStringLiteral("desvio %1").arg(desvio));
    return duasChamadas(j);
}

// The PBX's clock an hour ahead and seen by a call, then set right at the
// PBX (the program not told). A 1,800 s call answered at extension index 3 on
// trunk 1, its ticket read; 70 min after its start, with the link down, a
// 120 s call of the same extension, trunk and caller. `reinicia`: the program
// is started again instead of the link, before that call's ticket is read.
std::vector<Esperada> horaDeixadaPeloPabx(U& j, bool reinicia)
{
    j.Simulador(QStringLiteral("desvio 3600"));
    const Esperada vista = fala(j, 4, 2, true, 15);
    j.leBilhetes();
    j.Simulador(QStringLiteral("desvio 0"));
    const Esperada longa = fala(j, 3, 1, false, 1800);
    j.leBilhetes();
    j.AvancaRelogio(70 * 60 - 1800);
    j.desconecta();
    const QDateTime t = j.liga(3, 1, false);
    j.AvancaRelogio(120);
    j.Simulador(QStringLiteral("desliga 3 1"));
    j.AvancaRelogio(5);
    if (reinicia)
        j.reinicia();
    else
        j.conecta();
    return {vista, longa, {3, TipoRecebida, t, 120}};
}

// The PBX's clock a minute ahead and learnt from a call, then set right at
// the PBX (the program not told): the next call followed live keeps its start.
std::vector<Esperada> minutoDeixadoPeloPabx(U& j)
{
    j.Simulador(QStringLiteral("desvio 60"));
    const Esperada vista = fala(j, 4, 2, true, 15);
    j.leBilhetes();
    j.Simulador(QStringLiteral("desvio 0"));
    return {vista, fala(j, 3, 1, true, 90)};
}

// Two calls made while the link is down, an answered one and an outgoing
// one; Desconectado runs first, once the link is down. Then the link comes
// back, or (`reinicia`) the program is started again instead.
std::vector<Esperada> feitasDesconectado(U& j, const std::function<void()>& Desconectado = {}, bool reinicia = false)
{
    j.desconecta();
    if (Desconectado)
        Desconectado();
    const QDateTime t1 = j.liga(3, 1, false);
    j.AvancaRelogio(12);
    j.Simulador(QStringLiteral("desliga 3 1"));
    j.AvancaRelogio(5);
    const QDateTime t2 = j.liga(4, 2, true);
    j.AvancaRelogio(70);
    j.Simulador(QStringLiteral("desliga 4 2"));
    j.AvancaRelogio(5);
    if (reinicia)
        j.reinicia();
    else
        j.conecta();
    return {{3, TipoRecebida, t1, 12}, {4, TipoEfetuada, t2, 70}};
}

// The PBX's clock an hour ahead, read with its programming and borne out by
// a call; the programming saved, then, disconnected, the ".pax" opened (or a
// new programming begun) and two calls made meanwhile. Neither a file's record
// nor the defaults are the PBX's clock now: their tickets, read once connected
// again, are brought to the program's clock.
std::vector<Esperada> paxAbertoDesconectado(U& j, bool Novo)
{
    QTemporaryDir pasta;
    const QString pax = pasta.filePath(QStringLiteral("central.pax"));
    j.Simulador(QStringLiteral("desvio 3600"));
    j.RecebeProgramacoes();
    const Esperada antes = fala(j, 3, 1, false, 15);
    j.SalvaProgramacaoComo(pax);
    std::vector<Esperada> r = feitasDesconectado(j, [&] {
        if (Novo)
            j.Menu(QStringLiteral("menuNovo"));
        else
            j.AbreProgramacao(pax);
    });
    r.insert(r.begin(), antes);
    return r;
}

// The program reads the PBX's clock with its programming, and the calls
// bear it out, then show it a minute ahead; the clock is moved an hour ahead
// at the PBX, and a call followed live whose ticket is not read yet (the
// poll stopped: it is read at the next connection). Then the program sets
// the PBX's clock (`Acerta`; the ".pax" saved, with `pax`), and two calls
// made while the link is down (the ".pax" opened meanwhile); the link comes
// back, or the program is started again (`reinicia`). The ticket timed
// before the setting meets its own row and teaches nothing: the calls after
// the setting are stored at their times.
std::vector<Esperada> acertadoAntesDoBilhete(U& j, void (U::*Acerta)(), bool pax, bool reinicia)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("central.pax"));
    j.RecebeProgramacoes();
    std::vector<Esperada> r{fala(j, 3, 1, true, 5)};
    j.leBilhetes();
    j.Simulador(QStringLiteral("desvio 60"));
    r.push_back(fala(j, 3, 1, true, 8));
    j.leBilhetes();
    if (QTimer* sondagem = LeituraBilhetes().Sondagem())
        sondagem->stop();
    j.Simulador(QStringLiteral("desvio 3600"));
    r.push_back(fala(j, 4, 0, true, 4));
    (j.*Acerta)();
    EXPECT_EQ(j.Pabx().BilhetesGuardados.size(), size_t(1));
    if (pax)
        j.SalvaProgramacaoComo(arquivo);
    const std::vector<Esperada> depois = feitasDesconectado(
        j,
        [&] {
            if (pax)
                j.AbreProgramacao(arquivo);
        },
        reinicia);
    r.insert(r.end(), depois.begin(), depois.end());
    return r;
}

// The extension calls the same number on the same trunk again `pausa` s after
// the first call ended: two calls, each with its own start and duration.
std::vector<Esperada> rediscagem(U& j, int pausa)
{
    const Esperada primeira = fala(j, 3, 1, true, 10);
    j.AvancaRelogio(pausa);
    return {primeira, fala(j, 3, 1, true, 7)};
}

// The same with the PBX's clock `desvio` s off and never told, and both calls
// of one length: the PBX hands out both tickets, oldest first, once both
// calls are over.
std::vector<Esperada> rediscagemDeslocada(U& j, int pausa, int desvio)
{
    j.Simulador(QStringLiteral("desvio %1").arg(desvio));
    const Esperada primeira = fala(j, 3, 1, true, 4);
    j.AvancaRelogio(pausa);
    return {primeira, fala(j, 3, 1, true, 4)};
}

// A call rings at extension index 3 on trunk 1; meanwhile extension 4 calls
// out and hangs up; then the caller gives up. The missed call is 3's alone.
std::vector<Esperada> naoAtendidaEnquantoOutroLiga(U& j)
{
    QElapsedTimer real;
    real.start();
    const QDateTime t = U::agora();
    j.Simulador(QStringLiteral("toca 3 1 ") + Chamador);
    EXPECT_TRUE(EsperaQue([] { return !ToquesTroncos().isEmpty(); }, 10000));
    j.AvancaRelogio(2);
    const Esperada outra = fala(j, 4, 2, true, 5);
    j.AvancaRelogio(3);
    j.Simulador(QStringLiteral("desliga - 1"));
    const int folga = segundosReais(real);
    EXPECT_TRUE(EsperaQue([] { return ToquesTroncos().isEmpty(); }, 10000));
    return {{3, TipoNaoAtendida, t, 10, folga}, outra};
}

// The program's clock is stepped by `salto` s in the middle of a call (the
// call keeps the start it had and its true length), and a call after it.
std::vector<Esperada> relogioDoPrograma(U& j, int salto)
{
    QElapsedTimer real;
    real.start();
    const QDateTime t1 = j.liga(4, 2, true);
    j.esperaAndamento(1);
    j.AvancaRelogio(5);
    j.SaltaRelogio(salto);
    j.AvancaRelogio(60);
    j.Simulador(QStringLiteral("desliga 4 2"));
    const int folga = segundosReais(real);
    j.esperaAndamento(0);
    j.leBilhetes();
    j.AvancaRelogio(30);
    const Esperada depois = fala(j, 3, 1, false, 20);
    std::vector<Esperada> r{{4, TipoEfetuada, t1, 65, folga}, depois};
    if (salto < 0)
        std::swap(r[0], r[1]);   // in the order of their starts
    return r;
}

// `antes` runs with the ticket poll stopped, and the program starts again
// before any of its tickets is read: they are read after the restart.
std::vector<Esperada> reiniciado(U& j, const std::function<std::vector<Esperada>()>& antes)
{
    if (QTimer* sondagem = LeituraBilhetes().Sondagem())
        sondagem->stop();
    std::vector<Esperada> r = antes();
    EXPECT_FALSE(j.Pabx().BilhetesGuardados.empty());
    j.reinicia();
    return r;
}

// The `n`-th row the log holds (by code), once it is there.
ChamadaGravada linhaGuardada(size_t n)
{
    std::vector<ChamadaGravada> r;
    EXPECT_TRUE(EsperaQue(
        [&] {
            r = ChamadasGravadas();
            return r.size() >= n;
        },
        10000));
    return r.size() >= n ? r[n - 1] : ChamadaGravada{};
}

// A call whose ticket meets its row by its length alone keeps the start the
// live tracking saw (on a loaded machine a little after the PBX's): the
// `n`-th row's.
Esperada comoSeguida(Esperada e, size_t n)
{
    e.inicio = linhaGuardada(n).inicio;
    return e;
}

// An outgoing call of extension index 3 on trunk 1 that lasts `segundos`,
// followed live, whose ticket the PBX hands to nobody: taken from the PBX as
// the call ends, before any reading could ask for it. Its ticket.
QByteArray semBilhete(U& j, int segundos)
{
    j.liga(3, 1, true);
    j.esperaAndamento(1);
    j.AvancaRelogio(segundos);
    j.Simulador(QStringLiteral("desliga 3 1"));
    EXPECT_EQ(j.Pabx().BilhetesGuardados.size(), size_t(1));
    const QByteArray bilhete = j.Pabx().BilhetesGuardados.empty() ? QByteArray() : j.Pabx().BilhetesGuardados.back();
    j.Simulador(QStringLiteral("perde-bilhetes"));
    j.esperaAndamento(0);
    return bilhete;
}

// The ticket of a call X of extension index 3 on trunk 1 never reaches this
// station (lost, or taken by the station that bills); a call Y of the same
// extension, trunk and number, a second longer, 200 s later; the PBX's clock
// a minute ahead and never told; the program started again before Y's
// ticket is read. Y's ticket meets Y's row, X's row stays as the live
// tracking stored it, and neither teaches an offset; a call of another
// extension then shows the offset, and a later call of X's extension, trunk,
// number and length, made while the link is down, is stored at its time.
std::vector<Esperada> bilheteAnteriorPerdido(U& j)
{
    if (QTimer* sondagem = LeituraBilhetes().Sondagem())
        sondagem->stop();
    j.Simulador(QStringLiteral("desvio 60"));
    semBilhete(j, 6);
    const ChamadaGravada x = linhaGuardada(1);
    j.AvancaRelogio(200);
    const Esperada y = comoSeguida(fala(j, 3, 1, true, 7), 2);
    j.reinicia();
    j.leBilhetes();
    const ChamadaGravada xDepois = linhaGuardada(1);
    EXPECT_EQ(xDepois.inicio, x.inicio);
    EXPECT_EQ(xDepois.duracao, x.duracao);
    EXPECT_EQ(RelogioPabx().Desvios().first(), 0);
    const Esperada v = comoSeguida(fala(j, 4, 2, true, 15), 3);
    j.leBilhetes();
    EXPECT_EQ(RelogioPabx().Desvios().first(), -60);
    j.desconecta();
    const QDateTime t = j.liga(3, 1, true);
    j.AvancaRelogio(x.duracao);
    j.Simulador(QStringLiteral("desliga 3 1"));
    j.AvancaRelogio(5);
    j.conecta();
    return {{3, TipoEfetuada, x.inicio, x.duracao}, y, v, {3, TipoEfetuada, t, x.duracao}};
}

// The program's clock ten minutes ahead, the PBX's clock an hour ahead of
// it; a call whose ticket waits; "Sincronizar" and "OK"; a call made while
// the link is down; the program ended, its clock set `correcao` s while it
// is off, and started again. The waiting ticket, timed before the setting,
// meets its row and teaches nothing; the second call's ticket is stored
// where the PBX's clock, set by the program, put it.
std::vector<Esperada> relogioDoProgramaCorrigidoDesligado(U& j, int correcao)
{
    j.SaltaRelogio(600);
    j.RecebeProgramacoes();
    j.Simulador(QStringLiteral("desvio 3600"));
    // The first call's ticket is kept aside while the link is up (a
    // reconnection's reading would take it) and given back to the PBX,
    // where it waited, once the link is down.
    const QByteArray bilheteA = semBilhete(j, 5);
    const Esperada a{3, TipoEfetuada, linhaGuardada(1).inicio, 5};
    j.sincronizaRelogio();
    j.desconecta();
    j.Simulador(QStringLiteral("bilhete ") + QString::fromLatin1(bilheteA.toHex()));
    const QDateTime t = j.liga(4, 2, true);
    j.AvancaRelogio(70);
    j.Simulador(QStringLiteral("desliga 4 2"));
    j.AvancaRelogio(5);
    EXPECT_EQ(j.Pabx().BilhetesGuardados.size(), size_t(2));
    j.reiniciaCorrigindoORelogio(correcao);
    return {a, {4, TipoEfetuada, t, 70}};
}

const Ordem Ordens[] = {
    {"BilheteDepoisDaLigacao", [](U& j) { return std::vector<Esperada>{fala(j, 3, 1, true, 75)}; }},
    {"BilheteAntesDoRamalDesligarEfetuada", [](U& j) { return bilheteAntesDoRamal(j, true); }},
    {"BilheteAntesDoRamalDesligarRecebida", [](U& j) { return bilheteAntesDoRamal(j, false); }},
    {"NaoAtendida3s", [](U& j) { return naoAtendida(j, 3); }},
    {"NaoAtendida6s", [](U& j) { return naoAtendida(j, 6); }},
    {"NaoAtendida11s", [](U& j) { return naoAtendida(j, 11); }},
    {"NaoAtendida20s", [](U& j) { return naoAtendida(j, 20); }},
    {"RetidaAoDesconectarEConectar", [](U& j) { return retida(j, 20, 75, false); }},
    {"RetidaNoAssistenteDeFirmware", [](U& j) { return retida(j, 20, 75, true); }},
    {"FeitasDesconectado", [](U& j) { return feitasDesconectado(j); }},
    {"RelogioDoPabxUmaHoraAtras", [](U& j) { return relogioDoPabx(j, -3600); }},
    {"RelogioDoPabx30sAtras", [](U& j) { return relogioDoPabx(j, -30); }},
    {"RelogioDoPabxIgual", [](U& j) { return relogioDoPabx(j, 0); }},
    {"RelogioDoPabx30sAFrente", [](U& j) { return relogioDoPabx(j, 30); }},
    {"RelogioDoPabxUmaHoraAtrasSemAviso", [](U& j) { return relogioDoPabxSemAviso(j, -3600); }},
    {"RelogioDoPabx45sAFrenteSemAviso", [](U& j) { return relogioDoPabxSemAviso(j, 45); }},
    {"RelogioDoPabxMudadoDepoisDeAcertado", [](U& j) { return relogioDoPabxMudado(j, -3600); }},
    {"PaxAbertoDesconectadoRelogioDoPabxUmaHoraAFrente", [](U& j) { return paxAbertoDesconectado(j, false); }},
    {"NovoDesconectadoRelogioDoPabxUmaHoraAFrente", [](U& j) { return paxAbertoDesconectado(j, true); }},
    // Programações › Gerais › "Sincronizar" and "OK": the clock set is kept.
    {"SincronizadoEOkDesconectadoRelogioDoPabxUmaHoraAFrente",
     [](U& j) {
         j.Simulador(QStringLiteral("desvio 3600"));
         j.RecebeProgramacoes();
         j.sincronizaRelogio();
         return feitasDesconectado(j);
     }},
    {"RelogioDoPabxUmaHoraAFrenteSincronizadoAntesDoBilheteDesconectado",
     [](U& j) { return acertadoAntesDoBilhete(j, &U::sincronizaRelogio, false, false); }},
    {"RelogioDoPabxUmaHoraAFrenteSincronizadoAntesDoBilhetePaxAbertoDesconectado",
     [](U& j) { return acertadoAntesDoBilhete(j, &U::sincronizaRelogio, true, false); }},
    // The program ended (SIGTERM) and started again instead of the link:
    // when it last set the PBX's clock outlives it.
    {"RelogioDoPabxUmaHoraAFrenteSincronizadoAntesDoBilheteDesconectadoEReiniciado",
     [](U& j) { return acertadoAntesDoBilhete(j, &U::sincronizaRelogio, false, true); }},
    {"RelogioDoPabxUmaHoraAFrenteAcertadoDeHoraEmHoraAntesDoBilheteDesconectadoEReiniciado",
     [](U& j) { return acertadoAntesDoBilhete(j, &U::acertoDeHoraEmHora, false, true); }},
    {"Rediscagem1sDepois", [](U& j) { return rediscagem(j, 1); }},
    {"Rediscagem2sDepois", [](U& j) { return rediscagem(j, 2); }},
    {"RediscagemDeMesmaDuracaoRelogioDoPabxUmaHoraAtrasSemAviso",
     [](U& j) { return rediscagemDeslocada(j, 1, -3600); }},
    {"RediscagemDeMesmaDuracaoRelogioDoPabx45sAFrenteSemAviso", [](U& j) { return rediscagemDeslocada(j, 2, 45); }},
    {"BilheteAntesDoRamalDesligarRelogioDoPabxUmaHoraAtrasSemAviso",
     [](U& j) { return bilheteAntesDoRamal(j, true, -3600); }},
    {"NaoAtendidaEnquantoOutroRamalLiga", [](U& j) { return naoAtendidaEnquantoOutroLiga(j); }},
    {"RelogioDoProgramaVoltaUmaHora", [](U& j) { return relogioDoPrograma(j, -3600); }},
    {"RelogioDoProgramaAvancaUmaHora", [](U& j) { return relogioDoPrograma(j, 3600); }},
    {"ReinicioAntesDoBilhete",
     [](U& j) { return reiniciado(j, [&] { return std::vector<Esperada>{fala(j, 5, 1, true, 5)}; }); }},
    {"ReinicioAntesDoBilheteRelogioDoPabx40minAtrasSemAviso",
     [](U& j) {
         return reiniciado(j, [&] {
             j.Simulador(QStringLiteral("desvio -2400"));
             return std::vector<Esperada>{fala(j, 5, 1, true, 5)};
         });
     }},
    {"ReinicioAntesDosBilhetesDaRediscagemRelogioDoPabx45sAFrenteSemAviso",
     [](U& j) { return reiniciado(j, [&] { return rediscagemDeslocada(j, 2, 45); }); }},
    // The offset seen from a call and its ticket before the restart.
    {"ReinicioAntesDoBilheteRelogioDoPabx40minAtrasVistoAntes",
     [](U& j) {
         return reiniciado(j, [&] {
             j.Simulador(QStringLiteral("desvio -2400"));
             const Esperada primeira = fala(j, 3, 1, false, 10);
             j.leBilhetes();
             return std::vector<Esperada>{primeira, fala(j, 5, 1, true, 5)};
         });
     }},
    {"RelogioDoPabxUmaHoraAFrenteAcertadoNoPabxChamadaDesconectada70minDepois",
     [](U& j) { return horaDeixadaPeloPabx(j, false); }},
    {"RelogioDoPabxUmaHoraAFrenteAcertadoNoPabxChamadaEReinicio70minDepois",
     [](U& j) { return horaDeixadaPeloPabx(j, true); }},
    {"RelogioDoPabxUmMinutoAFrenteAcertadoNoPabx", [](U& j) { return minutoDeixadoPeloPabx(j); }},
    {"BilheteDeUmaChamadaAnteriorPerdidoRelogioDoPabxUmMinutoAFrenteEReinicio",
     [](U& j) { return bilheteAnteriorPerdido(j); }},
    {"RelogioDoProgramaDezMinutosAFrenteSincronizadoCorrigidoComOProgramaDesligado",
     [](U& j) { return relogioDoProgramaCorrigidoDesligado(j, -600); }},
    {"RelogioDoProgramaDezMinutosAFrenteSincronizadoSemCorrecao",
     [](U& j) { return relogioDoProgramaCorrigidoDesligado(j, 0); }},
    // The second begins 8 s after the first, 5 s after it ended.
    {"DuasChamadas8sDistantes",
     [](U& j) {
         const Esperada primeira = fala(j, 3, 1, false, 3);
         j.AvancaRelogio(5);
         return std::vector<Esperada>{primeira, fala(j, 3, 1, false, 20)};
     }},
};

INSTANTIATE_TEST_SUITE_P(Chamadas, UmaLinhaPorChamada, ::testing::ValuesIn(Ordens),
                         [](const ::testing::TestParamInfo<Ordem>& i) { return std::string(i.param.nome); });

} // namespace
