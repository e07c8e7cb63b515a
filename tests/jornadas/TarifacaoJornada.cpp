// Billing as its clerk meets it: a recalculation that the program's end cut
// short is reported when "Tarifação" opens and run again on "Sim"; the local
// carrier, saved with no code, and its tariff price a call dialled without a
// carrier code; a holiday typed in the billing settings is kept when the
// window is closed with "Fechar", and deleted at once.
#include "DadosTarifacao.h"
#include "Jornada.h"

#include "billing/RecalculoMarcado.h"
#include "billing/Tarifacao.h"
#include "billing/ui/FrmConfTarifacao.h"
#include "billing/ui/GradeFeriados.h"
#include "billing/ui/FrmTarifacao.h"
#include "billing/ui/FrmTarifas.h"
#include "billing/ui/ModeloTarifacao.h"
#include "calls/Chamada.h"
#include "calls/ListaChamadas.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace {

using Tarifacao = Jornada;

TEST_F(Tarifacao, CalculoInterrompidoEAvisadoAoAbrirERepetidoComSim)
{
    // Thrown from the per-call callback to stop RecalculaComMarca partway, standing for the
    // program's end. It is an empty local type, so nothing else throws it.
    struct Interrupcao {};
    // A priced call whose tariff changed since, and a "Calcular" over this
    // week that the program's end cut before it wrote that call.
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        CriaCenarioTarifacao();
        // One call dated today, with TARIFA 100 and CUSTO 99: the stale price the rerun must
        // replace.
        TXQuery q(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,"
                                 "DATA,HORA,DURACAO,TARIFA,CUSTO,SUB_SISTEMA) VALUES (1,1,0,1,10,65535,'33335555',"
                                 "'Antigo',255,:d,'09:00:00',125,100,99,2)"));
        q.bind(QStringLiteral("d"), Clock::today());
        q.exec();
        // A "Calcular" limited to the current week, which contains the call just inserted.
        TRConfTarifacao semana;
        semana.SemanaAtual = true;
        // The exception must pass through RecalculaComMarca to here, leaving the run it started
        // unfinished for the next opening to find.
        EXPECT_THROW(RecalculaComMarca(semana, {}, [](TChamada&) { throw Interrupcao{}; }), Interrupcao);
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // The box containing "não terminou" is answered with Yes, the "Sim" that asks for the
    // recalculation to run again.
    Caixas.Espera(QStringLiteral("não terminou"), MsgButton::Yes);
    // Text of the given column of the only row, or empty while the list does not hold exactly one
    // row. The waits below therefore cannot match a list that is still empty or still filling.
    const auto linha = [](const TfrmTarifacao& j, int coluna) {
        const QAbstractItemModel& m = *j.dbgTarifacao->model();
        return m.rowCount() == 1 ? m.index(0, coluna).data().toString() : QString();
    };
    NaJanela<TfrmTarifacao>([&] { Menu(QStringLiteral("menuTarifacao")); },
                            [&](TfrmTarifacao& j) {
                                // The destination changing from 'Antigo' to 'São Paulo - SP'
                                // within 10 s shows the call was recalculated after "Sim".
                                ESPERA_QUE(linha(j, TModeloTarifacao::ColDestino) == QStringLiteral("São Paulo - SP"), 10000);
                                // The warning appeared exactly once.
                                EXPECT_EQ(Caixas.Vistas(QStringLiteral("não terminou")), 1);
                                // The recalculated cost is shown in reais and is no longer the
                                // stored 99,00.
                                const QString custo = linha(j, TModeloTarifacao::ColCusto);
                                EXPECT_TRUE(custo.startsWith(QStringLiteral("R$")) && custo != QStringLiteral("R$ 99,00"))
                                    << custo.toStdString();
                                j.reject();
                            });
    // Done: opening it again asks nothing.
    NaJanela<TfrmTarifacao>([&] { Menu(QStringLiteral("menuTarifacao")); },
                            [&](TfrmTarifacao& j) {
                                // Lets pending events run, so a warning queued on opening would
                                // already show before the count is taken.
                                QCoreApplication::processEvents();
                                EXPECT_EQ(Caixas.Vistas(QStringLiteral("não terminou")), 1);
                                j.reject();
                            });
}

