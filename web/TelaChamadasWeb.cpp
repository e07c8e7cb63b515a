#include "web/TelaChamadasWeb.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/Chamada.h"
#include "terminal/Chamadas.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "terminal/chamadasdb/RegrasChamadasDB.h"
#include "terminal/live/TextosTerminal.h"
#include "web/EscapaWeb.h"

namespace {

QString linhaValor(const QString& campo, const QString& texto)
{
    return QStringLiteral("lkForm.") + campo + QStringLiteral(".value = \"") + EscapaJs(texto) + QStringLiteral("\";");
}

QString textoRamalWeb(quint16 ramal, const QString& logico, bool nomes)
{
    if (ramal == 0xFFFF)
        return logico;
    return nomes ? MostraNomeOuRamal(ramal) : RamalFlexivel(ramal);
}

QString textoNumeroWeb(const LinhaChamadaDB& l, bool nomes)
{
    const QString numero = l.Numero.trimmed();
    const bool interna = l.Tipo == TipoInterna || l.Tipo == TipoNaoAtendida || l.Tipo == TipoConsulta
                         || l.Tipo == TipoVoiceMail;
    if (interna && !numero.isEmpty()) {
        const quint16 ramal = RamalFisico(numero);
        if (ramal != 0xFFFF)
            return textoRamalWeb(ramal, numero, nomes);
    }
    return nomes && !numero.isEmpty() ? MostraNomeOuNumero(numero) : l.Numero;
}

// Rows per page and page number, checked before anything is read.
QPair<int, int> paginaWeb(const TItensWeb& itens)
{
    const int linhas = InteiroWeb(itens.Valor(QStringLiteral("NUM_LINHAS")));
    const QString p = itens.Valor(QStringLiteral("PAGINA"));
    const int pagina = p.isEmpty() ? 0 : InteiroWeb(p);
    if (linhas < 1 || linhas > MaxLinhasPaginaWeb)
        throw VekError(QStringLiteral("Linhas por página fora do limite (1 a %1).").arg(MaxLinhasPaginaWeb));
    if (pagina < 0)
        throw VekError(QStringLiteral("Página inválida."));
    return {linhas, pagina};
}

void atualizaChamadasWeb(const TItensWeb& itens, quint16 forcado, const QDate& hoje, QStringList& linhas)
{
    try {
        const TRConfChamadas f = FiltroChamadasWeb(itens, forcado);
        const auto [r, p] = paginaWeb(itens);
        TModeloChamadas modelo;
        modelo.Lista(f, hoje);
        linhas << QStringLiteral("top.fraMain.fraDados.limpa_grid();")
               << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmChamadas;");
        const int total = modelo.rowCount();
        if (total == 0)
            return;
        const bool nomes = itens.Valor(QStringLiteral("ckbNomes")) == QLatin1String("1");
        const qint64 inicio = qint64(p) * r;
        for (int i = 0; i < r && inicio + i < total; ++i) {
            const LinhaChamadaDB* l = modelo.Linha(int(inicio + i));
            if (!l)
                throw VekError(QStringLiteral("Erro ao listar chamadas."));
            const QString n = QString::number(i);
            linhas << linhaValor(QStringLiteral("eCodigo") + n, QString::number(l->Codigo))
                   << linhaValor(QStringLiteral("eTipo") + n, TextoColunaChamada(*l, TModeloChamadas::ColTipo))
                   << linhaValor(QStringLiteral("eLinha") + n, TextoColunaChamada(*l, TModeloChamadas::ColLinha))
                   << linhaValor(QStringLiteral("eRamal") + n, textoRamalWeb(quint16(l->Ramal), l->RamalLog, nomes))
                   << linhaValor(QStringLiteral("eNumero") + n, textoNumeroWeb(*l, nomes))
                   << linhaValor(QStringLiteral("eDestino") + n, TextoColunaChamada(*l, TModeloChamadas::ColDestino))
                   << linhaValor(QStringLiteral("eData") + n, TextoColunaChamada(*l, TModeloChamadas::ColData))
                   << linhaValor(QStringLiteral("eHora") + n, TextoColunaChamada(*l, TModeloChamadas::ColHora))
                   << linhaValor(QStringLiteral("eDuracao") + n, TextoColunaChamada(*l, TModeloChamadas::ColDuracao));
        }
        linhas << QStringLiteral("lkForm.PAGINA.value = \"%1\";").arg(p)
               << QStringLiteral("lkForm.TOTAL.value = \"%1\";").arg(total)
               << QStringLiteral("lkForm.eTotal.value = \"Total: %1 chamadas - Exibindo de %2 à %3\";")
                      .arg(total)
                      .arg(inicio + 1)
                      .arg(qint64(r) * (p + 1));
    } catch (...) {
        throw VekError(QStringLiteral("Erro na atualização das chamadas.\r\nErro:")
                       + exceptionMessage(std::current_exception()));
    }
}

void apagaChamadasWeb(const TItensWeb& itens, quint16 forcado, const QDate& hoje, QStringList& linhas)
{
    const int r = paginaWeb(itens).first;
    // Every ticked code is checked before the first one is deleted.
    QList<qint32> codigos;
    for (int i = 0; i < r; ++i) {
        const QString n = QString::number(i);
        const QString codigo = itens.Valor(QStringLiteral("eCodigo") + n);
        if (itens.Marcado(QStringLiteral("ckbApagar") + n) && !codigo.isEmpty()) {
            const int c = InteiroWeb(codigo);
            if (c <= 0)
                throw VekError(QStringLiteral("Código de chamada inválido: %1").arg(codigo));
            codigos << c;
        }
    }
    int apagadas = 0;
    for (const qint32 c : codigos)
        apagadas += ApagaChamada(c) ? 1 : 0;
    atualizaChamadasWeb(itens, forcado, hoje, linhas);
    if (apagadas > 0)
        linhas << QStringLiteral("alert(\"Operação Concluída!\");");
    else if (codigos.isEmpty())
        linhas << QStringLiteral("alert(\"Nenhuma chamada selecionada!\");");
    else
        linhas << QStringLiteral("alert(\"Nenhuma chamada foi apagada.\");");
}

} // namespace

