// The programming editor and the reprogramming selection, offscreen: what
// only the windows decide (gating, what each control writes, the refusals).
#include "Espera.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/ContextoPrograma.h"
#include "programming/commands/ProgFaixa.h"
#include "programming/extcommands/CatalogoRamais.h"
#include "pbx/ModeloPabx.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/FrmProgramacoes.h"
#include "programming/extcommands/CodigoParticular.h"
#include "programming/extcommands/EdicaoLista.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "pbx/Numeracao.h"
#include "programming/ui/FrmProgsSelecionaReprog.h"
#include "programming/ui/ModeloTagsRFID.h"
#include "programming/ui/PaginaAcessorios.h"
#include "programming/ui/PaginaAlarme.h"
#include "programming/ui/PaginaCapacidade.h"
#include "programming/ui/PaginaGerais.h"
#include "programming/ui/PaginaGrupos.h"
#include "programming/ui/PaginaInterfones.h"
#include "programming/ui/PaginaRFID.h"
#include "programming/ui/PaginaRamais.h"
#include "programming/ui/PaginaRede.h"
#include "programming/ui/PaginaSDCard.h"
#include "programming/ui/PaginaTabelas.h"
#include "programming/ui/PaginaTransbordos.h"
#include "programming/ui/SomenteConsulta.h"
#include "programming/ui/PaginaTroncos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTest>
#include "EnlaceParado.h"
#include "RecusasProgramacao.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Leaving a field, choosing an item: the user's own signals.
void sai(QLineEdit* Campo, const QString& Texto)
{
    Campo->setText(Texto);
    emit Campo->editingFinished();
}
void escolhe(QComboBox* Lista, int Item)
{
    Lista->setCurrentIndex(Item);
    emit Lista->activated(Item);
}
QList<quint8> codigos()
{
    QList<quint8> r;
    for (int i = 0; i < ListaProgramacoes.Count(); ++i)
        r << ListaProgramacoes.PegaProgramacao(i)->Codigo;
    return r;
}
QByteArray pacote(int i) { return ListaProgramacoes.PegaProgramacao(i)->Dados(); }
// Typed over what the field shows, as a person does (a time's colon comes
// from its mask).
void digita(QLineEdit* Campo, const QString& Texto)
{
    Campo->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Campo, QString(Texto).remove(QLatin1Char(':')));
}

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        contexto.emplace(ContextoPrograma());
        Inicia(CodigoModelo::Cume);
        ListaProgramacoes.LimpaLista();
    }
    void TearDown() override
    {
        janela.reset();
        ListaProgramacoes.LimpaLista();
        UsuarioAtual = nullptr;
        vek.reset();
    }
    void Inicia(quint8 Modelo, const char* Versao = "V4.08")
    {
        IniciaProgramacao(PabxVivo(), Modelo);
        PabxVivo().fsVersaoSoftware = QString::fromLatin1(Versao);
        ProgramacoesEdicao = PabxVivo().Programacoes;
    }
    TfrmProgramacoes& abre()
    {
        TfrmProgramacoes::Servicos s;
        s.AbreEnvio = [this] { ++envios; };
        s.MostraLista = [this] { ++listas; };
        s.ListaEnviando = [this](bool Mostrar) { listaEnviando << Mostrar; };
        janela.emplace(*contexto, enlace, s);
        janela->show();
        return *janela;
    }

    QTemporaryDir pasta;
    std::optional<VekScope> vek;
    ScriptedMessages mensagens;
    EnlaceParado enlace;
    std::optional<TContextoComandos> contexto;
    std::optional<TfrmProgramacoes> janela;
    int envios = 0, listas = 0;
    QList<bool> listaEnviando;
};

TEST_F(Editor, ShowingDropsEarlierChangesAndFillingQueuesNothing)
{
    ProgramacoesEdicao.fwTempoLoop = 1234;   // left by an earlier opening
    ASSERT_TRUE(ArmazenaProgramacao(9, MontaProgramacao(QStringLiteral("1234"), 9, 0xFFFF), QStringLiteral("x"), -1, false));
    TfrmProgramacoes& j = abre();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Programações"));
    EXPECT_EQ(j.pgcProgramacoes->count(), 14);
    EXPECT_EQ(j.pgcProgramacoes->tabText(6), QStringLiteral("En.Auto e Call Back"));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_TRUE(ProgramacoesEdicao == PabxVivo().Programacoes);
    EXPECT_FALSE(j.bbtnEnviar->isEnabled());
    EXPECT_EQ(j.pgGerais->eTempoLoop->text(), QString::number(PabxVivo().Programacoes.fwTempoLoop));
    // Refilling every page once more queues nothing either.
    j.MostraProgramacoes();
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(QLatin1Char('|')).toStdString();
}

// Every page of the largest and of the smallest model opened, then "Cancelar"
// and closing: the working copy is the live record, and nothing was queued.
TEST_F(Editor, EveryPageOpenedAndCancelledLeavesTheWorkingCopy)
{
    for (quint8 modelo : {CodigoModelo::Cume, CodigoModelo::TavoroUno}) {
        SCOPED_TRACE(int(modelo));
        janela.reset();
        Inicia(modelo);
        PabxVivo().Programacoes.Tags[3] = TRProgsTagRFID{QStringLiteral("Ana"), 101, 0, 1234, 0, 1, {}};
        ProgramacoesEdicao = PabxVivo().Programacoes;
        const TRProgramacoes antes = PabxVivo().Programacoes;
        TfrmProgramacoes& j = abre();
        for (int p = 0; p < j.pgcProgramacoes->count(); ++p) {
            j.pgcProgramacoes->setCurrentIndex(p);
            QApplication::processEvents();
        }
        j.bbtnCancelarClick();
        EXPECT_EQ(mensagens.last(), QStringLiteral("Não foi realizada nenhuma Programação!"));
        j.close();
        EXPECT_FALSE(j.isVisible());
        EXPECT_TRUE(ProgramacoesEdicao == antes);
        EXPECT_TRUE(PabxVivo().Programacoes == antes);
        EXPECT_TRUE(ListaProgramacoes.isEmpty());
        mensagens.clear();
    }
}

TEST_F(Editor, CancelWithChangesAsksAndReloads)
{
    TfrmProgramacoes& j = abre();
    sai(j.pgGerais->eTempoLoop, QStringLiteral("1750"));
    ASSERT_EQ(codigos(), QList<quint8>{9});
    EXPECT_EQ(ProgramacoesEdicao.fwTempoLoop, 1750);
    EXPECT_TRUE(j.bbtnEnviar->isEnabled());
    mensagens.answer(MsgButton::No);
    j.bbtnCancelarClick();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Deseja desfazer todas programações realizadas?"));
    EXPECT_EQ(ProgramacoesEdicao.fwTempoLoop, 1750);
    mensagens.answer(MsgButton::Yes);
    j.bbtnCancelarClick();
    EXPECT_TRUE(ProgramacoesEdicao == PabxVivo().Programacoes);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_EQ(j.pgGerais->eTempoLoop->text(), QString::number(PabxVivo().Programacoes.fwTempoLoop));
}

TEST_F(Editor, OkCopiesTheWorkingCopyAndClosingAsksWhileChangesWait)
{
    TfrmProgramacoes& j = abre();
    sai(j.pgGerais->eTempoInterface, QStringLiteral("4700"));
    mensagens.answer(MsgButton::Cancel);
    j.close();   // the close query keeps the window open
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(mensagens.last(), QStringLiteral("Existem programações não enviadas/salvas!\r\nDeseja salvá-las?"));
    EXPECT_NE(PabxVivo().Programacoes.fwTempoInterface, 4700);
    mensagens.answer(MsgButton::No);
    j.bbtnOK->click();   // OK copies, then the same question: No closes
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(PabxVivo().Programacoes.fwTempoInterface, 4700);
    EXPECT_FALSE(Vek->Alterado);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    // Yes on closing keeps the values in the live record and marks it changed.
    abre();
    sai(janela->pgGerais->eTempoInterface, QStringLiteral("4800"));
    mensagens.answer(MsgButton::Yes);
    janela->bbtnSair->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(PabxVivo().Programacoes.fwTempoInterface, 4800);
    EXPECT_TRUE(Vek->Alterado);
}

TEST_F(Editor, SendNeedsTheLinkAndShowsTheListWhileSending)
{
    TfrmProgramacoes& j = abre();
    sai(j.pgGerais->eTempoLoop, QStringLiteral("1900"));
    j.bbtnEnviar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("É necessário conectar-se ao Pabx antes de enviar as programações!"));
    EXPECT_EQ(envios, 0);
    enlace.estado = 2;
    j.bbtnEnviar->click();
    EXPECT_EQ(envios, 1);
    EXPECT_EQ(listaEnviando, (QList<bool>{true, false}));
    j.bbtnVisualizar->click();
    EXPECT_EQ(listas, 1);
}

