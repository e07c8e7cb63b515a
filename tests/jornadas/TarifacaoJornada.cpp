// Billing as its clerk meets it: a recalculation that the program's end cut
// short is reported when "Tarifação" opens and run again on "Sim"; the tariff
// editor with no carrier says what is missing, and a tariff without a price is
// refused while a free one is kept.
#include "DadosTarifacao.h"
#include "Jornada.h"

#include "billing/RecalculoMarcado.h"
#include "billing/ui/FrmTarifacao.h"
#include "billing/ui/FrmTarifas.h"
#include "billing/ui/ModeloTarifacao.h"
#include "calls/Chamada.h"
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
    struct Interrupcao {};
    // A priced call whose tariff changed since, and a "Calcular" over this
    // week that the program's end cut before it wrote that call.
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        CriaCenarioTarifacao();
        TXQuery q(QStringLiteral("INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,"
                                 "DATA,HORA,DURACAO,TARIFA,CUSTO,SUB_SISTEMA) VALUES (1,1,0,1,10,65535,'33335555',"
                                 "'Antigo',255,:d,'09:00:00',125,100,99,2)"));
        q.bind(QStringLiteral("d"), Clock::today());
        q.exec();
        TRConfTarifacao semana;
        semana.SemanaAtual = true;
        EXPECT_THROW(RecalculaComMarca(semana, {}, [](TChamada&) { throw Interrupcao{}; }), Interrupcao);
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Caixas.Espera(QStringLiteral("não terminou"), MsgButton::Yes);
    Caixas.Espera(QStringLiteral("Cálculo concluído"));
    const auto linha = [](const TfrmTarifacao& j, int coluna) {
        const QAbstractItemModel& m = *j.dbgTarifacao->model();
        return m.rowCount() == 1 ? m.index(0, coluna).data().toString() : QString();
    };
    NaJanela<TfrmTarifacao>([&] { Menu(QStringLiteral("menuTarifacao")); },
                            [&](TfrmTarifacao& j) {
                                ESPERA_QUE(Caixas.Vistas(QStringLiteral("Cálculo concluído")) == 1, 10000);
                                EXPECT_EQ(Caixas.Vistas(QStringLiteral("não terminou")), 1);
                                EXPECT_EQ(linha(j, TModeloTarifacao::ColDestino), QStringLiteral("São Paulo - SP"));
                                const QString custo = linha(j, TModeloTarifacao::ColCusto);
                                EXPECT_TRUE(custo.startsWith(QStringLiteral("R$")) && custo != QStringLiteral("R$ 99,00"))
                                    << custo.toStdString();
                                j.reject();
                            });
    // Done: opening it again asks nothing.
    NaJanela<TfrmTarifacao>([&] { Menu(QStringLiteral("menuTarifacao")); },
                            [&](TfrmTarifacao& j) {
                                QCoreApplication::processEvents();
                                EXPECT_EQ(Caixas.Vistas(QStringLiteral("não terminou")), 1);
                                j.reject();
                            });
}

TEST_F(Tarifacao, TarifasSemOperadoraESemValor)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Caixas.Espera(QStringLiteral("Cadastre uma operadora"));
    Caixas.Espera(QStringLiteral("O valor do campo Valor(R$) não pode ser vazio."));
    NaJanela<TfrmTarifacao>(
        [&] { Menu(QStringLiteral("menuTarifacao")); },
        [&](TfrmTarifacao& j) {
            NaJanela<TfrmTarifas>([&] { j.btnTarifas->click(); },
                                  [&](TfrmTarifas& t) {
                                      t.pcTarifas->setCurrentIndex(1);
                                      EXPECT_EQ(t.pcTarifas->currentIndex(), 0);
                                      EXPECT_EQ(Caixas.Vistas(QStringLiteral("Cadastre uma operadora")), 1);
                                      EXPECT_EQ(Caixas.Vistas(QStringLiteral("Operação Cancelada")), 0);

                                      t.btnNovo->click();
                                      QTest::keyClicks(t.eNome, QStringLiteral("Quinze"));
                                      QTest::keyClicks(t.eCodOpe, QStringLiteral("15"));
                                      t.btnSalvar->click();
                                      t.pcTarifas->setCurrentIndex(1);
                                      ASSERT_EQ(t.pcTarifas->currentIndex(), 1);

                                      t.btnNovo->click();
                                      QTest::keyClicks(t.eDescricao, QStringLiteral("Local sem custo"));
                                      t.cbDegrau->setCurrentIndex(1);
                                      t.cbSistema->setCurrentIndex(1);
                                      t.btnSalvar->click();
                                      EXPECT_EQ(Caixas.Vistas(QStringLiteral("Valor(R$) não pode ser vazio")), 1);
                                      EXPECT_EQ(t.dbgTarifas->rowCount(), 0);
                                      QTest::keyClicks(t.eValor, QStringLiteral("0"));
                                      t.btnSalvar->click();
                                      ASSERT_EQ(t.dbgTarifas->rowCount(), 1);
                                      EXPECT_EQ(t.dbgTarifas->item(0, 5)->text(), QStringLiteral("0,00"));
                                      EXPECT_EQ(t.eValor->text(), QStringLiteral("0,00"));
                                      t.btnSair->click();
                                  });
            j.reject();
        });
}

} // namespace
