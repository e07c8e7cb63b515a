// The editor's own dialogs, offscreen: private codes, logical numbering and
// its automatic plan, the special programmings, the actuation schedule and
// the smart routes. What each writes into the working copy and queues, and
// what it refuses.
#include "AuxiliaresDialogos.h"
#include "EnlaceParado.h"
#include "RecusasProgramacao.h"
#include "core/users/Permissoes.h"
#include "programming/extcommands/RegrasRamal.h"
#include "programming/ui/FrmProgRamais.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ui/FrmListaProgs.h"
#include "programming/extcommands/CodigoParticular.h"
#include "programming/ui/FrmEditAcionamentos.h"
#include "programming/ui/FrmNumeracaoLogica.h"
#include "programming/ui/FrmPlanoNumeracao.h"
#include "programming/ui/FrmProgsEspeciais.h"
#include "programming/ui/PaginaTabelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class DialogosEditor : public Dialogos {
protected:
    // Types into the selected cell of the numbering grid.
    static void digita(TfrmNumeracaoLogica& d, const QString& Texto)
    {
        for (QChar c : Texto)
            QTest::keyClick(d.stgNumeracao, c.toLatin1());
    }
    static QString celula(QTableWidget* g, int L, int Col) { return g->item(L, Col) ? g->item(L, Col)->text() : QString(); }
};

TEST_F(DialogosEditor, PrivateCodesNameAPasswordRowAndQueueTheTable)
{
    for (auto& u : ProgramacoesEdicao.Usuarios)
        u.fwSenha = 0xFFFF;
    auto tabela = std::make_shared<TEdicaoCodigoParticular>();
    tabela->Inicia(ProgramacoesEdicao);
    TfrmEdicaoTabela d(TabelaCodigoParticular(tabela, *C));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Editar Código Particular"));
    ASSERT_EQ(d.stgTabela->rowCount(), 100);
    EXPECT_EQ(linha(d, 7, 0), QStringLiteral("07"));

    // A password on a row without a name names it and moves to the next row.
    d.stgTabela->setCurrentCell(7, 2);
    EXPECT_EQ(d.eEntrada->maxLength(), 4);
    adiciona(d, QStringLiteral("123"));
    EXPECT_EQ(mensagens.last(), QStringLiteral("São necessários 4 digitos!"));
    adiciona(d, QStringLiteral("0042"));
    EXPECT_EQ(linha(d, 7, 1), QStringLiteral("Nome07"));
    EXPECT_EQ(linha(d, 7, 2), QStringLiteral("****"));
    EXPECT_EQ(d.stgTabela->currentRow(), 8);
    EXPECT_EQ(d.stgTabela->currentColumn(), 1);

    // The name column takes any character; a taken name is refused.
    adiciona(d, QStringLiteral("Nome07"));
    EXPECT_EQ(mensagens.last(), QStringLiteral("Esse nome já existe!"));
    EXPECT_EQ(d.eEntrada->text(), QStringLiteral("Nome07"));
    adiciona(d, QStringLiteral("Zé da Portaria"));
    EXPECT_EQ(linha(d, 8, 1), QStringLiteral("Zé da Portaria"));
    EXPECT_EQ(d.stgTabela->currentColumn(), 2);
    adiciona(d, QStringLiteral("9876"));

    d.stgTabela->setCurrentCell(3, 0);
    adiciona(d, QStringLiteral("5"));
    EXPECT_EQ(mensagens.last(), QStringLiteral("Código não pode ser alterado!"));
    EXPECT_TRUE(linha(d, 3, 1).isEmpty());
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ProgramacoesEdicao.Usuarios[7].fwSenha, 42);
    EXPECT_EQ(ProgramacoesEdicao.Usuarios[8].fsNome.texto(), QStringLiteral("Zé da Portaria"));
    EXPECT_EQ(codigos(), (QList<quint8>{115, 115, 115}));   // erase, then one per code
}