// Passing through a field is no change: focusing each field of every page
// and leaving it with Tab (Qt reports that as "editing finished") queues
// nothing; typing a new value in a field and leaving it queues one packet.
TEST_F(Editor, OnlyARealChangeOfAFieldIsQueued)
{
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    const auto passa = [](QWidget* Campo) {
        Campo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Campo, Qt::Key_Tab);
    };
    int visitados = 0;
    for (int p = 0; p < j.pgcProgramacoes->count(); ++p) {
        if (!j.pgcProgramacoes->isTabEnabled(p))
            continue;
        j.pgcProgramacoes->setCurrentIndex(p);
        QApplication::processEvents();
        for (QWidget* w : j.pgcProgramacoes->widget(p)->findChildren<QWidget*>()) {
            auto* e = qobject_cast<QLineEdit*>(w);
            if (!(e || qobject_cast<QComboBox*>(w)) || !w->isVisible() || !w->isEnabled() || (e && e->isReadOnly()))
                continue;
            SCOPED_TRACE(j.pgcProgramacoes->tabText(p).toStdString() + " " + w->objectName().toStdString());
            passa(w);
            ++visitados;
            EXPECT_TRUE(ListaProgramacoes.isEmpty()) << ListaProgramacoes.PegaProgramacao(0)->Descricao.toStdString();
            ListaProgramacoes.LimpaLista();
        }
    }
    EXPECT_GT(visitados, 50);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(QLatin1Char('|')).toStdString();

    struct Caso {
        int pagina;
        QLineEdit* campo;
        const char* valores[2];   // the one the field does not show is typed
    };
    const Caso casos[] = {
        {TfrmProgramacoes::Gerais, j.pgGerais->meNotInicial, {"21:00", "20:00"}},
        {TfrmProgramacoes::Gerais, j.pgGerais->meNotFinal, {"07:00", "08:00"}},
        {TfrmProgramacoes::Gerais, j.pgGerais->eTempoLoop, {"300", "400"}},
        {TfrmProgramacoes::Gerais, j.pgGerais->eTempoExterna, {"30", "40"}},
        {TfrmProgramacoes::Gerais, j.pgGerais->leFlashExterno, {"300", "400"}},
        {TfrmProgramacoes::Ramais, j.pgRamais->eTempoFlash, {"300", "400"}},
        {TfrmProgramacoes::Transbordos, j.pgTransbordos->eNumToquesTrans, {"3", "4"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        j.pgcProgramacoes->setCurrentIndex(c.pagina);
        QApplication::processEvents();
        ListaProgramacoes.LimpaLista();
        QString valor = QString::fromLatin1(c.valores[0]);
        if (c.campo->text() == valor)
            valor = QString::fromLatin1(c.valores[1]);
        digita(c.campo, valor);
        ASSERT_EQ(c.campo->text(), valor);
        QTest::keyClick(c.campo, Qt::Key_Return);
        // Enter applies the field and presses no button of the page.
        EXPECT_EQ(j.pgcProgramacoes->currentIndex(), c.pagina);
        QTest::keyClick(c.campo, Qt::Key_Tab);
        EXPECT_EQ(ListaProgramacoes.Count(), 1);
        // Back into the field and out again: still the one packet.
        passa(c.campo);
        EXPECT_EQ(ListaProgramacoes.Count(), 1);
    }
}

// The hint to press Enter and a refusal show above the pages without moving them.
TEST_F(Editor, TheHintsAboveThePagesDoNotMoveThem)
{
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    QApplication::processEvents();
    const QPoint antes = j.pgcProgramacoes->mapTo(&j, QPoint(0, 0));
    j.pgGerais->eTempoLoop->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(j.pgGerais->eTempoLoop, Qt::Key_5);
    ASSERT_TRUE(j.lChangeEnter->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(j.pgcProgramacoes->mapTo(&j, QPoint(0, 0)), antes);
    EXPECT_GT(j.lChangeEnter->y() + j.lChangeEnter->height(), 0);
    EXPECT_LE(j.lChangeEnter->geometry().bottom(), antes.y());
    sai(j.pgGerais->eTempoLoop, QStringLiteral("1"));
    j.TimerProgTimer();
    ASSERT_TRUE(j.lbRecusa->isVisible());
    ASSERT_FALSE(j.lChangeEnter->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(j.pgcProgramacoes->mapTo(&j, QPoint(0, 0)), antes);
}

// A refusal belongs to its page: leaving the page takes it away, whether the
// field was refused before (Enter) or only as the page was left.
TEST_F(Editor, ARefusalGoesWhenItsPageIsLeft)
{
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    QApplication::processEvents();
    QLineEdit* e = j.pgRamais->eTempoFlash;
    QTabBar* barra = j.pgcProgramacoes->tabBar();
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "page left");
        j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Ramais);
        QApplication::processEvents();
        const QString armazenado = e->text();
        e->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QStringLiteral("50"));
        if (enter) {
            QTest::keyClick(e, Qt::Key_Return);
            ASSERT_TRUE(j.lbRecusa->isVisible());
            EXPECT_EQ(j.lbRecusa->text(), QStringLiteral("T. Flash: 100 a 2000 ms"));
        }
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(TfrmProgramacoes::Gerais).center());
        QApplication::processEvents();
        ASSERT_EQ(j.pgcProgramacoes->currentIndex(), TfrmProgramacoes::Gerais);
        EXPECT_FALSE(j.lbRecusa->isVisible());
        EXPECT_EQ(e->text(), armazenado);
        EXPECT_TRUE(ListaProgramacoes.isEmpty());
    }
}

// The general page's numeric fields: the range decides, a refused value puts
// the stored one back and says what the field takes.
TEST_F(Editor, GeneralTimesKeepTheirRanges)
{
    TRProgramacoes& v = PabxVivo().Programacoes;
    v.fwTempoLoop = 600;
    v.fwTempoLigacaoRemota = 60;
    v.fwTempoInterface = 1000;
    v.fwFlashExterno = 300;
    ProgramacoesEdicao = v;
    TfrmProgramacoes& j = abre();
    struct Caso {
        QLineEdit* campo;
        const char* texto;
        quint16 TRProgramacoes::*valor;
        bool aceito;
    };
    TPaginaGerais* g = j.pgGerais;
    const Caso casos[] = {
        {g->eTempoLoop, "199", &TRProgramacoes::fwTempoLoop, false},
        {g->eTempoLoop, "2000", &TRProgramacoes::fwTempoLoop, true},
        {g->eTempoExterna, "161", &TRProgramacoes::fwTempoLigacaoRemota, false},
        {g->eTempoExterna, "10", &TRProgramacoes::fwTempoLigacaoRemota, true},
        {g->eTempoInterface, "499", &TRProgramacoes::fwTempoInterface, false},
        {g->eTempoInterface, "5000", &TRProgramacoes::fwTempoInterface, true},
        {g->leFlashExterno, "2001", &TRProgramacoes::fwFlashExterno, false},
        {g->leFlashExterno, "100", &TRProgramacoes::fwFlashExterno, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString() + " " + c.texto);
        ListaProgramacoes.LimpaLista();
        j.lbRecusa->hide();
        const quint16 antes = ProgramacoesEdicao.*(c.valor);
        sai(c.campo, QString::fromLatin1(c.texto));
        if (c.aceito) {
            EXPECT_EQ(ProgramacoesEdicao.*(c.valor), QString::fromLatin1(c.texto).toInt());
            EXPECT_EQ(ListaProgramacoes.Count(), 1);
            EXPECT_TRUE(j.lbRecusa->isHidden());
        } else {
            EXPECT_EQ(ProgramacoesEdicao.*(c.valor), antes);
            EXPECT_EQ(c.campo->text(), QString::number(antes));
            EXPECT_TRUE(ListaProgramacoes.isEmpty());
            EXPECT_FALSE(j.lbRecusa->isHidden());
        }
    }
    // The fields take digits only, as many as the setting has.
    EXPECT_EQ(LimiteDigitacao(g->eTempoLoop), 4);
    QTest::keyClicks(g->eTempoLoop, QStringLiteral("a1"));
    EXPECT_FALSE(g->eTempoLoop->text().contains(QLatin1Char('a')));
}

// The attendant field types digits only, as many as the model's numbers
// have; the word "Nenhum" it shows can be erased but not typed into. A
// refused number puts back the attendant of the period the list names.
TEST_F(Editor, AttendantFieldTakesDigitsAndShowsThePeriodsAttendant)
{
    TRProgramacoes& v = PabxVivo().Programacoes;
    v.fwAtendedor = 1;
    v.fwAtendedorNoturno = 5;
    v.Ramais[3].fbTipoHotLine = 1;   // a hot line: no attendant
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    TPaginaGerais* g = j.pgGerais;
    QLineEdit* e = g->eAtendedor;
    const TNumeracao n = contexto->Numeracao();
    const int digitos = PabxVivo().fbNumMaxDigitos;
    ASSERT_GE(digitos, 2);
    ASSERT_EQ(e->text(), QStringLiteral("Nenhum"));

    e->setFocus(Qt::MouseFocusReason);
    e->end(false);
    QTest::keyClicks(e, QStringLiteral("7"));
    EXPECT_EQ(e->text(), QStringLiteral("Nenhum"));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("Nenhu"));
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_EQ(e->text(), QStringLiteral("enhu"));
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, QStringLiteral("9a9b9c9d9e9f9g9h9i9"));
    EXPECT_EQ(e->text(), QString(digitos, QLatin1Char('9')));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->text(), QStringLiteral("Nenhum"));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    const QString dia = n.RamalFlexivel(1), noite = n.RamalFlexivel(5);
    const QString semRamal(digitos, QLatin1Char('9'));
    const struct {
        int tipo;
        QString texto;
        QString mostrado;
    } casos[] = {
        {0, semRamal, QStringLiteral("Nenhum")}, {0, n.RamalFlexivel(3), QStringLiteral("Nenhum")},
        {1, semRamal, dia},                      {1, n.RamalFlexivel(3), dia},
        {2, semRamal, noite},                    {2, n.RamalFlexivel(3), noite},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " on " + g->cmbTipoAtendedor->itemText(c.tipo).toStdString());
        escolhe(g->cmbTipoAtendedor, c.tipo);
        EXPECT_EQ(e->text(), c.mostrado);
        sai(e, c.texto);
        EXPECT_EQ(e->text(), c.mostrado);
        EXPECT_EQ(ProgramacoesEdicao.fwAtendedor, 1);
        EXPECT_EQ(ProgramacoesEdicao.fwAtendedorNoturno, 5);
        EXPECT_TRUE(ListaProgramacoes.isEmpty());
    }
}

