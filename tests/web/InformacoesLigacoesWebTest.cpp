// The PBX information screen over the live record and the calls-in-progress
// screen over the live calls (no database).
#include "NumeracaoWeb.h"
#include "RespostaWebTeste.h"
#include "platform/Clock.h"
#include "platform/VekError.h"
#include "pbx/DataHora.h"
#include "pbx/Pabx.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "web/TelaInformacoesWeb.h"
#include "web/TelaLigacoesWeb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture for the information and calls screens. Each test gets a temporary folder holding its own
// Vek.ini, a Vek scope over that file and the numbering that makes extensions 10 and 11 answer as
// "210" and "211". linhas() runs one form body through a screen and returns the generated script
// lines.
class TelasVivasWeb : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreparaNumeracaoWeb();
        // Registers the ErroPadrao template under the //#SCRIPT marker before any request uses
        // modelos, as every web fixture here does.
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
    }
    QStringList linhas(const QByteArray& corpo)
    {
        TRequisicaoWeb r;
        r.Itens = TItensWeb::Le(corpo);
        r.Modelos = &modelos;
        // Only bodies that begin with TELA=LIGACOES go to the calls screen, which gets the
        // fixture's fixed time. Any other body goes to the information screen over the live PBX
        // record.
        if (corpo.startsWith("TELA=LIGACOES"))
            ProcessaLigacoesWeb(r, agora);
        else
            ProcessaInformacoesWeb(r, vek->Pabx);
        // The response is split into lines, so each test can compare single script statements.
        return LinhasGeradas(r.Resposta);
    }
    // Reads back the value that the generated script assigns to one form field.
    static QString valor(const QStringList& l, const QString& campo) { return ValorGerado(l, campo); }

    QTemporaryDir pasta;
    // Declared after pasta, so the folder exists before Vek touches its ini file. Members are
    // destroyed in reverse order, so Vek is gone before the folder is removed.
    VekScope vek{pasta.filePath(QStringLiteral("Vek.ini"))};
    TModelosWeb modelos;
    // A fixed "now" of 12:00. The calls test feeds it to both the Clock and the screen, so
    // durations come out exact.
    QDateTime agora{QDate(2024, 3, 31), QTime(12, 0)};
};

TEST_F(TelasVivasWeb, GeraisMostraEGuardaDescricaoEComentario)
{
    vek->Pabx.fsDescricao = QStringLiteral("Portaria");
    vek->Pabx.fsVersaoSoftware = QStringLiteral("2.10");
    // fdDatas[1] is shown as eDataProduto in day/month/year form: 4 May 2023 comes out as
    // "04/05/2023".
    vek->Pabx.fdDatas[1] = DataHora::DeData(QDate(2023, 5, 4));
    // One voice board checks ckbPlacaVoz, while the video box stays unchecked.
    vek->Pabx.Programacoes.fbNumPlacaVoz = 1;
    QStringList l = linhas("TELA=INFORMACOES&ACAO=ATUALIZAR&GUIA=GERAIS");
    // The first script line binds lkForm to the information form, and every later line writes
    // through it.
    EXPECT_EQ(l[0], "lkForm = top.fraMain.fraDados.document.frmInformacoes;");
    EXPECT_EQ(valor(l, "eDescricaoPabx"), "Portaria");
    // The version line is matched whole, leading space included, rather than through valor.
    EXPECT_TRUE(l.contains(" lkForm.eVersaoSoftware.value = \"2.10\";"));
    EXPECT_EQ(valor(l, "eDataProduto"), "04/05/2023");
    EXPECT_TRUE(l.contains("lkForm.ckbPlacaVoz.checked = true;"));
    EXPECT_TRUE(l.contains("lkForm.ckbPlacaVideo.checked = false;"));

    vek->Pabx.fsComentario = QStringLiteral("linha1\r\nlinha2");
    // The stored CR LF becomes one escaped \n in the script: "linha1\r\nlinha2" comes out as
    // "linha1\\nlinha2".
    EXPECT_EQ(valor(linhas("TELA=INFORMACOES&ACAO=ATUALIZAR&GUIA=GERAIS"), "memComentarioPabx"), "linha1\\nlinha2");

    // Overlong inputs are cut on save: 50 'd' become 39, and 120 'c' become 114.
    l = linhas("TELA=INFORMACOES&ACAO=SALVAR&GUIA=GERAIS&eDescricaoPabx=" + QByteArray(50, 'd')
               + "&memComentarioPabx=" + QByteArray(120, 'c'));
    EXPECT_EQ(vek->Pabx.fsDescricao.texto(), QString(39, QLatin1Char('d')));
    EXPECT_EQ(vek->Pabx.fsComentario.texto(), QString(114, QLatin1Char('c')));
    EXPECT_EQ(l.last(), "alert('Dados salvos!');");
    EXPECT_TRUE(vek->Alterado);
}