TEST_F(DialogosEditor, TablesPageShowsCodesAndNumberingAndOpensTheirDialogs)
{
    for (auto& u : ProgramacoesEdicao.Usuarios)
        u.fwSenha = 0xFFFF;
    ProgramacoesEdicao.Usuarios[4] = {1234, 4, ""};
    bool preenchendo = false;
    TPaginaTabelas pagina(*C, preenchendo);
    pagina.Mostra();
    ASSERT_EQ(pagina.stgUsuarios->rowCount(), 100);
    EXPECT_EQ(celula(pagina.stgUsuarios, 4, 1), QStringLiteral("Nome04"));   // named in the working copy too
    EXPECT_EQ(ProgramacoesEdicao.Usuarios[4].fsNome.texto(), QStringLiteral("Nome04"));
    EXPECT_EQ(celula(pagina.stgUsuarios, 4, 2), QStringLiteral("****"));
    ASSERT_GT(pagina.stgNumeracao->rowCount(), 0);
    EXPECT_EQ(celula(pagina.stgNumeracao, 0, 0), QString::number(C->Pabx.fwNumeracaoIni));

    for (const char* nome : {"btnEditarUsuarios", "btnEditarNumeracao", "btnProgAuto"}) {
        auto* b = pagina.findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_TRUE(b->isEnabled()) << nome;
    }
    // The numbering dialog's names reach the page after "Salvar Nomes".
    noModal<TfrmNumeracaoLogica>([](TfrmNumeracaoLogica& d) {
        d.stgNumeracao->setCurrentCell(0, TfrmNumeracaoLogica::ColunaLogico);
        d.stgNumeracao->item(0, TfrmNumeracaoLogica::ColunaLogico)->setText(QStringLiteral("4321"));
        d.btnSalvarNomes->click();
    });
    pagina.findChild<QPushButton*>(QStringLiteral("btnEditarNumeracao"))->click();
    EXPECT_TRUE(ListaProgramacoes.isEmpty());   // names live in the program only
    EXPECT_NE(ProgramacoesEdicao.fsNumeracao[0].texto(), QStringLiteral("4321"));
}

TEST_F(DialogosEditor, LogicalNumberingTypesIntoCellsAndChecksOnOk)
{
    TfrmNumeracaoLogica d(*C);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Numeração Lógica"));
    const int linhas = d.stgNumeracao->rowCount();
    ASSERT_GT(linhas, 3);
    const int L = TfrmNumeracaoLogica::ColunaLogico, N = TfrmNumeracaoLogica::ColunaNome;

    // Enter puts the next number into the next row and moves there.
    d.stgNumeracao->setCurrentCell(0, L);
    d.stgNumeracao->item(0, L)->setText(QString());
    digita(d, QStringLiteral("2x0"));   // the letter is dropped
    digita(d, QStringLiteral("0"));
    EXPECT_EQ(celula(d.stgNumeracao, 0, L), QStringLiteral("200"));
    QTest::keyClick(d.stgNumeracao, Qt::Key_Return);
    EXPECT_EQ(celula(d.stgNumeracao, 1, L), QStringLiteral("201"));
    EXPECT_EQ(d.stgNumeracao->currentRow(), 1);
    // From the last row Enter fills nothing.
    d.stgNumeracao->setCurrentCell(linhas - 1, L);
    QTest::keyClick(d.stgNumeracao, Qt::Key_Return);
    EXPECT_EQ(d.stgNumeracao->currentRow(), linhas - 1);

    // Read-only columns drop what is typed; names stop at 14 characters.
    d.stgNumeracao->setCurrentCell(2, 1);
    const QString fixo = celula(d.stgNumeracao, 2, 1);
    digita(d, QStringLiteral("9"));
    EXPECT_EQ(celula(d.stgNumeracao, 2, 1), fixo);
    d.stgNumeracao->setCurrentCell(2, N);
    d.stgNumeracao->item(2, N)->setText(QString());
    digita(d, QStringLiteral("Apartamento 1234X"));
    EXPECT_EQ(celula(d.stgNumeracao, 2, N), QStringLiteral("Apartamento 12"));
    // Backspace on an empty cell goes up a row.
    d.stgNumeracao->item(2, N)->setText(QString());
    QTest::keyClick(d.stgNumeracao, Qt::Key_Backspace);
    EXPECT_EQ(d.stgNumeracao->currentRow(), 1);

    // Two equal numbers stop "OK" and leave the working copy alone.
    d.stgNumeracao->item(2, L)->setText(QStringLiteral("300"));
    d.stgNumeracao->item(3, L)->setText(QStringLiteral("300"));
    d.btnOK->click();
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Error: Ramais iguais (") + celula(d.stgNumeracao, 2, 1) +
                                            QStringLiteral(" - ") + celula(d.stgNumeracao, 3, 1)))
        << mensagens.last().toStdString();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    d.stgNumeracao->item(3, L)->setText(QStringLiteral("301"));
    for (int r = 4; r < linhas; ++r)
        d.stgNumeracao->item(r, L)->setText(QString::number(1000 + r));
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ProgramacoesEdicao.fsNumeracao[0].texto(), QStringLiteral("200"));
    EXPECT_TRUE(soCodigo(55));   // the start (code 67) is listed under 55 too
    EXPECT_EQ(codigos().size(), linhas + 1);
}