// Leaving the logical-number field empty only puts the number back; a
// number that no extension has also says so.
TEST_F(Editor, TheLogicalNumberFieldSaysWhyOnlyForANumberTyped)
{
    TfrmProgramacoes& j = abre();
    TPaginaRamais* r = j.pgRamais;
    const TNumeracao n = contexto->Numeracao();
    ASSERT_GE(PabxVivo().Programacoes.fwNumRamais, 3);
    const struct {
        QString texto;
        int ramal;
        bool motivo;
    } casos[] = {{n.RamalFlexivel(2), 2, false},
                 {QString(), 2, false},
                 {QString(PabxVivo().fbNumMaxDigitos, QLatin1Char('9')), 2, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE("\"" + c.texto.toStdString() + "\"");
        QSignalSpy motivos(r, &TPaginaProgramacao::Recusado);
        sai(r->leNavRamal, c.texto);
        EXPECT_EQ(r->RamalAtual, c.ramal);
        EXPECT_EQ(r->leNavRamal->text(), n.RamalFlexivel(quint16(c.ramal)));
        ASSERT_EQ(motivos.count(), c.motivo ? 1 : 0);
        if (c.motivo)
            EXPECT_EQ(motivos.front().front().toString(), QStringLiteral("Ramal Flexível: nenhum ramal tem esse número"));
    }
}

TEST_F(Editor, HintsAndCaptionsOfTheQueueAndPrivateCodeFields)
{
    TfrmProgramacoes& j = abre();
    TfrmEdicaoTabela codigos(TabelaCodigoParticular(std::make_shared<TEdicaoCodigoParticular>(), *contexto));
    const struct {
        QString mostrado;
        const char* esperado;
    } casos[] = {
        {j.pgTransbordos->stgTcoTrans->toolTip(), "Clique no tronco para visualizar sua fila de transbordo"},
        {j.pgRamais->leCodUsuario->toolTip(), "Código do usuário com senha particular"},
        {j.pgRamais->leNomeUsuario->toolTip(), "Altera nome do usuário do ramal"},
        {j.findChild<QLabel*>(QStringLiteral("lbCodUsuario"))->text(), "Código do Usuário:"},
        {codigos.lbInstrucao->text(), "Selecione uma Coluna e digite o dado:"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.mostrado, QString::fromUtf8(c.esperado));
    EXPECT_FALSE(codigos.lbInstrucao->isHidden());
    // The other table dialogs say nothing above their box.
    auto lista = std::make_shared<TEdicaoLista>(TEdicaoLista::Prefixos(PabxVivo(), ProgramacoesEdicao));
    TfrmEdicaoTabela prefixos(TabelaLista(lista, *contexto));
    EXPECT_TRUE(prefixos.lbInstrucao->isHidden());
}

// The voice mail keeps its English name on the extension page's permission
// and the SD-card page's list, as the change it queues does.
TEST_F(Editor, VoiceMailCaptions)
{
    TfrmProgramacoes& j = abre();
    const auto rotuloDe = [&j](const char* Controle) {
        for (QLabel* l : j.findChildren<QLabel*>())
            if (l->buddy() && l->buddy()->objectName() == QLatin1String(Controle))
                return l->text();
        return QString();
    };
    auto* permissao = j.findChild<QCheckBox*>(QStringLiteral("ckbVoiceMail"));
    ASSERT_NE(permissao, nullptr);
    const struct {
        QString mostrado;
        const char* esperado;
    } casos[] = {
        {permissao->text(), "Voice Mail"},
        {rotuloDe("btnSDRamaisVoiceMail"), "Ramais com acesso a voice mail:"},
        {rotuloDe("btnSDRamaisCaixaPostal"), "Ramais com acesso a caixa postal:"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.mostrado, QString::fromUtf8(c.esperado));
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Ramais);
    permissao->click();
    ASSERT_EQ(ListaProgramacoes.Count(), 1);
    EXPECT_TRUE(ListaProgramacoes.PegaProgramacao(0)->Descricao.endsWith(
        QStringLiteral(" teve Permissão: Voice Mail/Secretária Eletrônica ")
        + (permissao->isChecked() ? QStringLiteral("Ativada") : QStringLiteral("Desativada"))))
        << ListaProgramacoes.PegaProgramacao(0)->Descricao.toStdString();
}

// The alarm clock and the night service take hour and minute as typed, with
// no message: each field left queues its packet and keeps what was typed.
TEST_F(Editor, TimesAreTakenAsTyped)
{
    TRProgramacoes& v = PabxVivo().Programacoes;
    v.fbHoraInicial = 22;
    v.fbMinInicial = 0;
    v.fbHoraFinal = 6;
    v.fbMinFinal = 0;
    v.Ramais[0].fbTipoDespertador = IndiceParaTipoDespertador(1);   // "No mesmo dia" at 07:00
    v.Ramais[0].fbHora = 7;
    v.Ramais[0].fbMin = 0;
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    struct Caso {
        int pagina;
        QLineEdit* campo;
        const char* texto;
        const char* pacote;   // the night-service packet, where there is one to check
    };
    QLineEdit* despertador = j.pgRamais->meDespertador;
    QLineEdit* inicio = j.pgGerais->meNotInicial;
    QLineEdit* fim = j.pgGerais->meNotFinal;
    const Caso casos[] = {
        {TfrmProgramacoes::Ramais, despertador, "25:99", nullptr},
        {TfrmProgramacoes::Ramais, despertador, "24:00", nullptr},
        {TfrmProgramacoes::Ramais, despertador, "07:60", nullptr},
        {TfrmProgramacoes::Ramais, despertador, "23:59", nullptr},
        {TfrmProgramacoes::Ramais, despertador, "00:00", nullptr},
        {TfrmProgramacoes::Gerais, inicio, "25:99", "1525990600CFFF"},
        {TfrmProgramacoes::Gerais, inicio, "24:00", "1524000600CFFF"},
        {TfrmProgramacoes::Gerais, inicio, "21:60", "1521600600CFFF"},
        {TfrmProgramacoes::Gerais, inicio, "23:59", "1523590600CFFF"},
        {TfrmProgramacoes::Gerais, fim, "99:99", "1523599999CFFF"},
        {TfrmProgramacoes::Gerais, fim, "06:75", "1523590675CFFF"},
        {TfrmProgramacoes::Gerais, fim, "00:00", "1523590000CFFF"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString() + " " + c.texto);
        j.pgcProgramacoes->setCurrentIndex(c.pagina);
        QApplication::processEvents();
        ListaProgramacoes.LimpaLista();
        mensagens.clear();
        digita(c.campo, QString::fromLatin1(c.texto));
        ASSERT_EQ(c.campo->text(), QString::fromLatin1(c.texto));
        QTest::keyClick(c.campo, Qt::Key_Tab);
        ASSERT_EQ(ListaProgramacoes.Count(), 1);
        if (c.pacote)
            EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Dados().toHex().toUpper(), QByteArray(c.pacote));
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.texto));
    }
    EXPECT_EQ(ProgramacoesEdicao.Ramais[0].fbHora, 0);
    EXPECT_EQ(ProgramacoesEdicao.fbHoraInicial, 23);
    EXPECT_EQ(ProgramacoesEdicao.fbMinInicial, 59);
    EXPECT_EQ(ProgramacoesEdicao.fbHoraFinal, 0);
    EXPECT_EQ(ProgramacoesEdicao.fbMinFinal, 0);
}

TEST_F(Editor, ProgrammingPasswordWaitsForItsConfirmation)
{
    TfrmProgramacoes& j = abre();
    TPaginaGerais* g = j.pgGerais;
    EXPECT_EQ(g->eSenha->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(g->eConfSenha->isHidden());
    sai(g->eSenha, QStringLiteral("4321"));
    EXPECT_FALSE(g->eConfSenha->isHidden());
    sai(g->eConfSenha, QStringLiteral("4322"));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_TRUE(g->eConfSenha->text().isEmpty());
    sai(g->eConfSenha, QStringLiteral("4321"));
    ASSERT_EQ(codigos(), QList<quint8>{3});
    EXPECT_EQ(ProgramacoesEdicao.fwSenha, 4321);
    EXPECT_TRUE(g->eConfSenha->isHidden());
    // The change list never shows the password.
    EXPECT_FALSE(ListaProgramacoes.PegaProgramacao(0)->Descricao.contains(QStringLiteral("4321")));
}

TEST_F(Editor, ModelGatingByFamilyAndFirmware)
{
    struct Caso {
        quint8 modelo;
        const char* versao;
        bool tronco;        // gpbProgramacoesTronco shown
        bool rotas;         // gpbRotasInteligentes shown
        bool video;         // gpbVideo enabled
        bool subRotas;      // eSubRotas enabled
        bool fechadura;     // ckbRamalBloqueioFechadura enabled
        bool sdCard;        // grpSDCard shown
    };
    const Caso casos[] = {
        {CodigoModelo::Cume, "V3.00", true, true, true, true, true, true},
        {CodigoModelo::Serra, "V2.99", true, true, true, true, true, false},
        {CodigoModelo::TavoroUno, "V4.08", true, true, false, true, true, true},
        {CodigoModelo::Ponte, "V4.08", false, true, true, false, true, true},
        {CodigoModelo::Brota, "V4.08", true, false, false, true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.modelo));
        janela.reset();
        Inicia(c.modelo, c.versao);
        TfrmProgramacoes& j = abre();
        const bool temTroncos = ProgramacoesEdicao.fbNumTroncos != 0;
        EXPECT_EQ(!j.Controle(QStringLiteral("gpbProgramacoesTronco"))->isHidden(), c.tronco && temTroncos);
        EXPECT_EQ(!j.Controle(QStringLiteral("gpbRotasInteligentes"))->isHidden(), c.rotas);
        EXPECT_EQ(j.Controle(QStringLiteral("gpbVideo"))->isEnabled(), c.video);
        EXPECT_EQ(j.pgRamais->eSubRotas->isEnabled(), c.subRotas && temTroncos);
        EXPECT_EQ(j.pgRamais->ckbRamalBloqueioFechadura->isEnabled(), c.fechadura);
        EXPECT_EQ(!j.pgSDCard->grpSDCard->isHidden(), c.sdCard);
        // The rights step comes after the gating: the trunk tab stays open.
        EXPECT_TRUE(j.pgcProgramacoes->isTabEnabled(TfrmProgramacoes::Troncos));
        EXPECT_TRUE(ListaProgramacoes.isEmpty());
    }
}

// What a page shows: every field's text, box's tick, list's choice and
// item view's cells, by control.
QStringList retrato(QWidget* Pagina)
{
    QStringList r;
    for (QWidget* w : Pagina->findChildren<QWidget*>()) {
        const QString nome = w->objectName() + QLatin1Char('=');
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(w->parentWidget()))
            r << nome + e->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            r << nome + QString::number(b->isChecked());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            r << nome + c->currentText();
        else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int l = 0; l < v->model()->rowCount(); ++l)
                for (int col = 0; col < v->model()->columnCount(); ++col)
                    r << nome + v->model()->index(l, col).data().toString();
    }
    return r;
}

// A user who may look but not change opens every page and sees there what
// a user who may change sees; typing is refused.
TEST_F(Editor, AUserWhoMayOnlyLookSeesEveryPageButCannotType)
{
    PabxVivo().Programacoes.fwEncARamal[0] = 2;   // a page of tables that holds something
    PabxVivo().Programacoes.fsEncANumero[0] = QStringLiteral("5551234");
    TfrmProgramacoes& todos = abre();
    std::vector<QStringList> esperado;
    for (int p = 0; p < TfrmProgramacoes::Paginas; ++p) {
        todos.pgcProgramacoes->setCurrentIndex(p);
        esperado.push_back(retrato(todos.pgcProgramacoes->widget(p)));
    }
    janela.reset();

    TUsuario usuario;
    usuario.Permissoes[DireitoProgramacao][AcaoAbrir] = 1;
    UsuarioAtual = &usuario;
    TfrmProgramacoes& j = abre();
    for (int p = 0; p < TfrmProgramacoes::Paginas; ++p) {
        SCOPED_TRACE(j.pgcProgramacoes->tabText(p).toStdString());
        EXPECT_TRUE(j.pgcProgramacoes->isTabEnabled(p));
        QTest::mouseClick(j.pgcProgramacoes->tabBar(), Qt::LeftButton, {},
                          j.pgcProgramacoes->tabBar()->tabRect(p).center());
        ASSERT_EQ(j.pgcProgramacoes->currentIndex(), p);
        const QStringList visto = retrato(j.pgcProgramacoes->widget(p));
        EXPECT_EQ(visto, esperado[size_t(p)]);
        EXPECT_FALSE(visto.filter(QRegularExpression(QStringLiteral("=.+"))).isEmpty()) << "the page shows nothing";
    }
    EXPECT_TRUE(mensagens.texts().isEmpty());
    QTest::keyClicks(j.pgRede->eZonaSituator, QStringLiteral("Z"));
    EXPECT_TRUE(mensagens.last() == MsgAcaoNegada || mensagens.last() == MsgSemAdministrador)
        << mensagens.last().toStdString();
    // A refused right is an error box here as everywhere else.
    EXPECT_EQ(mensagens.shown().back().kind, MsgKind::Error);
    EXPECT_FALSE(j.pgRede->eZonaSituator->text().endsWith(QLatin1Char('Z')));

    // Without even the right to look, nothing opens.
    usuario.Permissoes[DireitoProgramacao][AcaoAbrir] = 0;
    EXPECT_THROW(MostraTelaProgramacoes(true), VekError);
    EXPECT_EQ(frmProgramacoes(), nullptr);
}

