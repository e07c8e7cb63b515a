// End to end: the programming editor's pages against the simulated PBX over
// a pseudo-terminal: receive, change a setting on each page, send, receive
// again; and the reprogramming of chosen groups only.
#include "AuxiliaresProgramacao.h"
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/ContextoPrograma.h"
#include "programming/commands/Reprogramacao.h"
#include "programming/extcommands/CatalogoRamais.h"
#include "programming/extcommands/TabelasEdicao.h"
#include "pbx/ModeloPabx.h"
#include "tools/pbxsim/modelo/LigaSimulador.h"
#include "programming/ui/FrmProgramacoes.h"
#include "programming/ui/FrmProgsSelecionaReprog.h"
#include "programming/ui/PaginaGerais.h"
#include "programming/ui/PaginaGrupos.h"
#include "programming/ui/PaginaInterfones.h"
#include "programming/ui/PaginaRamais.h"
#include "programming/ui/PaginaRede.h"
#include "programming/ui/PaginaTroncos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

class EditorSimulador : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        UsaPty();
        contexto.emplace(ContextoPrograma());
        Sim().Identidade = {0x23, 4, 8, 100, 1, true};
        pbx = std::make_unique<TProgramacaoSimulada>(0x23, QStringLiteral("V4.08"));
        LigaProgramacaoSimulada(Sim(), *pbx);
        IniciaProgramacao(PabxVivo(), 0x21);
        ProgramacoesEdicao = PabxVivo().Programacoes;
        ListaProgramacoes.LimpaLista();
        RegistraProgramacao(Form());
        Conecta();
        ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 5000);
        PabxVivo().EstadoTerminal.Instalado = UltimaConexao().Instalado;
        mensagens_.clear();
    }
    void TearDown() override
    {
        janela.reset();
        envio.reset();
        ListaProgramacoes.LimpaLista();
        FixtureLink::TearDown();
    }
    void recebe()
    {
        envio = std::make_unique<TEnvioProgramacoes>(enlace);
        envio->Inicia(TEnvioProgramacoes::ModoRecebimento);
        ESPERA_QUE(envio->Estado.RotuloRecebimento == QStringLiteral("Programações Recebidas !"), 60000);
        envio->Fecha();
    }
    // The sending window's work: every packet acknowledged, then the dump
    // read back.
    void envia()
    {
        envio = std::make_unique<TEnvioProgramacoes>(enlace);
        envio->Inicia(TEnvioProgramacoes::ModoEnvio);
        ESPERA_QUE(envio->Estado.RotuloEnvio == QStringLiteral("Programações Enviadas !"), 60000);
        ESPERA_QUE(envio->Estado.RotuloRecebimento == QStringLiteral("Programações Recebidas !"), 60000);
        envio->Fecha();
    }
    static void sai(QLineEdit* Campo, const QString& Texto)
    {
        Campo->setText(Texto);
        emit Campo->editingFinished();
    }
    static void escolhe(QComboBox* Lista, int Item)
    {
        Lista->setCurrentIndex(Item);
        emit Lista->activated(Item);
    }

    std::unique_ptr<TProgramacaoSimulada> pbx;
    TEnlaceComunicacao enlace;
    std::unique_ptr<TEnvioProgramacoes> envio;
    std::optional<TContextoComandos> contexto;
    std::optional<TfrmProgramacoes> janela;
};

