/*
 * Turns the call-report dialog's options and the caller's context into a SELECT over CHAMADAS
 * whose values sit in named placeholders, collected in TSqlRelChamadas::Valores and later bound by
 * Vincula. MontaSQLRelatorio builds two conditions: t, the call kinds that are marked, ORed
 * together, and c, which starts as " (1 = 1)" and gains one AND clause for each restriction in
 * turn: own calls, period, extension or department, then the typed fields. Typed fields go through
 * small converters that throw VekError; a failure is shown as a message and only that field's
 * clause is dropped. The two Tipo predicates sort report kinds by their exact names.
 */
#include "reports/ParametrosRelChamadas.h"
#include "core/db/ConverteSQL.h"
#include "core/db/DataHoraCampo.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include <QTime>

// Every call kind, Efetuadas included, goes back to marked, so after Limpa all calls are shown
// again.
void TOpcoesRelChamadas::Limpa()
{
    HoraInicial.clear();
    HoraFinal.clear();
    Linha.clear();
    Operadora.clear();
    DDDTexto.clear();
    DataDe.clear();
    DataAte.clear();
    Ramal.clear();
    Numero.clear();
    NaoAtendidas = Efetuadas = Recebidas = Internas = Consultas = true;
    SomenteUsuario = false;
    Local = DDD = Celular = DDI = Outras = true;
    Crescente = false;
}

// Binds each placeholder that MontaSQLRelatorio recorded under the same name it used in the text,
// so it belongs with a query built from this object's SQL.
void TSqlRelChamadas::Vincula(TXQuery& Consulta) const
{
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
        Consulta.bind(it.key(), it.value());
}

// Compares exact names, case and accents included; TarifacaoRamal and TarifacaoRamalResumo satisfy
// both predicates.
bool TipoTarifacao(const QString& Tipo)
{
    return Tipo == QStringLiteral("Tarifação") || Tipo == QStringLiteral("CustoRamal")
           || Tipo == QStringLiteral("TarifacaoRamal") || Tipo == QStringLiteral("TarifacaoRamalResumo");
}

bool TipoSemDepartamento(const QString& Tipo)
{
    return Tipo == QStringLiteral("CustoDepto") || Tipo == QStringLiteral("TarifacaoRamal")
           || Tipo == QStringLiteral("TarifacaoRamalResumo");
}

namespace {

// Conversions of the typed texts: VekError with the reason when the text is
// not one.
QTime horaDoCampo(const QString& texto)
{
    const QTime h = LeHoraCampo(texto);
    if (!h.isValid())
        throw VekError(QStringLiteral("'%1' não é uma hora válida.").arg(texto));
    return h;
}

// Surrounding spaces are allowed; anything else that toInt rejects throws, so " 12 " gives 12 and
// "12a" throws.
int inteiroDoCampo(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw VekError(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto));
    return v;
}

// The area code goes into the SQL as a number.
int dddDoCampo(const QString& texto)
{
    const QString t = texto.trimmed();
    // ok starts false for an empty text, so an empty or all-space field throws; a sign is refused
    // as well, so "-11" fails here although inteiroDoCampo would accept it.
    bool ok = !t.isEmpty();
    for (QChar c : t)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok)
        throw VekError(QStringLiteral("'%1' não é um número válido.").arg(texto));
    return t.toInt();
}

} // namespace