TEST_F(TelasVivasWeb, ClienteEFornecedorComCamposRecusados)
{
    // One body reused below. The name is a percent-encoded quote followed by </script>; it must be
    // stored as typed and escaped on output.
    const QByteArray cliente = "TELA=INFORMACOES&ACAO=SALVAR&GUIA=CLIENTE&eCodigoCliente=12&cmbTipoCliente=Revenda"
                               "&eNomeCliente=%22%3C%2Fscript%3E&eCepCliente=01234567&eTelComercialCliente=1133334444";
    QStringList l = linhas(cliente);
    EXPECT_EQ(vek->Pabx.Cliente.fiCodigo, 12);
    // "Revenda" is stored as 2, the same index the refreshed combo selects.
    EXPECT_EQ(vek->Pabx.Cliente.fbTipo, 2);
    EXPECT_EQ(vek->Pabx.Cliente.fsNome.texto(), "\"</script>");
    // The stored name keeps "</script>", but the emitted value holds no "</", so it cannot end the
    // page's script block.
    EXPECT_FALSE(valor(l, "eNomeCliente").contains(QStringLiteral("</")));
    EXPECT_TRUE(l.contains("lkForm.cmbTipoCliente.selectedIndex = 2;"));
    EXPECT_EQ(l.last(), "alert('Operação Concluída!');");
    // Letters in the taxpayer number: refused and named, the rest still kept.
    try {
        // The same fields plus a CPF/CGC with a letter in it. The save throws a VekError that
        // names the CPF/CGC field, yet the city in the same request is kept and the bad field
        // stays empty.
        linhas(cliente + "&eCpf_CGCCliente=12a&eCidadeCliente=Recife");
        ADD_FAILURE() << "sem erro";
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().startsWith(
            "Erro nas informações.\r\n\r\nErro: Erro ao salvar as informações cliente.\r\nMotivo(s):O valor do campo CPF/CGC"))
            << e.message().toStdString();
    }
    EXPECT_EQ(vek->Pabx.Cliente.fsCidade.texto(), "Recife");
    EXPECT_TRUE(vek->Pabx.Cliente.fsCPF_CGC.isEmpty());
    // An empty code is no number: nothing of the owner changes.
    EXPECT_THROW(linhas("TELA=INFORMACOES&ACAO=SALVAR&GUIA=CLIENTE&eCodigoCliente=&eCidadeCliente=Natal"), VekError);
    EXPECT_EQ(vek->Pabx.Cliente.fsCidade.texto(), "Recife");
    // The maker's own sales cannot be chosen for the seller.
    for (const char* tipo : {"Zumo", "Consumidor", "xyz"}) {
        linhas(QByteArray("TELA=INFORMACOES&ACAO=SALVAR&GUIA=FORNECEDOR&eCodigoVendedor=1&cmbTipoVendedor=") + tipo);
        EXPECT_EQ(vek->Pabx.Vendedor.fbTipo, 0) << tipo;
    }
    // "Distribuidor" is stored as 3. The private phone saved here is read back by the same tab's
    // ATUALIZAR.
    linhas("TELA=INFORMACOES&ACAO=SALVAR&GUIA=FORNECEDOR&eCodigoVendedor=1&cmbTipoVendedor=Distribuidor"
           "&eTelParticularVendedor=88887777");
    EXPECT_EQ(vek->Pabx.Vendedor.fbTipo, 3);
    EXPECT_EQ(valor(linhas("TELA=INFORMACOES&ACAO=ATUALIZAR&GUIA=FORNECEDOR"), "eTelParticularVendedor"), "88887777");
}

TEST_F(TelasVivasWeb, LigacoesComDuracaoEValorDasExternas)
{
    // The Clock answers the fixed 12:00, so a call started at 11:58:30 shows 00:01:30.
    Clock::setSource([this] { return agora; });
    RecriaListaChamadas();
    // With a fresh, empty list, the screen emits only two lines.
    EXPECT_EQ(linhas("TELA=LIGACOES&ACAO=ATUALIZAR").size(), 2);
    int tarifadas = 0;
    // The pricing hook counts its calls and sets a cost of 1.5. The test expects one call, for the
    // external call only.
    ServicosChamadaScope servicos(TServicosChamada{{}, [&](TChamada& c) {
                                                       ++tarifadas;
                                                       c.Custo = 1.5;
                                                       return qint32(1);
                                                   }});
    auto externa = std::make_unique<TChamada>();
    externa->DefineTipo(TipoEfetuada);
    // Trunk 0 is shown as line "1".
    externa->Tronco = 0;
    externa->Ramal = 10;
    externa->Numero = QStringLiteral("33334444");
    externa->Destino = QStringLiteral("São Paulo");
    externa->Hora = QTime(11, 58, 30);
    ListaChamadas->AdicionaChamada(std::move(externa));
    auto interna = std::make_unique<TChamada>();
    // The internal call (trunk 255) gets empty line and value cells and is never priced.
    interna->Tronco = 255;
    interna->Ramal = 11;
    interna->Numero = QStringLiteral("210");
    interna->Hora = QTime(11, 59);
    ListaChamadas->AdicionaChamada(std::move(interna));

    const QStringList l = linhas("TELA=LIGACOES&ACAO=ATUALIZAR");
    EXPECT_EQ(l[1], "lkForm = top.fraMain.fraDados.document.frmLigacoes;");
    EXPECT_EQ(valor(l, "eLinha0"), "1");
    // Extension 10 is shown through the numbering as "210".
    EXPECT_EQ(valor(l, "eRamal0"), "210");
    EXPECT_EQ(valor(l, "eLocal0"), "São Paulo");
    EXPECT_EQ(valor(l, "eDuracao0"), "00:01:30");
    // Only the "1,50" part is checked: a comma for decimals, with whatever else the value carries
    // around it left open.
    EXPECT_TRUE(valor(l, "eValor0").contains("1,50"));
    EXPECT_EQ(valor(l, "eLinha1"), "");
    EXPECT_EQ(valor(l, "eNumero1"), "210");
    EXPECT_EQ(valor(l, "eValor1"), "");
    EXPECT_EQ(tarifadas, 1);
    // Frees the list and restores the Clock source, so later tests see real time.
    LiberaListaChamadas();
    Clock::setSource({});
}

} // namespace