TEST_F(Tarifacao, OperadoraLocalSemCodigoTarifaALigacaoDiscada)
{
    // Billing on for 11 3333-4444, no carrier yet.
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        // Billing tables and a configuration with billing on, but with no carrier or tariff yet.
        AtualizaTabelasTarifacao();
        InsereConfiguracao(true);
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // The PBX programming is received before the billing windows open.
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    NaJanela<TfrmTarifacao>(
        [&] { Menu(QStringLiteral("menuTarifacao")); },
        [&](TfrmTarifacao& j) {
            NaJanela<TfrmTarifas>([&] { j.btnTarifas->click(); },
                                  [&](TfrmTarifas& t) {
                                      // No carrier: the tariffs page stays shut, with no box.
                                      t.pcTarifas->setCurrentIndex(1);
                                      // With no carrier, the switch to the tariffs page is refused
                                      // without a box, and page 0 stays current.
                                      EXPECT_EQ(t.pcTarifas->currentIndex(), 0);

                                      // The local carrier: dialled without a code, so "Código:" stays empty.
                                      QTest::mouseClick(t.btnNovo, Qt::LeftButton);
                                      QTest::keyClicks(t.eNome, QStringLiteral("Local"));
                                      QTest::mouseClick(t.btnSalvar, Qt::LeftButton);
                                      ASSERT_EQ(t.dbgOperadoras->rowCount(), 1);
                                      // The carrier's empty code is listed as "0".
                                      EXPECT_EQ(t.dbgOperadoras->item(0, 0)->text(), QStringLiteral("0"));
                                      t.pcTarifas->setCurrentIndex(1);
                                      // Now that a carrier exists, the tariffs page opens.
                                      ASSERT_EQ(t.pcTarifas->currentIndex(), 1);

                                      QTest::mouseClick(t.btnNovo, Qt::LeftButton);
                                      QTest::keyClicks(t.eDescricao, QStringLiteral("Fixo local"));
                                      // The category is chosen by its item data 0, and the step
                                      // and system by their shown texts. If findData or findText
                                      // returned -1, the combo would be left with nothing
                                      // selected.
                                      t.cbCategoria->setCurrentIndex(t.cbCategoria->findData(0));
                                      t.cbDegrau->setCurrentIndex(t.cbDegrau->findText(QStringLiteral("Local")));
                                      t.cbSistema->setCurrentIndex(t.cbSistema->findText(QStringLiteral("Minuto")));
                                      QTest::keyClicks(t.eValor, QStringLiteral("0,10"));
                                      QTest::mouseClick(t.btnSalvar, Qt::LeftButton);
                                      ASSERT_EQ(t.dbgTarifas->rowCount(), 1);
                                      // Column 5 of the tariff grid shows the value as typed, with
                                      // a comma decimal.
                                      EXPECT_EQ(t.dbgTarifas->item(0, 5)->text(), QStringLiteral("0,10"));

                                      // A tariff whose value is left blank is kept at 0,00.
                                      QTest::mouseClick(t.btnNovo, Qt::LeftButton);
                                      QTest::keyClicks(t.eDescricao, QStringLiteral("Sem custo"));
                                      // Saved with eValor never touched.
                                      QTest::mouseClick(t.btnSalvar, Qt::LeftButton);
                                      ASSERT_EQ(t.dbgTarifas->rowCount(), 2);
                                      EXPECT_EQ(t.eValor->text(), QStringLiteral("0,00"));
                                      t.btnSair->click();
                                  });
            // The settings name it the local carrier.
            NaJanela<TfrmConfTarifacao>([&] { j.btnConfigurar->click(); },
                                        [&](TfrmConfTarifacao& c) {
                                            // The local carrier, picked by name, is made the one
                                            // billing uses; billing must already be on from
                                            // InsereConfiguracao(true).
                                            c.cbOperadora->setCurrentIndex(c.cbOperadora->findText(QStringLiteral("Local")));
                                            ASSERT_TRUE(c.ckbAtivar->isChecked());
                                            QTest::mouseClick(c.btnOK, Qt::LeftButton);
                                        });
            j.reject();
        });
    // No box with "Erro" in its text appeared during any of the steps above.
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Erro")), 0);

    // A local call, dialled without a carrier code, for 2 min 5 s.
    const auto emAndamento = [] { return ListaChamadas ? ListaChamadas->Count() : -1; };
    Simulador(QStringLiteral("disca 3 2 33335555"));
    ESPERA_IGUAL(emAndamento(), 1, 10000);
    // 125 s of talk on the program's clock before the hang-up.
    AvancaRelogio(125);
    Simulador(QStringLiteral("desliga 3 2"));
    ESPERA_IGUAL(emAndamento(), 0, 10000);
    // Row whose number contains 33335555, or -1 if none. Matching a substring means any formatting
    // around the dialled digits still matches.
    const auto linha = [](const TfrmTarifacao& j) {
        const QAbstractItemModel& m = *j.dbgTarifacao->model();
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.index(i, TModeloTarifacao::ColNumero).data().toString().contains(QStringLiteral("33335555")))
                return i;
        return -1;
    };
    NaJanela<TfrmTarifacao>([&] { Menu(QStringLiteral("menuTarifacao")); },
                            [&](TfrmTarifacao& j) {
                                // The comma operator clicks Atualizar on every poll and then looks
                                // for the row, so the call is found once it is stored, within 15
                                // s.
                                ESPERA_QUE((j.btnAtualizar->click(), linha(j) >= 0), 15000);
                                const QAbstractItemModel& m = *j.dbgTarifacao->model();
                                const int l = linha(j);
                                // The code the database gave the "Fixo local" tariff.
                                const qint32 tarifa = NumeroDaConsulta(
                                    QStringLiteral("SELECT CODIGO FROM TARIFASOPE WHERE DESCRICAO = 'Fixo local'"));
                                // The tariff column shows the code with at least two digits,
                                // zero-padded: code 1 reads "01", while 12 stays "12".
                                EXPECT_EQ(m.index(l, TModeloTarifacao::ColTarifa).data().toString(),
                                          QString::asprintf("%2.2d", tarifa));
                                // 3 minutes at 0,10, with the settings' tax, profit and 0,05 a call.
                                EXPECT_EQ(m.index(l, TModeloTarifacao::ColCusto).data().toString().replace(QChar(0xA0), QLatin1Char(' ')),
                                          QStringLiteral("R$ 0,44"));
                                j.reject();
                            });
}