// A user name of 20 characters (from a ".pax", an older file or the web)
// that the dialog did not touch comes back whole after either button; a
// name edited there is stored as the cell shows it.
TEST_F(DialogosEditor, LogicalNumberingKeepsLongNamesItDidNotTouch)
{
    const QString longo = QStringLiteral("Apartamento 1203 - B");
    ASSERT_EQ(longo.size(), 20);
    const int N = TfrmNumeracaoLogica::ColunaNome;
    const struct {
        const char* botao;
        QPushButton* TfrmNumeracaoLogica::*qual;
    } botoes[] = {{"OK", &TfrmNumeracaoLogica::btnOK}, {"Salvar Nomes", &TfrmNumeracaoLogica::btnSalvarNomes}};
    for (const auto& b : botoes) {
        SCOPED_TRACE(b.botao);
        for (int i = 0; i < 3; ++i)
            ProgramacoesEdicao.Ramais[i].fsNomeUsuario = longo;
        TfrmNumeracaoLogica d(*C);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(celula(d.stgNumeracao, i, N), longo);
        d.stgNumeracao->setCurrentCell(1, N);
        QTest::keyClick(d.stgNumeracao, Qt::Key_Backspace);
        d.stgNumeracao->setCurrentCell(2, N);
        digita(d, QStringLiteral("Zelador"));
        (d.*b.qual)->click();
        ASSERT_EQ(d.result(), QDialog::Accepted) << mensagens.last().toStdString();
        EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fsNomeUsuario.texto(), longo);
        EXPECT_EQ(ProgramacoesEdicao.Ramais[1].fsNomeUsuario.texto(), longo.chopped(1));
        EXPECT_EQ(ProgramacoesEdicao.Ramais[2].fsNomeUsuario.texto(), QStringLiteral("Zelador"));
    }
}

// Enter moves down a row in the name column whatever the name holds, empty
// included, and never from the last row; in the number column an empty cell
// has no next number and Enter stays.
TEST_F(DialogosEditor, LogicalNumberingEnterInTheNameColumnMovesDown)
{
    TfrmNumeracaoLogica d(*C);
    const int linhas = d.stgNumeracao->rowCount();
    ASSERT_GT(linhas, 3);
    const int L = TfrmNumeracaoLogica::ColunaLogico, N = TfrmNumeracaoLogica::ColunaNome;
    const struct {
        const char* caso;
        int linha, coluna;
        QString texto;
        int depois;
    } casos[] = {
        {"nome", 1, N, QStringLiteral("Portaria"), 2},
        {"nome vazio", 1, N, QString(), 2},
        {"nome vazio na última linha", linhas - 1, N, QString(), linhas - 1},
        {"número vazio", 1, L, QString(), 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        d.stgNumeracao->setCurrentCell(c.linha, c.coluna);
        d.stgNumeracao->item(c.linha, c.coluna)->setText(c.texto);
        const QString abaixo = c.linha + 1 < linhas ? celula(d.stgNumeracao, c.linha + 1, c.coluna) : QString();
        QTest::keyClick(d.stgNumeracao, Qt::Key_Return);
        EXPECT_EQ(d.stgNumeracao->currentRow(), c.depois);
        EXPECT_EQ(d.stgNumeracao->currentColumn(), c.coluna);
        EXPECT_EQ(celula(d.stgNumeracao, c.linha, c.coluna), c.texto);
        if (c.linha + 1 < linhas)
            EXPECT_EQ(celula(d.stgNumeracao, c.linha + 1, c.coluna), abaixo);
    }
}

// A key typed into a cell that holds a number replaces it, and the list
// says which number became which.
TEST_F(DialogosEditor, LogicalNumberTypedReplacesTheCell)
{
    const QString antigo = ProgramacoesEdicao.fsNumeracao[0].texto();
    ASSERT_FALSE(antigo.isEmpty());
    ASSERT_TRUE(C->Pabx.Programacoes.fsNumeracao[0] == ProgramacoesEdicao.fsNumeracao[0]);
    TfrmNumeracaoLogica d(*C);
    const int L = TfrmNumeracaoLogica::ColunaLogico;
    d.stgNumeracao->setCurrentCell(1, L);
    d.stgNumeracao->setCurrentCell(0, L);
    digita(d, QStringLiteral("299"));
    EXPECT_EQ(celula(d.stgNumeracao, 0, L), QStringLiteral("299"));
    // Once typing began, keys add to it; Backspace takes the last one off.
    QTest::keyClick(d.stgNumeracao, Qt::Key_Backspace);
    digita(d, QStringLiteral("8"));
    EXPECT_EQ(celula(d.stgNumeracao, 0, L), QStringLiteral("298"));
    // Enter fills the next row; typing there replaces the proposal.
    QTest::keyClick(d.stgNumeracao, Qt::Key_Return);
    EXPECT_EQ(celula(d.stgNumeracao, 1, L), QStringLiteral("299"));
    digita(d, QStringLiteral("350"));
    EXPECT_EQ(celula(d.stgNumeracao, 1, L), QStringLiteral("350"));

    d.btnOK->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    QString descricao;
    for (int i = 0; i < ListaProgramacoes.Count(); ++i)
        if (ListaProgramacoes.PegaProgramacao(i)->Descricao.endsWith(QStringLiteral("para: 298")))
            descricao = ListaProgramacoes.PegaProgramacao(i)->Descricao;
    EXPECT_EQ(descricao, QStringLiteral("Numeração Flexível Ramal(298) foi alterado para: 298"));
}

TEST_F(DialogosEditor, AutomaticPlanReplacesBadValuesGeneratesAndPrograms)
{
    ProgramacoesEdicao.fwNumRamais = 40;
    TfrmPlanoNumeracaoAutomatica d(*C);
    const int inicio = C->Pabx.fwNumeracaoIni;
    auto preenche = [&](QLineEdit* e, const QString& t) {
        e->setText(t);
        emit e->editingFinished();
    };
    preenche(d.ePlanoFisicoInicial, QString::number(inicio - 1));
    EXPECT_EQ(d.ePlanoFisicoInicial->text(), QString::number(inicio));   // below the first number
    preenche(d.ePlanoNumeroAndares, QStringLiteral("4"));
    preenche(d.ePlanoNumeroAptos, QStringLiteral("4"));
    preenche(d.ePlanoPriAptoPriAndar, QStringLiteral("101"));
    preenche(d.ePlanoPriAptoSegAndar, QStringLiteral("101"));
    EXPECT_FALSE(d.btnProgramar->isEnabled());
    d.btnGerarPlano->click();
    EXPECT_EQ(mensagens.last(),
              QStringLiteral(" O apartamento do segundo andar deve possuir número superior ao apto do primeiro andar"));
    EXPECT_FALSE(d.btnProgramar->isEnabled());

    preenche(d.ePlanoPriAptoSegAndar, QStringLiteral("201"));
    preenche(d.ePlanoFisicoInicial, QString::number(inicio + 2));
    d.btnGerarPlano->click();
    ASSERT_EQ(d.stgNumeracao->rowCount(), 16) << mensagens.last().toStdString();
    EXPECT_EQ(celula(d.stgNumeracao, 0, 0), QString::number(inicio + 2));
    EXPECT_EQ(celula(d.stgNumeracao, 4, 1), QStringLiteral("201"));
    EXPECT_EQ(celula(d.stgNumeracao, 15, 1), QStringLiteral("404"));
    ASSERT_TRUE(d.btnProgramar->isEnabled());

    // A row corrected by hand to a number outside the extensions refuses the plan.
    d.stgNumeracao->item(15, 0)->setText(QStringLiteral("x"));
    d.btnProgramar->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    d.stgNumeracao->item(15, 0)->setText(QString::number(inicio + 17));
    d.btnProgramar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ProgramacoesEdicao.fsNumeracao[2].texto(), QStringLiteral("101"));
    EXPECT_EQ(ProgramacoesEdicao.fsNumeracao[17].texto(), QStringLiteral("404"));
    EXPECT_TRUE(soCodigo(55));
}

