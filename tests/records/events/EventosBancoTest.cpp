// The event log against both engines: codes, duplicate tests, filters, photos,
// table upgrade and the ticket road.
#include "BancoTeste.h"
#include "CameraSimulada.h"
#include "Espera.h"
#include "QuadrosEvento.h"
#include "calls/RelogioPabx.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/Buffer.h"
#include "core/state/Vek.h"
#include "pbx/DataHora.h"
#include "pbx/ModeloPabx.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "records/events/Eventos.h"
#include "records/events/FilaEventos.h"
#include "records/events/FiltroEventos.h"
#include "records/events/FotosEventos.h"
#include "records/events/ListaEventos.h"
#include "records/events/MonitorIoT.h"
#include "records/events/PaginasAcessos.h"
#include "terminal/cctv/CFTV.h"

#include <QDir>
#include <algorithm>
#include <functional>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class EventosParam : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensagens = std::make_unique<ScriptedMessages>();
        vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
        (*vek)->BaseDados = banco->pasta();
        Clock::setSource([this] { return agora; });
        AtualizaTabelasBanco();
        AtualizaTabelaEventos();
        GanchosEventos() = {};
    }
    void TearDown() override
    {
        DescarregaFilaEventos();
        GanchosEventos() = {};
        Clock::setSource({});
        vek.reset();
        mensagens.reset();
        BancoParam::TearDown();
    }

    static TEvento evento(quint8 tipo, const QDateTime& quando, quint16 ramal = 3, quint16 ramala = 7,
                          const QString& numero = {}, qint32 usuario = 0)
    {
        TEvento e;
        e.TIPO = tipo;
        e.DESCRICAO = NomeTipoEvento(tipo);
        e.RAMAL = ramal;
        e.RAMALA = ramala;
        e.NUMERO = numero;
        e.USUARIO = usuario;
        e.DATA = quando.date();
        e.HORA = quando.time();
        return e;
    }
    static QList<int> lista(const TRConfEventos& f, const QDate& hoje)
    {
        QString where;
        QVariantMap v;
        MontaFiltroEventos(f, hoje, where, v);
        TXQuery q(QStringLiteral("SELECT CODIGO FROM EVENTOS") + where + QStringLiteral(" ORDER BY CODIGO"));
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            q.bind(it.key().mid(1), it.value());
        QList<int> r;
        for (q.open(); !q.eof(); q.next())
            r << q.field(0).asInteger();
        return r;
    }
    static int conta(const QString& sql)
    {
        TXQuery q(sql);
        q.open();
        return q.field(0).asInteger();
    }

    QDateTime agora{QDate(2024, 5, 10), QTime(12, 0)};
    QTemporaryDir config;
    std::unique_ptr<ScriptedMessages> mensagens;
    std::unique_ptr<VekScope> vek;
};

TEST_P(EventosParam, CodigosNaoSeRepetem)
{
    TEvento a = evento(3, agora);
    TEvento b = evento(3, agora);
    InsereEvento(a);
    InsereEvento(b);
    EXPECT_GE(a.CODIGO, 0);
    EXPECT_GT(b.CODIGO, a.CODIGO);
    // The newest deleted: its code is not given out again, so a list or a
    // browser page still showing it deletes nothing more when asked again
    // (and its photo could never be taken for another's).
    ASSERT_TRUE(ApagaEvento(b.CODIGO));
    TEvento c = evento(3, agora);
    InsereEvento(c);
    EXPECT_GT(c.CODIGO, b.CODIGO);
    ASSERT_TRUE(ApagaEvento(b.CODIGO));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 2);

    std::vector<TEvento> lote(50, evento(0, agora));
    InsereEventos(lote);
    EXPECT_GT(lote.front().CODIGO, c.CODIGO);
    EXPECT_EQ(lote.back().CODIGO - lote.front().CODIGO, 49);
}

