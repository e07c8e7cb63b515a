/*
 * Builds the WHERE text of an event-list filter from a TRConfEventos, putting every compared value
 * into a QVariantMap under a generated ":fevN" name and only that name into the SQL. filtroEventos
 * does the work for one side of the extension condition. MontaFiltroEventos asks it for both sides
 * in one text. MontaPartesFiltroEventos, when a single extension is chosen, asks for the place
 * side and the authoriser side as two texts that share one value map. PrendeEventosAoRamalProprio
 * narrows a filter to the user's own extension before any of these read it.
 */
#include "records/events/FiltroEventos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include <QLocale>

namespace {
QString valorFiltroEventos(QVariantMap& valores, const QVariant& v)
{
    // The name comes from the map's size before the insert, so each call on the same map gets a
    // new one: an empty map gives ":fev0", then ":fev1". Because MontaPartesFiltroEventos passes
    // one map to both parts, their names never clash.
    const QString nome = QStringLiteral(":fev%1").arg(valores.size());
    valores.insert(nome, v);
    return nome;
}

QDate dataFiltroEventos(const QString& texto)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The fixed dd/MM/yyyy form is tried first, then the Brazilian short format; a text neither
    // can read gives an invalid QDate, which period case 3 leaves out of the condition.
    QDate d = br.toDate(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = br.toDate(texto.trimmed(), QLocale::ShortFormat);
    return d;
}
} // namespace

void MontaFiltroEventos(const TRConfEventos& Filtro, QString& Texto, QVariantMap& Valores)
{
    MontaFiltroEventos(Filtro, Clock::today(), Texto, Valores);
}