TEST_F(EditorSimulador, EachPageChangedSentAndReadBack)
{
    // A rack whose boards give 8 trunks and 24 extensions, as the editor
    // counts them.
    TRProgramacoes& r = pbx->Pabx.Programacoes;
    r.fbNumPlacaTcoNormal = 1;
    r.fbNumPlacaTcoIdent = r.fbNumPlacaServicos = 0;
    r.fwNumPlacaRal08 = 3;
    r.fwNumPlacaRal16 = r.fwNumPlacaInterfone = 0;
    r.fbNumTroncos = 8;
    r.fwNumRamais = 24;
    r.Porteiros[0].fwRamal = 10;
    recebe();
    ASSERT_TRUE(ProgramacoesEdicao == PabxVivo().Programacoes);

    TfrmProgramacoes::Servicos s;
    s.AbreEnvio = [this] { envia(); };
    s.ListaEnviando = [](bool) {};
    janela.emplace(*contexto, enlace, s);
    janela->show();
    ASSERT_TRUE(ListaProgramacoes.isEmpty());
    ASSERT_GE(ProgramacoesEdicao.fbNumTroncos, 2);
    ASSERT_EQ(ProgramacoesEdicao.Porteiros[0].fwRamal, 10);

    // Trunk 2: outgoing only.
    sai(janela->pgTroncos->eTroncoAtual, QStringLiteral("02"));
    escolhe(janela->pgTroncos->cmbCategoriaTronco, 3);
    // Group 62 with two members, made a ringing group.
    TRGrupo& g = ProgramacoesEdicao.Grupos[1];
    g.fwRamal.fill(Pabx::Nenhum);
    g.fwRamal[0] = 3;
    g.fwRamal[1] = 4;
    g.fbTamanho = 2;
    sai(janela->pgGrupos->eGrupoAtual, QStringLiteral("62"));
    escolhe(janela->pgGrupos->cmbTipoGrupo, 4);
    // Extension 5: "Ligações DDD" by day and night.
    janela->pgRamais->MostraRamal(5);
    escolhe(janela->pgRamais->cmbCategoriaRamal, 5);
    // A blocked prefix, through the table's realize routine.
    TTabelaEdicao<QString> prefixos(Pabx::Tabela, QString());
    prefixos.Adiciona(QStringLiteral("0900"));
    ASSERT_TRUE(RealizaTabelas::RealizaProgPrefixos(*contexto, prefixos));
    // Door phone 1: block 12.
    TPaginaInterfones::PorteiroAtual = 0;
    janela->pgInterfones->Mostra();
    sai(janela->pgInterfones->leBloco, QStringLiteral("12"));
    // The PBX's HTTP port.
    sai(janela->pgRede->ePortaHTTP, QStringLiteral("8081"));
    const int pendentes = ListaProgramacoes.Count();
    ASSERT_GE(pendentes, 8);
    EXPECT_TRUE(mensagens_.texts().isEmpty()) << mensagens_.texts().join(QLatin1Char('|')).toStdString();

    janela->bbtnEnviar->click();
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_TRUE(pbx->PacotesIgnorados.isEmpty()) << [&] {
        QByteArray t;
        for (const QByteArray& b : pbx->PacotesIgnorados)
            t += b.toHex() + ' ';
        return t.toStdString();
    }();
    const TRProgramacoes& p = pbx->Pabx.Programacoes;
    EXPECT_EQ(p.Troncos[1].fbSainte, 1);
    EXPECT_EQ(p.Troncos[1].fbEntrante, 0);
    EXPECT_EQ(p.Grupos[1].fbTipo, 4);
    EXPECT_EQ(p.Grupos[1].fwRamal[0], 3);
    EXPECT_EQ(p.Grupos[1].fwRamal[1], 4);
    EXPECT_EQ(p.Ramais[5].fbDdd, 1);
    EXPECT_EQ(p.Ramais[5].fbDddN, 1);
    EXPECT_EQ(p.fsPrefixos[0].texto(), QStringLiteral("0900"));
    EXPECT_EQ(p.Porteiros[0].fbBloco, 12);
    EXPECT_EQ(p.Rede.fwPortaHTTP, 8081);

    // Read back: the desktop holds what it sent.
    const TRProgramacoes enviada = ProgramacoesEdicao;
    recebe();
    EXPECT_EQ(PabxVivo().Programacoes.Troncos[1], enviada.Troncos[1]);
    EXPECT_EQ(PabxVivo().Programacoes.Grupos[1].fwRamal, enviada.Grupos[1].fwRamal);
    EXPECT_EQ(PabxVivo().Programacoes.Ramais[5].fbDdd, 1);
    EXPECT_EQ(PabxVivo().Programacoes.fsPrefixos, enviada.fsPrefixos);
    EXPECT_EQ(PabxVivo().Programacoes.Porteiros[0].fbBloco, 12);
    EXPECT_EQ(PabxVivo().Programacoes.Rede.fwPortaHTTP, 8081);
}

