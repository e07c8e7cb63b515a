// Deleting a tariff, a scheduled door actuation, a call-control rule or a
// contact's attendance takes the row away at once: no question comes first.
#include "DadosTarifacao.h"
#include "Jornada.h"

#include "billing/CadastroControles.h"
#include "billing/ListaControles.h"
#include "billing/ui/FrmControles.h"
#include "billing/ui/FrmTarifacao.h"
#include "billing/ui/FrmTarifas.h"
#include "contactlist/Contatos.h"
#include "core/db/XQuery.h"
#include "records/contacts/Atendimentos.h"
#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmContatosDB.h"
#include "records/events/Acionamentos.h"
#include "records/events/ui/FrmAcionamentosAuto.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace {

using Exclusoes = Jornada;

TEST_F(Exclusoes, ApagarTiraALinhaSemPerguntar)
{
    // Seeds each table the four cases delete from, so every count taken before a delete is above
    // zero, and the program starts only after the seeding.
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
        AtualizaTabelaContatos();
        // The contact goes in first with CODIGO 1, the code both attendances below point to.
        TXQuery(QStringLiteral("INSERT INTO CONTATOS (CODIGO, NOME, DDD_PRINCIPAL, TEL_PRINCIPAL, TIPO_CONTATO)"
                               " VALUES (1, 'Padaria Estrela', '21', '22212345', FALSE)"))
            .exec();
        // Two attendances are saved, so deleting one still leaves a row in the attendance list and
        // the contact itself.
        for (const char* titulo : {"Proposta", "Entrega"}) {
            TAtendimento a;
            a.COD_CONTATO = 1;
            a.TITULO = QString::fromUtf8(titulo);
            a.DATA = QDate(2026, 12, 14);
            a.HORA = QTime(10, 0);
            SalvaAtendimento(a);
        }
    }));
    // Started after PreparaBanco, so the windows read the seeded rows.
    ASSERT_NO_FATAL_FAILURE(Inicia());

    // Each window as a person opens it, its list and its "Apagar".
    struct Caso {
        // Passed to SCOPED_TRACE, so a failure names the case it came from.
        const char* nome;
        // Table counted with COUNT(*) before and after the click; the case expects it to lose
        // exactly one row.
        QString tabela;
        // Opens the window and runs Dentro while it is open with its list and its button.
        std::function<void(const std::function<void(QTableWidget&, QPushButton&)>&)> abre;
    };
    // The cases run in this order in one program session, each opening its window from the menu
    // and closing it before the next starts.
    const Caso casos[] = {
        {"tarifa", QStringLiteral("TARIFASOPE"),
         [&](const auto& Dentro) {
             NaJanela<TfrmTarifacao>([&] { Menu(QStringLiteral("menuTarifacao")); },
                                     [&](TfrmTarifacao& j) {
                                         NaJanela<TfrmTarifas>([&] { j.btnTarifas->click(); },
                                                               [&](TfrmTarifas& t) {
                                                                   // Selects the first operator, then switches to tab
                                                                   // 1, where the tariff grid and its "Apagar" are.
                                                                   t.dbgOperadoras->setCurrentCell(0, 0);
                                                                   t.pcTarifas->setCurrentIndex(1);
                                                                   // A failed ASSERT here returns from this lambda
                                                                   // only: Dentro is skipped and the window is still
                                                                   // closed below.
                                                                   ASSERT_EQ(t.pcTarifas->currentIndex(), 1);
                                                                   Dentro(*t.dbgTarifas, *t.btnApagar);
                                                                   t.btnSair->click();
                                                               });
                                         // Closes the billing window that holds the tariffs
                                         // window.
                                         j.reject();
                                     });
         }},
        {"acionamento", QStringLiteral("ACIONAMENTOSAUTO"),
         [&](const auto& Dentro) {
             NaJanela<TfrmAcionamentosAuto>([&] { Menu(QStringLiteral("menuAcionaAuto")); },
                                            [&](TfrmAcionamentosAuto& j) {
                                                Dentro(*j.dbgAcionamentos, *j.btnApagar);
                                                j.btnSair->click();
                                            });
         }},
        {"controle", QStringLiteral("CONTROLES"),
         [&](const auto& Dentro) {
             NaJanela<TfrmControles>([&] { Menu(QStringLiteral("menuCtrlChamadas")); },
                                     [&](TfrmControles& j) {
                                         Dentro(*j.dbgControles, *j.btnApagar);
                                         j.btnSair->click();
                                     });
         }},
        {"atendimento", QStringLiteral("ATENDIMENTOS"),
         [&](const auto& Dentro) {
             // The agenda is opened with Menu and EsperaJanela rather than NaJanela because it
             // must stay open while the contact window runs, and it is closed by hand afterwards.
             Menu(QStringLiteral("menuAgenda"));
             TfrmAgendaDB* agenda = EsperaJanela<TfrmAgendaDB>();
             ASSERT_NE(agenda, nullptr);
             // The grid fills after the window shows, so this waits for a row before selecting it.
             ESPERA_QUE(agenda->grade->model()->rowCount() > 0, 5000);
             agenda->grade->setCurrentIndex(agenda->grade->model()->index(0, 0));
             // Opens the contact selected in the grid, which is the only one seeded.
             NaJanela<TfrmContatosDB>([&] { agenda->MostraContatoSelecionado(); },
                                      [&](TfrmContatosDB& e) {
                                          QTabBar* abas = e.paginas->tabBar();
                                          // Tab 1 is reached by a mouse click on the centre of its
                                          // tab, as a person would do; the ASSERT then checks that
                                          // the click switched the page.
                                          QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
                                          ASSERT_EQ(e.paginas->currentIndex(), 1);
                                          Dentro(*e.gradeAtendimentos, *e.btApagar);
                                          e.close();
                                      });
             agenda->close();
             // Deleting an attendance must remove only that row, so CONTATOS still holds its
             // single contact.
             EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CONTATOS")), 1) << "the contact stays";
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM ") + c.tabela);
        ASSERT_GT(antes, 0);
        c.abre([&](QTableWidget& lista, QPushButton& apagar) {
            const int mostradas = lista.rowCount();
            ASSERT_GT(mostradas, 0);
            // Row 0 is made current, so "Apagar" has a row to act on.
            lista.setCurrentCell(0, 1);
            // Counted before the click: if a confirmation box opens, Mostradas grows by one and
            // the next check fails.
            const size_t caixas = Caixas.Mostradas().size();
            QTest::mouseClick(&apagar, Qt::LeftButton);
            EXPECT_EQ(Caixas.Mostradas().size(), caixas) << "a question before the delete";
            // Both the table and the grid must lose the row at once, with no box answered; for
            // example, 2 attendances and 2 rows shown become 1 and 1.
            EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM ") + c.tabela), antes - 1);
            EXPECT_EQ(lista.rowCount(), mostradas - 1);
        });
    }
}

} // namespace