TEST_F(DialogosEditor, Specials99QueueOnlyWhatChangedAnd98AreReadOnly)
{
    PabxVivo().Programacoes.foProgsEspeciais[30] = 0;
    ProgramacoesEdicao.foProgsEspeciais[30] = 0;
    {
        TfrmProgsEspeciais d(ProgramacoesEdicao, TfrmProgsEspeciais::Especiais99);
        ASSERT_EQ(d.lwProgs->count(), 100);
        EXPECT_TRUE(d.lwProgs->item(30)->text().startsWith(QStringLiteral("30 - Para ativar Rotas Inteligentes")));
    }
    // On and off again: nothing.
    noModal<TfrmProgsEspeciais>([](TfrmProgsEspeciais& d) {
        d.lwProgs->item(30)->setCheckState(Qt::Checked);
        d.lwProgs->item(30)->setCheckState(Qt::Unchecked);
        d.btnOK->click();
    });
    MostraProgsEspeciais(*C, TfrmProgsEspeciais::Especiais99, nullptr);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    // Cancel changes nothing.
    noModal<TfrmProgsEspeciais>([](TfrmProgsEspeciais& d) {
        d.lwProgs->item(30)->setCheckState(Qt::Checked);
        d.btnCancelar->click();
    });
    MostraProgsEspeciais(*C, TfrmProgsEspeciais::Especiais99, nullptr);
    EXPECT_EQ(ProgramacoesEdicao.foProgsEspeciais[30], 0);
    noModal<TfrmProgsEspeciais>([](TfrmProgsEspeciais& d) {
        d.lwProgs->item(30)->setCheckState(Qt::Checked);
        d.btnOK->click();
    });
    MostraProgsEspeciais(*C, TfrmProgsEspeciais::Especiais99, nullptr);
    EXPECT_EQ(ProgramacoesEdicao.foProgsEspeciais[30], 1);
    EXPECT_EQ(codigos(), (QList<quint8>{153}));

    ListaProgramacoes.LimpaLista();
    mensagens.clear();
    ProgramacoesEdicao.fwProgsEspeciais98[16] = 7;
    bool okLigado = true;
    QString item16;
    noModal<TfrmProgsEspeciais>([&](TfrmProgsEspeciais& d) {
        okLigado = d.btnOK->isEnabled();
        item16 = d.lwProgs->item(16)->text();
        QTest::mouseClick(d.lwProgs->viewport(), Qt::LeftButton);
        d.btnCancelar->click();
    });
    MostraProgsEspeciais(*C, TfrmProgsEspeciais::Especiais98, nullptr);
    EXPECT_FALSE(okLigado);
    EXPECT_EQ(item16, QStringLiteral("[07] 16 - Número de dígitos esperados num bina FSK"));
    ASSERT_GE(mensagens.texts().size(), 2);
    EXPECT_EQ(mensagens.texts().first(),
              QStringLiteral("As programações 98 não podem ser modificadas pelo VEK, verifique o manual do seu equipamento!"));
    EXPECT_EQ(mensagens.last(), QStringLiteral("As programações 98 são do tipo somente leitura."));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
}