TEST_P(EventosParam, Duplicados)
{
    TEvento base = evento(0, agora, 3, 0xFFFF, QStringLiteral("12"), 12);
    InsereEvento(base);
    TEvento acesso = evento(3, agora, 4, 9);
    InsereEvento(acesso);
    TEvento porta = evento(11, agora, 5, 0xFFFF, QStringLiteral("Aberta"));
    InsereEvento(porta);
    TEvento noite = evento(2, QDateTime(QDate(2024, 5, 10), QTime(23, 59, 58)), 6, 0xFFFF);
    InsereEvento(noite);
    TEvento consumo = evento(4, agora, 8, 0xFFFF, QStringLiteral("12"));
    InsereEvento(consumo);
    TEvento semNumero = evento(0, agora, 9, 0xFFFF, {}, 5);
    InsereEvento(semNumero);

    struct Caso {
        const char* nome;
        TEvento e;
        bool evento;
        bool acesso;
    };
    const Caso casos[] = {
        {"6 s depois", evento(0, agora.addSecs(6), 3, 0xFFFF, QStringLiteral("12"), 12), true, false},
        {"8 s depois", evento(0, agora.addSecs(8), 3, 0xFFFF, QStringLiteral("12"), 12), false, false},
        {"outro usuário", evento(0, agora.addSecs(2), 3, 0xFFFF, QStringLiteral("13"), 13), false, false},
        {"número contido", evento(0, agora, 3, 0xFFFF, QStringLiteral("1"), 12), false, false},
        {"consumo de número contido", evento(4, agora.addSecs(3), 8, 0xFFFF, QStringLiteral("1")), false, false},
        {"consumo igual", evento(4, agora.addSecs(3), 8, 0xFFFF, QStringLiteral("12")), true, false},
        // The user is no part of the test: the same punch whoever it was taken for.
        {"sem número, outro usuário", evento(0, agora.addSecs(1), 9, 0xFFFF, {}, 6), true, false},
        {"outro tipo", evento(1, agora, 3, 0xFFFF, QStringLiteral("12"), 12), false, false},
        {"acesso c/ senha 2 s", evento(7, agora.addSecs(2), 4, 9), false, true},
        {"acesso 4 s", evento(3, agora.addSecs(4), 4, 9), true, false},
        {"porta", evento(11, agora, 5, 0xFFFF, QStringLiteral("Aberta")), false, false},
        {"passa a meia-noite", evento(2, QDateTime(QDate(2024, 5, 11), QTime(0, 0, 3)), 6, 0xFFFF), true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ExisteEvento(c.e), c.evento);
        EXPECT_EQ(ExisteAcesso(c.e), c.acesso);
    }
}

TEST_P(EventosParam, FiltroComValoresLigados)
{
    const QDate hoje(2024, 5, 10);   // a Friday
    TEvento a = evento(3, QDateTime(hoje, QTime(8, 0)), 3, 7);
    TEvento b = evento(0, QDateTime(hoje.addDays(-4), QTime(8, 0)), 4, 0xFFFF, QStringLiteral("12"));
    TEvento c = evento(3, QDateTime(hoje.addDays(-30), QTime(8, 0)), 9, 3);
    c.RFID = 77;
    TEvento d = evento(9, QDateTime(hoje, QTime(9, 0)), 5, 0xFFFF, QStringLiteral("5551234"));
    for (TEvento* e : {&a, &b, &c, &d})
        InsereEvento(*e);

    TRConfEventos f;
    f.SalvarDiscagem = false;
    f.ExibirPeriodo = 0;
    EXPECT_EQ(lista(f, hoje), (QList<int>{a.CODIGO}));
    f.SalvarDiscagem = true;
    EXPECT_EQ(lista(f, hoje), (QList<int>{a.CODIGO, d.CODIGO}));
    f.ExibirPeriodo = 1;
    EXPECT_EQ(lista(f, hoje), (QList<int>{a.CODIGO, b.CODIGO, d.CODIGO}));
    f.ExibirPeriodo = 3;
    f.PeriodoDe = QStringLiteral("01/04/2024");
    f.PeriodoAte = QStringLiteral("não é data");
    EXPECT_EQ(lista(f, hoje), (QList<int>{a.CODIGO, b.CODIGO, c.CODIGO, d.CODIGO}));
    f.ExibirSomenteRamal = true;
    f.ExibirRamal = 3;
    EXPECT_EQ(lista(f, hoje), (QList<int>{a.CODIGO, c.CODIGO}));
    f.ExibirTag = 77;
    EXPECT_EQ(lista(f, hoje), (QList<int>{c.CODIGO}));
    f.ExibirSomenteRamal = false;
    f.ExibirAutorizado = true;
    f.TextoAutorizado = QStringLiteral("7");
    EXPECT_EQ(lista(f, hoje), (QList<int>{a.CODIGO}));
    // Typed text never becomes SQL.
    f.TextoAutorizado = QStringLiteral("7 OR 1=1");
    EXPECT_TRUE(lista(f, hoje).isEmpty());
    f.ExibirAutorizado = false;
    f.ExibirCodigo = true;
    f.TextoCodigo = QStringLiteral("12' OR '1'='1");
    EXPECT_TRUE(lista(f, hoje).isEmpty());
    f.TextoCodigo = QStringLiteral("12");
    EXPECT_EQ(lista(f, hoje), (QList<int>{b.CODIGO}));
}

