/*
 * Builds the plain line edits and labelled grid rows of the billing editors, turns stored dates,
 * times and amounts into display text, and reads typed text back into values. The date, time and
 * amount readers first pass the trimmed text through ValidaCampo and throw VekError with its
 * message when it refuses, then parse what the check left. An empty text gives a null value or 0,
 * and the display functions show those as empty, so a blank field survives a round trip.
 */
#include "billing/ui/CamposEdicao.h"
#include "core/db/ValidaCampo.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/VekError.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

QLineEdit* CampoTexto(QWidget* pai, int tamanho)
{
    auto* e = new QLineEdit(pai);
    LimitaDigitacao(e, tamanho);
    return e;
}

void LinhaRotulada(QGridLayout* grade, int linha, const QString& rotulo, QWidget* controle)
{
    grade->addWidget(new QLabel(rotulo, controle->parentWidget()), linha, 0);
    grade->addWidget(controle, linha, 1);
}

QString TextoData(const QDate& d)
{
    // A null date shows as an empty field, which LeData reads back as a null date.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TextoHora(const QTime& t)
{
    // Midnight is hidden, so a duration of 00:00:00 shows as an empty field and LeHora reads it
    // back as a null time. TextoHoraDoDia is the variant for times of day, where midnight is a
    // real value.
    return t.isValid() && t.msecsSinceStartOfDay() != 0 ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString TextoHoraDoDia(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString TextoPreco(double v)
{
    // pt-BR formats 1234.5 as "1.234,50". Removing the group separator gives "1234,50", which
    // LeValor reads back after turning the comma into a point.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2).remove(QLatin1Char('.'));
}

QString TextoValor(double v)
{
    return v != 0 ? TextoPreco(v) : QString();
}

namespace {
// The shared field check, throwing its refusal.
QString confere(const QString& nome, const QString& texto, int tipo, int limite)
{
    QString v = texto.trimmed(), msg;
    if (!ValidaCampo(nome, msg, v, tipo, limite, true))
        throw VekError(msg);
    return v;
}
} // namespace

QDate LeData(const QString& nome, const QString& texto)
{
    // ValidaCampo may rewrite v, and the text it returns is the text that gets parsed.
    const QString v = confere(nome, texto, 1, 0);
    if (v.isEmpty())
        return {};
    QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(v, QStringLiteral("dd/MM/yy"));
        // Qt reads a two-digit year as 1900 plus the year, so years below 1950 move on a century.
        // "01/02/30" becomes 2030, and "01/02/75" stays 1975.
        if (d.isValid() && d.year() < 1950)
            d = d.addYears(100);
    }
    if (!d.isValid())
        throw VekError(QStringLiteral("O valor do campo %1 não é uma data válida.").arg(nome));
    return d;
}

QTime LeHora(const QString& nome, const QString& texto)
{
    const QString v = confere(nome, texto, 2, 0);
    if (v.isEmpty())
        return {};
    // The form with seconds is tried first, then the form without, so "8:05" reads as 08:05:00.
    QTime t = QTime::fromString(v, QStringLiteral("H:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(v, QStringLiteral("H:mm"));
    if (!t.isValid())
        throw VekError(QStringLiteral("O valor do campo %1 não é uma hora válida.").arg(nome));
    return t;
}

double LeValor(const QString& nome, const QString& texto)
{
    QString v = confere(nome, texto, 3, 0);
    if (v.isEmpty())
        return 0;
    // "12,50" and "12.50" both become 12.5.
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d < 0 || !qIsFinite(d))
        throw VekError(QStringLiteral("O valor do campo %1 não é um valor válido.").arg(nome));
    return d;
}

int LeInteiro(const QString& nome, const QString& texto, int maximo)
{
    // This reader skips the shared check and only trims, and an empty text gives 0, so a blank
    // field and "0" store the same value.
    const QString v = texto.trimmed();
    if (v.isEmpty())
        return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < 0 || n > maximo)
        throw VekError(QStringLiteral("O valor do campo %1 não é um número válido.").arg(nome));
    return n;
}