// A user who may look but not change: every control of every page he can
// reach is tried with a key and with the mouse, the tag grid's cell editor
// and controls made after the window included. Each try is refused, and
// nothing reaches the working copy, the change list or a door phone.
TEST_F(Editor, AUserWhoMayOnlyLookIsRefusedEveryEdit)
{
    PabxVivo().Programacoes.Porteiros[0].fwRamal = 10;   // a door phone to send tags to
    PabxVivo().Programacoes.fbNumPlacas = 1;             // cameras to switch on and off
    PabxVivo().Programacoes.fbNumSaidas = 1;
    PabxVivo().Programacoes.fbNumCameras = 2;
    // A dialog that opened would wait for the user: it is closed and counted.
    int dialogos = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&dialogos] {
        if (QWidget* d = QApplication::activeModalWidget(); d && !qobject_cast<QMessageBox*>(d)) {
            ++dialogos;
            d->close();
        }
    });
    vigia.start(50);
    TUsuario usuario;
    usuario.Permissoes[DireitoProgramacao][AcaoAbrir] = 1;
    UsuarioAtual = &usuario;
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    int comandos = 0;
    j.pgRFID->ComandoTerminal = [&comandos](quint8, const QString&) { return ++comandos, true; };
    const TRProgramacoes antes = ProgramacoesEdicao;
    const auto confere = [&](QWidget* Controle, const std::function<void()>& Tentativa, const char* Como) {
        ConfereRecusa(mensagens, antes, Controle->objectName().toStdString() + " " + Como, Tentativa);
    };
    const auto clica = ClicaNaFace;

    int paginas = 0, controles = 0;
    for (int p = 0; p < j.pgcProgramacoes->count(); ++p) {
        if (!j.pgcProgramacoes->isTabEnabled(p))
            continue;
        ++paginas;
        j.pgcProgramacoes->setCurrentIndex(p);
        QApplication::processEvents();
        for (QWidget* w : j.pgcProgramacoes->widget(p)->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || qobject_cast<QToolButton*>(w) || TSomenteConsulta::Consulta(w))
                continue;
            auto* e = qobject_cast<QLineEdit*>(w);
            auto* b = qobject_cast<QAbstractButton*>(w);
            auto* c = qobject_cast<QComboBox*>(w);
            auto* v = qobject_cast<QAbstractItemView*>(w);
            if (!(e && !e->isReadOnly()) && !b && !c && !v)
                continue;
            ++controles;
            w->setFocus(Qt::MouseFocusReason);
            confere(w, [w, b] { QTest::keyClick(w, b ? Qt::Key_Space : Qt::Key_1); }, "key");
            if (b || c)
                confere(w, [&] { clica(w); }, "click");
            if (v)
                EXPECT_TRUE(v->findChildren<QLineEdit*>().isEmpty());   // no cell editor opened
            // A double click opens a cell's editor or the table's dialog:
            // either is refused; elsewhere it only selects.
            if (v && v->model() && v->model()->rowCount() > 0) {
                SCOPED_TRACE(w->objectName().toStdString() + " double click");
                const QModelIndex celula = v->model()->index(0, v->model()->columnCount() - 1);
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(celula).center());
                QApplication::processEvents();
                EXPECT_TRUE(v->findChildren<QLineEdit*>().isEmpty());
                EXPECT_TRUE(ProgramacoesEdicao == antes);
                EXPECT_TRUE(ListaProgramacoes.isEmpty());
            }
        }
    }
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(paginas, int(TfrmProgramacoes::Paginas));
    EXPECT_GE(controles, 100);

    // The tag grid's cell editor, as a double click opens it: typing is
    // refused, and a text that got in anyway is refused by the table.
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::RFID);
    QTableView* grade = j.pgRFID->stgTags;
    TModeloTagsRFID* m = j.pgRFID->Modelo;
    grade->setFocus(Qt::MouseFocusReason);
    grade->setCurrentIndex(m->index(0, TModeloTagsRFID::Tag));
    grade->edit(m->index(0, TModeloTagsRFID::Tag));
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(grade->isAncestorOf(editor));
    confere(editor, [editor] { QTest::keyClick(editor, Qt::Key_1); }, "cell key");
    EXPECT_TRUE(editor->text().isEmpty());
    editor->setText(QStringLiteral("1234"));
    confere(editor, [editor] { QTest::keyClick(editor, Qt::Key_Tab); }, "cell committed");
    EXPECT_EQ(ProgramacoesEdicao.Tags[0].Tag, 0u);
    for (int coluna : {TModeloTagsRFID::Tag, TModeloTagsRFID::Apto, TModeloTagsRFID::Nome})
        confere(grade, [&] { EXPECT_FALSE(m->setData(m->index(1, coluna), QStringLiteral("101"), Qt::EditRole)); },
                "model");
    EXPECT_EQ(comandos, 0);

    // The cameras' on/off boxes: ticking one is refused.
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Acessorios);
    escolhe(j.pgAcessorios->cmbCameras, 1);
    QListWidget* cameras = j.pgAcessorios->lwCameras;
    ASSERT_TRUE(cameras->isVisible());
    ASSERT_GT(cameras->count(), 0);
    const QRect caixa = cameras->visualItemRect(cameras->item(0));
    confere(cameras, [&] { QTest::mouseClick(cameras->viewport(), Qt::LeftButton, {}, QPoint(caixa.left() + 8, caixa.center().y())); },
            "camera box");
    EXPECT_EQ(cameras->item(0)->checkState() == Qt::Checked, antes.foCameraAtiva[0] != 0);

    // Controls made after the window opened.
    auto* novoCampo = new QLineEdit(j.pgRede);
    auto* novaLista = new QComboBox(j.pgRede);
    novaLista->addItems({QStringLiteral("a"), QStringLiteral("b")});
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Rede);
    novoCampo->show();
    novaLista->show();
    novoCampo->setFocus(Qt::MouseFocusReason);
    confere(novoCampo, [novoCampo] { QTest::keyClicks(novoCampo, QStringLiteral("x")); }, "later field");
    EXPECT_TRUE(novoCampo->text().isEmpty());
    confere(novaLista, [&] { clica(novaLista); }, "later list");

    // Looking goes on: pages, the door phones' arrows and leaving a field.
    const int n = Recusas(mensagens);
    QTest::mouseClick(j.pgcProgramacoes->tabBar(), Qt::LeftButton, {},
                      j.pgcProgramacoes->tabBar()->tabRect(TfrmProgramacoes::RFID).center());
    EXPECT_EQ(j.pgcProgramacoes->currentIndex(), int(TfrmProgramacoes::RFID));
    const QString porteiro = j.pgRFID->lePorteiroRFID->text();
    QTest::mouseClick(j.pgRFID->udNavegPorteirosRFIDProximo, Qt::LeftButton);
    EXPECT_NE(j.pgRFID->lePorteiroRFID->text(), porteiro);
    QTest::keyClick(j.pgRFID->stgTags, Qt::Key_Tab);
    EXPECT_EQ(Recusas(mensagens), n);
}

TEST_F(Editor, TrunkPageWritesTheTrunkInViewAndFollowsItsCategory)
{
    PabxVivo().Programacoes.fbNumPlacaTcoNormal = 1;   // 8 trunks
    ProgramacoesEdicao = PabxVivo().Programacoes;
    TfrmProgramacoes& j = abre();
    ASSERT_EQ(ProgramacoesEdicao.fbNumTroncos, 8);
    TPaginaTroncos* t = j.pgTroncos;
    t->updTroncosClick(false);   // previous from the first wraps to the last
    EXPECT_EQ(t->TroncoAtual, ProgramacoesEdicao.fbNumTroncos - 1);
    t->updTroncosClick(true);
    EXPECT_EQ(t->eTroncoAtual->text(), QStringLiteral("01"));
    sai(t->eTroncoAtual, QStringLiteral("02"));
    EXPECT_EQ(t->TroncoAtual, 1);
    escolhe(t->cmbCategoriaTronco, 0);
    EXPECT_FALSE(t->ckbMultifrequencial->isEnabled());
    EXPECT_EQ(ProgramacoesEdicao.Troncos[1].fbBloqueado, 1);
    escolhe(t->cmbCategoriaTronco, 1);
    EXPECT_TRUE(t->ckbMultifrequencial->isEnabled());
    t->ckbMultifrequencial->click();
    ASSERT_EQ(codigos(), (QList<quint8>{32, 32, 33}));
    EXPECT_EQ(pacote(2).left(2), QByteArray::fromHex("2102"));
    EXPECT_EQ(ProgramacoesEdicao.Troncos[1].fbMultifrequencial, t->ckbMultifrequencial->isChecked() ? 1 : 0);
    // The answering machine needs a voice board or chip.
    EXPECT_EQ(t->ckbTcoSecretaria->isEnabled(), ProgramacoesEdicao.fbNumPlacaVoz == 1 || ProgramacoesEdicao.fbNumPlacaVoz == 2);
}

// Ctrl + Left / Right step through the extensions, trunks and groups from
// any control of their page, line edits and check boxes included (which keep
// those keys for themselves otherwise); a text being typed is kept first.
TEST_F(Editor, CtrlArrowsStepFromEveryControlOfTheSteppingPages)
{
    PabxVivo().Programacoes.fbNumPlacaTcoNormal = 1;   // 8 trunks
    ProgramacoesEdicao = PabxVivo().Programacoes;
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    TPaginaRamais* r = j.pgRamais;
    TPaginaTroncos* t = j.pgTroncos;
    TPaginaGrupos* g = j.pgGrupos;
    const auto ramal = [r] { return int(r->RamalAtual); };
    const auto tronco = [t] { return t->TroncoAtual; };
    const auto grupo = [g] { return g->GrupoAtual; };
    const struct {
        int aba;
        QWidget* controle;
        std::function<int()> atual;
        QLineEdit* mostra;   // shows the object in view
    } casos[] = {
        {TfrmProgramacoes::Ramais, r->leNavRamal, ramal, r->eRamalAtual},
        {TfrmProgramacoes::Ramais, r->eDescricaoRamal, ramal, r->eRamalAtual},
        {TfrmProgramacoes::Ramais, r->ckbRamalRotaExecutiva, ramal, r->eRamalAtual},
        {TfrmProgramacoes::Ramais, r->cmbCategoriaRamal, ramal, r->eRamalAtual},
        {TfrmProgramacoes::Troncos, t->eDescricaoLinha, tronco, t->eTroncoAtual},
        {TfrmProgramacoes::Troncos, t->ckbMultifrequencial, tronco, t->eTroncoAtual},
        {TfrmProgramacoes::Troncos, t->cmbToquesTronco, tronco, t->eTroncoAtual},
        {TfrmProgramacoes::Grupos, g->eDescricaoGrupo, grupo, g->eGrupoAtual},
        {TfrmProgramacoes::Grupos, g->stgRamaisGrupo, grupo, g->eGrupoAtual},
        {TfrmProgramacoes::Grupos, g->cmbTipoGrupo, grupo, g->eGrupoAtual},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle->objectName().toStdString());
        j.pgcProgramacoes->setCurrentIndex(c.aba);
        ASSERT_TRUE(c.controle->isVisible());
        c.controle->setFocus(Qt::MouseFocusReason);
        const int antes = c.atual();
        const QString mostrado = c.mostra->text();
        QTest::keyClick(c.controle, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_NE(c.atual(), antes);
        EXPECT_NE(c.mostra->text(), mostrado);
        QTest::keyClick(c.controle, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(c.atual(), antes);
        EXPECT_EQ(c.mostra->text(), mostrado);
    }
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    // A description typed and not yet left stays with its extension.
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Ramais);
    const int antes = r->RamalAtual;
    r->eDescricaoRamal->setFocus(Qt::MouseFocusReason);
    r->eDescricaoRamal->clear();
    QTest::keyClicks(r->eDescricaoRamal, QStringLiteral("Portaria"));
    QTest::keyClick(r->eDescricaoRamal, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[size_t(antes)].fsDescricao.texto(), QStringLiteral("Portaria"));
    EXPECT_NE(r->eDescricaoRamal->text(), QStringLiteral("Portaria"));

    // A page that shows no single object leaves the keys to its fields.
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Gerais);
    QLineEdit* campo = j.pgGerais->eProgramador;
    ASSERT_TRUE(campo->isEnabled());
    campo->setFocus(Qt::MouseFocusReason);
    campo->setText(QStringLiteral("12 34"));
    campo->end(false);
    QTest::keyClick(campo, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(campo->cursorPosition(), 3);
}