// The Situator token: the field shows the whole token the PBX's dump gives
// (80 characters), and a token typed there reaches the PBX whole, in its
// packet of 61 bytes, and stays in the live record read back.
TEST_F(EditorSimulador, SituatorTokenShownWholeAndSentWhole)
{
    QString recebido;
    for (int i = 0; i < 80; ++i)
        recebido += QLatin1Char(char('a' + i % 26));
    pbx->Pabx.Programacoes.Rede.TokenSituator = recebido;
    recebe();
    ASSERT_EQ(PabxVivo().Programacoes.Rede.TokenSituator, recebido);

    TfrmProgramacoes::Servicos s;
    s.AbreEnvio = [this] { envia(); };
    s.ListaEnviando = [](bool) {};
    janela.emplace(*contexto, enlace, s);
    janela->show();
    janela->pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Rede);
    EXPECT_EQ(janela->pgRede->eTokenSituator->text(), recebido);
    // Typing stops at the 58 characters the PBX takes: the long token takes
    // no more, a short one takes up to 58.
    QLineEdit* campo = janela->pgRede->eTokenSituator;
    campo->end(false);
    QTest::keyClicks(campo, QStringLiteral("x"));
    EXPECT_EQ(campo->text(), recebido);
    campo->setText(QString());
    QTest::keyClicks(campo, recebido);
    EXPECT_EQ(campo->text(), recebido.left(58));

    const QString token = QStringLiteral("Tk-0123456789/abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQR");
    ASSERT_EQ(token.size(), 58);
    sai(janela->pgRede->eTokenSituator, token);
    ASSERT_EQ(ListaProgramacoes.Count(), 1);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Dados().size(), 61);
    EXPECT_TRUE(mensagens_.texts().isEmpty()) << mensagens_.texts().join(QLatin1Char('|')).toStdString();

    janela->bbtnEnviar->click();
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_TRUE(pbx->PacotesIgnorados.isEmpty());
    EXPECT_EQ(pbx->Pabx.Programacoes.Rede.TokenSituator, token);
    EXPECT_EQ(PabxVivo().Programacoes.Rede.TokenSituator, token);
}

// A PBX with 4 trunks: the editor shows them, and "OK" with no change leaves
// the live record (the terminal's trunks) as it was received.
TEST_F(EditorSimulador, TrunksReceivedStayThroughOkWithoutChange)
{
    ASSERT_TRUE(pbx->DefineTroncos(4));
    recebe();
    ASSERT_EQ(PabxVivo().Programacoes.fbNumTroncos, 4);
    const TRProgramacoes recebida = PabxVivo().Programacoes;

    janela.emplace(*contexto, enlace);
    janela->show();
    EXPECT_EQ(janela->pgGerais->eTcoCapacidade->text(), QStringLiteral("4"));
    sai(janela->pgTroncos->eTroncoAtual, QStringLiteral("04"));
    EXPECT_EQ(janela->pgTroncos->TroncoAtual, 3);
    for (const char* grupo : {"gpbProgramacoesTronco", "gpbEA", "gpbCallBack", "gpbTabelas"})
        EXPECT_FALSE(janela->Controle(QString::fromLatin1(grupo))->isHidden()) << grupo;

    janela->bbtnOK->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(PabxVivo().Programacoes == recebida);
    EXPECT_TRUE(ProgramacoesEdicao == recebida);
    EXPECT_TRUE(mensagens_.texts().isEmpty()) << mensagens_.texts().join(QLatin1Char('|')).toStdString();
}

