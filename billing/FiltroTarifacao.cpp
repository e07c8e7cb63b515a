/*
 * Moves the billing filter between TRConfTarifacao and two stores: the Vek parameters, and a
 * compact JSON text. Three tables of pointers to members (category flags, period flags, text
 * fields) pair each stored name with its field, so every routine loops over the same lists and the
 * routines stay in step. The kept parameters hold the period as a single number built by
 * PeriodoTarifacao, while the JSON text keeps each period flag apart. The CelulaTarifacao helpers
 * format the Linha, Senha, Tarifa and Custo cells of the list.
 */
#include "billing/FiltroTarifacao.h"
#include "core/state/Vek.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {
// Pairs a stored name with a bool member of TRConfTarifacao; each loop reaches the field through
// f.*c.campo.
struct CampoLogico {
    const char* nome;
    bool TRConfTarifacao::*campo;
};
// Category flags; the order here only sets the order of reads, writes and JSON keys, since each
// one is stored under its own name.
const CampoLogico Categorias[] = {
    {"TarifacaoLocal", &TRConfTarifacao::TarifacaoLocal},       {"TarifacaoDDD", &TRConfTarifacao::TarifacaoDDD},
    {"TarifacaoDDI", &TRConfTarifacao::TarifacaoDDI},           {"TarifacaoCelular", &TRConfTarifacao::TarifacaoCelular},
    {"TarifacaoCobrar", &TRConfTarifacao::TarifacaoCobrar},     {"TarifacaoOutras", &TRConfTarifacao::TarifacaoOutras},
    {"TarifacaoNenhuma", &TRConfTarifacao::TarifacaoNenhuma},
};
// Only the JSON text uses this table; the kept parameters fold these four flags into
// TarifacaoPeriodo.
const CampoLogico Periodos[] = {
    {"DiaAtual", &TRConfTarifacao::DiaAtual}, {"SemanaAtual", &TRConfTarifacao::SemanaAtual},
    {"MesAtual", &TRConfTarifacao::MesAtual}, {"Periodo", &TRConfTarifacao::Periodo},
};
struct CampoTexto {
    const char* nome;
    QString TRConfTarifacao::*campo;
};
const CampoTexto Textos[] = {
    {"TarifacaoDe", &TRConfTarifacao::TarifacaoDe},           {"TarifacaoAte", &TRConfTarifacao::TarifacaoAte},
    {"TarifacaoInicial", &TRConfTarifacao::TarifacaoInicial}, {"TarifacaoFinal", &TRConfTarifacao::TarifacaoFinal},
    {"TarifacaoLinha", &TRConfTarifacao::TarifacaoLinha},     {"TarifacaoRamal", &TRConfTarifacao::TarifacaoRamal},
    {"TarifacaoNumero", &TRConfTarifacao::TarifacaoNumero},   {"TarifacaoeDDD", &TRConfTarifacao::TarifacaoeDDD},
    {"TarifacaoOperadora", &TRConfTarifacao::TarifacaoOperadora},
    {"TarifacaoSenha", &TRConfTarifacao::TarifacaoSenha},
};
// A fixed Brazilian locale, so the currency cells use its symbol placement and separators whatever
// the system locale is.
const QLocale Brasil(QLocale::Portuguese, QLocale::Brazil);
} // namespace

// Several flags set at once collapse to the first test that matches: Periodo with MesAtual gives
// 3, and MesAtual with DiaAtual gives 2.
int PeriodoTarifacao(const TRConfTarifacao& f)
{
    if (f.Periodo)
        return 3;
    if (f.MesAtual)
        return 2;
    if (f.SemanaAtual || !f.DiaAtual)
        return 1;
    return 0;
}

void LeFiltroTarifacao(TRConfTarifacao& f)
{
    // Without Vek the filter is left exactly as it came in.
    if (!Vek)
        return;
    for (const auto& c : Categorias)
        Vek->LeParametroBool(QLatin1String(c.nome), f.*c.campo);
    Vek->LeParametroBool(QStringLiteral("TarifacaoNomes"), f.TarifacaoNomes);
    // The four period flags are rewritten together only when TarifacaoPeriodo was read: a value
    // from 0 to 3 leaves exactly one of them true, and any other number leaves all four false.
    int periodo = 0;
    if (Vek->LeParametroInteiro(QStringLiteral("TarifacaoPeriodo"), periodo)) {
        f.DiaAtual = periodo == 0;
        f.SemanaAtual = periodo == 1;
        f.MesAtual = periodo == 2;
        f.Periodo = periodo == 3;
    }
    for (const auto& c : Textos)
        Vek->LeParametroTexto(QLatin1String(c.nome), f.*c.campo);
}