// The list reads a page at a time under the filter: every matching event
// once, newest first (ties on the second by code), none of the others.
TEST_P(EventosParam, ListaEmPaginasNaOrdemDoFiltro)
{
    std::vector<TEvento> lote;
    for (int i = 0; i < 2 * TModeloEventos::TamanhoPagina + 37; ++i) {
        // Three events a second, kinds 0-11 in turn, extensions 0-4.
        TEvento e = evento(quint8(i % 12), QDateTime(QDate(2024, 5, 1), QTime(8, 0)).addSecs(i / 3),
                           quint16(i % 5), quint16(i % 5 == 0 ? 9 : 0xFFFF));
        lote.push_back(e);
    }
    InsereEventos(lote);
    const auto esperado = [&](const std::function<bool(const TEvento&)>& passa, bool crescente) {
        std::vector<TEvento> r;
        std::copy_if(lote.begin(), lote.end(), std::back_inserter(r), passa);
        // Codes grow with the moment in this batch.
        if (!crescente)
            std::reverse(r.begin(), r.end());
        QList<int> codigos;
        for (const TEvento& e : r)
            codigos << e.CODIGO;
        return codigos;
    };
    const auto lidos = [](const TRConfEventos& f) {
        TModeloEventos m({TModeloEventos::Tipo, TModeloEventos::Data}, false);
        m.Abre(f);
        while (m.canFetchMore({}))
            m.fetchMore({});
        QList<int> codigos;
        for (int i = 0; i < m.rowCount(); ++i)
            codigos << m.Linha(i).CODIGO;
        return codigos;
    };

    TRConfEventos f;
    f.ExibirPeriodo = 3;
    f.PeriodoDe = QStringLiteral("01/05/2024");
    f.PeriodoAte = QStringLiteral("01/05/2024");
    f.SalvarDiscagem = true;
    EXPECT_EQ(lidos(f), esperado([](const TEvento&) { return true; }, false));
    f.OrdemCrescente = true;
    f.ExibirRondas = false;
    f.ExibirAcessos = false;
    EXPECT_EQ(lidos(f), esperado([](const TEvento& e) { return e.TIPO != 2 && e.TIPO != 3 && e.TIPO != 7
                                                               && e.TIPO != 8 && e.TIPO != 10; },
                                 true));
    f.ExibirSomenteRamal = true;
    f.ExibirRamal = 9;   // as authoriser only
    EXPECT_EQ(lidos(f), esperado([](const TEvento& e) { return e.RAMALA == 9 && e.TIPO != 2 && e.TIPO != 3
                                                               && e.TIPO != 7 && e.TIPO != 8 && e.TIPO != 10; },
                                 true));
    f.PeriodoDe = QStringLiteral("02/05/2024");
    f.PeriodoAte = QString();
    EXPECT_TRUE(lidos(f).isEmpty());
}