TEST_F(DialogosEditor, ActuationsCheckTheirFieldsWrapAndQueueOnOk)
{
    for (auto& a : ProgramacoesEdicao.Acionamentos)
        a = {255, 255, 255, 255, 255};
    TfrmEditAcionamentos d(*C);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Editar Acionamentos"));
    ASSERT_EQ(d.stgAcionamentos->rowCount(), 20);
    EXPECT_FALSE(d.eTempo->isEnabled());

    struct Caso {
        const char* horario;
        int opcao;
        const char* segundos;
        const char* erro;
    } casos[] = {
        {"24:00", 1, "", "Dados incorretos: Horário"},
        {"23:59", 2, "60", "Dados incorretos: Tempo"},
        {"23:59", 2, "", "Dados incompletos: Tempo"},
        {"  :30", 1, "", "Dados incompletos: Horário"},
        {"10:00", -1, "", "Dados incompletos: Opção"},
    };
    d.stgAcionamentos->setCurrentCell(19, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.horario);
        d.eHorario->setText(QString::fromLatin1(c.horario));
        d.cmbOpcao->setCurrentIndex(c.opcao);
        d.eTempo->setText(QString::fromLatin1(c.segundos));
        d.btnAdicionar->click();
        EXPECT_EQ(mensagens.last(), QString::fromUtf8(c.erro));
        EXPECT_EQ(d.stgAcionamentos->currentRow(), 19);
    }
    d.eHorario->setText(QStringLiteral("07:30"));
    d.cmbOpcao->setCurrentIndex(2);
    EXPECT_TRUE(d.eTempo->isEnabled());
    d.eTempo->setText(QStringLiteral("15"));
    d.btnAdicionar->click();
    EXPECT_EQ(d.stgAcionamentos->currentRow(), 0);   // from the last row back to the first
    EXPECT_EQ(d.stgAcionamentos->item(19, 1)->text(), QStringLiteral("07:30"));
    EXPECT_EQ(d.stgAcionamentos->item(19, 2)->text(), QStringLiteral("Tempo"));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const TRAcionamento& a = ProgramacoesEdicao.Acionamentos[19];
    EXPECT_EQ((QList<int>{a.fbTipo, a.fbHora, a.fbMinuto, a.fbTempo}), (QList<int>{2, 7, 30, 15}));
    EXPECT_TRUE(soCodigo(118));
}

TEST_F(DialogosEditor, SmartRoutesStoreBcdAndAnEmptyAreaCodeSwitchesItOff)
{
    ProgramacoesEdicao.fbCdDDD = 0x11;
    ProgramacoesEdicao.foAtiva = 0;
    {
        TfrmEditRotasInteligentes d(*C);
        EXPECT_EQ(d.eCdDDDRotas->text(), QStringLiteral("11"));
        d.eCdDDDRotas->setText(QStringLiteral("99"));
        d.btnCancelar->click();
        EXPECT_EQ(ProgramacoesEdicao.fbCdDDD, 0x11);
        EXPECT_TRUE(ListaProgramacoes.isEmpty());
    }
    TfrmEditRotasInteligentes d(*C);
    d.ckbAtivarRotas->setChecked(true);
    d.eOpDDDRotas->setText(QStringLiteral("21"));
    d.eCdDDDRotas->clear();
    d.btnOK->click();
    EXPECT_EQ(ProgramacoesEdicao.foAtiva, 1);
    EXPECT_EQ(ProgramacoesEdicao.fbOpDDD, 0x21);
    EXPECT_EQ(ProgramacoesEdicao.fbCdDDD, 0);
    EXPECT_FALSE(ListaProgramacoes.isEmpty());
}

}

