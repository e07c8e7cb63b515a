/*
 * Helpers the listing screens call while answering a form. They read the page size and number from
 * the posted items, count a table's rows through the request's kept counts, write the JavaScript
 * value lines and footer that fill the grid, collect and delete the ticked rows, and turn
 * extensions and call numbers into display text. ApagaMarcadosWeb chains several of them in a
 * fixed order: read the page, gather and check the codes, delete, clear the table's count, list
 * again, then add the alert.
 */
#include "web/ListagemWeb.h"
#include "calls/Chamada.h"
#include "calls/TextosChamada.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "terminal/live/TextosTerminal.h"
#include "web/DespachoWeb.h"
#include "web/EscapaWeb.h"

TPaginaWeb LePaginaWeb(const TItensWeb& itens)
{
    TPaginaWeb p;
    p.Linhas = InteiroWeb(itens.Valor(QStringLiteral("NUM_LINHAS")));
    const QString pagina = itens.Valor(QStringLiteral("PAGINA"));
    // Example: NUM_LINHAS "20" and PAGINA "3" give Linhas 20 and Pagina 3, so the page starts at
    // row Inicio 60; an empty PAGINA means the first page.
    p.Pagina = pagina.isEmpty() ? 0 : InteiroWeb(pagina);
    if (p.Linhas < 1 || p.Linhas > MaxLinhasPaginaWeb)
        throw VekError(QStringLiteral("Linhas por página fora do limite (1 a %1).").arg(MaxLinhasPaginaWeb));
    if (p.Pagina < 0)
        throw VekError(QStringLiteral("Página inválida."));
    return p;
}

void RespondeTelaWeb(TRequisicaoWeb& r, const QString& erro, bool naFrente, const std::function<void(QStringList&)>& gera)
{
    QStringList linhas;
    try {
        // Resposta is set only after gera and PaginaScript both return, so a failure leaves the
        // reply untouched and drops any lines already built; every exception is raised again
        // through rethrowWith with the screen's message.
        gera(linhas);
        const QString pagina = r.Modelos->PaginaScript(linhas);
        r.Resposta = naFrente ? pagina + r.Resposta : pagina;
    } catch (...) {
        rethrowWith(erro);
    }
}

qint64 ContaLinhasWeb(const TRequisicaoWeb& r, const QString& tabela, const QString& where, const QVariantMap& valores)
{
    // Callers pass only the condition; the keyword and its leading space are added here.
    return ContaLinhas(r.Contagens, tabela, QStringLiteral(" WHERE ") + where, valores);
}

namespace {

// ".value = \"<Texto>\";" after a field's name.
void acrescentaValor(QString& destino, QStringView texto)
{
    destino += QLatin1String(".value = \"");
    AcrescentaJs(destino, texto);
    destino += QLatin1String("\";");
}

} // namespace

QString LinhaValorWeb(const QString& campo, const QString& texto)
{
    // One allocation for the line.
    QString r;
    // The 20 covers the fixed text: "lkForm." (7), ".value = \"" (10) and "\";" (2) make 19.
    // Escaping may still grow the text past this.
    r.reserve(campo.size() + texto.size() + 20);
    r += QLatin1String("lkForm.");
    r += campo;
    acrescentaValor(r, texto);
    return r;
}

void AcrescentaLinhaValorWeb(QString& destino, QLatin1StringView campo, QStringView indice, QStringView texto)
{
    destino += QLatin1String("lkForm.");
    // Example: campo "eCodigo", indice "3" and texto "12" append lkForm.eCodigo3.value = "12";
    // with no new string per line.
    destino += campo;
    destino += indice;
    acrescentaValor(destino, texto);
}

QStringList RodapeListagemWeb(const TPaginaWeb& p, qint64 total, const QString& texto, int listadas)
{
    // With no row listed nothing is written, not even PAGINA or TOTAL, even when the total is
    // positive.
    if (listadas <= 0)
        return {};
    // A negative total shows as 0. Example: total 45 on page 2 of 20 rows: Inicio 40 is below 45,
    // so the text reads rows 41 to min(45, 60) = 45.
    QString rodape = QStringLiteral("Total: %1%2").arg(qMax<qint64>(total, 0)).arg(texto);
    // The rows shown, when the page holds any.
    if (p.Inicio() < total)
        rodape += QStringLiteral(" - Exibindo de %1 a %2").arg(p.Inicio() + 1).arg(qMin(total, p.Inicio() + p.Linhas));
    return {QStringLiteral("lkForm.PAGINA.value = \"%1\";").arg(p.Pagina),
            QStringLiteral("lkForm.TOTAL.value = \"%1\";").arg(qMax<qint64>(total, 0)),
            LinhaValorWeb(QStringLiteral("eTotal"), rodape)};
}