TEST_F(Tarifacao, FeriadoDigitadoFicaAoFecharEApagaDeUmaVez)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // Counts every holiday row, read straight from the database.
    const auto feriados = [] { return NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM FERIADOS")); };
    // The open cell editor of the holiday grid: the first visible line edit in its viewport, or
    // null when no cell is being edited.
    const auto editorAberto = [](TGradeFeriados& g) -> QLineEdit* {
        for (QLineEdit* e : g.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    // No holiday exists before the windows open.
    ASSERT_EQ(feriados(), 0);
    NaJanela<TfrmTarifacao>(
        [&] { Menu(QStringLiteral("menuTarifacao")); },
        [&](TfrmTarifacao& j) {
            // "Feriados" › "&Novo", 25/12/2026 "Natal", "&Fechar".
            NaJanela<TfrmConfTarifacao>([&] { j.btnConfigurar->click(); },
                                        [&](TfrmConfTarifacao& c) {
                                            // Page 3 of the settings holds the holidays.
                                            c.pcConf->setCurrentIndex(3);
                                            // A new row opens with the date cell's editor.
                                            QTest::mouseClick(c.btnNovoFeriado, Qt::LeftButton);
                                            QLineEdit* data = editorAberto(*c.dbgFeriados);
                                            ASSERT_NE(data, nullptr);
                                            QTest::keyClicks(data, QStringLiteral("25/12/2026"));
                                            // Tab leaves the date cell; the wait below holds until
                                            // a different editor, the description's, is open.
                                            QTest::keyClick(data, Qt::Key_Tab);
                                            ESPERA_QUE(editorAberto(*c.dbgFeriados) != nullptr
                                                           && editorAberto(*c.dbgFeriados) != data,
                                                       5000);
                                            QTest::keyClicks(editorAberto(*c.dbgFeriados), QStringLiteral("Natal"));
                                            // Fechar is clicked with the description still in its
                                            // editor; the row must be saved even so.
                                            QTest::mouseClick(c.btnFechar, Qt::LeftButton);
                                        });
            // The holiday is in the database right after Fechar, while the billing window is still
            // open.
            EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM FERIADOS WHERE DESCRICAO = 'Natal'")), 1);
            // Open again: the holiday is listed; "&Cancelar" keeps the window
            // open; "A&pagar" deletes it with no question.
            NaJanela<TfrmConfTarifacao>([&] { j.btnConfigurar->click(); },
                                        [&](TfrmConfTarifacao& c) {
                                            c.pcConf->setCurrentIndex(3);
                                            // The grid reloads the stored row with its date and
                                            // description as typed.
                                            ASSERT_EQ(c.dbgFeriados->rowCount(), 1);
                                            EXPECT_EQ(c.dbgFeriados->item(0, 0)->text(), QStringLiteral("25/12/2026"));
                                            EXPECT_EQ(c.dbgFeriados->item(0, 1)->text(), QStringLiteral("Natal"));
                                            QTest::mouseClick(c.btnCancelar, Qt::LeftButton);
                                            // Cancelar did not close the settings window.
                                            EXPECT_TRUE(c.isVisible());
                                            c.dbgFeriados->setCurrentCell(0, 1);
                                            // Apagar removes the selected row with no confirmation
                                            // box; the count drops to zero at once, in the
                                            // database and in the grid.
                                            QTest::mouseClick(c.btnApagarFeriado, Qt::LeftButton);
                                            EXPECT_EQ(feriados(), 0);
                                            EXPECT_EQ(c.dbgFeriados->rowCount(), 0);
                                            QTest::mouseClick(c.btnFechar, Qt::LeftButton);
                                        });
            j.reject();
        });
    // Still none after every window closed, so Fechar did not write the deleted holiday back.
    EXPECT_EQ(feriados(), 0);
}

} // namespace