// Texts kept wider than their field takes (the record, a ".pax" file, the
// dump, the web) show whole. Typing stops at the field's limit; a text left
// as it was, or only shortened, keeps every other character, in the working
// copy and in what is queued.
TEST_F(Editor, TextsLongerThanTheirFieldShowWholeAndKeepTheirCharacters)
{
    using Campo = QLineEdit* (*)(TfrmProgramacoes&);
    using Grava = void (*)(TRProgramacoes&, const QString&);
    using Le = QString (*)(const TRProgramacoes&);
    const struct {
        int aba;
        Campo campo;
        QString armazenado;
        Grava grava;
        Le le;
        bool enfileira;   // a change queues a packet
    } casos[] = {
        {TfrmProgramacoes::Troncos, [](TfrmProgramacoes& j) { return j.pgTroncos->eDescricaoLinha; },
         QStringLiteral("Linha principal da portaria do bloco B - 101"),
         [](TRProgramacoes& p, const QString& t) { p.Troncos[0].fsDescricao = t; },
         [](const TRProgramacoes& p) { return p.Troncos[0].fsDescricao.texto(); }, false},
        {TfrmProgramacoes::Troncos, [](TfrmProgramacoes& j) { return j.pgTroncos->eNumeroLinha; },
         QStringLiteral("55119876543210001234"),
         [](TRProgramacoes& p, const QString& t) { p.Troncos[0].fsNumeroLinha = t; },
         [](const TRProgramacoes& p) { return p.Troncos[0].fsNumeroLinha.texto(); }, false},
        {TfrmProgramacoes::Grupos, [](TfrmProgramacoes& j) { return j.pgGrupos->eDescricaoGrupo; },
         QStringLiteral("Atendimento da recepção, da portaria e da administração geral"),
         [](TRProgramacoes& p, const QString& t) { p.Grupos[0].fsDescricao = t; },
         [](const TRProgramacoes& p) { return p.Grupos[0].fsDescricao.texto(); }, false},
        {TfrmProgramacoes::Gerais, [](TfrmProgramacoes& j) { return j.pgGerais->eSigameExterno; },
         QStringLiteral("00215511987654321012345678"),
         [](TRProgramacoes& p, const QString& t) { p.fsSigameExterno = t; },
         [](const TRProgramacoes& p) { return p.fsSigameExterno.texto(); }, true},
        {TfrmProgramacoes::Ramais, [](TfrmProgramacoes& j) { return j.pgRamais->eDescricaoRamal; },
         QStringLiteral("Sala de reuniões - segundo andar"),
         [](TRProgramacoes& p, const QString& t) { p.Ramais[0].fsDescricao = t; },
         [](const TRProgramacoes& p) { return p.Ramais[0].fsDescricao.texto(); }, false},
        {TfrmProgramacoes::Ramais, [](TfrmProgramacoes& j) { return j.pgRamais->leNomeUsuario; },
         QStringLiteral("Maria Aparecida Souz"),
         [](TRProgramacoes& p, const QString& t) { p.Ramais[0].fsNomeUsuario = t; },
         [](const TRProgramacoes& p) { return p.Ramais[0].fsNomeUsuario.texto(); }, false},
        {TfrmProgramacoes::Ramais, [](TfrmProgramacoes& j) { return j.pgRamais->eDesvio; },
         QStringLiteral("0015511987654321098765"),
         [](TRProgramacoes& p, const QString& t) { p.Ramais[0].fsDesvioExterno = t; },
         [](const TRProgramacoes& p) { return p.Ramais[0].fsDesvioExterno.texto(); }, true},
        {TfrmProgramacoes::Alarme, [](TfrmProgramacoes& j) { return j.pgAlarme->eAlarmeNumero; },
         QStringLiteral("01155119876543210123"),
         [](TRProgramacoes& p, const QString& t) { p.Alarme.fsNumero = t; },
         [](const TRProgramacoes& p) { return p.Alarme.fsNumero; }, true},
    };
    TRProgramacoes& v = PabxVivo().Programacoes;
    v.fbNumPlacaTcoNormal = 1;   // 8 trunks
    v.Troncos[0].fbBloqueado = 0;
    v.Troncos[0].fbEntrante = v.Troncos[0].fbSainte = 1;
    v.Grupos[0].fbTipo = 1;
    v.Ramais[0].fbTipoDesvio = 0x30;   // external forwarding
    for (const auto& c : casos) {
        c.grava(v, c.armazenado);
        ASSERT_EQ(c.le(v), c.armazenado) << "the record keeps it whole";
    }
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    for (const auto& c : casos) {
        QLineEdit* e = c.campo(j);
        SCOPED_TRACE(e->objectName().toStdString());
        j.pgcProgramacoes->setCurrentIndex(c.aba);
        ASSERT_TRUE(e->isVisible() && e->isEnabled());
        EXPECT_EQ(e->text(), c.armazenado);
        e->setFocus(Qt::MouseFocusReason);
        e->end(false);
        QTest::keyClicks(e, QStringLiteral("9"));
        EXPECT_EQ(e->text(), c.armazenado);
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(c.le(ProgramacoesEdicao), c.armazenado);
        EXPECT_TRUE(ListaProgramacoes.isEmpty());

        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QStringLiteral("9"));
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(c.le(ProgramacoesEdicao), c.armazenado.chopped(1));
        ASSERT_EQ(ListaProgramacoes.Count(), c.enfileira ? 1 : 0);
        if (c.enfileira)
            EXPECT_TRUE(ListaProgramacoes.PegaProgramacao(0)->Descricao.contains(c.armazenado.chopped(1)))
                << ListaProgramacoes.PegaProgramacao(0)->Descricao.toStdString();
        ListaProgramacoes.LimpaLista();
    }
}

// The page shows one extension at a time, with no table of them beside it:
// the arrows, Ctrl+arrows and the logical number move between them.
TEST_F(Editor, ExtensionPage)
{
    TfrmProgramacoes& j = abre();
    TPaginaRamais* r = j.pgRamais;
    EXPECT_EQ(r->findChild<QTableView*>(), nullptr);
    sai(r->leNavRamal, contexto->Numeracao().RamalFlexivel(5));
    EXPECT_EQ(r->RamalAtual, 5);
    EXPECT_EQ(r->eRamalAtual->text(), QString::number(5 + PabxVivo().fwNumeracaoIni));
    r->updRamalClick(false);
    r->updRamalClick(false);
    EXPECT_EQ(r->RamalAtual, 3);
    // Category "Somente Internas" for day and night: code 48.
    escolhe(r->cmbCategoriaRamal, 1);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[3].fbInterna, 1);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[3].fbInternaN, 1);
    ASSERT_EQ(codigos(), QList<quint8>{48});
    // Flash time: 99 refused, 100 taken.
    ListaProgramacoes.LimpaLista();
    const quint16 flash = ProgramacoesEdicao.Ramais[3].fwTempoFlash;
    sai(r->eTempoFlash, QStringLiteral("99"));
    EXPECT_EQ(r->eTempoFlash->text(), QString::number(flash));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    sai(r->eTempoFlash, QStringLiteral("100"));
    EXPECT_EQ(ProgramacoesEdicao.Ramais[3].fwTempoFlash, 100);
    EXPECT_EQ(codigos(), QList<quint8>{57});
    // The description is local: stored, nothing queued.
    sai(r->eDescricaoRamal, QStringLiteral("Portaria"));
    EXPECT_EQ(ProgramacoesEdicao.Ramais[3].fsDescricao.texto(), QStringLiteral("Portaria"));
    EXPECT_EQ(codigos(), QList<quint8>{57});
    // The padlock password: two digits are refused and the stored one comes back with four.
    EXPECT_EQ(r->eRamalSenha->echoMode(), QLineEdit::Password);
    ProgramacoesEdicao.Ramais[3].fwSenha = 42;
    sai(r->eRamalSenha, QStringLiteral("12"));
    EXPECT_EQ(r->eRamalSenha->text(), QStringLiteral("0042"));
    EXPECT_EQ(codigos(), QList<quint8>{57});
}

TEST_F(Editor, CopyOfTheExtensionInViewRunsWithItsProgress)
{
    std::array<bool, Pabx::Ramais> selecao{};
    SelecionaRamaisFaixa = [&] { return std::optional(selecao); };
    TfrmProgramacoes& j = abre();
    TPaginaRamais* r = j.pgRamais;
    ASSERT_TRUE(r->bbtnProgRamaisIguais->isEnabled());
    ASSERT_GE(PabxVivo().Programacoes.fwNumRamais, 6);
    ProgramacoesEdicao.Ramais[0].fbNoturno = 1;
    QSignalSpy fim(r->ProgFaixa, &TProgFaixa::Concluido);
    // One extension, then two: each gets the same packets.
    selecao[3] = true;
    r->bbtnProgRamaisIguais->click();
    ASSERT_TRUE(fim.wait(10000));
    const int porRamal = ListaProgramacoes.Count();
    EXPECT_GE(porRamal, 25);
    ListaProgramacoes.LimpaLista();
    selecao[5] = true;
    r->bbtnProgRamaisIguais->click();
    ASSERT_TRUE(fim.wait(10000));
    EXPECT_EQ(ProgramacoesEdicao.Ramais[3].fbNoturno, 1);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[5].fbNoturno, 1);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[4].fbNoturno, 0);
    EXPECT_EQ(ListaProgramacoes.Count(), 2 * porRamal);
    // A cancelled picker copies nothing.
    ListaProgramacoes.LimpaLista();
    SelecionaRamaisFaixa = [] { return std::optional<std::array<bool, Pabx::Ramais>>{}; };
    r->bbtnProgRamaisIguais->click();
    ASSERT_TRUE(fim.wait(10000));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    SelecionaRamaisFaixa = {};
}

