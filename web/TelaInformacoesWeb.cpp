/*
 * Answers the information screen's requests by writing JavaScript lines that fill frmInformacoes
 * from the PBX record. ProcessaInformacoesWeb reads ACAO and GUIA to pick a step. ATUALIZAR writes
 * the current values of the general data or of one person. SALVAR first copies the posted fields
 * into the record, marks Vek changed, then rebuilds the lines through the same atualiza function.
 * Owner and seller share one pair of functions, told apart by the CamposPessoaWeb that
 * camposPessoaWeb returns. Each step hands any failure to rethrowWith with its own heading, so the
 * message names the step that failed.
 */
#include "web/TelaInformacoesWeb.h"
#include "core/db/ValidaCampo.h"
#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "pbx/DataHora.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Pabx.h"
#include "web/EscapaWeb.h"
#include "web/ListagemWeb.h"

#include <QLocale>

namespace {

QString linhaMarcaWeb(const QString& campo, bool marcado)
{
    return QStringLiteral("lkForm.") + campo + QStringLiteral(".checked = ") + (marcado ? "true;" : "false;");
}

QString dataInfoWeb(double dias)
{
    // The stored value is a day count; DataHora::Data turns it into a date, printed day first with
    // the Brazilian Portuguese locale.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(DataHora::Data(dias), QStringLiteral("dd/MM/yyyy"));
}

// Line ends of a memo as "\n" inside the value.
QString memoInfoWeb(const QString& texto)
{
    // A copy is needed because replace changes its string and the argument is const. Only "\r\n"
    // pairs are joined; a lone "\r" stays.
    QString t = texto;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void atualizaGeraisWeb(const TRPabx& pabx, QStringList& linhas)
{
    try {
        const TRProgramacoes& p = pabx.Programacoes;
        // The first line points lkForm at the form in the data frame, and every later line writes
        // into lkForm, so it has to come first.
        linhas << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmInformacoes;")
               << LinhaValorWeb(QStringLiteral("eDescricaoPabx"), pabx.fsDescricao)
               << LinhaValorWeb(QStringLiteral("eTipoCentral"), NomeModelo(p.fbTipo))
               << LinhaValorWeb(QStringLiteral("eTroncos"), QString::number(p.fbNumTroncos))
               << LinhaValorWeb(QStringLiteral("eRamais"), QString::number(p.fwNumRamais))
               << QLatin1Char(' ') + LinhaValorWeb(QStringLiteral("eVersaoSoftware"), pabx.fsVersaoSoftware)
               << LinhaValorWeb(QStringLiteral("eVersaoBuild"), QString::number(pabx.fiBuildSoftware))
               << LinhaValorWeb(QStringLiteral("eVersaoProgramacao"), QString::number(pabx.fiVersaoProgramacoes))
               << LinhaValorWeb(QStringLiteral("eDataProduto"), dataInfoWeb(pabx.fdDatas[1]))
               << LinhaValorWeb(QStringLiteral("eDataAlteracao"), dataInfoWeb(pabx.fdDatas[3]))
               << linhaMarcaWeb(QStringLiteral("ckbPlacaVoz"), p.fbNumPlacaVoz != 0)
               << linhaMarcaWeb(QStringLiteral("ckbPlacaBina"), p.fbNumPlacaServicos != 0)
               << linhaMarcaWeb(QStringLiteral("ckbPlacaInversao"), p.fbNumPlacaInversao != 0)
               // The dump keeps no TI byte.
               << linhaMarcaWeb(QStringLiteral("ckbTDA"), false)
               << linhaMarcaWeb(QStringLiteral("ckbPlacaVideo"), p.fbNumPlacas != 0)
               << linhaMarcaWeb(QStringLiteral("ckbPlacaInterface"), p.fbNumPlacaExtEnlaces != 0)
               << LinhaValorWeb(QStringLiteral("memComentarioPabx"), memoInfoWeb(pabx.fsComentario));
    } catch (...) {
        // Any exception, of any type, leaves with this heading put before its message.
        rethrowWith(QStringLiteral("Erro ao atualizar das informações gerais.\r\nErro: "));
    }
}

// The owner's and the seller's form fields differ by their suffix (and one
// capital L of the owner's private phone).
struct CamposPessoaWeb {
    // Appended to each field name, so "eNome" becomes eNomeCliente or eNomeVendedor.
    QString sufixo;
    // The full name of the private-phone field, because the owner's does not follow the suffix
    // rule.
    QString telParticular;
    const char* erroAtualiza;
    const char* erroSalva;
    // True only for the seller; salvaPessoaWeb then refuses type index 1.
    bool vendedor;
};

const CamposPessoaWeb& camposPessoaWeb(bool vendedor)
{
    // Both sets are built once, on the first call, and returned by reference, so callers may keep
    // the reference.
    static const CamposPessoaWeb cliente{QStringLiteral("Cliente"), QStringLiteral("eTelParticularCLiente"),
                                         "Erro ao atualizar as informações cliente.\r\nErro: ",
                                         "Erro ao salvar as informações cliente.\r\nMotivo(s):", false};
    static const CamposPessoaWeb fornecedor{QStringLiteral("Vendedor"), QStringLiteral("eTelParticularVendedor"),
                                            "Erro ao atualizar as informações fornecedor.\r\nErro: ",
                                            "Erro ao salvar as informações fornecedor.\r\nMotivo(s):", true};
    return vendedor ? fornecedor : cliente;
}

// The type combo is set by index straight from fbTipo. Phone slot 0 is the commercial one and slot
// 2 the private one; slot 1 is not shown.
void atualizaPessoaWeb(const TRCliente& c, const CamposPessoaWeb& k, QStringList& linhas)
{
    try {
        const QString& s = k.sufixo;
        linhas << QStringLiteral("lkForm = top.fraMain.fraDados.document.frmInformacoes;")
               << LinhaValorWeb(QStringLiteral("eCodigo") + s, QString::number(c.fiCodigo))
               << QStringLiteral("lkForm.cmbTipo%1.selectedIndex = %2;").arg(s).arg(c.fbTipo)
               << LinhaValorWeb(QStringLiteral("eCpf_CGC") + s, c.fsCPF_CGC)
               << LinhaValorWeb(QStringLiteral("eNome") + s, c.fsNome)
               << LinhaValorWeb(QStringLiteral("eEndereco") + s, c.fsEndereco)
               << LinhaValorWeb(QStringLiteral("eCidade") + s, c.fsCidade)
               << LinhaValorWeb(QStringLiteral("eCep") + s, c.fsCep)
               << LinhaValorWeb(QStringLiteral("eTelComercial") + s, c.fsFone[0])
               << LinhaValorWeb(k.telParticular, c.fsFone[2])
               << LinhaValorWeb(QStringLiteral("eEmail") + s, c.fsEmail)
               << LinhaValorWeb(QStringLiteral("memObservacoes") + s, memoInfoWeb(c.fsObservacoes));
    } catch (...) {
        rethrowWith(QString::fromUtf8(k.erroAtualiza));
    }
}

// Checked fields are stored only when they pass. Unchecked fields are cut to the record's widths.
// The record is updated and marked changed before the gathered reasons are thrown, so a partly
// valid form still changes the record.
void salvaPessoaWeb(const TItensWeb& itens, TRCliente& c, const CamposPessoaWeb& k, QStringList& linhas)
{
    try {
        const QString& s = k.sufixo;
        QString motivos;
        // The value when it passes its check; else its reason is kept.
        const auto confere = [&](const QString& campo, const QString& rotulo, int tipo, QString& valor) {
            // valor is overwritten even when the check fails; the caller then ignores it.
            valor = itens.Valor(campo);
            QString msg;
            if (ValidaCampo(rotulo, msg, valor, tipo, 0, true))
                return true;
            motivos += msg + QStringLiteral("\r\n");
            return false;
        };
        QString v;
        if (confere(QStringLiteral("eCodigo") + s, QStringLiteral("Código"), 0, v))
            c.fiCodigo = InteiroWeb(v);
        static const QStringList tipos = {QString(), QStringLiteral("Consumidor"), QStringLiteral("Revenda"),
                                          QStringLiteral("Distribuidor"), QStringLiteral("Outro")};
        // indexOf gives -1 for text not in the list, and qMax turns that into 0. "Revenda" gives
        // 2. For the seller, "Consumidor" gives 1, which becomes 0.
        int tipo = int(tipos.indexOf(itens.Valor(QStringLiteral("cmbTipo") + s)));
        // The maker's own sales cannot be chosen from here.
        if (k.vendedor && tipo == 1)
            tipo = 0;
        c.fbTipo = InteiroParaTipoCliente(qMax(0, tipo));
        if (confere(QStringLiteral("eCpf_CGC") + s, QStringLiteral("CPF/CGC"), 5, v))
            c.fsCPF_CGC = v.left(12);
        c.fsNome = itens.Valor(QStringLiteral("eNome") + s).left(44);
        c.fsEndereco = itens.Valor(QStringLiteral("eEndereco") + s).left(62);
        c.fsCidade = itens.Valor(QStringLiteral("eCidade") + s).left(29);
        if (confere(QStringLiteral("eCep") + s, QStringLiteral("CEP"), 5, v))
            c.fsCep = v.left(8);
        if (confere(QStringLiteral("eTelComercial") + s, QStringLiteral("Telefone Comercial"), 5, v))
            c.fsFone[0] = v.left(11);
        if (confere(k.telParticular, QStringLiteral("Telefone Particular"), 5, v))
            c.fsFone[2] = v.left(11);
        c.fsEmail = itens.Valor(QStringLiteral("eEmail") + s).left(51);
        c.fsObservacoes = itens.Valor(QStringLiteral("memObservacoes") + s).left(174);
        // With no Vek, the values are still stored but nothing is marked changed.
        if (Vek)
            Vek->Alterado = true;
        if (!motivos.isEmpty())
            throw VekError(motivos);
        // The answer is rebuilt from the stored values, so the browser shows exactly what was
        // kept, followed by the alert.
        linhas.clear();
        atualizaPessoaWeb(c, k, linhas);
        linhas << QStringLiteral("alert('Operação Concluída!');");
    } catch (...) {
        rethrowWith(QString::fromUtf8(k.erroSalva));
    }
}

// Only the description and the comment are taken from the form; the other general fields are
// display only.
void salvaGeraisWeb(const TItensWeb& itens, TRPabx& pabx, QStringList& linhas)
{
    try {
        pabx.fsDescricao = itens.Valor(QStringLiteral("eDescricaoPabx")).left(39);
        pabx.fsComentario = itens.Valor(QStringLiteral("memComentarioPabx")).left(114);
        if (Vek)
            Vek->Alterado = true;
        linhas.clear();
        atualizaGeraisWeb(pabx, linhas);
        linhas << QStringLiteral("alert('Dados salvos!');");
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao salvar as informações gerais.\r\nMotivo(s):"));
    }
}

} // namespace

// Any other ACAO, or a GUIA other than GERAIS, CLIENTE or FORNECEDOR, leaves the answer with no
// lines.
void ProcessaInformacoesWeb(TRequisicaoWeb& r, TRPabx& pabx)
{
    RespondeTelaWeb(r, QStringLiteral("Erro nas informações.\r\n\r\nErro: "), false, [&](QStringList& linhas) {
        const QString acao = r.Itens.Valor(QStringLiteral("ACAO"));
        const QString guia = r.Itens.Valor(QStringLiteral("GUIA"));
        const bool salva = acao == QLatin1String("SALVAR");
        if (acao != QLatin1String("ATUALIZAR") && !salva)
            return;
        if (guia == QLatin1String("GERAIS")) {
            if (salva)
                salvaGeraisWeb(r.Itens, pabx, linhas);
            else
                atualizaGeraisWeb(pabx, linhas);
        } else if (guia == QLatin1String("CLIENTE") || guia == QLatin1String("FORNECEDOR")) {
            const bool vendedor = guia == QLatin1String("FORNECEDOR");
            // A reference into pabx, so a save writes into the live record itself.
            TRCliente& pessoa = vendedor ? pabx.Vendedor : pabx.Cliente;
            if (salva)
                salvaPessoaWeb(r.Itens, pessoa, camposPessoaWeb(vendedor), linhas);
            else
                atualizaPessoaWeb(pessoa, camposPessoaWeb(vendedor), linhas);
        }
    });
}
