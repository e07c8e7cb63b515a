// Deleting a tariff, a scheduled door actuation or a call-control rule asks
// first, with "Não" as the answer Enter gives: "Não" keeps the row, "Sim"
// deletes it.
#include "DadosTarifacao.h"
#include "Jornada.h"

#include "billing/CadastroControles.h"
#include "billing/ListaControles.h"
#include "billing/ui/FrmControles.h"
#include "billing/ui/FrmTarifacao.h"
#include "billing/ui/FrmTarifas.h"
#include "core/db/XQuery.h"
#include "records/events/Acionamentos.h"
#include "records/events/ui/FrmAcionamentosAuto.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using Exclusoes = Jornada;

TEST_F(Exclusoes, ApagarPerguntaAntesComNaoPorPadrao)
{
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        CriaCenarioTarifacao();
        AtualizaTabelaAcionamentos();
        TAcionamento portao;
        portao.DESCRICAO = QStringLiteral("Abre o portão");
        portao.TIPO = 3;
        portao.HORA = QTime(7, 30);
        portao.FECHADURA = 1;
        portao.PORTEIRO = 1;
        GravaAcionamento(portao);
        AtualizaTabelasControles();
        TControle linha3;
        linha3.DESCRICAO = QStringLiteral("Linha 3");
        linha3.TRONCO = 2;
        GravaControle(linha3);
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());

    // Each window as a person opens it, its list and its "Apagar".
    struct Caso {
        const char* nome;
        QString tabela;
        QString pergunta;
        // Opens the window and runs Dentro while it is open with its list and its button.
        std::function<void(const std::function<void(QTableWidget&, QPushButton&)>&)> abre;
    };
    const Caso casos[] = {
        {"tarifa", QStringLiteral("TARIFASOPE"), QStringLiteral("Deseja realmente excluir esta tarifa?"),
         [&](const auto& Dentro) {
             NaJanela<TfrmTarifacao>([&] { Menu(QStringLiteral("menuTarifacao")); },
                                     [&](TfrmTarifacao& j) {
                                         NaJanela<TfrmTarifas>([&] { j.btnTarifas->click(); },
                                                               [&](TfrmTarifas& t) {
                                                                   t.dbgOperadoras->setCurrentCell(0, 0);
                                                                   t.pcTarifas->setCurrentIndex(1);
                                                                   ASSERT_EQ(t.pcTarifas->currentIndex(), 1);
                                                                   Dentro(*t.dbgTarifas, *t.btnApagar);
                                                                   t.btnSair->click();
                                                               });
                                         j.reject();
                                     });
         }},
        {"acionamento", QStringLiteral("ACIONAMENTOSAUTO"), QStringLiteral("Deseja realmente excluir este acionamento?"),
         [&](const auto& Dentro) {
             NaJanela<TfrmAcionamentosAuto>([&] { Menu(QStringLiteral("menuAcionaAuto")); },
                                            [&](TfrmAcionamentosAuto& j) {
                                                Dentro(*j.dbgAcionamentos, *j.btnApagar);
                                                j.btnSair->click();
                                            });
         }},
        {"controle", QStringLiteral("CONTROLES"), QStringLiteral("Deseja realmente excluir este controle?"),
         [&](const auto& Dentro) {
             NaJanela<TfrmControles>([&] { Menu(QStringLiteral("menuCtrlChamadas")); },
                                     [&](TfrmControles& j) {
                                         Dentro(*j.dbgControles, *j.btnApagar);
                                         j.btnSair->click();
                                     });
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM ") + c.tabela);
        ASSERT_GT(antes, 0);
        c.abre([&](QTableWidget& lista, QPushButton& apagar) {
            const int mostradas = lista.rowCount();
            ASSERT_GT(mostradas, 0);
            lista.setCurrentCell(0, 0);
            const int vistas = Caixas.Vistas(c.pergunta);
            Caixas.Espera(c.pergunta, MsgButton::No);
            QTest::mouseClick(&apagar, Qt::LeftButton);
            ASSERT_EQ(Caixas.Vistas(c.pergunta), vistas + 1) << "deleted with no question";
            EXPECT_EQ(Caixas.Mostradas().back().padrao, MsgButton::No);
            EXPECT_TRUE(Caixas.Mostradas().back().botoes.testFlag(MsgButton::Yes));
            EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM ") + c.tabela), antes);
            EXPECT_EQ(lista.rowCount(), mostradas);

            Caixas.Espera(c.pergunta, MsgButton::Yes);
            QTest::mouseClick(&apagar, Qt::LeftButton);
            EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM ") + c.tabela), antes - 1);
            EXPECT_EQ(lista.rowCount(), mostradas - 1);
        });
    }
}

} // namespace