// An extension is asked as the place or as the authoriser: every event of
// either side once (one of both sides too), in the list's order across
// pages, with ties on the second, whichever side has more of the page.
TEST_P(EventosParam, RamalComoLocalOuAutorizadorEmPaginas)
{
    std::vector<TEvento> lote;
    const QDateTime inicio(QDate(2024, 5, 1), QTime(8, 0));
    for (int i = 0; i < 5 * TModeloEventos::TamanhoPagina; ++i) {
        // Early on extension 4 is mostly the place, later mostly the authoriser.
        const bool cedo = i < 2 * TModeloEventos::TamanhoPagina;
        const quint16 ramal = quint16(i % 3 == 0 || (cedo && i % 2 == 0) ? 4 : 1 + i % 3);
        const quint16 ramala = quint16(i % 5 == 0 || (!cedo && i % 2 == 0) ? 4 : 0xFFFF);
        lote.push_back(evento(quint8(i % 2 ? 3 : 0), inicio.addSecs(i / 4), ramal, ramala));
    }
    // Stored out of order: codes do not follow the moment.
    std::reverse(lote.begin(), lote.end());
    InsereEventos(lote);
    std::sort(lote.begin(), lote.end(), [](const TEvento& a, const TEvento& b) {
        return std::tie(a.DATA, a.HORA, a.CODIGO) < std::tie(b.DATA, b.HORA, b.CODIGO);
    });

    struct Caso {
        const char* nome;
        quint16 ramal;
        bool crescente;
        bool semPontos;
        QString autorizado;
    };
    const Caso casos[] = {
        {"ramal 4, mais novos primeiro", 4, false, false, {}},
        {"ramal 4, mais antigos primeiro", 4, true, false, {}},
        {"ramal 4, sem pontos", 4, false, true, {}},
        {"ramal 4 autorizado por 4", 4, true, false, QStringLiteral("4")},
        {"ramal 2, só como local", 2, false, false, {}},
        {"sem eventos", 9, true, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TRConfEventos f;
        f.ExibirPeriodo = 3;
        f.PeriodoDe = QStringLiteral("01/05/2024");
        f.PeriodoAte = QStringLiteral("01/05/2024");
        f.ExibirSomenteRamal = true;
        f.ExibirRamal = c.ramal;
        f.OrdemCrescente = c.crescente;
        f.ExibirPontos = !c.semPontos;
        f.ExibirAutorizado = !c.autorizado.isEmpty();
        f.TextoAutorizado = c.autorizado;
        QList<int> esperado;
        for (const TEvento& e : lote)
            if ((e.RAMAL == c.ramal || e.RAMALA == c.ramal) && (!c.semPontos || e.TIPO != 0)
                && (c.autorizado.isEmpty() || e.RAMALA == c.autorizado.toInt()))
                esperado << e.CODIGO;
        if (!c.crescente)
            std::reverse(esperado.begin(), esperado.end());
        TModeloEventos m({TModeloEventos::Tipo}, true);
        m.Abre(f);
        while (m.canFetchMore({}))
            m.fetchMore({});
        QList<int> lidos;
        for (int i = 0; i < m.rowCount(); ++i)
            lidos << m.Linha(i).CODIGO;
        EXPECT_EQ(lidos, esperado);
    }
}

// A page goes on from the last row listed: an event stored while the list
// is open neither repeats a row at the page's edge nor hides one.
TEST_P(EventosParam, EventoNovoNaoRepeteLinhaNaPaginaSeguinte)
{
    std::vector<TEvento> lote;
    for (int i = 0; i < TModeloEventos::TamanhoPagina + 10; ++i)
        lote.push_back(evento(3, agora.addSecs(-i), 3, 7));
    InsereEventos(lote);
    TRConfEventos f;
    f.ExibirPeriodo = 0;
    TModeloEventos m({TModeloEventos::Tipo}, true);
    m.Abre(f);
    ASSERT_EQ(m.rowCount(), TModeloEventos::TamanhoPagina);
    TEvento novo = evento(3, agora.addSecs(1), 3, 7);
    InsereEvento(novo);
    while (m.canFetchMore({}))
        m.fetchMore({});
    QList<int> lidos;
    for (int i = 0; i < m.rowCount(); ++i)
        lidos << m.Linha(i).CODIGO;
    QList<int> esperado;
    for (const TEvento& e : lote)
        esperado << e.CODIGO;
    EXPECT_EQ(lidos, esperado);
}

// Live event frames of a burst are stored together, in the order they came,
// each then reaching the time clock; the windows list again once per batch.
TEST_P(EventosParam, RajadaDeQuadrosGuardadaEmOrdem)
{
    QList<int> ponto;
    int atualizacoes = 0;
    GanchosEventos().SalvaPontoEvento = [&](const TEvento& e) { ponto << e.RAMAL; };
    GanchosEventos().AtualizaJanelas = [&] { ++atualizacoes; };
    constexpr int total = TFilaEventos::MaximoLote + 7;
    // Door events at doors 1, 2, 3... all in the same second.
    for (int i = 1; i <= total; ++i)
        RecebeEventoTerminal(eventoAoVivo(quint16(i), 1, 'X', QStringLiteral("0")));
    // A full batch does not wait for the timer.
    EXPECT_GE(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), TFilaEventos::MaximoLote);
    ESPERA_IGUAL(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), total, 5000);
    QList<int> guardados;
    TXQuery q(QStringLiteral("SELECT RAMAL FROM EVENTOS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next())
        guardados << q.field(0).asInteger();
    QList<int> esperado;
    for (int i = 1; i <= total; ++i)
        esperado << i;
    EXPECT_EQ(guardados, esperado);
    EXPECT_EQ(ponto, esperado);
    EXPECT_EQ(atualizacoes, 2);
}

// Whatever reads the log first stores the events still waiting: the list,
// the duplicate tests, the saved list; and the queue's end stores the rest.
TEST_P(EventosParam, EventosEsperandoSaoGuardadosAntesDaLeitura)
{
    QTemporaryDir pasta;
    TRConfEventos f;
    f.ExibirPeriodo = 0;
    const std::vector<std::pair<const char*, std::function<int()>>> leitores = {
        {"lista", [&] {
             TModeloEventos m({TModeloEventos::Tipo}, false);
             m.Abre(f);
             return m.rowCount();
         }},
        {"duplicado", [&] {
             // Kind 3 at door phone 5 authorised by 6, as the frame below.
             return ExisteAcesso(evento(3, agora, 5, 6)) ? 1 : 0;
         }},
        {"lista salva", [&] {
             const QString arquivo = pasta.filePath(QStringLiteral("eventos.txt"));
             SalvaListaEventos(f, arquivo);
             QFile a(arquivo);
             return a.open(QIODevice::ReadOnly) ? int(a.readAll().count('\n')) - 1 : -1;
         }},
    };
    for (const auto& [nome, le] : leitores) {
        SCOPED_TRACE(nome);
        TXQuery(QStringLiteral("DELETE FROM EVENTOS")).exec();
        // An access by code at door phone 5 authorised by extension 6.
        RecebeEventoTerminal(eventoAoVivo(5, 6, '@', QStringLiteral("00912")));
        EXPECT_EQ(le(), 1);
    }

    TXQuery(QStringLiteral("DELETE FROM EVENTOS")).exec();
    {
        TFilaEventos fila;
        for (int i = 0; i < 3; ++i)
            fila.Acrescenta(evento(11, agora, quint16(i), 0xFFFF, QStringLiteral("Aberta")));
        EXPECT_EQ(fila.Pendentes(), 3);
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 3);
}

// A batch the database refuses is kept, in a journal that outlives the
// program, and stored once when the database is back.
TEST_P(EventosParam, LoteQueFalhaFicaGuardadoAteOBancoVoltar)
{
    const QString diario = config.filePath(QStringLiteral("EventosPendentes.dat"));
    {
        TFilaEventos fila;
        fila.DefineDiario(diario);
        FechaBanco();
        for (int i = 0; i < 3; ++i)
            fila.Acrescenta(evento(11, agora, quint16(i), 0xFFFF, QStringLiteral("Aberta")));
        fila.Descarrega();
        EXPECT_EQ(fila.Pendentes(), 3);
        fila.Acrescenta(evento(11, agora, 3, 0xFFFF, QStringLiteral("Aberta")));
        EXPECT_TRUE(QFile::exists(diario));
        fila.Descarta();   // the program is killed
    }
    ASSERT_FALSE(mensagens->shown().size() > 0) << "a notice, not a box";
    AbreBanco(banco->pasta(), banco->config());
    TFilaEventos fila;
    fila.DefineDiario(diario);
    EXPECT_EQ(fila.Pendentes(), 4);
    fila.Descarrega();
    EXPECT_EQ(fila.Pendentes(), 0);
    EXPECT_FALSE(QFile::exists(diario));
    QList<int> ramais;
    TXQuery q(QStringLiteral("SELECT RAMAL FROM EVENTOS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next())
        ramais << q.field(0).asInteger();
    EXPECT_EQ(ramais, (QList<int>{0, 1, 2, 3}));
}

// Each live event is in the journal as it arrives: a program killed before
// its batch was stored keeps every event, and stores each once at its next
// start. The journal an earlier version shared between instances is taken
// over too; the one of another instance is left alone.
TEST_P(EventosParam, EventosChegadosSobrevivemAMorteDoPrograma)
{
    const QString diario = config.filePath(QStringLiteral("EventosPendentes-este.dat"));
    const QString deOutra = config.filePath(QStringLiteral("EventosPendentes-outra.dat"));
    constexpr int total = 40;
    {
        TFilaEventos outra;
        outra.DefineDiario(deOutra);
        outra.Acrescenta(evento(11, agora, 500, 0xFFFF, QStringLiteral("Aberta")));
        outra.Descarta();
    }
    {
        TFilaEventos fila;
        fila.DefineDiario(diario);
        for (int i = 0; i < total; ++i)
            fila.Acrescenta(evento(11, agora, quint16(i), 0xFFFF, QStringLiteral("Aberta")));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 0);
        fila.Descarta();   // killed before the batch's timer
    }
    // What an earlier version left in the shared journal.
    const QString compartilhado = config.filePath(QStringLiteral("EventosPendentes.dat.anterior"));
    {
        TFilaEventos antiga;
        antiga.DefineDiario(compartilhado);
        antiga.Acrescenta(evento(11, agora, 100, 0xFFFF, QStringLiteral("Aberta")));
        antiga.Descarta();
    }
    // A write that failed on a full disk left a file of nothing.
    QFile vazio(config.filePath(QStringLiteral("vazio.dat")));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    {
        TFilaEventos fila;
        fila.DefineDiario(vazio.fileName());
        EXPECT_EQ(fila.Pendentes(), 0);
        EXPECT_TRUE(QDir(config.path()).entryList({QStringLiteral("*danificado*")}).isEmpty());
    }

    TFilaEventos fila;
    fila.DefineDiario(diario, compartilhado);
    EXPECT_EQ(fila.Pendentes(), total + 1);
    EXPECT_FALSE(QFile::exists(compartilhado));
    fila.Descarrega();
    EXPECT_EQ(fila.Pendentes(), 0);
    EXPECT_FALSE(QFile::exists(diario));
    EXPECT_TRUE(QFile::exists(deOutra));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), total + 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE RAMAL = 500")), 0);
    // Another start stores nothing twice.
    TFilaEventos depois;
    depois.DefineDiario(diario);
    EXPECT_EQ(depois.Pendentes(), 0);
}

// A PBX of 80 extensions (model 0x11): every authoriser it sends is stored,
// by the live frame and by the stored ticket, for a password, a typed code and
// a tag alike: extension 0, the model's last, 255 (the password) and none. The
// events window and the access pages show each as the lists do. An index past
// every model's table is a damaged frame and stores nothing.
TEST_P(EventosParam, AutorizadoresGuardadosEmQualquerModelo)
{
    IniciaProgramacao((*vek)->Pabx, 0x11);
    ASSERT_EQ((*vek)->Pabx.fwNumMaxRamais, 80);
    (*vek)->Pabx.Programacoes.fwNumRamais = 80;
    ProgramacoesEdicao = (*vek)->Pabx.Programacoes;
    (*vek)->LeituraBilhetesConcluida = 0;
    struct Caso {
        quint16 ramala;
        bool guardado;
        QString janela;   // "Autorizado por" of a live access (events window)
        QString pagina;   // the authoriser column of the access pages
    };
    const Caso casos[] = {
        {0, true, QStringLiteral("200"), QStringLiteral("00")},
        {79, true, QStringLiteral("279"), QStringLiteral("79")},
        {255, true, QString(), QStringLiteral("Senha")},
        {0xFFFF, true, QString(), QStringLiteral("Interface")},
        {744, false, {}, {}},
        {47899, false, {}, {}},
    };
    // '@' "**" a right password, '@' "9"+code a typed code, 'W' "0#"+tag a tag.
    const struct {
        char c;
        QString longos;
    } tipos[] = {{'@', QStringLiteral("00**")}, {'@', QStringLiteral("00934")}, {'W', QStringLiteral("000#5512")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ramala);
        TXQuery(QStringLiteral("DELETE FROM EVENTOS")).exec();
        int segundo = 0;
        for (const auto& t : tipos) {
            RecebeEventoTerminal(eventoAoVivo(5, c.ramala, t.c, t.longos));
            RecebeBilheteEvento(recebido(0xA5, bilheteGuardado(t.c, 5, c.ramala != 0xFFFF, c.ramala, 5512, 9, 5, 2024, 8,
                                                                0, segundo += 10)));
        }
        DescarregaFilaEventos();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), c.guardado ? 6 : 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE RAMALA = %1").arg(c.ramala)),
                  c.guardado ? 6 : 0);
        // What the lists show for the live ones: a tag after the number, or
        // alone when the model has no number for the index.
        TXQuery q(QStringLiteral("SELECT * FROM EVENTOS WHERE DATA = :hoje"));
        q.bind(QStringLiteral("hoje"), agora.date());
        for (q.open(); !q.eof(); q.next()) {
            const TLinhaEvento l = LeLinhaEvento(q);
            const bool tag = l.RFID != 0;
            EXPECT_EQ(TextoAutorizadoEvento(l), c.janela + (tag ? QStringLiteral("/5512") : QString())) << l.TIPO;
            TEvento e;
            e.RAMALA = l.RAMALA;
            EXPECT_EQ(InstantaneoAcessos(e).Autorizador, c.pagina);
        }
    }
    ProgramacoesEdicao = TRProgramacoes{};
}