// A trunk setting and an extension's name changed in the editor, "OK": the
// operator terminal is refreshed with the name, and the changes-only
// reprogramming queues the trunk setting, which the PBX then holds.
TEST_F(EditorSimulador, EditorChangesReachThePbxAndTheTerminal)
{
    ASSERT_TRUE(pbx->DefineTroncos(4));
    recebe();
    QStringList nomesNoTerminal;
    GanchosProgramacao.AtualizaTerminal = [&] {
        nomesNoTerminal << PabxVivo().Programacoes.Ramais[0].fsNomeUsuario.texto();
    };

    janela.emplace(*contexto, enlace);
    janela->show();
    sai(janela->pgTroncos->eTroncoAtual, QStringLiteral("02"));
    escolhe(janela->pgTroncos->cmbCategoriaTronco, 3);   // outgoing only
    janela->pgRamais->MostraRamal(0);
    sai(janela->pgRamais->leNomeUsuario, QStringLiteral("Recepcao"));
    ASSERT_EQ(ListaProgramacoes.Count(), 1);
    // "OK" keeps the changes; the close question about the unsent one is
    // answered "Não": nothing is thrown away that "OK" kept.
    mensagens_.answer(MsgButton::No);
    janela->bbtnOK->click();
    GanchosProgramacao.AtualizaTerminal = {};
    EXPECT_EQ(nomesNoTerminal, QStringList{QStringLiteral("Recepcao")});
    EXPECT_EQ(PabxVivo().Programacoes.Troncos[1].fbEntrante, 0);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fsNomeUsuario.texto(), QStringLiteral("Recepcao"));

    ReprogramaAlteracoes(*contexto, CatalogoRamais());
    QStringList descricoes;
    for (int i = 0; i < ListaProgramacoes.Count(); ++i)
        descricoes << ListaProgramacoes.PegaProgramacao(i)->Descricao;
    EXPECT_TRUE(descricoes.join(QLatin1Char('|')).contains(QStringLiteral("Categoria Tronco(02)")))
        << descricoes.join(QLatin1Char('|')).toStdString();
    envia();
    EXPECT_EQ(pbx->Pabx.Programacoes.Troncos[1].fbSainte, 1);
    EXPECT_EQ(pbx->Pabx.Programacoes.Troncos[1].fbEntrante, 0);
    EXPECT_EQ(pbx->Pabx.Programacoes.fbNumTroncos, 4);
    // Read back after the sending: the name stays, the trunks stay.
    EXPECT_EQ(PabxVivo().Programacoes.fbNumTroncos, 4);
    EXPECT_EQ(PabxVivo().Programacoes.Ramais[0].fsNomeUsuario.texto(), QStringLiteral("Recepcao"));
}

TEST_F(EditorSimulador, ChosenGroupsAloneAreSent)
{
    pbx->Pabx.Programacoes.fwNumRamais = 24;
    pbx->Pabx.Programacoes.Porteiros[4].fwRamal = 11;
    recebe();
    ProgramacoesEdicao.fwTempoLoop = 1500;
    ProgramacoesEdicao.Ramais[2].fbNoturno = 1;
    ProgramacoesEdicao.Porteiros[4].fbBloco = 33;
    MostraSelecionaReprog(
        *contexto, CatalogoRamais(),
        [](TfrmProgsSelecionaReprog& w) {
            for (int i = 0; i < w.lwProgs->count(); ++i) {
                const QString t = w.lwProgs->item(i)->text();
                const bool escolhido = t == QStringLiteral("Tempo de loop") || t == QStringLiteral("Porteiro (05)");
                w.lwProgs->item(i)->setCheckState(escolhido ? Qt::Checked : Qt::Unchecked);
            }
            return int(QDialog::Accepted);
        },
        {});
    QList<quint8> codigos;
    for (int i = 0; i < ListaProgramacoes.Count(); ++i)
        codigos << ListaProgramacoes.PegaProgramacao(i)->Codigo;
    EXPECT_EQ(codigos, (QList<quint8>{9, 68, 68, 68, 68, 68, 68}));
    Sim().Programacoes.clear();
    envia();
    EXPECT_EQ(pbx->Pabx.Programacoes.fwTempoLoop, 1500);
    EXPECT_EQ(pbx->Pabx.Programacoes.Porteiros[4].fbBloco, 33);
    // The extension's night service was not chosen: the PBX keeps its own.
    EXPECT_EQ(pbx->Pabx.Programacoes.Ramais[2].fbNoturno, 0);
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