TEST_F(Editor, GroupTypeAndMembers)
{
    TfrmProgramacoes& j = abre();
    TPaginaGrupos* g = j.pgGrupos;
    g->updGruposClick(false);
    EXPECT_EQ(g->eGrupoAtual->text(), QString::number(60 + PabxVivo().fbNumMaxGrupos));
    sai(g->eGrupoAtual, QStringLiteral("61"));
    // A type set on a group of size 0 queues nothing; with members, 80 and 81.
    ProgramacoesEdicao.Grupos[0].fbTamanho = 0;
    escolhe(g->cmbTipoGrupo, 1);
    EXPECT_TRUE(codigos().isEmpty());
    EXPECT_EQ(ProgramacoesEdicao.Grupos[0].fbTipo, 1);
    ProgramacoesEdicao.Grupos[0].fwRamal.fill(Pabx::Nenhum);
    ProgramacoesEdicao.Grupos[0].fwRamal[0] = 1;
    ProgramacoesEdicao.Grupos[0].fbTamanho = 1;
    escolhe(g->cmbTipoGrupo, 4);
    EXPECT_EQ(codigos(), (QList<quint8>{80, 81}));
    EXPECT_EQ(g->stgRamaisGrupo->count(), 1);
    EXPECT_TRUE(g->stgRamaisGrupo->item(0)->text().startsWith(QStringLiteral("01 - ")));
    EXPECT_TRUE(g->btnEditarGrupo->isEnabled());   // the group dialog opens from here
}

// A group that does not exist takes no members (they would be dropped when
// it is sent); the slots past a group's size hold no member.
TEST_F(Editor, AGroupThatDoesNotExistTakesNoMembers)
{
    TRGrupo& vivo = PabxVivo().Programacoes.Grupos[0];
    vivo.fbTipo = 1;
    vivo.fbTamanho = 2;
    for (size_t k = 0; k < vivo.fwRamal.size(); ++k)
        vivo.fwRamal[k] = quint16(k + 1);   // left-overs past the size
    TfrmProgramacoes& j = abre();
    TPaginaGrupos* g = j.pgGrupos;
    const TRGrupo& grupo = ProgramacoesEdicao.Grupos[0];
    ASSERT_EQ(g->eGrupoAtual->text(), QStringLiteral("61"));
    EXPECT_EQ(g->stgRamaisGrupo->count(), 2);
    EXPECT_EQ(grupo.fwRamal[1], 2);
    const int vagas = std::min<int>(PabxVivo().fbNumMaxRamaisGrupos, Pabx::MembrosGrupo);
    ASSERT_GT(vagas, 2);
    for (int k = 2; k < vagas; ++k)
        EXPECT_EQ(grupo.fwRamal[size_t(k)], Pabx::Nenhum) << k;
    struct Caso {
        int tipo;
        bool existe;
    };
    for (const Caso& c : {Caso{0, false}, Caso{2, true}, Caso{0, false}, Caso{4, true}}) {
        SCOPED_TRACE(c.tipo);
        escolhe(g->cmbTipoGrupo, c.tipo);
        EXPECT_EQ(g->btnEditarGrupo->isEnabled(), c.existe);
        EXPECT_EQ(g->stgRamaisGrupo->isEnabled(), c.existe);
        EXPECT_EQ(g->eDescricaoGrupo->isEnabled(), c.existe);
    }
}

TEST_F(Editor, DoorPhoneEntries)
{
    TfrmProgramacoes& j = abre();
    TPaginaInterfones* p = j.pgInterfones;
    TPaginaInterfones::PorteiroAtual = 0;
    p->udNavegPorteirosClick(false);
    EXPECT_EQ(p->lePorteiro->text(), QStringLiteral("40"));
    EXPECT_EQ(j.pgRFID->lePorteiroRFID->text(), QStringLiteral("40"));
    p->udNavegPorteirosClick(true);
    // The RFID page steps through the same door phones.
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::RFID);
    QTest::mouseClick(j.pgRFID->udNavegPorteirosRFIDAnterior, Qt::LeftButton);
    EXPECT_EQ(j.pgRFID->lePorteiroRFID->text(), QStringLiteral("40"));
    EXPECT_EQ(p->lePorteiro->text(), QStringLiteral("40"));
    QTest::mouseClick(j.pgRFID->udNavegPorteirosRFIDProximo, Qt::LeftButton);
    EXPECT_EQ(j.pgRFID->lePorteiroRFID->text(), QStringLiteral("01"));
    EXPECT_EQ(TPaginaInterfones::PorteiroAtual, 0);
    ProgramacoesEdicao.Porteiros[0].fwRamal = 10;
    struct Caso {
        const char* texto;
        const char* mostrado;
        int fila;
    };
    for (const Caso& c : {Caso{"100", "00", 0}, Caso{"7", "07", 1}, Caso{"99", "99", 2}}) {
        sai(p->leBloco, QString::fromLatin1(c.texto));
        EXPECT_EQ(p->leBloco->text(), QString::fromLatin1(c.mostrado)) << c.texto;
        EXPECT_EQ(ListaProgramacoes.Count(), c.fila) << c.texto;
    }
    sai(p->leTempoFech1, QStringLiteral("9901"));
    EXPECT_EQ(ListaProgramacoes.Count(), 2);
    sai(p->leTempoFech1, QStringLiteral("9900"));
    EXPECT_EQ(ProgramacoesEdicao.Porteiros[0].fwTempoFech1, 9900);
    escolhe(p->cmbModoFech2, 1);
    EXPECT_EQ(ProgramacoesEdicao.Porteiros[0].fbFech2, 1);
    EXPECT_EQ(codigos(), (QList<quint8>{68, 68, 68, 68}));
}

// A door phone of the services board takes no tags: stepping to it leaves the
// tags panel on the door phone it showed, and the tags go to that one, the
// sending following its call.
TEST_F(Editor, TheTagsPanelKeepsItsDoorPhonePastOneOfTheServicesBoard)
{
    TRProgramacoes& v = PabxVivo().Programacoes;
    v.fbNumPlacaServicos = 1;
    v.Porteiros[0].fwRamal = 10;
    v.Porteiros[0].fbBloco = 5;
    v.Porteiros[1].fwRamal = 2;
    v.Porteiros[1].fbBloco = 6;
    for (int t : {0, 1}) {
        v.Tags[size_t(t)].Tag = 1234 + t;
        v.Tags[size_t(t)].Apto = 101;
        v.Tags[size_t(t)].Ativa = 1;
    }
    TPaginaInterfones::PorteiroAtual = 0;
    TfrmProgramacoes& j = abre();
    TPaginaInterfones* p = j.pgInterfones;
    TPaginaRFID* rfid = j.pgRFID;
    const TNumeracao n = contexto->Numeracao();
    QStringList chamadas, teclas;
    rfid->ComandoTerminal = [&](quint8 Acao, const QString& Digitos) {
        (Acao == 1 ? chamadas : teclas) << Digitos;
        return true;
    };
    ASSERT_EQ(rfid->leRamalRFID->text(), n.RamalFlexivel(10));

    p->udNavegPorteirosClick(true);
    EXPECT_EQ(p->lePorteiro->text(), QStringLiteral("02"));
    EXPECT_FALSE(p->cmbModoFech1->isEnabled());
    EXPECT_EQ(rfid->lePorteiroRFID->text(), QStringLiteral("01"));
    EXPECT_EQ(rfid->leRamalRFID->text(), n.RamalFlexivel(10));
    EXPECT_EQ(rfid->leBlocoRFID->text(), QStringLiteral("05"));

    PabxVivo().EstadoTerminal.Ramais[10].Estado = TEnvioPorteiro::EstadoEmLigacaoInterna;
    mensagens.answer(MsgButton::Yes);
    rfid->btnEnviarRFIDClick(0);
    EXPECT_EQ(chamadas, QStringList{n.RamalFlexivel(10)});
    ASSERT_TRUE(rfid->Envio->Enviando());
    const qsizetype textos = rfid->Envio->Textos().size();
    ASSERT_GE(textos, 4);
    while (rfid->Envio->Enviando())
        rfid->Envio->Passo();
    EXPECT_EQ(teclas, rfid->Envio->Textos());
    EXPECT_FALSE(mensagens.last().startsWith(QStringLiteral("Houve um erro"))) << mensagens.last().toStdString();

    // The next door phone takes tags again: the panel follows.
    p->udNavegPorteirosClick(true);
    EXPECT_EQ(rfid->lePorteiroRFID->text(), QStringLiteral("03"));
    EXPECT_EQ(p->lePorteiro->text(), QStringLiteral("03"));
    TPaginaInterfones::PorteiroAtual = 0;
}

// The interphone schedules: the start and end times and their labels are
// enabled only for the modes that have a time window.
TEST_F(Editor, InterphoneScheduleTimesAndTheirLabelsFollowTheMode)
{
    TfrmProgramacoes& j = abre();
    TPaginaInterfones* p = j.pgInterfones;
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Interfones);
    for (size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(p->lbHorariosInicial[k]->text(), QStringLiteral("Inicial:"));
        ASSERT_EQ(p->lbHorariosFinal[k]->text(), QStringLiteral("Final:"));
        for (int modo = 0; modo < 4; ++modo) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(modo));
            escolhe(p->cmbHorarios[k], modo);
            const bool janelaHorario = modo == 2 || modo == 3;
            EXPECT_EQ(p->eHorariosInicial[k]->isEnabled(), janelaHorario);
            EXPECT_EQ(p->eHorariosFinal[k]->isEnabled(), janelaHorario);
            EXPECT_EQ(p->lbHorariosInicial[k]->isEnabled(), janelaHorario);
            EXPECT_EQ(p->lbHorariosFinal[k]->isEnabled(), janelaHorario);
        }
    }
}

// Filling the overflow page works out whether the general queue is in
// force and keeps it in the programming, so that "OK" and a ".pax" saved
// afterwards hold what the page shows.
TEST_F(Editor, OverflowPageKeepsWhetherTheGeneralQueueIsInForce)
{
    PabxVivo().Programacoes.fbNumPlacaTcoNormal = 1;   // 8 trunks
    TRProgramacoes& vivo = PabxVivo().Programacoes;
    const struct {
        const char* caso;
        std::vector<quint16> geral;
        int troncoDiferente;   // -1: every trunk holds the general queue
        quint8 emVigor;
    } casos[] = {
        {"every trunk holds it", {3, 5}, -1, 1},
        {"one trunk differs", {3, 5}, 7, 0},
        {"empty general queue", {}, -1, 1},   // in force, listing nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        janela.reset();
        vivo.fwFila.fill(Pabx::FimFila);
        std::copy(c.geral.begin(), c.geral.end(), vivo.fwFila.begin());
        for (auto& t : vivo.Troncos)
            t.fwFila = vivo.fwFila;
        if (c.troncoDiferente >= 0)
            vivo.Troncos[size_t(c.troncoDiferente)].fwFila[1] = 4;
        vivo.foGeral = quint8(1 - c.emVigor);   // what an older file said
        ProgramacoesEdicao = vivo;
        TfrmProgramacoes& j = abre();
        ASSERT_EQ(ProgramacoesEdicao.fbNumTroncos, 8);
        j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Transbordos);
        EXPECT_EQ(j.pgTransbordos->stgRamaisTransbordo->count(), c.emVigor ? int(c.geral.size()) : 0);
        EXPECT_EQ(ProgramacoesEdicao.foGeral, c.emVigor);
        mensagens.answer(MsgButton::No);
        j.bbtnOK->click();
        EXPECT_EQ(vivo.foGeral, c.emVigor);
        EXPECT_TRUE(ListaProgramacoes.isEmpty());
    }
}