// Punches of the IoT feed read again (the first poll after a start, "Busca
// Manual"): one the event log holds is neither stored nor punched again. A
// new punch of the same user seconds later, or at the same second by another
// user, is stored and punched; so is a user code without a user record.
TEST_P(EventosParam, PontosIoTLidosDeNovoGuardadosUmaVez)
{
    QStringList ponto;
    GanchosEventos().SalvaPontoEvento = [&](const TEvento& e) {
        ponto << QStringLiteral("%1 %2 %3").arg(e.USUARIO).arg(e.TIPO).arg(e.HORA.toString(QStringLiteral("hh:mm:ss")));
    };
    TMonitorIoT monitor;
    monitor.ArquivoLog.clear();
    const QString feed = QStringLiteral("created_at,entry_id,field1,field2,field3\n"
                                        "2024-05-10 11:00:00 UTC,1,ENTRADA,12,08:00:00\n"
                                        "2024-05-10 11:00:00 UTC,2,ENTRADA,99,08:00:00\n");
    monitor.ProcessaPontos(feed);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 2);
    monitor.UltimoPonto = 0;   // the program started again
    monitor.ProcessaPontos(feed
                           + QStringLiteral("2024-05-10 11:00:05 UTC,3,ENTRADA,12,08:00:05\n"
                                            "2024-05-10 11:00:06 UTC,4,SAIDA,12,08:00:00\n"
                                            "2024-05-10 11:00:07 UTC,5,ENTRADA,13,08:00:00\n"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 5);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE USUARIO = 99 AND TIPO = 0")), 1);
    EXPECT_EQ(ponto, (QStringList{QStringLiteral("12 0 08:00:00"), QStringLiteral("99 0 08:00:00"),
                                  QStringLiteral("12 0 08:00:05"), QStringLiteral("12 1 08:00:00"),
                                  QStringLiteral("13 0 08:00:00")}));
}