QList<qint32> CodigosMarcadosWeb(const TItensWeb& itens, const TPaginaWeb& p)
{
    QList<qint32> codigos;
    // Only indices 0 to Linhas-1 are read, so ticks past the page size are ignored. A row that is
    // unticked or has a blank code is skipped, but a code that is not a positive integer stops the
    // whole list.
    for (int i = 0; i < p.Linhas; ++i) {
        const QString n = QString::number(i);
        const QString codigo = itens.Valor(QStringLiteral("eCodigo") + n);
        if (!itens.Marcado(QStringLiteral("ckbApagar") + n) || codigo.isEmpty())
            continue;
        const int c = InteiroWeb(codigo);
        if (c <= 0)
            throw VekError(QStringLiteral("Código inválido: %1").arg(codigo));
        codigos << c;
    }
    return codigos;
}

void ApagaMarcadosWeb(const TRequisicaoWeb& r, const QString& tabela, const std::function<bool(qint32)>& apaga,
                      const QString& nenhumSelecionado, const std::function<void()>& relista, QStringList& linhas)
{
    // The page is read again here, so a bad NUM_LINHAS or a bad code fails before apaga runs on
    // any row.
    const QList<qint32> codigos = CodigosMarcadosWeb(r.Itens, LePaginaWeb(r.Itens));
    int apagados = 0;
    for (const qint32 c : codigos)
        apagados += apaga(c) ? 1 : 0;
    // Contagens may be null. When it is present, Esquece on the table runs before relista, so the
    // new listing does not get the table's kept count from before the deletion.
    if (r.Contagens)
        r.Contagens->Esquece(tabela);
    relista();
    linhas << AlertaApagadosWeb(apagados, nenhumSelecionado);
}

QString AlertaApagadosWeb(int apagados, const QString& nenhumSelecionado)
{
    if (apagados > 0)
        return QStringLiteral("alert(\"Operação Concluída!\");");
    // The caller's text is escaped for a JavaScript string; the success text is fixed.
    return QStringLiteral("alert(\"") + EscapaJs(nenhumSelecionado) + QStringLiteral("\");");
}

int PeriodoWeb(const TItensWeb& itens)
{
    const QString periodo = itens.Valor(QStringLiteral("rbtnPeriodo"));
    // A text that does not start with a digit from 0 to 3 gives 0 without being parsed. A number
    // such as "12" passes the first digit but fails the range check and also gives 0.
    if (periodo.isEmpty() || periodo[0] < u'0' || periodo[0] > u'3')
        return 0;
    const int p = InteiroWeb(periodo);
    return p >= 0 && p <= 3 ? p : 0;
}

int RamalFisicoOuNada(const QString& texto)
{
    const quint16 r = RamalFisico(texto.trimmed());
    // RamalFisico's 0xFFFF means no extension and becomes -1; any other value is returned as the
    // index.
    return r == 0xFFFF ? -1 : int(r);
}

QString TextoRamalWeb(quint16 ramal, const QString& logico, bool nomes)
{
    if (ramal == 0xFFFF)
        return logico;
    return nomes ? MostraNomeOuRamal(ramal) : RamalFlexivel(ramal);
}

bool TipoInternoWeb(quint8 tipo)
{
    return tipo == TipoInterna || tipo == TipoNaoAtendida || tipo == TipoConsulta || tipo == TipoVoiceMail;
}

QString TextoNumeroWeb(quint8 tipo, const QString& numero, bool nomes)
{
    const QString n = numero.trimmed();
    // The extension lookup runs only for internal types with a non-empty trimmed number. A number
    // that is no extension falls through to the contact lookup.
    if (TipoInternoWeb(tipo) && !n.isEmpty()) {
        const quint16 ramal = RamalFisico(n);
        if (ramal != 0xFFFF)
            return TextoRamalWeb(ramal, n, nomes);
    }
    // Without names, or with a blank number, the original text is returned untrimmed.
    return nomes && !n.isEmpty() ? MostraNomeOuNumero(n) : numero;
}