namespace {

class JanelaRamal : public DialogosEditor {
protected:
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
    EnlaceParado enlace;
};

TEST_F(JanelaRamal, StartsFromTheLiveRecordAndQueuesEachChange)
{
    PabxVivo().Programacoes.Ramais[0].fbTipoToque = 2;   // "Médio"
    PabxVivo().Programacoes.Ramais[0].fwSenha = 1234;
    ProgramacoesEdicao.Ramais[0].fbTipoToque = 7;        // stale: the window shows what the PBX holds
    TfrmProgRamais d(*C, enlace);
    d.show();
    EXPECT_EQ(d.cmbToques->currentIndex(), 2);
    EXPECT_EQ(d.lbeFixo->text(), QString::number(C->Pabx.fwNumeracaoIni));
    EXPECT_FALSE(d.bbtnEnviar->isEnabled());
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    escolhe(d.cmbToques, 3);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbTipoToque, 3);
    EXPECT_EQ(codigos(), (QList<quint8>{160}));

    // A password needs its confirmation; a different one is emptied.
    sai(d.lbeSenha, QStringLiteral("123"));
    EXPECT_EQ(d.lbeSenha->text(), QStringLiteral("1234"));
    EXPECT_TRUE(d.lbeConfirma->isHidden());
    sai(d.lbeSenha, QStringLiteral("4321"));
    EXPECT_FALSE(d.lbeConfirma->isHidden());
    sai(d.lbeConfirma, QStringLiteral("4322"));
    EXPECT_TRUE(d.lbeConfirma->text().isEmpty());
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fwSenha, 1234);
    sai(d.lbeConfirma, QStringLiteral("4321"));
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fwSenha, 4321);
    EXPECT_TRUE(d.lbeConfirma->isHidden());
    EXPECT_EQ(codigos(), (QList<quint8>{160, 161}));

    escolhe(d.cmbDesvio, 0);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbTipoDesvio & 0xF0, 0xF0);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fwRamal, 0xFFFF);
    EXPECT_FALSE(d.eDesvio->isEnabled());
    EXPECT_EQ(codigos().last(), 165);

    d.TimerProgTimer();
    EXPECT_TRUE(d.bbtnEnviar->isEnabled());
    // Without a link "Enviar" says so.
    d.bbtnEnviar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("É necessário conectar-se ao Pabx antes de enviar as programações!"));

    // Back from the first extension comes the last.
    d.Navega(false);
    EXPECT_EQ(d.RamalAtual, RegrasRamal::ProximoRamal(*C, 0, false));
    EXPECT_NE(d.RamalAtual, 0);

    // Closing with pending changes: Cancel keeps the window, Yes keeps the changes.
    mensagens.answer(MsgButton::Cancel);
    d.bbtnSair->click();
    EXPECT_TRUE(d.isVisible());
    mensagens.answer(MsgButton::Yes);
    d.bbtnSair->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(mensagens.last(), QStringLiteral("Existem programações não enviadas ao Pabx!\r\nDeseja salvá-las?"));
    EXPECT_EQ(PabxVivo().Programacoes.Ramais[0].fwSenha, 4321);
}

// An earlier editing left other values in the working copy than the PBX
// holds: the window shows the values its changes start from. Shown the
// earlier "Sempre", a destination typed would go out with forwarding off.
TEST_F(JanelaRamal, ShowsTheValuesItsChangesStartFrom)
{
    TRRamal& vivo = PabxVivo().Programacoes.Ramais[0];
    vivo.fbTipoDesvio = 0xF0;
    vivo.fwRamal = 0xFFFF;
    vivo.fbCadeado = 1;
    TRRamal& anterior = ProgramacoesEdicao.Ramais[0];
    anterior.fbTipoDesvio = 0x00;
    anterior.fwRamal = 1;
    anterior.fbCadeado = 0;
    TfrmProgRamais d(*C, enlace);
    d.show();
    EXPECT_EQ(d.cmbDesvio->currentText(), QStringLiteral("Desativado"));
    EXPECT_FALSE(d.eDesvio->isEnabled());
    EXPECT_TRUE(d.ckbCadeado->isChecked());

    escolhe(d.cmbDesvio, d.cmbDesvio->findText(QStringLiteral("Sempre")));
    sai(d.eDesvio, C->Numeracao().RamalFlexivel(2));
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbTipoDesvio & 0xF0, 0x00);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fwRamal, 2);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbCadeado, 1);
    ListaProgramacoes.LimpaLista();
}