TEST_F(Editor, NetworkAddressAndPort)
{
    TfrmProgramacoes& j = abre();
    TPaginaRede* r = j.pgRede;
    r->ckbRedeAtiva->setChecked(true);
    sai(r->eIP, QStringLiteral("192.168.0.10"));
    ASSERT_EQ(codigos(), QList<quint8>{148});
    EXPECT_EQ(pacote(0), QByteArray::fromHex("9403192168000010CFFF"));
    EXPECT_EQ(r->eIP->text(), QStringLiteral("192.168.000.010"));
    // An octet above 255 is refused and the stored address comes back.
    sai(r->eIP, QStringLiteral("300.1.1.1"));
    EXPECT_EQ(ListaProgramacoes.Count(), 1);
    EXPECT_EQ(r->eIP->text(), QStringLiteral("192.168.000.010"));
    sai(r->ePortaTCP, QStringLiteral("6000"));
    EXPECT_EQ(r->ePortaBilhetagem->text(), QStringLiteral("6010"));
    EXPECT_EQ(ListaProgramacoes.Count(), 2);
    r->Button1->click();
    EXPECT_EQ(ProgramacoesEdicao.Rede.ChaveIoTAPI.size(), 16);
    EXPECT_EQ(codigos().back(), 10);
}

// The IoT key and the Situator token are read off the page as the PBX has
// them; the change list still hides the key. The key field takes digits and
// upper-case letters as typed, and a generated key with lower-case letters
// still loses its last character to Backspace.
TEST_F(Editor, IoTKeyAndTokenAreShownInClear)
{
    PabxVivo().Programacoes.Rede.TokenSituator = QStringLiteral("tok-123/abc");
    ProgramacoesEdicao = PabxVivo().Programacoes;
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Rede);
    TPaginaRede* r = j.pgRede;
    EXPECT_EQ(r->eTokenSituator->displayText(), QStringLiteral("tok-123/abc"));

    r->Button1->click();
    const QString chave = ProgramacoesEdicao.Rede.ChaveIoTAPI;
    ASSERT_EQ(chave.size(), 16);
    EXPECT_EQ(r->leChaveIoTAPI->displayText(), chave);
    ASSERT_EQ(codigos(), QList<quint8>{10});
    const QString descricao = ListaProgramacoes.PegaProgramacao(0)->Descricao;
    EXPECT_EQ(descricao, QStringLiteral("Alteração da chave IoT. Alterado para:") + Comandos::Oculto());
    EXPECT_FALSE(descricao.contains(chave));

    const QString comMinusculas = QStringLiteral("abcdEFGH12345678");
    r->leChaveIoTAPI->setText(comMinusculas);
    r->leChaveIoTAPI->setFocus(Qt::MouseFocusReason);
    r->leChaveIoTAPI->end(false);
    QTest::keyClick(r->leChaveIoTAPI, Qt::Key_Backspace);
    EXPECT_EQ(r->leChaveIoTAPI->text(), comMinusculas.chopped(1));

    const struct {
        QString digitado, fica;
    } casos[] = {
        {QStringLiteral("abc"), QString()},
        {QStringLiteral("A1b2C3"), QStringLiteral("A12C3")},
        {QStringLiteral("Z9-_. @"), QStringLiteral("Z9")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        r->leChaveIoTAPI->clear();
        QTest::keyClicks(r->leChaveIoTAPI, c.digitado);
        EXPECT_EQ(r->leChaveIoTAPI->displayText(), c.fica);
    }
}

// Unticking the link-extender board turns the trunk page's automatic
// answering and answering machine off, also with the voice board in; the
// trunk page then opens with them off.
TEST_F(Editor, UntickingTheLinkExtenderTurnsTheTrunkAnsweringOff)
{
    PabxVivo().Programacoes.fbNumPlacaVoz = 2;
    PabxVivo().Programacoes.fbNumPlacaExtEnlaces = 1;
    ProgramacoesEdicao = PabxVivo().Programacoes;
    TfrmProgramacoes& j = abre();
    TPaginaTroncos* t = j.pgTroncos;
    ASSERT_TRUE(t->ckbAtendimentoAutomatico->isEnabled());
    ASSERT_TRUE(t->ckbTcoSecretaria->isEnabled());
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Acessorios);
    ASSERT_TRUE(j.pgAcessorios->ckbPlacaExtEnlaces->isChecked());
    j.pgAcessorios->ckbPlacaExtEnlaces->click();
    EXPECT_EQ(ProgramacoesEdicao.fbNumPlacaExtEnlaces, 0);
    EXPECT_EQ(codigos(), QList<quint8>{131});
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Troncos);
    EXPECT_FALSE(t->ckbAtendimentoAutomatico->isEnabled());
    EXPECT_FALSE(t->ckbTcoSecretaria->isEnabled());
}

TEST_F(Editor, AccessoryBoardRefusedByTheRack)
{
    Inicia(CodigoModelo::Serra);
    PabxVivo().Programacoes.fwNumPlacaRal08 = 5;
    PabxVivo().Programacoes.fbNumPlacaTcoNormal = 0;
    PabxVivo().Programacoes.fbNumPlacaTcoIdent = 0;
    PabxVivo().Programacoes.fbNumPlacaServicos = 0;
    PabxVivo().Programacoes.fwNumPlacaRal16 = 0;
    PabxVivo().Programacoes.fwNumPlacaInterfone = 0;
    ProgramacoesEdicao = PabxVivo().Programacoes;
    TfrmProgramacoes& j = abre();
    j.pgAcessorios->ckbPlacaInversora->click();
    EXPECT_FALSE(j.pgAcessorios->ckbPlacaInversora->isChecked());
    EXPECT_EQ(ProgramacoesEdicao.fbNumPlacaInversao, 0);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_EQ(mensagens.last(), QStringLiteral("A placa não pode ser instalada, capacidade excedida\r\nAtingido número "
                                               "máximo de placas da central."));
    // On the capacity page the five positions show the five boards.
    EXPECT_EQ(j.pgCapacidade->TextoRack(), QStringLiteral("44444"));
    EXPECT_TRUE(j.pgCapacidade->ePosicoes[5]->isHidden());
}

// The camera grid: a camera's extension is set on the extension page, so
// typing in that column says so and changes nothing; a description takes 14
// typed characters, and a longer one from a file is not cut by opening it.
TEST_F(Editor, CameraGridTypesOnlyShortDescriptions)
{
    TRProgramacoes& v = PabxVivo().Programacoes;
    v.fbNumPlacas = 1;
    v.fbNumCameras = 4;
    v.fbNumSaidas = 1;
    v.Ramais[2].fbCamera = 0;
    v.fsDescricaoCamera[1] = QStringLiteral("Garagem do subsolo 2");   // 20 characters
    v.fsDescricaoCamera[2] = QStringLiteral("Entrada de servico leste");
    ProgramacoesEdicao = v;
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    TPaginaAcessorios* a = j.pgAcessorios;
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Acessorios);
    QTableWidget* grade = a->stgCameras;
    ASSERT_TRUE(grade->isEnabled());
    ASSERT_EQ(grade->rowCount(), 4);
    const QString ramal = contexto->Numeracao().RamalFlexivel(2);
    ASSERT_EQ(grade->item(0, 2)->text(), ramal);

    const QString aviso = QStringLiteral("Essa programação não pode ser realizada aqui.\r\nSomente em programações de ramal.");
    const struct {
        Qt::Key tecla;
        bool avisa;
    } teclas[] = {{Qt::Key_5, true}, {Qt::Key_0, true}, {Qt::Key_Backspace, true}, {Qt::Key_Delete, true},
                  {Qt::Key_A, false}};
    for (const auto& t : teclas) {
        SCOPED_TRACE(int(t.tecla));
        mensagens.clear();
        grade->setFocus(Qt::MouseFocusReason);
        grade->setCurrentCell(0, 2);
        QTest::keyClick(grade, t.tecla);
        EXPECT_EQ(mensagens.texts(), t.avisa ? QStringList{aviso} : QStringList{});
        if (t.avisa) {
            EXPECT_EQ(mensagens.shown().back().kind, MsgKind::Information);
        }
        EXPECT_EQ(QApplication::focusWidget(), grade);   // no cell editor opened
        EXPECT_EQ(grade->currentRow(), 0);
        EXPECT_EQ(grade->item(0, 2)->text(), ramal);
    }
    EXPECT_EQ(ProgramacoesEdicao.Ramais[2].fbCamera, 0);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());

    const struct {
        int linha;
        QString digitado, guardado;
    } descricoes[] = {
        {0, QStringLiteral("Portaria principal norte"), QStringLiteral("Portaria princ")},
        {1, QStringLiteral("x"), QStringLiteral("Garagem do subsolo 2")},
        // Shortened, it does not grow back beyond what may be typed.
        {2, QStringLiteral("\bxy"), QStringLiteral("Entrada de servico lest")},
    };
    for (const auto& d : descricoes) {
        SCOPED_TRACE(d.linha);
        grade->setCurrentCell(d.linha, 1);
        grade->editItem(grade->item(d.linha, 1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->end(false);
        QTest::keyClicks(editor, d.digitado);
        QTest::keyClick(editor, Qt::Key_Return);
        // The cell takes the text once its editor has closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grade; }, 5000));
        EXPECT_EQ(grade->item(d.linha, 1)->text(), d.guardado);
        EXPECT_EQ(ProgramacoesEdicao.fsDescricaoCamera[size_t(d.linha)].texto(), d.guardado);
    }
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
}

// In the camera descriptions Enter goes to the row below (not from the last)
// and Backspace in an empty cell to the row above (not from the first), on
// the grid and in a cell being typed in, which keeps what was typed.
TEST_F(Editor, CameraDescriptionsStepWithEnterAndBackspace)
{
    TRProgramacoes& v = PabxVivo().Programacoes;
    v.fbNumPlacas = 1;
    v.fbNumCameras = 4;
    v.fbNumSaidas = 1;
    v.fsDescricaoCamera[1] = QStringLiteral("Entrada");
    v.fsDescricaoCamera[3] = QStringLiteral("Fundos");
    ProgramacoesEdicao = v;
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Acessorios);
    QTableWidget* grade = j.pgAcessorios->stgCameras;
    ASSERT_EQ(grade->rowCount(), 4);

    // Rows 0 and 2 are empty.
    const struct {
        bool editando;
        int linha;
        Qt::Key tecla;
        int destino;
    } casos[] = {
        {false, 0, Qt::Key_Return, 1},   {false, 2, Qt::Key_Enter, 3},   {false, 3, Qt::Key_Return, 3},
        {false, 2, Qt::Key_Backspace, 1}, {false, 0, Qt::Key_Backspace, 0}, {true, 0, Qt::Key_Return, 1},
        {true, 3, Qt::Key_Return, 3},    {true, 2, Qt::Key_Backspace, 1}, {true, 0, Qt::Key_Backspace, 0},
        {true, 1, Qt::Key_Backspace, 1},   // a text being erased stays
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.editando << " " << c.linha << " " << int(c.tecla));
        grade->setFocus(Qt::MouseFocusReason);
        grade->setCurrentCell(c.linha, 1);
        QWidget* alvo = grade;
        if (c.editando) {
            grade->editItem(grade->item(c.linha, 1));
            alvo = QApplication::focusWidget();
            ASSERT_NE(qobject_cast<QLineEdit*>(alvo), nullptr);
        }
        QTest::keyClick(alvo, c.tecla);
        EXPECT_EQ(grade->currentRow(), c.destino);
        EXPECT_EQ(grade->currentColumn(), 1);
    }

    // What was typed before Enter stays in the row left.
    grade->setCurrentCell(2, 1);
    grade->editItem(grade->item(2, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Hall"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grade->currentRow(), 3);
    EXPECT_EQ(grade->item(2, 1)->text(), QStringLiteral("Hall"));
    EXPECT_EQ(ProgramacoesEdicao.fsDescricaoCamera[2].texto(), QStringLiteral("Hall"));
    EXPECT_EQ(grade->item(3, 1)->text(), QStringLiteral("Fundos"));
}

// Enter in an interphone schedule time goes on to the next field, and the
// time typed is taken as leaving the field takes it.
TEST_F(Editor, EnterInAnInterphoneTimeGoesOn)
{
    TfrmProgramacoes& j = abre();
    QApplication::setActiveWindow(&j);
    TPaginaInterfones* p = j.pgInterfones;
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Interfones);
    for (size_t k = 0; k < 3; ++k) {
        escolhe(p->cmbHorarios[k], 2);
        for (QLineEdit* campo : {p->eHorariosInicial[k], p->eHorariosFinal[k]}) {
            SCOPED_TRACE(campo->objectName().toStdString());
            digita(campo, QStringLiteral("07:45"));
            QTest::keyClick(campo, Qt::Key_Return);
            EXPECT_NE(QApplication::focusWidget(), campo);
            EXPECT_TRUE(j.isVisible());
        }
        if (k == 0) {
            EXPECT_EQ(QApplication::focusWidget(), p->cmbHorarios[1]);
        }
        const TRHorario& h = ProgramacoesEdicao.Horarios[k];
        EXPECT_EQ(std::make_pair(h.fbInicialHora, h.fbInicialMin), std::make_pair(quint8(7), quint8(45)));
        EXPECT_EQ(std::make_pair(h.fbFinalHora, h.fbFinalMin), std::make_pair(quint8(7), quint8(45)));
    }
}

