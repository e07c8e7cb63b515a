// The messages window as a reader uses it: a reminder that falls due while
// the window is open waits until it is closed, and then opens on its own,
// modal, once; the navigator walks the messages and asks about unsaved
// changes before it moves; a message saved with nobody logged on stays in
// sight.
#include "Jornada.h"

#include "platform/Clock.h"
#include "records/contacts/Recados.h"
#include "records/contacts/ui/FrmRecados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

using Recados = Jornada;

TDadosRecado ParaTodos(quint8 Tipo, const QString& Assunto, const QDateTime& Quando)
{
    TDadosRecado d;
    d.Recado.TIPO = Tipo;
    d.Recado.ASSUNTO = Assunto;
    d.Recado.TODOS = true;
    d.Recado.DATA = Quando.date();
    d.Recado.HORA = QTime(Quando.time().hour(), Quando.time().minute(), Quando.time().second());
    d.Recado.LEMBRETE = Tipo == 1;
    return d;
}

TEST_F(Recados, LembreteVencidoComAJanelaAbertaEsperaElaFechar)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // A reminder to everyone opens the window on itself.
    TDadosRecado primeiro = ParaTodos(1, QStringLiteral("Conferir a portaria"), Clock::now().addSecs(2));
    SalvaRecado(primeiro);
    TfrmRecados* janela = EsperaJanela<TfrmRecados>(15000);
    ASSERT_NE(janela, nullptr);
    ESPERA_IGUAL(janela->edAssunto->text(), QStringLiteral("Conferir a portaria"), 5000);

    // Another falls due while it is being read: the clock passes it.
    TDadosRecado segundo = ParaTodos(1, QStringLiteral("Ligar para o fornecedor"), Clock::now().addSecs(60));
    SalvaRecado(segundo);
    AvancaRelogio(61);
    // Several ticks of the check would have come by now: the reminder being
    // read stays on screen.
    const QDateTime depoisDosTiques = QDateTime::currentDateTime().addMSecs(3500);
    EsperaQue([&] { return QDateTime::currentDateTime() >= depoisDosTiques; }, 6000);
    EXPECT_EQ(janela->edAssunto->text(), QStringLiteral("Conferir a portaria"));

    // Closed, the check runs again and opens the reminder it held back.
    janela->close();
    ESPERA_QUE(janela->isVisible() && janela->edAssunto->text() == QStringLiteral("Ligar para o fornecedor"), 10000);
    janela->close();
}