// "Enviar" shows the list of changes beside the sending window while it
// sends, and closes it afterwards; "Ajuda" does nothing.
TEST_F(JanelaRamal, SendingShowsTheListOfChangesBesideItAndHelpIsInert)
{
    enlace.estado = 2;
    QStringList vistas;
    TfrmProgramacoes::Servicos s;
    s.AbreEnvio = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<TfrmListaProgs*>(w); l && l->isVisible())
                vistas << l->windowTitle() + QLatin1Char(':') + QString::number(l->stgListaProgs->rowCount());
    };
    TfrmProgRamais d(*C, enlace, s);
    d.show();
    escolhe(d.cmbToques, 3);
    d.TimerProgTimer();
    ASSERT_TRUE(d.bbtnEnviar->isEnabled());
    d.bbtnEnviar->click();
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Lista de Programações Alteradas:1")});
    EXPECT_TRUE(d.findChildren<TfrmListaProgs*>().isEmpty());

    int ajudas = 0;
    GanchosProgramacao.MostraAjuda = [&](int) { ++ajudas; };
    const size_t caixas = mensagens.shown().size();
    EXPECT_EQ(d.bbtnAjuda->text(), QStringLiteral("&Ajuda"));
    d.bbtnAjuda->click();
    GanchosProgramacao.MostraAjuda = {};
    EXPECT_EQ(ajudas, 0);
    EXPECT_EQ(mensagens.shown().size(), caixas);
    EXPECT_TRUE(d.isVisible());
    ListaProgramacoes.LimpaLista();
}

// Ctrl + Left / Right in the two number edits step through the extensions;
// the other fields keep the keys (a word jump in the password).
TEST_F(JanelaRamal, CtrlArrowsInTheNumberEditsStep)
{
    TfrmProgRamais d(*C, enlace);
    d.show();
    QApplication::setActiveWindow(&d);
    const quint16 proximo = RegrasRamal::ProximoRamal(*C, 0, true);
    ASSERT_NE(proximo, 0);
    const struct {
        QWidget* controle;
        bool navega;
    } casos[] = {{d.lbeNavegacao, true}, {d.lbeFixo, true}, {d.lbeSenha, false}, {d.ckbNaoPerturbe, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle->objectName().toStdString());
        c.controle->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c.controle, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(d.RamalAtual, c.navega ? proximo : 0);
        EXPECT_EQ(d.lbeFixo->text(), QString::number(C->Pabx.fwNumeracaoIni + d.RamalAtual));
        QTest::keyClick(c.controle, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(d.RamalAtual, 0);
    }
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
}

// Focusing each field of the window and leaving it with Tab queues nothing;
// a new alarm time or forwarding destination typed and left queues one packet,
// the alarm time as typed.
TEST_F(JanelaRamal, OnlyARealChangeOfAFieldIsQueued)
{
    TRRamal& vivo = PabxVivo().Programacoes.Ramais[0];
    vivo.fbTipoDespertador = 0;   // "No mesmo dia" at 07:00
    vivo.fbHora = 7;
    vivo.fbMin = 0;
    vivo.fbTipoDesvio = 0x00;     // always, to the second extension
    vivo.fwRamal = 1;
    TfrmProgRamais d(*C, enlace);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(d.meDespertador->isEnabled());
    ASSERT_TRUE(d.eDesvio->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{d.lbeNavegacao, d.lbeSenha, d.cmbDesvio, d.eDesvio,
                                                      d.cmbDespertador, d.meDespertador, d.cmbToques}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(w, Qt::Key_Tab);
        EXPECT_TRUE(ListaProgramacoes.isEmpty());
    }
    const struct {
        QLineEdit* campo;
        QString tecla, texto;
    } casos[] = {{d.meDespertador, QStringLiteral("0830"), QStringLiteral("08:30")},
                 {d.eDesvio, C->Numeracao().RamalFlexivel(2), C->Numeracao().RamalFlexivel(2)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        ListaProgramacoes.LimpaLista();
        c.campo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c.campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c.campo, c.tecla);
        ASSERT_EQ(c.campo->text(), c.texto);
        QTest::keyClick(c.campo, Qt::Key_Return);
        QTest::keyClick(c.campo, Qt::Key_Tab);
        EXPECT_EQ(ListaProgramacoes.Count(), 1);
        c.campo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c.campo, Qt::Key_Tab);
        EXPECT_EQ(ListaProgramacoes.Count(), 1);
    }
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbHora, 8);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fwRamal, 2);

    // The alarm time goes as typed, two digits each, with no message.
    const struct {
        const char* tecla;
        quint8 hora, minuto;
    } horas[] = {{"2599", 25, 99}, {"2400", 24, 0}, {"0860", 8, 60}};
    for (const auto& h : horas) {
        SCOPED_TRACE(h.tecla);
        ListaProgramacoes.LimpaLista();
        mensagens.clear();
        d.meDespertador->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(d.meDespertador, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.meDespertador, QString::fromLatin1(h.tecla));
        QTest::keyClick(d.meDespertador, Qt::Key_Tab);
        ASSERT_EQ(codigos(), QList<quint8>{167});
        EXPECT_TRUE(ListaProgramacoes.PegaProgramacao(0)->Dados().toHex().toUpper().contains(h.tecla));
        EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbHora, h.hora);
        EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbMin, h.minuto);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.last().toStdString();
    }
    mensagens.answer(MsgButton::No);
}