void SalvaFiltroTarifacao(const TRConfTarifacao& f)
{
    if (!Vek)
        return;
    // Flags are stored as the integers 1 and 0.
    for (const auto& c : Categorias)
        Vek->SalvaParametroInteiro(QLatin1String(c.nome), f.*c.campo ? 1 : 0);
    // The period goes out as one number, so a filter with several period flags set comes back from
    // LeFiltroTarifacao with only one of them.
    Vek->SalvaParametroInteiro(QStringLiteral("TarifacaoPeriodo"), PeriodoTarifacao(f));
    for (const auto& c : Textos)
        Vek->SalvaParametroTexto(QLatin1String(c.nome), f.*c.campo);
}

// Unlike the parameters, the text also carries OrdemCrescente and every period flag.
QString TextoFiltroTarifacao(const TRConfTarifacao& f)
{
    QJsonObject o;
    for (const auto& c : Categorias)
        o.insert(QLatin1String(c.nome), f.*c.campo);
    // Each period flag apart: a filter may hold none, or several at once.
    for (const auto& c : Periodos)
        o.insert(QLatin1String(c.nome), f.*c.campo);
    o.insert(QStringLiteral("TarifacaoNomes"), f.TarifacaoNomes);
    o.insert(QStringLiteral("OrdemCrescente"), f.OrdemCrescente);
    for (const auto& c : Textos)
        o.insert(QLatin1String(c.nome), f.*c.campo);
    // Compact JSON, with its UTF-8 bytes turned back into a QString.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<TRConfTarifacao> FiltroTarifacaoDoTexto(const QString& texto)
{
    // A text that does not parse, or that parses to an array, yields nullopt.
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
    if (!d.isObject())
        return std::nullopt;
    const QJsonObject o = d.object();
    TRConfTarifacao f;
    // Each default of toBool is the field's own default-constructed value, so a key that is
    // missing or not a bool keeps it.
    for (const auto& c : Categorias)
        f.*c.campo = o.value(QLatin1String(c.nome)).toBool(f.*c.campo);
    for (const auto& c : Periodos)
        f.*c.campo = o.value(QLatin1String(c.nome)).toBool(f.*c.campo);
    f.TarifacaoNomes = o.value(QStringLiteral("TarifacaoNomes")).toBool(f.TarifacaoNomes);
    f.OrdemCrescente = o.value(QStringLiteral("OrdemCrescente")).toBool(f.OrdemCrescente);
    // Texts are cut to 20 characters; a key that is missing or not a string keeps the default.
    for (const auto& c : Textos)
        f.*c.campo = o.value(QLatin1String(c.nome)).toString(f.*c.campo).left(20);
    return f;
}

namespace CelulaTarifacao {
QString Linha(int tronco)
{
    // Trunk 0 shows as "01" and trunk 15 as "16"; a negative trunk, or one of 16 and above, gives
    // an empty cell.
    return tronco >= 0 && tronco < 16 ? QStringLiteral("%1").arg(tronco + 1, 2, 10, QLatin1Char('0')) : QString();
}
QString Senha(qint64 senha)
{
    // For example, 7 gives "07".
    return senha >= 0 && senha < 100 ? QStringLiteral("%1").arg(senha, 2, 10, QLatin1Char('0')) : QString();
}
QString Tarifa(qint32 tarifa)
{
    // Only -1 means no tariff; any other value gets at least two digits, so 3 gives "03" and 123
    // stays "123".
    return tarifa == -1 ? QString() : QStringLiteral("%1").arg(tarifa, 2, 10, QLatin1Char('0'));
}
QString Moeda(double valor)
{
    return Brasil.toCurrencyString(valor, QStringLiteral("R$"), 2);
}
QString Custo(qint32 tarifa, double custo)
{
    // With no tariff the cost cell stays empty, even when custo is nonzero.
    return tarifa == -1 ? QString() : Moeda(custo);
}
} // namespace CelulaTarifacao