namespace {
// Which side of the extension condition a WHERE text takes.
enum class LadoRamalEvento { Ambos, Local, Autorizador };

QString filtroEventos(const TRConfEventos& f, const QDate& hoje, LadoRamalEvento lado, QVariantMap& v)
{
    QList<int> tipos;
    if (f.ExibirPontos)
        tipos << 1 << 0;
    if (f.ExibirRondas)
        tipos << 2;
    if (f.ExibirAcessos)
        tipos << 3 << 7 << 8 << 10;
    if (f.ExibirConsumos)
        tipos << 4;
    if (f.ExibirPortas)
        tipos << 11;
    if (f.ExibirAlerta)
        tipos << 5;
    if (f.ExibirAlarme)
        tipos << 6;
    if (f.SalvarDiscagem)
        tipos << 9;
    // An IN list, not ORs: with the kind, date, time and code index the
    // newest page is read from each kind's end of the index, not sorted.
    QStringList k;
    for (int t : tipos)
        k << QString::number(t);

    QString r = QStringLiteral("(1=1)");
    // A filter held to the user's own extension with no extension to hold it to matches no row at
    // all.
    if (f.SomenteRamalProprio && f.ExibirRamal == 0xFFFF) {
        r = QStringLiteral("(1=0)");
    } else if (f.ExibirSomenteRamal) {
        if (f.ExibirRamal != 0xFFFF) {
            const QString a = valorFiltroEventos(v, int(f.ExibirRamal));
            if (lado == LadoRamalEvento::Local) {
                r = QStringLiteral(" ( RAMAL = %1 ) ").arg(a);
            } else if (lado == LadoRamalEvento::Autorizador) {
                r = QStringLiteral(" ( RAMALA = %1 ) ").arg(a);
            } else {
                // The second occurrence gets a placeholder of its own holding the same value.
                const QString b = valorFiltroEventos(v, int(f.ExibirRamal));
                r = QStringLiteral(" ( RAMAL = %1 OR RAMALA = %2 ) ").arg(a, b);
            }
        }
        // The tag only narrows a filter that is limited to one extension; outside this branch
        // ExibirTag is ignored.
        if (f.ExibirTag != 0)
            r += QStringLiteral(" AND RFID = ") + valorFiltroEventos(v, f.ExibirTag);
    }
    if (f.ExibirCodigo && !f.TextoCodigo.isEmpty())
        r += QStringLiteral(" AND ( NUMERO = %1 )").arg(valorFiltroEventos(v, f.TextoCodigo));
    if (f.ExibirAutorizado && !f.TextoAutorizado.isEmpty()) {
        bool ok = false;
        const int ramala = f.TextoAutorizado.trimmed().toInt(&ok);
        // A text that is no number names no authoriser.
        r += ok ? QStringLiteral(" AND ( RAMALA = %1 )").arg(valorFiltroEventos(v, ramala))
                : QStringLiteral(" AND ( 1=0 )");
    }
    switch (f.ExibirPeriodo) {
    case 0:
        r += QStringLiteral(" AND DATA = ") + valorFiltroEventos(v, hoje);
        break;
    case 1: {
        // dayOfWeek runs from 1 (Monday) to 7 (Sunday): on a Thursday (4) this steps back 3 days
        // to Monday, and the week ends 6 days later on Sunday.
        const QDate segunda = hoje.addDays(1 - hoje.dayOfWeek());
        r += QStringLiteral(" AND DATA >= ") + valorFiltroEventos(v, segunda);
        r += QStringLiteral(" AND DATA <= ") + valorFiltroEventos(v, segunda.addDays(6));
        break;
    }
    case 2:
        r += QStringLiteral(" AND DATA >= ") + valorFiltroEventos(v, QDate(hoje.year(), hoje.month(), 1));
        r += QStringLiteral(" AND DATA <= ")
            + valorFiltroEventos(v, QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
        break;
    case 3: {
        const QDate de = dataFiltroEventos(f.PeriodoDe);
        const QDate ate = dataFiltroEventos(f.PeriodoAte);
        // An unreadable bound is dropped, not treated as an error; with both unreadable the period
        // does not limit the rows.
        if (de.isValid())
            r += QStringLiteral(" AND  DATA >= ") + valorFiltroEventos(v, de);
        if (ate.isValid())
            r += QStringLiteral(" AND  DATA <= ") + valorFiltroEventos(v, ate);
        break;
    }
    default:
        break;
    }
    QString kk;
    // With no kind selected there is no TIPO term and r follows WHERE alone, so every kind is
    // listed. Example: only ExibirRondas and period 0 gives " WHERE  TIPO IN (2)  AND (1=1) AND
    // DATA = :fev0".
    if (!k.isEmpty()) {
        kk = QStringLiteral(" TIPO IN (") + k.join(u',') + QStringLiteral(") ");
        r = QStringLiteral(" AND ") + r;
    }
    return QStringLiteral(" WHERE ") + kk + r;
}
} // namespace

void MontaFiltroEventos(const TRConfEventos& f, const QDate& hoje, QString& Texto, QVariantMap& Valores)
{
    // Valores is replaced, not merged: it ends holding only this filter's values.
    QVariantMap v;
    Texto = filtroEventos(f, hoje, LadoRamalEvento::Ambos, v);
    Valores = v;
}

QStringList MontaPartesFiltroEventos(const TRConfEventos& f, const QDate& hoje, QVariantMap& Valores)
{
    QVariantMap v;
    QStringList partes;
    // The split happens only here; every other filter stays one part.
    if (f.ExibirSomenteRamal && f.ExibirRamal != 0xFFFF) {
        partes << filtroEventos(f, hoje, LadoRamalEvento::Local, v);
        partes << filtroEventos(f, hoje, LadoRamalEvento::Autorizador, v);
    } else {
        partes << filtroEventos(f, hoje, LadoRamalEvento::Ambos, v);
    }
    Valores = v;
    return partes;
}

bool PrendeEventosAoRamalProprio(TRConfEventos& f, const TUsuario* usuario)
{
    // A user with the right keeps the filter as it is.
    if (VerificaPermissao(DireitoAcessos, AcaoAbrir, usuario))
        return false;
    const TUsuario* u = usuario ? usuario : UsuarioAtual;
    // The extension is the user's own, else the station's; with neither it is 0xFFFF, which
    // filtroEventos turns into a filter that matches nothing.
    const int ramal = u ? u->Ramal : (Vek ? Vek->Ramal : 0xFFFF);
    f.ExibirRamal = quint16(ramal);
    f.ExibirTag = 0;
    f.ExibirSomenteRamal = true;
    f.SomenteRamalProprio = true;
    return true;
}
