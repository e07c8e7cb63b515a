// The programming editor through the menus: what is received shows, a change
// made in the editor goes out with "Somente Progs. Alteradas" and reaches the
// PBX and the terminal; "OK" with no change changes nothing.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "core/link/FormComunicacao.h"
#include "core/app/ui/FrmVEK.h"
#include "pbx/ModeloPabx.h"
#include "programming/ProgramacoesEdicao.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"
#include "programming/ui/FrmEnviaProgs.h"
#include "programming/ui/FrmListaProgs.h"
#include "programming/ui/FrmProgramacoes.h"
#include "programming/ui/PaginaGerais.h"
#include "programming/ui/PaginaRamais.h"
#include "programming/ui/PaginaTroncos.h"
#include "terminal/ui/FrmTerminal.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

namespace {

class Programacoes : public Jornada {
protected:
    // The rack `pbxsim --troncos 4` has: boards that give the 4 trunks.
    void SetUp() override
    {
        Jornada::SetUp();
        ASSERT_TRUE(ProgramacaoPabx().DefineTroncos(4));
    }
    // PABX › Receber Programações, until the window says it is done.
    void recebe()
    {
        Menu(QStringLiteral("menuLerProgramacoes"));
        TfrmEnviaProgs* j = EsperaJanela<TfrmEnviaProgs>();
        ASSERT_NE(j, nullptr);
        ESPERA_IGUAL(j->lbRecebimento->text(), QStringLiteral("Programações Recebidas !"), 60000);
        ESPERA_QUE(j->btnOk->isEnabled(), 5000);
        j->btnOk->click();
    }
    static void sai(QLineEdit* Campo, const QString& Texto)
    {
        Campo->setFocus();
        Campo->setText(Texto);
        emit Campo->editingFinished();
    }
    // The terminal's Funções › Atualizar.
    TfrmTerminal* terminalAtualizado()
    {
        Menu(QStringLiteral("sbtnTerminal2Menu"));
        auto* t = EsperaJanela<TfrmTerminal>();
        if (!t)
            return nullptr;
        for (QAction* menu : t->menuBar()->actions())
            if (menu->menu() && menu->text() == QStringLiteral("&Funções"))
                for (QAction* a : menu->menu()->actions())
                    if (a->text() == QStringLiteral("Atuali&zar"))
                        a->trigger();
        return t;
    }
    static QStringList legendas(QListWidget* Lista)
    {
        QStringList r;
        for (int i = 0; i < Lista->count(); ++i)
            r << Lista->item(i)->text();
        return r;
    }
};

TEST_F(Programacoes, NomeETroncoMudadosNoEditorChegamAoPabxEAoTerminal)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(recebe());

    QString ramal;
    NaJanela<TfrmProgramacoes>([&] { Menu(QStringLiteral("menuProgramacoes")); }, [&](TfrmProgramacoes& j) {
        EXPECT_EQ(j.pgGerais->eTcoCapacidade->text(), QStringLiteral("4"));
        // Trunk 02 outgoing only.
        sai(j.pgTroncos->eTroncoAtual, QStringLiteral("02"));
        j.pgTroncos->cmbCategoriaTronco->setCurrentIndex(3);
        emit j.pgTroncos->cmbCategoriaTronco->activated(3);
        // The first extension gets a name.
        j.pgRamais->MostraRamal(0);
        ramal = j.pgRamais->eRamalAtual->text();
        sai(j.pgRamais->leNomeUsuario, QStringLiteral("Recepcao"));
        // "OK" keeps the changes for the reprogramming: the question about
        // the unsent ones is answered "Não".
        Caixas.Espera(QStringLiteral("Existem programações não enviadas"), MsgButton::No);
        j.bbtnOK->click();
    });
    ASSERT_FALSE(ramal.isEmpty());

    Caixas.Espera(QStringLiteral("Essa função gera uma lista somente das programações"));
    NaJanela<TfrmListaProgs>([&] { Menu(QStringLiteral("menuReprogAlteracoes")); }, [&](TfrmListaProgs& l) {
        QStringList descricoes;
        for (int r = 0; r < l.stgListaProgs->rowCount(); ++r)
            descricoes << (l.stgListaProgs->item(r, 2) ? l.stgListaProgs->item(r, 2)->text() : QString());
        EXPECT_TRUE(descricoes.join(QLatin1Char('|')).contains(QStringLiteral("Categoria Tronco(02)")))
            << descricoes.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(l.btnEnviar->isEnabled());
        // A trunk's category makes the PBX restart, then the programming is read again.
        Caixas.Espera(QStringLiteral("A central será reiniciada para ajuste das configurações!"));
        NaJanela<TfrmEnviaProgs>([&] { l.btnEnviar->click(); }, [&](TfrmEnviaProgs& e) {
            ESPERA_IGUAL(e.lbEnvio->text(), QStringLiteral("Programações Enviadas !"), 60000);
            ESPERA_QUE(e.btnOk->isEnabled(), 60000);
            e.btnOk->click();
        });
        l.btnOk->click();
    });
    const TRProgramacoes& p = ProgramacaoPabx().Pabx.Programacoes;
    EXPECT_EQ(p.Troncos[1].fbSainte, 1);
    EXPECT_EQ(p.Troncos[1].fbEntrante, 0);
    EXPECT_EQ(p.fbNumTroncos, 4);

