/*
 * Serves the phone-book screens by writing JavaScript lines that fill the page's forms.
 * FiltroAgendaWeb turns the posted fields into a search, or nullopt when a digits field cannot
 * match. atualizaAgendaWeb counts the matches and reads one page of contacts with LIMIT and
 * OFFSET, while atualizaContatoWeb loads one contact's record into frmContatos. Both read through
 * a reader built from the session's user, which decides whether private contacts are visible. The
 * two public handlers act only on ACAO "ATUALIZAR".
 */
#include "web/TelaAgendaWeb.h"
#include "core/db/ValidaCampo.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "records/contacts/FichaContato.h"
#include "contactlist/FiltroAgenda.h"
#include "web/EscapaWeb.h"
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "web/ListagemWeb.h"

namespace {

TLeitorAgenda leitorAgendaWeb(const TUsuario* u)
{
    // With no user the reader keeps its defaults and is not logged in; a user sets its code and
    // whether the private-contacts right allows opening.
    TLeitorAgenda l;
    if (u) {
        l.Logado = true;
        l.Codigo = u->Codigo;
        l.Particulares = VerificaPermissao(DireitoContatosParticulares, AcaoAbrir, u);
    }
    return l;
}

// The posted digits (blanks around them left out); nullopt when the text
// holds anything else, which no contact can match.
std::optional<QString> digitosAgendaWeb(const QString& rotulo, const QString& texto)
{
    QString valor = texto.trimmed();
    QString msg;
    // Only the trimmed value is checked; the message ValidaCampo fills is dropped, since a failure
    // just means no match.
    if (!ValidaCampo(rotulo, msg, valor, 5, 1, true))
        return std::nullopt;
    return valor;
}

void atualizaAgendaWeb(const TRequisicaoWeb& r, QStringList& linhas)
{
    const TItensWeb& itens = r.Itens;
    const TUsuario* u = r.Usuario;
    QString filtro;
    QVariantMap valores;
    const std::optional<TRConfAgenda> busca = FiltroAgendaWeb(itens);
    if (!busca) {
        // Nothing can match: an empty list (the page asked for still read).
        LePaginaWeb(itens);
        linhas << QStringLiteral("top.fraMain.fraDados.limpa_grid();")
               << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmAgenda;");
        return;
    }
    try {
        // A failure while building the SQL gets its own prefix, separate from a failure while
        // counting or reading.
        MontaFiltroAgenda(*busca, leitorAgendaWeb(u), filtro, valores);
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na montagen sql da agenda.\r\nErro: "));
    }
    try {
        const TPaginaWeb p = LePaginaWeb(itens);
        // The count uses the filter without its ordering; when there is no ORDER BY, lastIndexOf
        // gives -1 and left(-1) keeps the whole filter.
        const qsizetype ordem = filtro.lastIndexOf(QStringLiteral(" ORDER BY "));
        const qint64 total = ContaLinhasWeb(r, QStringLiteral("CONTATOS"), filtro.left(ordem), valores);
        linhas << QStringLiteral("top.fraMain.fraDados.limpa_grid();")
               << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmAgenda;");
        TXQuery q(QStringLiteral("SELECT CODIGO,NOME,TEL_PRINCIPAL,EMPRESA FROM CONTATOS WHERE ") + filtro
                  + QStringLiteral(" LIMIT :web_n OFFSET :web_o"));
        LigaValoresFiltro(q, valores);
        q.bind(QStringLiteral("web_n"), p.Linhas).bind(QStringLiteral("web_o"), p.Inicio());
        int i = 0;
        // The database limits the rows to the page and the i < p.Linhas guard stops at the same
        // number; i ends as the count of rows actually written, which the footer receives.
        for (q.open(); !q.eof() && i < p.Linhas; q.next(), ++i) {
            const QString n = QString::number(i);
            linhas << LinhaValorWeb(QStringLiteral("eCodigo") + n, q.field(0).asString())
                   << LinhaValorWeb(QStringLiteral("eNome") + n, q.field(1).asString())
                   << LinhaValorWeb(QStringLiteral("eTelefone") + n, q.field(2).asString())
                   << LinhaValorWeb(QStringLiteral("eEmpresa") + n, q.field(3).asString());
        }
        linhas << RodapeListagemWeb(p, total, QStringLiteral(" contatos"), i);
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na atualização da agenda\r\nErro: "));
    }
}

// A memo's text on one line: its line ends as "\n" inside the value.
QString memoWeb(const QString& texto)
{
    // Only CRLF pairs are folded: "a\r\nb" becomes "a\nb", while a lone "\r" is kept.
    QString t = texto;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void atualizaContatoWeb(const TItensWeb& itens, const TUsuario* u, QStringList& linhas)
{
    try {
        const QString codigo = itens.Valor(QStringLiteral("CONTATO")).trimmed();
        // No code, or the "-1" of no selection, writes nothing, not even the form pointer.
        if (codigo.isEmpty() || codigo == QLatin1String("-1"))
            return;
        // A code, never SQL: anything but a whole number is refused.
        const int c = InteiroWeb(codigo);
        const auto ficha = LeFichaContato(c, leitorAgendaWeb(u));
        linhas << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmContatos;");
        // A contact that is not found leaves only the form pointer line, with no field written.
        if (!ficha)
            return;
        const auto valor = [&](const QString& campo, const char* coluna) {
            linhas << LinhaValorWeb(campo, ficha->Texto(coluna));
        };
        const auto indice = [&](const QString& campo, const char* coluna) {
            // Select boxes get their index from the column's integer value, e.g. TIPO_PESSOA 1
            // selects the second option.
            linhas << QStringLiteral("lkForm.%1.selectedIndex = \"%2\";").arg(campo).arg(ficha->Colunas.value(QLatin1String(coluna)).toInt());
        };
        valor(QStringLiteral("edbNome"), "NOME");
        valor(QStringLiteral("cmbCampo4"), "DESC_CONTATO");
        valor(QStringLiteral("eCodigo"), "CODIGO");
        valor(QStringLiteral("eEmpresa"), "EMPRESA");
        valor(QStringLiteral("eCargo"), "CARGO");
        indice(QStringLiteral("lcbTipoPessoa"), "TIPO_PESSOA");
        valor(QStringLiteral("meCnpj"), "CNPJ");
        // Each phone kind names three fields and three columns: "Principal" fills eOpePrincipal,
        // eDDDPrincipal and eTelPrincipal from OPE_PRINCIPAL, DDD_PRINCIPAL and TEL_PRINCIPAL.
        for (const char* tel : {"Principal", "Comercial", "Fax", "Celular", "Residencial"}) {
            const QByteArray sufixo = QByteArray(tel).toUpper();
            valor(QStringLiteral("eOpe") + QLatin1String(tel), QByteArray("OPE_" + sufixo).constData());
            valor(QStringLiteral("eDDD") + QLatin1String(tel), QByteArray("DDD_" + sufixo).constData());
            valor(QStringLiteral("eTel") + QLatin1String(tel), QByteArray("TEL_" + sufixo).constData());
        }
        linhas << LinhaValorWeb(QStringLiteral("memEndereco"), memoWeb(ficha->Texto("ENDERECO")));
        valor(QStringLiteral("eCidade"), "CIDADE");
        valor(QStringLiteral("cmbEstado"), "ESTADO");
        valor(QStringLiteral("meCep"), "CEP");
        valor(QStringLiteral("ePais"), "PAIS");
        valor(QStringLiteral("eEmail"), "EMAIL");
        valor(QStringLiteral("eHomePage"), "PAG_WEB");
        linhas << LinhaValorWeb(QStringLiteral("memObs"), memoWeb(ficha->Texto("OBS")));
        indice(QStringLiteral("lcbTipoEnc"), "ENC_TIPO");
        // Only forwarding type 2 enables the forwarding extension, filled from ENC_PARA through
        // RamalFlexivel; any other type disables and empties it.
        if (ficha->Colunas.value(QStringLiteral("ENC_TIPO")).toInt() != 2) {
            linhas << QStringLiteral("lkForm.eRamalEnc.disabled = true;") << QStringLiteral("lkForm.eRamalEnc.value = \"\";");
        } else {
            linhas << QStringLiteral("lkForm.eRamalEnc.disabled = false;")
                   << LinhaValorWeb(QStringLiteral("eRamalEnc"),
                                    RamalFlexivel(quint16(ficha->Colunas.value(QStringLiteral("ENC_PARA")).toInt())));
        }
    } catch (...) {
        rethrowWith(QStringLiteral("Erro na atualização dos contatos\r\nErro: "));
    }
}

} // namespace

std::optional<TRConfAgenda> FiltroAgendaWeb(const TItensWeb& itens)
{
    static const QStringList campos = {QStringLiteral("Nome"), QStringLiteral("Codigo"), QStringLiteral("Telefone"),
                                       QStringLiteral("CPF/CNPJ"), QStringLiteral("Email"), QStringLiteral("Home Pag")};
    TRConfAgenda f;
    // The combo's text picks the field by its place in the list, e.g. "Telefone" is 2; an unknown
    // text gives -1, raised to 0, a name search.
    f.CampoBusca = quint8(qMax(0, int(campos.indexOf(itens.Valor(QStringLiteral("cmbCampo"))))));
    const QString busca = itens.Valor(QStringLiteral("leLocalizar"));
    // Fields 1 to 3 (code, telephone, CPF/CNPJ) must hold digits only.
    if (f.CampoBusca >= 1 && f.CampoBusca <= 3) {
        const std::optional<QString> digitos = digitosAgendaWeb(QStringLiteral("Localizar"), busca);
        if (!digitos)
            return std::nullopt;
        // A code too large for a number names no contact either.
        bool codigo = true;
        // Only the code field is tried as a number, and an empty code skips the check.
        if (f.CampoBusca == 1 && !digitos->isEmpty())
            digitos->toInt(&codigo);
        if (!codigo)
            return std::nullopt;
        // Every posted text is cut to 20 characters before it reaches the search.
        f.TextoBusca = digitos->left(20);
    } else {
        f.TextoBusca = busca.left(20);
    }
    f.Cidade = itens.Valor(QStringLiteral("leCidade")).left(20);
    f.Estado = itens.Valor(QStringLiteral("cmbEstado")).left(20);
    f.Empresa = itens.Valor(QStringLiteral("leEmpresa")).left(20);
    f.Campo4 = itens.Valor(QStringLiteral("cmbCampo4")).left(20);
    // The telephone and DDD filters are digit-checked whatever field is searched; either failing
    // means nothing can match.
    const std::optional<QString> telefone = digitosAgendaWeb(QStringLiteral("Telefone"), itens.Valor(QStringLiteral("leTelefone")));
    const std::optional<QString> ddd = digitosAgendaWeb(QStringLiteral("DDD"), itens.Valor(QStringLiteral("leDDD")));
    if (!telefone || !ddd)
        return std::nullopt;
    f.Telefone = telefone->left(20);
    f.DDD = ddd->left(20);
    f.SomenteParticulares = itens.Marcado(QStringLiteral("ckbParticulares"));
    return f;
}

void ProcessaAgendaWeb(TRequisicaoWeb& r)
{
    RespondeTelaWeb(r, QStringLiteral("Erro na agenda\r\n\r\nErro: "), false, [&](QStringList& linhas) {
        // Any other ACAO leaves the lines empty.
        if (r.Itens.Valor(QStringLiteral("ACAO")) == QLatin1String("ATUALIZAR"))
            atualizaAgendaWeb(r, linhas);
    });
}

void ProcessaContatosWeb(TRequisicaoWeb& r)
{
    RespondeTelaWeb(r, QStringLiteral("Erro nos contatos\r\n\r\nErro: "), false, [&](QStringList& linhas) {
        if (r.Itens.Valor(QStringLiteral("ACAO")) == QLatin1String("ATUALIZAR"))
            atualizaContatoWeb(r.Itens, r.Usuario, linhas);
    });
}
