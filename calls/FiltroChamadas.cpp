/*
 * Builds parameterised WHERE text for queries over calls and over a department's extensions. Every
 * value goes through valor, which files it in a local map under a fresh placeholder, so the text
 * and its values are built together and handed to the caller only at the end. MontaFiltroChamadas
 * joins the chosen call types with OR, then ANDs an extension condition and a period condition
 * onto an always-true base. MontaFiltroDepartamento reads the department's extensions from the
 * database and ORs one term per extension.
 */
#include "calls/FiltroChamadas.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include <QLocale>

namespace {
// Adds a value under a placeholder of its own and answers the placeholder.
QString valor(QVariantMap& valores, const QString& prefixo, const QVariant& v)
{
    // The map's size before the insert numbers the placeholder, so with prefix fch an empty map
    // gives :fch0, then :fch1; names stay unique only while every insert into the map goes through
    // here.
    const QString nome = QStringLiteral(":%1%2").arg(prefixo).arg(valores.size());
    valores.insert(nome, v);
    return nome;
}

// A date typed by the user, in the Brazilian short form.
QDate dataDigitada(const QString& texto)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The fixed day/month/year pattern is tried first and the locale's short format is the
    // fallback; an unreadable text answers an invalid date, which callers skip.
    QDate d = br.toDate(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = br.toDate(texto.trimmed(), QLocale::ShortFormat);
    return d;
}
}

void MontaFiltroChamadas(const TRConfChamadas& Filtro, QString& Texto, QVariantMap& Valores)
{
    MontaFiltroChamadas(Filtro, Clock::today(), Texto, Valores);
}

void MontaFiltroChamadas(const TRConfChamadas& f, const QDate& hoje, QString& Texto, QVariantMap& Valores)
{
    const QString p = QStringLiteral("fch");
    QVariantMap valores;

    QStringList tipos;
    // Each enabled flag adds a term with its type code; with none enabled the type part stays
    // empty and no type restriction is applied.
    const std::pair<bool, int> flags[] = {
        {f.ExibirSaintes, 1}, {f.ExibirEntrantes, 2}, {f.ExibirInternas, 0},
        {f.ExibirConsultas, 4}, {f.ExibirNaoAtendidas, 3}, {f.ExibirVoiceMail, 5},
    };
    for (const auto& [ligado, codigo] : flags)
        if (ligado)
            tipos << QStringLiteral(" TIPO = %1").arg(codigo);
    QString t = tipos.join(QStringLiteral(" OR"));

    QString c = QStringLiteral("(1=1)");
    // The extension is filed twice so that each placeholder appears only once in the text.
    const auto doRamal = [&](const QVariant& ramal, const char* a, const char* b) {
        const QString x = valor(valores, p, ramal);
        const QString y = valor(valores, p, ramal);
        c += QStringLiteral(" AND ( %1 = %2 OR %3 = %4 ) ").arg(QLatin1String(a), x, QLatin1String(b), y);
    };
    if (f.SomenteRamalProprio) {
        // Held to his own extension: without one, nothing of anyone else's.
        if (f.ExibirRamal == 0xFFFF)
            c += QStringLiteral(" AND (1=0)");
        else
            doRamal(int(f.ExibirRamal), "RAMAL", "RAMALA");
    } else if (f.ExibirSomenteRamal) {
        if (f.ExibirRamal != 0xFFFF)
            doRamal(int(f.ExibirRamal), "RAMAL", "RAMALA");
        if (!f.ExibirRamalLogico.isEmpty())
            doRamal(f.ExibirRamalLogico, "RAMAL_LOG", "RAMALA_LOG");
    }

    auto entre = [&](const QDate& de, const QDate& ate) {
        const QString a = valor(valores, p, de);
        const QString b = valor(valores, p, ate);
        c += QStringLiteral(" AND DATA >= %1 AND DATA <= %2").arg(a, b);
    };
    switch (f.ExibirPeriodo) {
    case 0:
        c += QStringLiteral(" AND DATA = ") + valor(valores, p, hoje);
        break;
    case 1: { // Monday to Sunday
        // dayOfWeek runs from 1 (Monday) to 7: for a Wednesday, 1 - 3 = -2 days back gives the
        // Monday, and six days more gives the Sunday.
        const QDate segunda = hoje.addDays(1 - hoje.dayOfWeek());
        entre(segunda, segunda.addDays(6));
        break;
    }
    case 2:
        entre(QDate(hoje.year(), hoje.month(), 1), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
        break;
    case 3: {
        // Custom period: each end is optional, so an empty or unreadable text drops just that
        // bound, and both missing leave no date condition.
        const QDate de = f.PeriodoDe.isEmpty() ? QDate() : dataDigitada(f.PeriodoDe);
        const QDate ate = f.PeriodoAte.isEmpty() ? QDate() : dataDigitada(f.PeriodoAte);
        if (de.isValid())
            c += QStringLiteral(" AND  DATA >= ") + valor(valores, p, de);
        if (ate.isValid())
            c += QStringLiteral(" AND  DATA <= ") + valor(valores, p, ate);
        break;
    }
    // Any other period value adds no date condition.
    default:
        break;
    }

    // With types chosen, the result reads " WHERE  ( TIPO = 1 OR TIPO = 2)  AND (1=1)..."; without
    // them, the base (1=1) alone starts the condition.
    if (!t.isEmpty()) {
        t = QStringLiteral(" (") + t + QStringLiteral(") ");
        c = QStringLiteral(" AND ") + c;
    }
    Texto = QStringLiteral(" WHERE ") + t + c;
    Valores = valores;
}

void MontaFiltroDepartamento(const QString& Nome, qint32 Codigo, QString& Texto, QVariantMap& Valores)
{
    // Set before any query, so that every early return leaves the match-all condition and no
    // values.
    Texto = QStringLiteral("(1 = 1)");
    Valores.clear();
    if (!BancoAberto())
        return;
    // -1 means the department is looked up by name; an unknown name returns the match-all
    // condition.
    if (Codigo == -1) {
        TXQuery q(QStringLiteral("SELECT CODIGO FROM DEPARTAMENTOS WHERE NOME = :nome"));
        q.bind(QStringLiteral("nome"), Nome);
        q.open();
        if (q.eof())
            return;
        Codigo = q.field(0).asInteger();
    }
    TXQuery q(QStringLiteral("SELECT RAMAL FROM RAMAIS_DEPTO WHERE COD_DEP = :codigo"));
    q.bind(QStringLiteral("codigo"), Codigo);
    q.open();
    QStringList partes;
    QVariantMap valores;
    const QString p = QStringLiteral("fdp");
    for (; !q.eof(); q.next()) {
        const int ramal = q.field(0).asInteger();
        const QString a = valor(valores, p, ramal);
        const QString b = valor(valores, p, ramal);
        // Each extension takes two placeholders: :fdp0 and :fdp1 for the first row, :fdp2 and
        // :fdp3 for the second.
        partes << QStringLiteral(" (RAMAL = %1) OR (RAMALA = %2)").arg(a, b);
    }
    // With no extensions, the match-all text set above stands.
    if (partes.isEmpty())
        return;
    Texto = partes.join(QStringLiteral(" OR"));
    Valores = valores;
}
