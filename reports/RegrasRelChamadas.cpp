/*
 * Turns raw values from the call log into the texts that the call and billing lists print, asking
 * the TNomesRelatorio callbacks for names wherever they are set. Tipo, Linha and Ramal return a
 * value that does not parse as it was stored, so a damaged row still prints. Costs become integer
 * ten-thousandths, so sums stay exact, and they are rounded to cents only when Moeda or Mascara
 * prints them.
 */
#include "reports/RegrasRelChamadas.h"
#include "billing/FiltroTarifacao.h"
#include <QLocale>
#include <cmath>

namespace RegrasRelChamadas {

QString Tipo(const QString& Valor)
{
    static const QStringList nomes = {
        QStringLiteral("Interna"),  QStringLiteral("Sainte"),     QStringLiteral("Entrante"), QStringLiteral("Não Atendida"),
        QStringLiteral("Consulta"), QStringLiteral("Voice Mail"), QStringLiteral("Especial"),
    };
    bool ok = false;
    const int n = Valor.trimmed().toInt(&ok);
    // For example, "2" gives "Entrante", while "9" or "x" is returned unchanged.
    return ok && n >= 0 && n < nomes.size() ? nomes[n] : Valor;
}

QString Linha(const QString& Valor)
{
    bool ok = false;
    const int n = Valor.trimmed().toInt(&ok);
    if (!ok)
        return Valor;
    return CelulaTarifacao::Linha(n);
}

QString NomeRamal(const TNomesRelatorio& N, quint16 i)
{
    // A description is used only when names are shown, the index is below 744 and the callback is
    // set. An empty description falls through to the flexible number, or to the plain index when
    // that callback is missing.
    if (N.NomesRamais() && i < 744 && N.DescricaoRamal) {
        const QString d = N.DescricaoRamal(i);
        if (!d.isEmpty())
            return d;
    }
    return N.RamalFlexivel ? N.RamalFlexivel(i) : QString::number(i);
}

QString Ramal(const TNomesRelatorio& N, const QString& Valor, const QString& RamalLog)
{
    if (Valor.trimmed().isEmpty())
        return {};
    quint16 i = 0xFFFF;
    // A logical number, when present, takes the place of Valor. Otherwise Valor is parsed, and
    // anything above 65535 is clamped to 0xFFFF.
    if (!RamalLog.isEmpty()) {
        i = N.RamalFisico ? N.RamalFisico(RamalLog) : quint16(0xFFFF);
    } else {
        bool ok = false;
        const uint v = Valor.trimmed().toUInt(&ok);
        if (!ok)
            return Valor;
        i = quint16(qMin(v, 0xFFFFu));
    }
    const QString r = NomeRamal(N, i);
    // When the lookup gives an empty text, the logical number is printed instead.
    return r.isEmpty() ? RamalLog : r;
}

QString Numero(const TNomesRelatorio& N, const QString& Valor, int Tipo, const QString& RamalALog)
{
    if (Valor.isEmpty())
        return {};
    QString v = Valor;
    // For these types the number may be an extension. An index below 744 prints as that
    // extension's name, any other known index is returned as it is, and only 0xFFFF goes on to the
    // contact lookup.
    if (Tipo == 0 || Tipo == 3 || Tipo == 4) {
        if (!RamalALog.isEmpty())
            v = RamalALog;
        const quint16 i = N.RamalFisico ? N.RamalFisico(v) : quint16(0xFFFF);
        if (i < 744)
            return NomeRamal(N, i);
        if (i != 0xFFFF)   // a group
            return v;
        if (v.isEmpty())
            v = RamalALog;
    }
    if (N.NomesRamais() && N.NomeContato) {
        const QString nome = N.NomeContato(v);
        if (!nome.isEmpty())
            return nome;
    }
    return v;
}

QString Senha(const TNomesRelatorio& N, const QString& Valor)
{
    bool ok = false;
    const qint64 n = Valor.trimmed().toLongLong(&ok);
    // Only codes from 0 to 99 print; anything else, including text that is not a number, gives an
    // empty cell.
    if (!ok || n < 0 || n >= 100)
        return {};
    if (N.NomesSenhas() && N.NomeSenha) {
        const QString nome = N.NomeSenha(int(n));
        if (!nome.isEmpty())
            return nome;
    }
    return CelulaTarifacao::Senha(n);
}

QString Horas(qint64 Segundos)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(Segundos) / 3600.0, 'f', 2)
           + QStringLiteral(" horas");
}

qint64 Fracoes(double Custo)
{
    // A value no call costs (a damaged row) is held at R$ 10 billion, so
    // that no sum of a call log overflows.
    constexpr double limite = 1e14;
    if (!std::isfinite(Custo))
        return 0;
    // For example, 12.3456 reais times 10000 is 123456. NaN and infinity count as zero.
    return qint64(std::llround(qBound(-limite, Custo * double(FracoesPorReal), limite)));
}

namespace {
// The cents of a sum, half a cent away from zero.
double reaisEmCentavos(qint64 fracoes)
{
    const qint64 meio = FracoesPorReal / 200;
    // For example, 123456 plus 50 is 123506, and dividing by 100 gives 1235 cents, printed as
    // 12.35. For -123456 the 50 is subtracted first, so the truncating division also gives -1235.
    const qint64 centavos = (fracoes >= 0 ? fracoes + meio : fracoes - meio) / (FracoesPorReal / 100);
    return double(centavos) / 100.0;
}
}

QString Moeda(qint64 Fracoes)
{
    return CelulaTarifacao::Moeda(reaisEmCentavos(Fracoes));
}

QString Mascara(qint64 Fracoes)
{
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    br.setNumberOptions(QLocale::OmitGroupSeparator);
    return br.toString(reaisEmCentavos(Fracoes), 'f', 2);
}

} // namespace RegrasRelChamadas