TEST_P(EventosParam, FotoNaTabelaENoArquivo)
{
    const QByteArray jpeg("\xFF\xD8\xFF\xE0jpeg\xFF\xD9", 10);
    const auto temporario = [&] {
        const QString a = config.filePath(QStringLiteral("foto.jpg"));
        QFile f(a);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
        return a;
    };
    for (const bool arquivos : {false, true}) {
        SCOPED_TRACE(arquivos);
        (*vek)->ConfVideo.SalvarArquivos = arquivos;
        TEvento e = evento(3, agora);
        InsereEvento(e);
        const QString origem = temporario();
        SalvaFotoEvento(e.CODIGO, origem);
        EXPECT_FALSE(QFile::exists(origem));
        EXPECT_EQ(QFile::exists(ArquivoFotoEvento(e.CODIGO)), arquivos);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FOTOS WHERE CODIGO = %1").arg(e.CODIGO)), arquivos ? 0 : 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE TEM_FOTO = TRUE AND CODIGO = %1").arg(e.CODIGO)), 1);
        const QString copia = config.filePath(QStringLiteral("copia.jpg"));
        ASSERT_TRUE(GravaFotoEvento(e.CODIGO, copia));
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), jpeg);
        // Deleted with its event.
        ASSERT_TRUE(ApagaEvento(e.CODIGO));
        EXPECT_FALSE(GravaFotoEvento(e.CODIGO, copia));
        EXPECT_FALSE(QFile::exists(ArquivoFotoEvento(e.CODIGO)));
    }
}