    TfrmTerminal* t = terminalAtualizado();
    ASSERT_NE(t, nullptr);
    ESPERA_QUE(legendas(t->lwRamais).join(QLatin1Char('|')).contains(QStringLiteral("Recepcao")), 10000);
    EXPECT_EQ(t->lwTroncos->count(), 4);
}

// A suite of its own: ctest runs it in a process of its own.
using ProgramacoesSemMudanca = Programacoes;

TEST_F(ProgramacoesSemMudanca, OkSemMudancaDeixaOsTroncosDoTerminal)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(recebe());
    TfrmTerminal* t = terminalAtualizado();
    ASSERT_NE(t, nullptr);
    ESPERA_IGUAL(t->lwTroncos->count(), 4, 10000);
    const QStringList antes = legendas(t->lwTroncos);

    NaJanela<TfrmProgramacoes>([&] { Menu(QStringLiteral("menuProgramacoes")); }, [&](TfrmProgramacoes& j) {
        EXPECT_EQ(j.pgGerais->eTcoCapacidade->text(), QStringLiteral("4"));
        j.bbtnOK->click();
    });
    ASSERT_EQ(terminalAtualizado(), t);
    EXPECT_EQ(legendas(t->lwTroncos), antes);
}

// A PBX of a model the program's model table does not know (0x27, newer
// than the program): its programming, received and saved, opens again once
// disconnected, with the model and what was received, and no refusal.
using ProgramacoesModeloNovo = Programacoes;

TEST_F(ProgramacoesModeloNovo, ProgramacaoSalvaDeModeloDesconhecidoAbreDeNovo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    Simulador(QStringLiteral("modelo 27"));
    TRProgramacoes& noPabx = ProgramacaoPabx().Pabx.Programacoes;
    noPabx.fbTipo = 0x27;
    noPabx.Troncos[1].fbEntrante = 0;   // trunk 02 outgoing only
    noPabx.fsNumeracao[2] = QStringLiteral("4202");
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(recebe());
    ASSERT_EQ(PabxVivo().Programacoes.fbTipo, 0x27);
    ASSERT_EQ(PabxVivo().Programacoes.fsNumeracao[2].texto(), QStringLiteral("4202"));
    ASSERT_EQ(PabxVivo().Programacoes.Troncos[1].fbEntrante, 0);
    const auto recebido = std::make_unique<TRPabx>(PabxVivo());
    const QString pax = pasta.filePath(QStringLiteral("central27.pax"));
    ASSERT_NO_FATAL_FAILURE(SalvaProgramacaoComo(pax));

    // Disconnected, "Novo" and then "Abrir" of the saved file.
    Caixas.Espera(QStringLiteral("VEK desconectado do PABX"));
    Principal().ConectaDesconecta();
    ESPERA_IGUAL(Programa().Comunicacao()->EstadoLink(), quint8(0), 15000);
    Menu(QStringLiteral("menuNovo"));
    ASSERT_EQ(PabxVivo().Programacoes.fbTipo, CodigoModelo::Serra);
    Caixas.Espera(QStringLiteral("Existem alterações não salvas"), MsgButton::No);
    ASSERT_NO_FATAL_FAILURE(AbreProgramacao(pax));

    const TRPabx& aberto = PabxVivo();
    EXPECT_EQ(aberto.Programacoes.fbTipo, 0x27);
    EXPECT_EQ(aberto.Programacoes.fwNumRamais, recebido->Programacoes.fwNumRamais);
    EXPECT_EQ(aberto.Programacoes.fbNumTroncos, recebido->Programacoes.fbNumTroncos);
    EXPECT_EQ(aberto.fwNumMaxRamais, recebido->fwNumMaxRamais);
    EXPECT_EQ(aberto.fbNumMaxTroncos, recebido->fbNumMaxTroncos);
    EXPECT_EQ(aberto.Programacoes.Troncos[1].fbEntrante, 0);
    EXPECT_EQ(aberto.Programacoes.Troncos[1].fbSainte, 1);
    EXPECT_TRUE(aberto.Programacoes.fsNumeracao == recebido->Programacoes.fsNumeracao);
    EXPECT_TRUE(aberto.Programacoes.Ramais == recebido->Programacoes.Ramais);
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("desconhecido")), 0);
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Erro")), 0);

    // The editor shows it.
    NaJanela<TfrmProgramacoes>([&] { Menu(QStringLiteral("menuProgramacoes")); }, [&](TfrmProgramacoes& j) {
        EXPECT_EQ(j.pgGerais->eTcoCapacidade->text(), QString::number(recebido->Programacoes.fbNumTroncos));
        j.bbtnOK->click();
    });
}

} // namespace
