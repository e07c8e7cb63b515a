/*
 * Stores and reads the rows of table PONTOS. A punch event is folded into its user's row for that
 * date through the day rules. Absence rows are inserted one at a time, in a block, or by the
 * hourly check. Single rows are read, written or deleted by code. Every insert goes through
 * SqlInsercao, and both insert and update go through bindPonto, so a row stored either way carries
 * the same column values. After a punch, or when the hourly check wrote a row, the window is told
 * to refresh through the GanchosPonto hook.
 */
#include "records/timeclock/Pontos.h"
#include "core/db/BancoDados.h"
#include "core/db/ConsultaTipada.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "records/events/Evento.h"
#include "records/timeclock/RegrasPonto.h"
#include "records/timeclock/TurnosPonto.h"
#include "terminal/live/AvisosTerminal.h"

namespace {

// Ordered by CODIGO, so when a date holds several rows for one user, the punch is applied to the
// lowest-coded one, the row the query stands on after open.
const QString SqlDiaUsuario =
    QStringLiteral("SELECT * FROM PONTOS WHERE DATA = :data AND COD_USUARIO = :usuario ORDER BY CODIGO");

// The stored columns but CODIGO, each with its placeholder.
const QString ColunasGravadas = QStringLiteral(
    "COD_USUARIO,TURNO,DATA,DIA_SEMANA,ENTRADA1,SAIDA1,ENTRADA2,SAIDA2,EXTRA1,EXTRA2,"
    "TOTAL_DIA,CREDITO,DEBITO,ATRASADO,ADIANTADO");
// The INSERT pairs these placeholders with ColunasGravadas by position, so the two lists must keep
// the same order; the UPDATE in atualizaPonto uses the same names.
const QString MarcasGravadas = QStringLiteral(
    ":usuario,:turno,:data,:dia,:s0,:s1,:s2,:s3,:s4,:s5,:total,:credito,:debito,:atrasado,:adiantado");

// CODIGO is left to the callers to bind, because single inserts reserve one code while
// InsereFaltasPonto reserves a block.
const QString SqlInsercao =
    QStringLiteral("INSERT INTO PONTOS (CODIGO,") + ColunasGravadas + QStringLiteral(") VALUES (:codigo,") + MarcasGravadas
    + QStringLiteral(")");

// Into a TXQuery or a TConsultaTipada alike.
template <class Q>
void bindPonto(Q& q, const TPonto& p)
{
    // Indexed by slot number; the static_assert keeps the list as long as SlotPonto.
    static const QString marcas[] = {QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2"),
                                    QStringLiteral("s3"), QStringLiteral("s4"), QStringLiteral("s5")};
    static_assert(std::size(marcas) == NumSlotsPonto);
    // An invalid date is bound as a NULL of date type, not as an invalid QDate; times and second
    // counts take the stored form chosen by ValorHora and ValorSegundos.
    q.bind(QStringLiteral("usuario"), p.COD_USUARIO)
        .bind(QStringLiteral("turno"), p.TURNO)
        .bind(QStringLiteral("data"), p.DATA.isValid() ? QVariant(p.DATA) : QVariant(QMetaType(QMetaType::QDate)))
        .bind(QStringLiteral("dia"), int(p.DIA_SEMANA))
        .bind(QStringLiteral("total"), ValorSegundos(p.TOTAL_DIA))
        .bind(QStringLiteral("credito"), ValorSegundos(p.CREDITO))
        .bind(QStringLiteral("debito"), ValorSegundos(p.DEBITO))
        .bind(QStringLiteral("atrasado"), QVariant(p.ATRASADO))
        .bind(QStringLiteral("adiantado"), QVariant(p.ADIANTADO));
    for (int s = 0; s < NumSlotsPonto; ++s)
        q.bind(marcas[s], ValorHora(p.Slots[size_t(s)]));
}

// The code reservation and the insert share one transaction, and the new code is written back into
// p, so GravaPonto's caller sees it.
void inserePonto(TPonto& p)
{
    Transaction t;
    p.CODIGO = NovoCodigo(QStringLiteral("PONTOS"));
    TXQuery q(SqlInsercao);
    q.bind(QStringLiteral("codigo"), p.CODIGO);
    bindPonto(q, p);
    q.exec();
    t.commit();
}

// Overwrites every stored column of the row with p.CODIGO; this runs no transaction of its own.
void atualizaPonto(const TPonto& p)
{
    TXQuery q(QStringLiteral("UPDATE PONTOS SET COD_USUARIO = :usuario, TURNO = :turno, DATA = :data, DIA_SEMANA = :dia,"
                             " ENTRADA1 = :s0, SAIDA1 = :s1, ENTRADA2 = :s2, SAIDA2 = :s3, EXTRA1 = :s4, EXTRA2 = :s5,"
                             " TOTAL_DIA = :total, CREDITO = :credito, DEBITO = :debito, ATRASADO = :atrasado,"
                             " ADIANTADO = :adiantado WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), p.CODIGO);
    bindPonto(q, p);
    q.exec();
}

// An absence is marked by ENTRADA1 and SAIDA1 at 00:00:00, which SlotVazio treats as empty.
// TOTAL_DIA is therefore 0, and on a working day the whole schedule becomes debit. Example: a
// total of 08:00 with zero tolerances gives DEBITO 28800.
TPonto falta(int turno, qint32 usuario, const QDate& data)
{
    TPonto p;
    p.COD_USUARIO = usuario;
    p.TURNO = turno;
    p.DATA = data;
    p.DIA_SEMANA = quint8(DiaSemanaPonto(data));
    p.Slots[ENTRADA1] = QTime(0, 0);
    p.Slots[SAIDA1] = QTime(0, 0);
    CalculaTotalDia(p, SAIDA1);
    CalculaCreditoDebito(p);
    return p;
}

// True when the user has any row on that date, absence or punch.
bool temDia(qint32 usuario, const QDate& data)
{
    TXQuery q(QStringLiteral("SELECT CODIGO FROM PONTOS WHERE DATA = :data AND COD_USUARIO = :usuario"));
    q.bind(QStringLiteral("data"), data).bind(QStringLiteral("usuario"), usuario);
    q.open();
    return !q.eof();
}

} // namespace

// Created on first use and shared by every caller.
TGanchosPonto& GanchosPonto()
{
    static TGanchosPonto g;
    return g;
}

// With no user list loaded, or an unknown code, the answer is the built-in shift 0.
int TurnoUsuarioPonto(qint32 Codigo)
{
    const TUsuario* u = ListaUsuarios ? ListaUsuarios->LocalizaCodigo(Codigo) : nullptr;
    return u ? u->Turno : 0;
}

void SalvaPontoEvento(const TEvento& e)
{
    // Exits are kept even for user -1. Entries need a known user, and both need a valid date and
    // time.
    if (!(e.TIPO == 1 || (e.TIPO == 0 && e.USUARIO != -1)) || !e.DATA.isValid() || !e.HORA.isValid())
        return;
    ProtegeTerminal(QStringLiteral("Erro ao salvar ponto do evento.\r\nErro: "), [&] {
        Transaction t;
        TXQuery q(SqlDiaUsuario);
        q.bind(QStringLiteral("data"), e.DATA).bind(QStringLiteral("usuario"), e.USUARIO);
        q.open();
        TPonto p;
        if (q.eof()) {
            p.COD_USUARIO = e.USUARIO;
            p.DATA = e.DATA;
            p.DIA_SEMANA = quint8(DiaSemanaPonto(e.DATA));
            p.TURNO = TurnoUsuarioPonto(e.USUARIO);
        } else {
            p = LePonto(q);
            // Uses the event's date for the rules, even when the stored DATA did not read.
            p.DATA = e.DATA;
        }
        q.close();
        // A refused punch (the time already sits in a slot, or no slot of its kind is free)
        // returns from the lambda before commit, so nothing is written.
        if (DefineMarcacaoPonto(e.TIPO, e.HORA, p) < 0)
            return;
        if (p.CODIGO == 0)
            inserePonto(p);
        else
            atualizaPonto(p);
        t.commit();
    });
    // Runs whether the punch was stored, refused or failed; only events rejected by the first test
    // skip it.
    if (GanchosPonto().AtualizaJanela)
        GanchosPonto().AtualizaJanela();
}

void InsereFaltaPonto(int Turno, qint32 Usuario, const QDate& Data)
{
    InsereFaltasPonto({{Turno, Usuario, Data}});
}

// An empty list returns before any code is reserved. The codes used are consecutive from the value
// NovosCodigos returns, one per absence in list order.
void InsereFaltasPonto(const std::vector<TFaltaPonto>& Faltas)
{
    if (Faltas.empty())
        return;
    Transaction t;
    int codigo = NovosCodigos(QStringLiteral("PONTOS"), int(Faltas.size()));
    // Prepared once and rebound for each absence.
    TConsultaTipada q(SqlInsercao);
    for (const TFaltaPonto& f : Faltas) {
        q.bind(QStringLiteral("codigo"), codigo++);
        bindPonto(q, falta(f.Turno, f.Usuario, f.Data));
        q.exec();
    }
    t.commit();
}

bool RegistraFaltaPonto(const QDate& Data, const TUsuario& Usuario)
{
    // The check and the insert share one transaction, so a row that already exists returns false
    // with nothing committed.
    Transaction t;
    if (temDia(Usuario.Codigo, Data))
        return false;
    InsereFaltaPonto(Usuario.Turno, Usuario.Codigo, Data);
    t.commit();
    return true;
}

void VerificaFaltas(const QDateTime& Agora)
{
    if (!ListaUsuarios || !BancoAberto())
        return;
    try {
        const QDate hoje = Agora.date();
        // Weekday 1 = Sunday; the shift arrays start at Sunday, hence dia - 1.
        const int dia = DiaSemanaPonto(hoje);
        const int agora = SegundosHora(Agora.time());
        bool escreveu = false;
        for (int i = 0; i < ListaUsuarios->Count(); ++i) {
            const TUsuario& u = *ListaUsuarios->PegaUsuario(i);
            if (!TipoPonto(u.Tipo))
                continue;
            const TPontoConf& s = TurnosDoPonto().Turno(u.Turno);
            // HORA[1] is HORA2, the first scheduled exit; up to and including it no absence is
            // written. Example: with HORA2 at 12:00 (43200), a check at 11:59 skips and one at
            // 12:01 writes a row if none exists.
            if (EhFolgaTurno(s, hoje, dia) || agora <= s.HORA[1][size_t(dia - 1)])
                continue;
            // The call comes first so that every user is registered even after one write.
            escreveu = RegistraFaltaPonto(hoje, u) || escreveu;
        }
        if (escreveu && GanchosPonto().AtualizaJanela)
            GanchosPonto().AtualizaJanela();
    } catch (...) {
        // Any exception is raised again with this message before its cause.
        rethrowWith(QStringLiteral("Erro ao verificar falta de usuario ponto\r\nErro: "));
    }
}

std::optional<TPonto> LePontoCodigo(qint32 Codigo)
{
    TXQuery q(QStringLiteral("SELECT * FROM PONTOS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), Codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return LePonto(q);
}

void GravaPonto(TPonto& Ponto)
{
    if (Ponto.CODIGO == 0)
        inserePonto(Ponto);
    else
        atualizaPonto(Ponto);
}

void ApagaPonto(qint32 Codigo)
{
    // The permission check comes before the delete, so a refused user never reaches it.
    if (!VerificaPermissao(DireitoConfiguracoes, AcaoAlterar))
        NegaAcao();
    TXQuery q(QStringLiteral("DELETE FROM PONTOS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), Codigo);
    q.exec();
}