// The web copy of the newest photo and the access pages are in the program's
// data folder, wherever the program was started from.
TEST_P(EventosParam, CopiaDaFotoEPaginasNaPastaDeDadosNaoNaPastaAtual)
{
    QTemporaryDir outra;
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outra.path()));
    (*vek)->ConfWebServer.Ativo = true;   // Caminho "WebSite"
    const QString pasta = QDir(PastaDadosPrograma()).filePath(QStringLiteral("WebSite"));
    QDir(pasta).removeRecursively();
    EXPECT_EQ(PastaPaginasAcessos(), pasta);

    TEvento e = evento(3, agora, 3, 0xFFFF, QStringLiteral("1"));
    InsereEvento(e);
    const QString origem = config.filePath(QStringLiteral("foto.jpg"));
    {
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0jpeg\xFF\xD9");
    }
    SalvaFotoEvento(e.CODIGO, origem);
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/FT000.JPG")));
    EXPECT_FALSE(QFile::exists(outra.filePath(QStringLiteral("WebSite/FT000.JPG"))));

    // The page placed there is the one the access rewrites.
    {
        QFile f(pasta + QStringLiteral("/acessos.htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<table>\r\n<!--BEGIN-->\r\n<!--END-->\r\n</table>\r\n");
    }
    EscrevePaginasAcessos(InstantaneoAcessos(e));
    QFile f(pasta + QStringLiteral("/acessos.htm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Acionamento03")) << pasta.toStdString();

    // A folder given in full is taken as it is.
    (*vek)->ConfWebServer.Caminho = outra.filePath(QStringLiteral("paginas"));
    EXPECT_EQ(PastaPaginasAcessos(), outra.filePath(QStringLiteral("paginas")));
    QDir(pasta).removeRecursively();
    ASSERT_TRUE(QDir::setCurrent(anterior));
}

TEST_P(EventosParam, DoisAcessosNoMesmoSegundoGuardamSuasFotos)
{
    TCameraSimulada camera;
    ASSERT_TRUE(camera.Inicia());
    camera.Tamanho = QSize(640, 480);
    TCFTV cftv;
    cftv.Ativado = true;
    TEquipamento* eq = cftv.PegaEquipamento(0);
    eq->Ativado = true;
    eq->IP = QStringLiteral("127.0.0.1");
    eq->PortaHTTP = camera.Porta();
    eq->Usuario.clear();
    cftv.MontaUrls(TEquipamento::Snapshot);
    TCFTV* anterior = CFTV;
    CFTV = &cftv;
    (*vek)->ConfVideo.SalvarArquivos = false;

    TFotosEventos fotos;
    QSignalSpy concluidas(&fotos, &TFotosEventos::FotoConcluida);
    GanchosEventos().CapturaFoto = [&](qint32 codigo) { fotos.CapturaFoto(codigo); };
    TEvento a = evento(3, agora, 3, 7);
    TEvento b = evento(7, agora, 4, 8, QStringLiteral("1"));
    ASSERT_TRUE(SalvaEvento(a));
    ASSERT_TRUE(SalvaEvento(b));
    EXPECT_TRUE(EsperaQue([&] { return concluidas.size() == 2; }, 20000));
    CFTV = anterior;
    ASSERT_EQ(concluidas.size(), 2);
    EXPECT_TRUE(concluidas[0][1].toBool());
    EXPECT_TRUE(concluidas[1][1].toBool());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE TEM_FOTO = TRUE")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FOTOS")), 2);
    // Shrunk to 320 pixels wide on the way.
    const QString destino = config.filePath(QStringLiteral("b.jpg"));
    ASSERT_TRUE(GravaFotoEvento(b.CODIGO, destino));
    EXPECT_EQ(QImageReader(destino).size().width(), 320);
    EXPECT_EQ(fotos.Pendentes(), 0);
}