// Anyone opens the window: a user who may only look reads each extension
// there, while every change he tries and "&Enviar" are refused; a user who
// may program changes and sends from the same window.
TEST_F(JanelaRamal, AUserWhoMayOnlyLookReadsButChangesAndSendsNothing)
{
    TRRamal& vivo = PabxVivo().Programacoes.Ramais[0];
    vivo.fbTipoToque = 2;   // "Médio"
    vivo.fbNaoPerturbe = 1;
    vivo.fwSenha = 1234;
    TUsuario leitor;
    leitor.Permissoes[DireitoProgramacao][AcaoAbrir] = 1;
    UsuarioAtual = &leitor;

    // The terminal's command opens it with no right of its own.
    QString toque;
    noModal<TfrmProgRamais>([&](TfrmProgRamais& d) {
        toque = d.cmbToques->currentText();
        d.close();
    });
    MostraProgramacoesRamal(*C, enlace, nullptr);
    EXPECT_EQ(toque, QStringLiteral("Médio"));
    EXPECT_TRUE(mensagens.texts().isEmpty());

    enlace.estado = 2;
    int envios = 0;
    TfrmProgramacoes::Servicos s;
    s.AbreEnvio = [&] { ++envios; };
    TfrmProgRamais d(*C, enlace, s);
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.cmbToques->currentIndex(), 2);
    EXPECT_TRUE(d.ckbNaoPerturbe->isChecked());
    EXPECT_EQ(d.lbeSenha->text(), QStringLiteral("1234"));
    const TRProgramacoes antes = ProgramacoesEdicao;
    const auto recusas = [this] { return Recusas(mensagens); };
    const auto confere = [&](const char* Como, const std::function<void()>& Tentativa) {
        ConfereRecusa(mensagens, antes, Como, Tentativa);
    };
    const auto clica = ClicaNaFace;
    confere("box", [&] { clica(d.ckbNaoPerturbe); });
    EXPECT_TRUE(d.ckbNaoPerturbe->isChecked());
    confere("list", [&] { clica(d.cmbToques); });
    d.lbeSenha->setFocus(Qt::MouseFocusReason);
    confere("key", [&] { QTest::keyClick(d.lbeSenha, Qt::Key_4); });
    EXPECT_EQ(d.lbeSenha->text(), QStringLiteral("1234"));
    // What gets past the window (a choice made by code, a text pasted) is
    // refused where it would be applied, and the stored value shown again.
    confere("choice", [&] { escolhe(d.cmbToques, 3); });
    EXPECT_EQ(d.cmbToques->currentIndex(), 2);
    confere("pasted", [&] { sai(d.lbeSenha, QStringLiteral("4321")); });
    EXPECT_EQ(d.lbeSenha->text(), QStringLiteral("1234"));
    EXPECT_TRUE(d.lbeConfirma->isHidden());

    // Looking goes on: the next extension and back.
    const int n = recusas();
    QTest::mouseClick(d.btnProximo, Qt::LeftButton);
    EXPECT_EQ(d.RamalAtual, RegrasRamal::ProximoRamal(*C, 0, true));
    QTest::mouseClick(d.btnAnterior, Qt::LeftButton);
    EXPECT_EQ(d.RamalAtual, 0);
    EXPECT_EQ(recusas(), n);

    // A change queued by someone who may program turns "&Enviar" on: sending
    // it from here is refused, by mouse and by the button's own check.
    UsuarioAtual = nullptr;
    ASSERT_TRUE(RegrasRamal::AlteraTipoToque(*C, 1, ProgramacoesEdicao.Ramais[1].fbTipoToque == 4 ? 5 : 4));
    UsuarioAtual = &leitor;
    d.TimerProgTimer();
    ASSERT_TRUE(d.bbtnEnviar->isEnabled());
    clica(d.bbtnEnviar);
    d.bbtnEnviar->click();
    EXPECT_EQ(recusas(), n + 2);
    EXPECT_EQ(envios, 0);
    EXPECT_EQ(codigos(), QList<quint8>{160});
    ListaProgramacoes.LimpaLista();

    // A user who may program does the same from the same window.
    TUsuario programador;
    programador.Permissoes[DireitoProgramacao].fill(1);
    UsuarioAtual = &programador;
    d.hide();
    d.show();
    clica(d.ckbNaoPerturbe);
    EXPECT_FALSE(d.ckbNaoPerturbe->isChecked());
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbNaoPerturbe, 0);
    EXPECT_EQ(codigos(), QList<quint8>{164});
    d.TimerProgTimer();
    clica(d.bbtnEnviar);
    EXPECT_EQ(envios, 1);
    EXPECT_EQ(recusas(), n + 2);
    mensagens.answer(MsgButton::No);
    d.close();
}

}