TSqlRelChamadas MontaSQLRelatorio(const TOpcoesRelChamadas& o, const TContextoRelChamadas& ctx)
{
    TSqlRelChamadas r;
    // Records the value and returns the placeholder name, so a clause reads as text + valor(...);
    // the cases that can be built together use distinct names, so no value is overwritten.
    auto valor = [&r](const QString& nome, const QVariant& v) {
        r.Valores.insert(nome, v);
        return nome;
    };
    // One typed field's condition: a text that does not convert is reported
    // and its condition left out; the others go on.
    const auto campo = [](const QString& texto, const char* nome, const std::function<void()>& monta) {
        // An empty field is no filter and monta is not called; each monta converts before it
        // appends, so a throw leaves c untouched.
        if (texto.trimmed().isEmpty())
            return;
        try {
            monta();
        } catch (const std::exception& e) {
            Mensagens().error(QStringLiteral("Erro na seleção do campo ") + QLatin1String(nome)
                              + QStringLiteral(".\r\nErro: ") + QString::fromUtf8(e.what()));
        }
    };

    // 1-2: the types.
    QString t;
    // Each marked category adds its own TIPO = 1 clause with its CATEGORIA code: DDD and Local
    // marked give " ( TIPO = 1 AND CATEGORIA = 1) OR ( TIPO = 1 AND CATEGORIA = 0)".
    if (o.Efetuadas) {
        const std::pair<bool, int> categorias[] = {{o.DDD, 1}, {o.DDI, 2},    {o.Celular, 3},
                                                   {o.Local, 0}, {o.Outras, 5}, {o.ACobrar, 4}};
        for (const auto& [marcada, codigo] : categorias) {
            if (!marcada)
                continue;
            if (!t.isEmpty())
                t += QStringLiteral(" OR");
            t += QStringLiteral(" ( TIPO = 1 AND CATEGORIA = %1)").arg(codigo);
        }
    }
    // The other kinds are ORed on after the categories; with no box marked at all t stays empty
    // and the query gets no type condition.
    const std::pair<bool, int> tipos[] = {{o.Recebidas, 2}, {o.Internas, 0}, {o.Consultas, 4}, {o.NaoAtendidas, 3}};
    for (const auto& [marcado, codigo] : tipos) {
        if (!marcado)
            continue;
        if (!t.isEmpty())
            t += QStringLiteral(" OR");
        t += QStringLiteral(" TIPO = %1").arg(codigo);
    }

    // 3: the own calls; a user without the right to every extension gets
    // them whatever the boxes and fields say.
    QString c = QStringLiteral(" (1 = 1)");
    // NegaAcao is called before any clause is built when a limited user has no extension.
    const bool restrito = !ctx.TodosRamais;
    if (restrito && ctx.RamalUsuario == 0xFFFF)
        NegaAcao();
    // RAMAL and RAMALA are both compared, each with its own placeholder, so a call matches on
    // either column.
    if (o.SomenteUsuario || restrito) {
        c += QStringLiteral(" AND (RAMAL = :rc_usuario OR RAMALA = :rc_usuarioa)");
        valor(QStringLiteral(":rc_usuario"), int(ctx.RamalUsuario));
        valor(QStringLiteral(":rc_usuarioa"), int(ctx.RamalUsuario));
    }

    // 4: the period.
    const QDate& hoje = ctx.Hoje;
    switch (o.Periodo) {
    case TOpcoesRelChamadas::Dia:
        c += QStringLiteral(" AND DATA = ") + valor(QStringLiteral(":rc_hoje"), hoje);
        break;
    case TOpcoesRelChamadas::Semana: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so 1 - dayOfWeek steps back to Monday:
        // a Wednesday (3) goes back 2 days, a Sunday (7) goes back 6; the range ends six days
        // later, on Sunday.
        const QDate segunda = hoje.addDays(1 - hoje.dayOfWeek());
        c += QStringLiteral(" AND DATA >= ") + valor(QStringLiteral(":rc_de"), segunda);
        c += QStringLiteral(" AND DATA <= ") + valor(QStringLiteral(":rc_ate"), segunda.addDays(6));
        break;
    }
    case TOpcoesRelChamadas::Mes:
        // From the 1st to daysInMonth of the current month, for example 1 to 30 in a 30-day month.
        c += QStringLiteral(" AND DATA >= ") + valor(QStringLiteral(":rc_de"), QDate(hoje.year(), hoje.month(), 1));
        c += QStringLiteral(" AND DATA <= ")
             + valor(QStringLiteral(":rc_ate"), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
        break;
    case TOpcoesRelChamadas::De:
        // A text that is no date adds nothing (the field checks it as it is left).
        if (const QDate de = LeDataCampo(o.DataDe); de.isValid())
            c += QStringLiteral(" AND  DATA >= ") + valor(QStringLiteral(":rc_de"), de);
        if (const QDate ate = LeDataCampo(o.DataAte); ate.isValid())
            c += QStringLiteral(" AND  DATA <= ") + valor(QStringLiteral(":rc_ate"), ate);
        break;
    }

    // 5: the extension, or the department.
    const QString ramal = o.Ramal.trimmed();
    // A restricted user skips this block and the department one, so the own-calls clause is the
    // only extension filter applied.
    if (!restrito && !ramal.isEmpty()) {
        const quint16 idx = ctx.RamalFisico ? ctx.RamalFisico(ramal) : quint16(0xFFFF);
        // An index above 743, including the 0xFFFF used when there is no lookup, turns the typed
        // text into a substring search in NUMERO: it is LIKE-escaped and wrapped in %.
        if (idx > 743) {
            c += QStringLiteral(" AND ( NUMERO LIKE :rc_ramal_numero") + QLatin1String(LikeEscape) + QLatin1Char(')');
            valor(QStringLiteral(":rc_ramal_numero"), QLatin1Char('%') + EscapaLike(ramal) + QLatin1Char('%'));
        } else {
            c += QStringLiteral(" AND (RAMAL = :rc_ramal OR RAMALA = :rc_ramala)");
            valor(QStringLiteral(":rc_ramal"), int(idx));
            valor(QStringLiteral(":rc_ramala"), int(idx));
        }
    } else if (!restrito && ramal.isEmpty() && !o.Departamento.isEmpty() && !o.SomenteUsuario
               && ctx.FiltroDepartamento) {
        // FiltroDepartamento supplies both the clause text and its placeholders; the text is
        // parenthesised and its values are merged into Valores. This runs only when no extension
        // is typed and SomenteUsuario is off.
        QString texto;
        QVariantMap valores;
        ctx.FiltroDepartamento(o.Departamento, texto, valores);
        c += QStringLiteral(" AND (") + texto + QLatin1Char(')');
        r.Valores.insert(valores);
    }

    // 6-11: the other fields.
    if (!o.Numero.trimmed().isEmpty()) {
        c += QStringLiteral(" AND NUMERO LIKE :rc_numero") + QLatin1String(LikeEscape);
        valor(QStringLiteral(":rc_numero"), QLatin1Char('%') + EscapaLike(o.Numero.trimmed()) + QLatin1Char('%'));
    }
    if (!o.Operadora.trimmed().isEmpty()) {
        c += QStringLiteral(" AND NUMERO LIKE :rc_operadora") + QLatin1String(LikeEscape);
        // The operator code matches as a prefix after a 0: typed 21 matches numbers that start
        // with 021.
        valor(QStringLiteral(":rc_operadora"), QLatin1Char('0') + EscapaLike(o.Operadora.trimmed()) + QLatin1Char('%'));
    }
    campo(o.Senha, "Senha", [&] {
        const int senha = inteiroDoCampo(o.Senha);
        c += QStringLiteral(" AND SENHA = ") + valor(QStringLiteral(":rc_senha"), senha);
    });
    campo(o.DDDTexto, "DDD", [&] {
        const int ddd = dddDoCampo(o.DDDTexto);
        // dddDoCampo let through digits only, so the trimmed text goes into LIKE unescaped: "011"
        // binds 11 to :rc_ddd and "011%" to :rc_ddd_numero.
        c += QStringLiteral(" AND ((DDD = :rc_ddd AND TIPO = 1) OR (NUMERO LIKE :rc_ddd_numero")
             + QLatin1String(LikeEscape) + QStringLiteral(" AND TIPO = 2))");
        valor(QStringLiteral(":rc_ddd"), ddd);
        valor(QStringLiteral(":rc_ddd_numero"), o.DDDTexto.trimmed() + QLatin1Char('%'));
    });
    campo(o.HoraInicial, "HORA(inicial)", [&] {
        const QTime h = horaDoCampo(o.HoraInicial);
        c += QStringLiteral(" AND HORA >= ") + valor(QStringLiteral(":rc_hora_de"), h);
    });
    campo(o.HoraFinal, "HORA(final)Nome", [&] {
        const QTime h = horaDoCampo(o.HoraFinal);
        c += QStringLiteral(" AND HORA <= ") + valor(QStringLiteral(":rc_hora_ate"), h);
    });
    campo(o.Linha, "LINHA", [&] {
        const int linha = inteiroDoCampo(o.Linha);
        c += QStringLiteral(" AND TRONCO = ") + valor(QStringLiteral(":rc_linha"), linha - 1);
    });

    // 12-14.
    if (!t.isEmpty()) {
        // With a type condition the result reads " (t)  AND  (1 = 1)..."; without one, c alone
        // follows WHERE, which is why c opens with a condition that always holds.
        t = QStringLiteral(" (") + t + QStringLiteral(") ");
        c = QStringLiteral(" AND ") + c;
    }
    r.Condicao = t + c;
    // Newest first unless Crescente; HORA orders the calls within the same day.
    r.Ordem = o.Crescente ? QStringLiteral(" ORDER BY DATA ASC,HORA ASC") : QStringLiteral(" ORDER BY DATA DESC,HORA DESC");
    r.SQL = QStringLiteral("SELECT * FROM CHAMADAS WHERE ") + r.Condicao + r.Ordem;
    return r;
}