TEST_F(Editor, CapacityKeysFollowTheRowAndProgramQueuesTheLayout)
{
    Inicia(CodigoModelo::Vale);
    TRProgramacoes& v = PabxVivo().Programacoes;
    v.fbNumPlacaTcoNormal = v.fbNumPlacaTcoIdent = v.fbNumPlacaServicos = 0;
    v.fwNumPlacaRal08 = v.fwNumPlacaRal16 = v.fwNumPlacaInterfone = 0;
    ProgramacoesEdicao = v;
    TfrmProgramacoes& j = abre();
    TPaginaCapacidade* c = j.pgCapacidade;
    // A rack without extensions gets one 8-extension board when shown.
    EXPECT_EQ(c->TextoRack(), QStringLiteral("4"));
    EXPECT_TRUE(c->ePosicoes[0]->isEnabled());
    EXPECT_FALSE(c->Tecla(0, QLatin1Char('4')));   // the position holds a board
    EXPECT_FALSE(c->Tecla(1, QLatin1Char('1')));   // order: refused
    EXPECT_EQ(mensagens.last(),
              QStringLiteral("A placa não pode ser instalada, ordem incorreta.\r\nSiga a ordem em sequência das placas."));
    EXPECT_TRUE(c->Tecla(1, QLatin1Char('5')));
    EXPECT_EQ(c->TextoRack(), QStringLiteral("45"));
    // "Tab para avançar": from a position with a board to the next one.
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Capacidade);
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    c->ePosicoes[1]->setFocus();
    QTest::keyClick(c->ePosicoes[1], Qt::Key_Tab);
    EXPECT_TRUE(c->ePosicoes[2]->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), c->ePosicoes[2]);
    EXPECT_TRUE(c->Tecla(1, QLatin1Char('\b')));
    EXPECT_EQ(ProgramacoesEdicao.fwNumPlacaRal08, 1);
    EXPECT_EQ(ProgramacoesEdicao.fwNumPlacaRal16, 0);
    c->sbtnCapacidadeProgramar->click();
    EXPECT_EQ(j.pgcProgramacoes->currentIndex(), TfrmProgramacoes::Gerais);
    ASSERT_EQ(codigos(), QList<quint8>{2});
    EXPECT_EQ(ProgramacoesEdicao.fwNumRamais, 8);
}

// The slave PBXes' numbers arrive after the rest of a dump: the open
// editor's logical-numbering grid shows them a moment later.
TEST_F(Editor, SlaveNumbersRedrawTheNumberingGrid)
{
    TfrmProgramacoes& j = abre();
    const int linhas = j.pgTabelas->stgNumeracao->rowCount();
    ProgramacoesEdicao.fwNumRamaisEscravos = 1;
    ProgramacoesEdicao.fsNumeracaoEscravos[0] = QStringLiteral("1-5000");
    ASSERT_TRUE(GanchosProgramacao.NumeracaoEscravosRecebida);
    GanchosProgramacao.NumeracaoEscravosRecebida();
    EXPECT_TRUE(j.tmPlanoInter->isActive());
    ESPERA_IGUAL(j.pgTabelas->stgNumeracao->rowCount(), linhas + 1, 5000);
    EXPECT_EQ(j.pgTabelas->stgNumeracao->item(linhas, 2)->text(), QStringLiteral("Escrava-1"));
    EXPECT_FALSE(j.tmPlanoInter->isActive());
}

TEST_F(Editor, TagsGridMarksChangesAndClosingAsks)
{
    TfrmProgramacoes& j = abre();
    TModeloTagsRFID* m = j.pgRFID->Modelo;
    EXPECT_EQ(m->rowCount(), 1000);
    EXPECT_FALSE(j.pgRFID->btnAtualizarRFID->isEnabled());
    EXPECT_TRUE(m->setData(m->index(4, TModeloTagsRFID::Tag), QStringLiteral("1234"), Qt::EditRole));
    EXPECT_TRUE(m->setData(m->index(4, TModeloTagsRFID::Apto), QStringLiteral("101"), Qt::EditRole));
    EXPECT_EQ(ProgramacoesEdicao.Tags[4].Tag, 1234);
    EXPECT_EQ(ProgramacoesEdicao.Tags[4].Apto, 101);
    EXPECT_EQ(m->data(m->index(4, TModeloTagsRFID::Status), Qt::DisplayRole).toString(), QStringLiteral("Nova"));
    EXPECT_TRUE(j.pgRFID->btnAtualizarRFID->isEnabled());
    // Typed into the cells: digits only for the tag and the apartment.
    j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::RFID);
    QApplication::setActiveWindow(&j);
    const struct {
        int coluna;
        const char* teclas;
        const char* ficou;
    } celulas[] = {{TModeloTagsRFID::Tag, "7a8-9", "789"}, {TModeloTagsRFID::Apto, "1b2", "12"},
                   {TModeloTagsRFID::Nome, "Ana 2", "Ana 2"}};
    for (const auto& c : celulas) {
        SCOPED_TRACE(c.coluna);
        j.pgRFID->stgTags->setFocus(Qt::MouseFocusReason);
        j.pgRFID->stgTags->edit(m->index(7, c.coluna));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromLatin1(c.teclas));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.ficou));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();   // the cell is committed from the event loop
    }
    EXPECT_EQ(ProgramacoesEdicao.Tags[7].Tag, 789);
    EXPECT_EQ(ProgramacoesEdicao.Tags[7].Apto, 12);
    EXPECT_EQ(ProgramacoesEdicao.Tags[7].Nome.texto(), QStringLiteral("Ana 2"));
    // A number that does not fit 32 bits is refused and the row kept.
    EXPECT_FALSE(m->setData(m->index(4, TModeloTagsRFID::Tag), QStringLiteral("99999999999"), Qt::EditRole));
    EXPECT_EQ(ProgramacoesEdicao.Tags[4].Tag, 1234);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    mensagens.answer(MsgButton::Cancel);
    j.close();
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(mensagens.last(), QStringLiteral("Existem programações não enviadas/salvas!\r\nDeseja salvá-las?"));
}

// Every page button has its dialog now: none is left disabled for the lack
// of one.
TEST_F(Editor, EveryDialogButtonHasItsDialog)
{
    TfrmProgramacoes& j = abre();
    for (QPushButton* b : j.findChildren<QPushButton*>())
        EXPECT_FALSE(b->property("semDialogo").toBool()) << b->objectName().toStdString();
    for (const char* nome : {"btnEditarUsuarios", "btnEditarNumeracao", "btnProgAuto", "btnProgsEspeciais",
                             "btnVisualizar98", "btnRotasInteligentes", "btnEditarAcionamentos"})
        EXPECT_NE(j.findChild<QPushButton*>(QString::fromLatin1(nome)), nullptr) << nome;
}

class Selecao : public Editor {};

TEST_F(Selecao, DefaultsTickNothingAndChosenGroupsQueueOnlyThem)
{
    TContextoComandos& c = *contexto;
    int listasMostradas = 0;
    // A working copy equal to the defaults of its model: nothing ticked.
    MostraSelecionaReprog(
        c, CatalogoRamais(),
        [](TfrmProgsSelecionaReprog& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Seleciona Programações"));
            for (int i = 0; i < w.lwProgs->count(); ++i)
                EXPECT_EQ(w.lwProgs->item(i)->checkState(), Qt::Unchecked) << i;
            return int(QDialog::Rejected);
        },
        [&] { ++listasMostradas; });
    EXPECT_EQ(listasMostradas, 0);

    // Two groups ticked by hand: only their packets, after the list is emptied.
    ProgramacoesEdicao.fwTempoLoop = 1500;
    ASSERT_TRUE(ArmazenaProgramacao(9, MontaProgramacao(QStringLiteral("1"), 9, 0xFFFF), QStringLiteral("x"), -1, false));
    ProgramacoesEdicao.Grupos[1].fbTipo = 2;
    ProgramacoesEdicao.Grupos[1].fwRamal.fill(Pabx::Nenhum);
    ProgramacoesEdicao.Grupos[1].fwRamal[0] = 4;
    ProgramacoesEdicao.Grupos[1].fbTamanho = 1;
    MostraSelecionaReprog(
        c, CatalogoRamais(),
        [](TfrmProgsSelecionaReprog& w) {
            int loop = -1, grupo62 = -1;
            for (int i = 0; i < w.lwProgs->count(); ++i) {
                const QString t = w.lwProgs->item(i)->text();
                if (t == QStringLiteral("Tempo de loop"))
                    loop = i;
                if (t == QStringLiteral("Grupo (62)"))
                    grupo62 = i;
            }
            EXPECT_EQ(w.lwProgs->item(loop)->checkState(), Qt::Checked);
            EXPECT_EQ(w.lwProgs->item(grupo62)->checkState(), Qt::Checked);
            w.lwProgs->item(loop)->setCheckState(Qt::Unchecked);
            return int(QDialog::Accepted);
        },
        [&] { ++listasMostradas; });
    EXPECT_EQ(listasMostradas, 1);
    EXPECT_EQ(codigos(), (QList<quint8>{80, 81}));
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
