/*
 * Gives time-clock tests a database of their own and helpers to fill it. SetUp builds on the users
 * database, adds a FERIADOS table and the time-clock tables, and empties the global shift array
 * and holiday list; TearDown clears them again and resets the clock source before the base
 * teardown. The helpers write a user both to USUARIOS and to the user list, store a shift and
 * reload the shifts, store a holiday and reload the holidays, build a bare punch event, and read a
 * user's PONTOS rows straight from SQL.
 */
#include "PontoTeste.h"
#include "billing/ConfiguracaoTarifacao.h"
#include "billing/Feriados.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "records/events/Evento.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/TabelasPonto.h"
#include "records/timeclock/TurnosPonto.h"
#include "records/timeclock/TurnosPontoConf.h"

void PontoBanco::SetUp()
{
    UsuariosBanco::SetUp();
    // Stops here when the base class skipped or failed, since there is no database to extend.
    if (IsSkipped() || HasFatalFailure())
        return;
    {
        // The block makes conclui finish the FERIADOS table before AtualizaTabelasPonto runs.
        TAtualizaEsquema e(QStringLiteral("TESTE_FERIADOS"));
        e.criaTabela(QStringLiteral("FERIADOS"), QStringLiteral("DATA DATE, DESCRICAO VARCHAR(60)"));
        e.conclui();
    }
    AtualizaTabelasPonto();
    // The shift array and holiday list are globals that outlive a test, so they are emptied on
    // both ends.
    TurnosDoPonto().Limpa();
    ListaFeriados.Limpa();
}

void PontoBanco::TearDown()
{
    TurnosDoPonto().Limpa();
    ListaFeriados.Limpa();
    // Drops any fixed time a test set, so the next test reads the clock's default source.
    Clock::setSource({});
    UsuariosBanco::TearDown();
}

void PontoBanco::usuario(int codigo, int tipo, int turno, const QString& nome)
{
    // When no name is given, the table row is named "USUARIO <code>", while the list entry keeps
    // nome as passed.
    insere(codigo, nome.isEmpty() ? QStringLiteral("USUARIO %1").arg(codigo) : nome, QStringLiteral("u%1").arg(codigo),
           2, tipo);
    // insere takes no shift, so the TURNO column is set by a separate update.
    TXQuery q(QStringLiteral("UPDATE USUARIOS SET TURNO = :t WHERE CODIGO = :c"));
    q.bind("t", turno).bind("c", codigo);
    q.exec();
    auto u = std::make_unique<TUsuario>();
    u->Codigo = codigo;
    u->Tipo = quint8(tipo);
    u->Turno = turno;
    u->Nome = nome;
    ListaUsuarios->AdicionaUsuario(std::move(u));
}

TPontoConf PontoBanco::turno(int numero, bool domingo, bool sabado, int acima, int abaixo, bool feriados)
{
    // Starts from the default shift and changes only Sunday (index 0), Saturday (index 6), the
    // tolerances and the holiday flag.
    TPontoConf c = TPontoConf::Padrao();
    c.Trabalha[0] = domingo;
    c.Trabalha[6] = sabado;
    // Minutes become seconds: acima = 10 stores 600.
    c.TOLERA_ACIMA = acima * 60;
    c.TOLERA_ABAIXO = abaixo * 60;
    c.FERIADOS = feriados;
    // TURNO 0 lets GravaTurnoPontoConf number the shift. The check against numero means callers
    // must create shifts in order 1, 2, and so on.
    c.TURNO = 0;
    GravaTurnoPontoConf(c);
    EXPECT_EQ(c.TURNO, numero);
    // Reloads the stored shifts so the in-memory array sees the new one.
    CarregaPontoConf();
    return c;
}

void PontoBanco::feriado(const QDate& data)
{
    // Reloads the holiday list after storing, so later code sees the new date.
    GravaFeriado(QDate(), {data, QStringLiteral("Feriado")});
    CarregaFeriados();
}

// Only type, user, date and time are set; the tests use type 0 for an entry and 1 for an exit.
TEvento PontoBanco::punch(quint8 tipo, qint32 usuario, const QDateTime& quando)
{
    TEvento e;
    e.TIPO = tipo;
    e.USUARIO = usuario;
    e.DATA = quando.date();
    e.HORA = quando.time();
    return e;
}

std::vector<TPonto> PontoBanco::dias(qint32 usuario)
{
    // Not through the filter: there -1 means every user.
    TXQuery q(QStringLiteral("SELECT * FROM PONTOS WHERE COD_USUARIO = :u ORDER BY DATA, CODIGO"));
    q.bind("u", usuario);
    std::vector<TPonto> d;
    for (q.open(); !q.eof(); q.next())
        d.push_back(LePonto(q));
    return d;
}
