// The operator's terminal left open while the program runs: its status bar
// repeats the program's hint line and the link state, and a programming
// received meanwhile shows in its icons without closing it.
#include "Jornada.h"

#include "core/app/ui/FrmVEK.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/ui/FrmLigacoes.h"
#include "terminal/ui/FrmTerminal.h"

#include <QEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QToolButton>

namespace {

using TerminalEmUso = Jornada;

TEST_F(TerminalEmUso, BarraDeStatusRepeteADicaEOEstadoDaConexao)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    const auto paineis = terminal->statusBar()->findChildren<QLabel*>();
    const auto painelCom = [&](const QString& texto) {
        for (QLabel* l : paineis)
            if (l->isVisible() && l->text() == texto)
                return true;
        return false;
    };
    // The link state as the main window shows it ("Conectado", or "Recebendo ..."
    // while frames still arrive after the programming).
    const auto estado = [&] { return Principal().lbPainelEstado->text(); };
    ESPERA_QUE(!estado().isEmpty() && painelCom(estado()), 5000);

    // The mouse over a button of the main window: its hint.
    QToolButton* agenda = Principal().sbtnAgenda;
    ASSERT_FALSE(agenda->statusTip().isEmpty());
    QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(agenda, &entra);
    ESPERA_QUE(painelCom(agenda->statusTip()), 5000);

    // Over an extension of the terminal: that extension's hint.
    ASSERT_GT(terminal->lwRamais->count(), 0);
    QListWidgetItem* item = terminal->lwRamais->item(0);
    const QString dica = MostraHintRamal(quint16(item->data(Qt::UserRole).toInt()));
    ASSERT_FALSE(dica.isEmpty());
    emit terminal->lwRamais->itemEntered(item);
    ESPERA_QUE(painelCom(dica), 5000);
}

TEST_F(TerminalEmUso, ProgramacaoRecebidaApareceNosIcones)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    // Only the model tells the trunks yet (0x23: 16).
    EXPECT_EQ(terminal->lwTroncos->count(), 16);
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    ESPERA_QUE(terminal->lwTroncos->count() == 4, 5000);
    EXPECT_TRUE(terminal->isVisible());
}

// "Ligações em Andamento" opens modally: the rest of the program waits
// until it closes.
TEST_F(TerminalEmUso, LigacoesEmAndamentoAbreModal)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    NaJanela<TfrmLigacoes>([&] { Menu(QStringLiteral("menuLigacoes")); },
                           [&](TfrmLigacoes& j) {
                               EXPECT_TRUE(j.isModal());
                               EXPECT_EQ(QApplication::activeModalWidget(), &j);
                               j.close();
                           });
}

} // namespace