// Straight after the start, before the check has run once, the reader opens
// "Recados/Lembretes" from the menu and writes two reminders for a few
// seconds later; both fall due while the window is still open. Closed, the
// window comes back on the first, then on the second, each once.
TEST_F(Recados, LembretesEscritosNaJanelaAbertaAparecemUmaVezCadaAoFechar)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Menu(QStringLiteral("menuRecados"));
    TfrmRecados* janela = EsperaJanela<TfrmRecados>(10000);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowModality(), Qt::NonModal) << "from the menu, beside the other windows";
    EXPECT_EQ(janela->btAjuda->text(), QStringLiteral("Aj&uda"));

    const auto escreve = [&](const QString& assunto, const QDateTime& quando) {
        QTest::mouseClick(janela->btNovo, Qt::LeftButton);
        QTest::keyClicks(janela->edAssunto, assunto);
        janela->cbTipo->setCurrentIndex(1);
        emit janela->cbTipo->activated(1);
        QTest::mouseClick(janela->ckLembrete, Qt::LeftButton);
        janela->edData->setDate(quando.date());
        janela->edHora->setTime(QTime(quando.time().hour(), quando.time().minute(), quando.time().second()));
        QTest::mouseClick(janela->btSalvar, Qt::LeftButton);
        ASSERT_FALSE(janela->Editando());
    };
    const QDateTime agora = Clock::now();
    ASSERT_NO_FATAL_FAILURE(escreve(QStringLiteral("Ligar para a diretoria"), agora.addSecs(20)));
    ASSERT_NO_FATAL_FAILURE(escreve(QStringLiteral("Buscar as chaves"), agora.addSecs(25)));
    EXPECT_EQ(janela->Linhas(), 2);
    // Both fall due while it is open; the check waits.
    AvancaRelogio(30);
    const auto esperaTiques = [] {
        const QDateTime ate = QDateTime::currentDateTime().addMSecs(3500);
        EsperaQue([&] { return QDateTime::currentDateTime() >= ate; }, 6000);
    };
    esperaTiques();
    EXPECT_EQ(janela->edAssunto->text(), QStringLiteral("Buscar as chaves")) << "the reader's own message stays";

    // Each reminder comes up on its own, modal, after the window is closed.
    for (const QString& assunto : {QStringLiteral("Ligar para a diretoria"), QStringLiteral("Buscar as chaves")}) {
        SCOPED_TRACE(assunto.toStdString());
        janela->close();
        ASSERT_FALSE(janela->isVisible());
        ESPERA_QUE(janela->isVisible(), 10000);
        EXPECT_EQ(janela->edAssunto->text(), assunto);
        EXPECT_EQ(janela->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), janela);
        esperaTiques();
        EXPECT_EQ(janela->edAssunto->text(), assunto) << "the next waits until this one is closed";
    }
    // Neither comes up again.
    janela->close();
    esperaTiques();
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(Recados, NavegadorPerguntaPelasAlteracoesAntesDeMover)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QDateTime ontem = Clock::now().addDays(-1);
    for (const char* assunto : {"Portaria", "Limpeza", "Garagem"}) {
        TDadosRecado d = ParaTodos(0, QString::fromUtf8(assunto), ontem);
        SalvaRecado(d);
    }
    Menu(QStringLiteral("menuRecados"));
    TfrmRecados* janela = EsperaJanela<TfrmRecados>(10000);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->Linhas(), 3);
    QTest::mouseClick(janela->btPrimeiro, Qt::LeftButton);
    EXPECT_EQ(janela->edAssunto->text(), QStringLiteral("Portaria"));
    QTest::mouseClick(janela->btProximo, Qt::LeftButton);
    EXPECT_EQ(janela->edAssunto->text(), QStringLiteral("Limpeza"));
    QTest::mouseClick(janela->btUltimo, Qt::LeftButton);
    EXPECT_EQ(janela->edAssunto->text(), QStringLiteral("Garagem"));

    // Changed and not saved: the question first; "Cancelar" stays, "Não" moves on without it.
    QTest::keyClicks(janela->edAssunto, QStringLiteral(" nova"));
    const QString pergunta = QStringLiteral("Existem alterações não salvas!");
    Caixas.Espera(pergunta, MsgButton::Cancel);
    QTest::mouseClick(janela->btAnterior, Qt::LeftButton);
    EXPECT_EQ(Caixas.Vistas(pergunta), 1);
    EXPECT_EQ(janela->edAssunto->text(), QStringLiteral("Garagem nova"));
    Caixas.Espera(pergunta, MsgButton::No);
    QTest::mouseClick(janela->btAnterior, Qt::LeftButton);
    EXPECT_EQ(Caixas.Vistas(pergunta), 2);
    EXPECT_EQ(janela->edAssunto->text(), QStringLiteral("Limpeza"));
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM RECADOS WHERE ASSUNTO = 'Garagem'")), 1);
    janela->close();
}

// With nobody logged on, a message saved with "Para Todos" unticked (no
// author, no addressee) is listed to the one who wrote it, now and after a
// restart.
TEST_F(Recados, SemNinguemLogadoORecadoSalvoFicaNaLista)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Menu(QStringLiteral("menuRecados"));
    TfrmRecados* janela = EsperaJanela<TfrmRecados>(10000);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->lbStatus->text(), QStringLiteral(" Nenhum Recado"));
    QTest::mouseClick(janela->btNovo, Qt::LeftButton);
    QTest::keyClicks(janela->edAssunto, QStringLiteral("Ligar para o fornecedor"));
    ASSERT_TRUE(janela->ckTodos->isChecked());
    janela->ckTodos->click();
    ASSERT_FALSE(janela->ckTodos->isChecked());
    QTest::mouseClick(janela->btSalvar, Qt::LeftButton);
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM RECADOS WHERE DE IS NULL AND PARA IS NULL")), 1);
    ASSERT_EQ(ListaRecados().Count(), 1);
    EXPECT_FALSE(ListaRecados().PegaRecado(0)->TODOS);
    EXPECT_EQ(janela->Linhas(), 1);
    EXPECT_EQ(janela->lbStatus->text(), QStringLiteral("01 recados"));
    janela->close();

    Encerra();
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Menu(QStringLiteral("menuRecados"));
    janela = EsperaJanela<TfrmRecados>(10000);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->Linhas(), 1);
    janela->close();
}

} // namespace