TRConfChamadas FiltroChamadasWeb(const TItensWeb& itens, quint16 forcado)
{
    try {
        TRConfChamadas f;
        f.ExibirSaintes = itens.Marcado(QStringLiteral("ckbEfetuadas"));
        f.ExibirEntrantes = itens.Marcado(QStringLiteral("ckbRecebidas"));
        f.ExibirInternas = itens.Marcado(QStringLiteral("ckbInternas"));
        f.ExibirConsultas = itens.Marcado(QStringLiteral("ckbConsultas"));
        f.ExibirNaoAtendidas = itens.Marcado(QStringLiteral("ckbNaoAtendidas"));
        f.ExibirVoiceMail = itens.Marcado(QStringLiteral("ckbVoiceMail"));
        const QString periodo = itens.Valor(QStringLiteral("rbtnPeriodo"));
        f.ExibirPeriodo = !periodo.isEmpty() && periodo[0] >= u'0' && periodo[0] <= u'3' ? InteiroWeb(periodo) : 0;
        if (f.ExibirPeriodo < 0 || f.ExibirPeriodo > 3)
            f.ExibirPeriodo = 0;
        f.PeriodoDe = itens.Valor(QStringLiteral("eDe"));
        f.PeriodoAte = itens.Valor(QStringLiteral("eAte"));
        if (forcado != RamalNenhum) {
            f.ExibirRamal = forcado;
            f.ExibirSomenteRamal = true;
        } else {
            DefineRamalFiltro(itens.Valor(QStringLiteral("eRamal")), f);
            f.ExibirSomenteRamal = itens.Marcado(QStringLiteral("ckbRamal"));
        }
        f.OrdemCrescente = itens.Valor(QStringLiteral("rbtnOrdenacao")).toUpper() == QLatin1String("CRESCENTE");
        return f;
    } catch (...) {
        throw VekError(QStringLiteral("Erro na montagem sql das chamadas.\r\nErro:")
                       + exceptionMessage(std::current_exception()));
    }
}

void ProcessaChamadasWeb(TRequisicaoWeb& r, const QDate& hoje)
{
    QStringList linhas;
    try {
        const QString acao = r.Itens.Valor(QStringLiteral("ACAO"));
        if (acao == QLatin1String("ATUALIZAR"))
            atualizaChamadasWeb(r.Itens, r.RamalForcado, hoje, linhas);
        else if (acao == QLatin1String("APAGAR"))
            apagaChamadasWeb(r.Itens, r.RamalForcado, hoje, linhas);
        r.Resposta = r.Modelos->PaginaScript(linhas) + r.Resposta;
    } catch (...) {
        throw VekError(QStringLiteral("Erro nas chamadas.\r\n\r\nErro:") + exceptionMessage(std::current_exception()));
    }
}