TEST_P(EventosParam, AtualizaTabelaAntiga)
{
    TXQuery(QStringLiteral("DROP TABLE EVENTOS")).exec();
    TXQuery(QStringLiteral("CREATE TABLE EVENTOS (CODIGO INTEGER PRIMARY KEY, TIPO SMALLINT, DESCRICAO VARCHAR(20),"
                           " RAMAL INTEGER, RAMALA INTEGER, USUARIO INTEGER, NUMERO VARCHAR(41), DATA DATE, HORA TIME)"))
        .exec();
    TXQuery(QStringLiteral("INSERT INTO EVENTOS (CODIGO, TIPO, RAMAL, RAMALA) VALUES (41, 3, 1, 2)")).exec();
    // The tag column comes under the progress window, closed at the end.
    QStringList passos;
    const JanelaProgresso progresso{[&](const QString& t, int p) { passos << QStringLiteral("%1 %2").arg(t).arg(p); },
                                    [&] { passos << QStringLiteral("fecha"); }};
    AtualizaTabelaEventos(progresso);
    EXPECT_EQ(passos, (QStringList{QStringLiteral("Aguarde. Atualizando ... 1"), QStringLiteral("Aguarde. Atualizando ... 50"),
                                   QStringLiteral("Aguarde. Atualizando ... 100"), QStringLiteral("fecha")}));
    passos.clear();
    AtualizaTabelaEventos(progresso);   // twice changes nothing
    EXPECT_TRUE(passos.isEmpty()) << passos.join(u'|').toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE RFID = 0 AND TEM_FOTO = FALSE AND RAMAL_LOG = ''")), 1);
    TEvento e = evento(3, agora);
    InsereEvento(e);
    EXPECT_GT(e.CODIGO, 41);
}

// An event ticket of extension 3, at 08:00:00 on 10/05/2024 by the PBX's clock.
TBuffer bilheteEvento()
{
    QByteArray d(36, char(0));
    const auto poe = [&d](int pos, int v) { d[pos - 3] = char(v); };
    poe(5, '@');
    poe(7, 3);
    poe(9, 254);
    poe(11, 9);
    poe(20, 10);
    poe(21, 5);
    poe(22, 24);
    poe(24, 8);
    TBuffer b(false, 0xA5);
    for (char c : d)
        b.AdicionaByte(quint8(c));
    b.Finaliza();
    return b;
}

TEST_P(EventosParam, BilheteGuardadoUmaVezDuranteALeitura)
{
    const TBuffer b = bilheteEvento();
    int publicados = 0;
    GanchosEventos().PublicaAcesso = [&](const TEvento&) { ++publicados; };
    (*vek)->LeituraBilhetesConcluida = 0;
    RecebeBilheteEvento(b);
    RecebeBilheteEvento(b);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 1);
    EXPECT_EQ(publicados, 1);
    // Handed out by a later poll: the PBX has deleted it, so it is stored too.
    (*vek)->LeituraBilhetesConcluida = 1;
    TXQuery(QStringLiteral("DELETE FROM EVENTOS")).exec();
    RecebeBilheteEvento(b);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 1);
}

// The PBX's clock an hour behind the program's, as the program read it: the
// ticket is compared with the live events, and kept, on the program's clock.
TEST_P(EventosParam, BilheteNoRelogioDoPrograma)
{
    const QDateTime noPabx(QDate(2024, 5, 10), QTime(8, 0, 0));
    const QDateTime agoraPrograma = Clock::now();
    const QDateTime agoraPabx = agoraPrograma.addSecs(-3600);
    auto& p = (*vek)->Pabx.Programacoes;
    p.fdDataPabx = DataHora::DeData(agoraPabx.date());
    p.fdDiferencaRelogio = DataHora::DeDataHora(agoraPrograma) - DataHora::DeHora(agoraPabx.time());
    RelogioPabx().Esquece();
    (*vek)->LeituraBilhetesConcluida = 0;
    const TBuffer b = bilheteEvento();
    RecebeBilheteEvento(b);
    {
        TXQuery q(QStringLiteral("SELECT DATA, HORA FROM EVENTOS"));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(QDateTime(q.field(0).asDate(), q.field(1).asTime()), noPabx.addSecs(3600));
    }
    // The same event seen live 3 s later by the program's clock.
    TXQuery u(QStringLiteral("UPDATE EVENTOS SET HORA = :hora"));
    u.bind(QStringLiteral("hora"), QTime(9, 0, 3));
    u.exec();
    RecebeBilheteEvento(b);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 1);
    p.fdDataPabx = 0;
    p.fdDiferencaRelogio = 0;
    RelogioPabx().Esquece();
}

VEK_NOS_DOIS_MOTORES(EventosParam);

} // namespace
