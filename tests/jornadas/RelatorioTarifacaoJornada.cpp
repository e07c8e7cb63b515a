// A billing clerk's reports: Relatórios › Tarifação › Custo por Ramal with
// costs of millions and a long locality name, saved from its preview as PDF,
// text and spreadsheet, and saved again over the PDF on a disk that fills up;
// a cost typed by hand counted in the billing window's total and in the
// totals it prints, the extensions named by their descriptions, and a chart
// on its Letter page, saved as a picture.
#include "DadosTarifacao.h"
#include "Jornada.h"
#include "SalvaPrevia.h"
#include "LimiteDeArquivo.h"

#include "billing/ui/FrmDigitar.h"
#include "billing/ui/FrmTarifacao.h"
#include "billing/ui/ModeloTarifacao.h"
#include "calls/Chamadas.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/FrmRelChamParametros.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTime>

namespace {

// Destination of two of the three calls. The checks below need it whole in the raw PDF text and in
// the text export, and need no "…" in the laid-out PDF, so a long locality must be neither cut nor
// elided.
const QString Longa = QStringLiteral("São Sebastião da Grama do Norte - SP");

// Starts the program and waits up to 60 s for it to end. It returns what the program wrote to
// standard output, decoded as UTF-8, with each run of spaces or no-break spaces made a single
// space.
QString textoDe(const QString& Programa, const QStringList& Argumentos)
{
    QProcess p;
    p.start(Programa, Argumentos);
    p.waitForFinished(60000);
    // pdftotext lays columns out with runs of blanks: one is enough to compare.
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\x{00A0}]+")),
                                                                QStringLiteral(" "));
}

// Whole contents of the file, or an empty array when it cannot be opened, so a missing file
// compares as empty instead of failing here.
QByteArray conteudo(const QString& Arquivo)
{
    QFile f(Arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(Jornada, CustoPorRamalComValoresGrandesSaiInteiroEUmaGravacaoQueFalhaGuardaOArquivoAnterior)
{
    const QDate hoje = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([&] {
        AtualizaTabelaChamadas();
        // Prepared once; each row below rebinds every placeholder and executes it again.
        TXQuery q(QStringLiteral(
            "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,"
            "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA) VALUES (:c,1,1,'x',0,:r,65535,65535,0,"
            "21,:n,:destino,255,:d,:h,600,2,:custo,FALSE,2)"));
        // Two calls on extension 0 and one on extension 1. The extension-0 costs add up to 4199.96
        // + 112281.99 = 116481.95, the "Total Custo" checked below, while 9999999.99 stands alone
        // on extension 1.
        const struct {
            int ramal;
            const char* numero;
            QString destino;
            double custo;
        } chamadas[] = {
            {0, "02133334444", QStringLiteral("Porto Simulado - RJ"), 4199.96},
            {0, "01121999998888", Longa, 112281.99},
            {1, "0015551234567", Longa, 9999999.99},
        };
        // Counts from 1 and serves both as CODIGO and as the minute of QTime(9, codigo), so the
        // calls get distinct keys and the times 09:01, 09:02 and 09:03.
        int codigo = 0;
        for (const auto& c : chamadas)
            q.bind("c", ++codigo).bind("r", c.ramal).bind("n", QString::fromLatin1(c.numero)).bind("destino", c.destino)
                .bind("d", hoje).bind("h", QTime(9, codigo)).bind("custo", c.custo).exec();
    }));
    // The program starts only after the database is filled, so the rows exist before any window
    // reads them.
    ASSERT_NO_FATAL_FAILURE(Inicia());

    // Removed with its files when the test ends.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("custo.pdf"));
    const QString txt = pasta.filePath(QStringLiteral("custo.txt"));
    // Registered before any save: the one failing save below is expected to raise this box, and
    // Vistas at the end checks that it was seen exactly once.
    Caixas.Espera(QStringLiteral("Erro ao salvar o relatório"));
    NaJanela<TfrmRelChamParametros>([&] { Menu(QStringLiteral("menuRelTarifacaoRamal")); },
                                    [&](TfrmRelChamParametros& d) {
                                        // Visualizar on the parameters window opens the preview
                                        // that every save below acts on.
                                        NaJanela<TfrmPreviewRelatorio>([&] { d.btnVisualizar->click(); },
                                                                       [&](TfrmPreviewRelatorio& p) {
                                                                           // The same preview is saved twice, the two calls
                                                                           // differing only in the file name's extension; one
                                                                           // gives the PDF and the other the text file read
                                                                           // below.
                                                                           SalvaPrevia(p, pdf);
                                                                           SalvaPrevia(p, txt);
                                                                           // Snapshot of the good PDF, taken before the save
                                                                           // that is meant to fail.
                                                                           const QByteArray anterior = conteudo(pdf);
                                                                           {
                                                                               // The limit lasts only for this block, so the later
                                                                               // reads and the comparison run without it.
                                                                               LimiteDeArquivo cheio(1024);
                                                                               SalvaPrevia(p, pdf);
                                                                           }
                                                                           // The failed overwrite must leave the earlier PDF
                                                                           // byte for byte as it was, neither truncated nor
                                                                           // half written.
                                                                           EXPECT_EQ(conteudo(pdf), anterior);
                                                                           // Closing the preview and then the parameters window
                                                                           // lets each NaJanela return.
                                                                           p.close();
                                                                       });
                                        d.close();
                                    });
    // The full disk was said, once; the older PDF stayed whole.
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Erro ao salvar o relatório")), 1);
    // -layout keeps each row's columns on one line, so a label and its value, such as "Total
    // Custo: 116481,95", are found together once textoDe has made the blanks one.
    const QString papel = textoDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // -raw gives the text in content order, and simplified() turns line breaks into single spaces,
    // so a name wrapped between words still reads as Longa.
    const QString corrido = textoDe(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).simplified();
    // The text export is read directly; no-break spaces become ordinary ones so the comparisons
    // below use plain blanks.
    const QString texto = QString::fromUtf8(conteudo(txt)).replace(QChar(0xA0), QLatin1Char(' '));
    // Amounts with the mask "#0.00".
    for (const char* valor : {"4199,96", "112281,99", "9999999,99", "Total Custo: 116481,95", "Porto Simulado - RJ"}) {
        EXPECT_TRUE(papel.contains(QString::fromUtf8(valor))) << valor << "\n" << papel.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(valor))) << valor << "\n" << texto.toStdString();
    }
    EXPECT_TRUE(corrido.contains(Longa)) << corrido.toStdString();
    EXPECT_TRUE(texto.contains(Longa)) << texto.toStdString();
    // An ellipsis anywhere in the laid-out PDF would mean some cell was shortened to fit its
    // column.
    EXPECT_FALSE(papel.contains(QStringLiteral("…")));
}

namespace {

// The texts of a PDF as pdftotext lays them out, blanks made one.
QString textoPdfTarifacao(const QString& Arquivo)
{
    // The same extraction the first test uses for papel, applied here to both PDFs.
    return textoDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Arquivo, QStringLiteral("-")});
}

// Index of the first row whose ColNumero text equals Numero exactly, or -1 when no row does.
int linhaTarifacaoDoNumero(const QAbstractItemModel& m, const QString& Numero)
{
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.index(i, TModeloTarifacao::ColNumero).data().toString() == Numero)
            return i;
    return -1;
}

} // namespace

TEST_F(Jornada, CustoDigitadoEntraNoTotalDaJanelaEDoQueElaImprime)
{
    const QDate hoje = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([&] {
        CriaCenarioTarifacao();
        AtualizaTabelaChamadas();
        TXQuery q(QStringLiteral(
            "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,"
            "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA) VALUES (:c,1,0,'x',0,:r,65535,65535,0,"
            "11,:n,'São Paulo - SP',255,:d,:h,120,1,:custo,FALSE,2)"));
        // Three calls to one destination: 0.50 and 1.00 on extension 0 and 2.00 on extension 1.
        // Together they make 3.50, the window's first total.
        const struct {
            int ramal;
            const char* numero;
            double custo;
        } chamadas[] = {{0, "33330001", 0.50}, {0, "33330002", 1.00}, {1, "33330003", 2.00}};
        // As before, CODIGO runs 1 to 3 and the times run 09:01 to 09:03.
        int codigo = 0;
        for (const auto& c : chamadas)
            q.bind("c", ++codigo).bind("r", c.ramal).bind("n", QString::fromLatin1(c.numero)).bind("d", hoje)
                .bind("h", QTime(9, codigo)).bind("custo", c.custo).exec();
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // The first extension as the station knows it: its description, and the
    // name of its user.
    Vek->Pabx.Programacoes.Ramais[0].fsDescricao = QStringLiteral("Recepção");
    // Set alongside the description so the printed report shows which of the two names it uses.
    Vek->Pabx.Programacoes.Ramais[0].fsNomeUsuario = QStringLiteral("Ana Souza");

    QTemporaryDir pasta;
    const QString daJanela = pasta.filePath(QStringLiteral("janela.pdf"));
    // The billing window, opened from its menu; its list, its total and its Imprimir are all
    // checked against the typed cost.
    NaJanela<TfrmTarifacao>(
        [&] { Menu(QStringLiteral("menuTarifacao")); },
        [&](TfrmTarifacao& j) {
            const QAbstractItemModel& m = *j.dbgTarifacao->model();
            // Waits up to 5 s for the three rows, which may arrive after the window shows.
            ESPERA_IGUAL(m.rowCount(), 3, 5000);
            // 0.50 + 1.00 + 2.00 = 3.50. The no-break space is made plain so that either blank
            // after "R$" matches.
            EXPECT_EQ(j.lbTotal->text().replace(QChar(0xA0), QLatin1Char(' ')), QStringLiteral("Custo Total: R$ 3,50"));
            // The second call's price typed by hand, without a tariff.
            j.dbgTarifacao->setCurrentIndex(m.index(linhaTarifacaoDoNumero(m, QStringLiteral("33330002")), 0));
            NaJanela<TfrmDigitar>([&] { j.btnDigitar->click(); },
                                  [&](TfrmDigitar& d) {
                                      // Salvar starts disabled; the edits below enable it.
                                      EXPECT_FALSE(d.btnSalvar->isEnabled());
                                      // The tariff is emptied, so the saved call keeps a typed
                                      // cost and no tariff.
                                      d.eTarifa->selectAll();
                                      QTest::keyClick(d.eTarifa, Qt::Key_Delete);
                                      // Selecting first makes the typed "5,00" replace the current
                                      // cost instead of being added to it.
                                      d.eCusto->selectAll();
                                      QTest::keyClicks(d.eCusto, QStringLiteral("5,00"));
                                      ASSERT_TRUE(d.btnSalvar->isEnabled());
                                      QTest::mouseClick(d.btnSalvar, Qt::LeftButton);
                                      // Disabled again once the change is saved.
                                      EXPECT_FALSE(d.btnSalvar->isEnabled());
                                      QTest::mouseClick(d.btnFechar, Qt::LeftButton);
                                  });
            // After the edit, the call's tariff cell is empty.
            EXPECT_EQ(m.index(linhaTarifacaoDoNumero(m, QStringLiteral("33330002")), TModeloTarifacao::ColTarifa).data().toString(),
                      QString());
            // The edited call now counts 5.00 instead of 1.00: 0.50 + 5.00 + 2.00 = 7.50.
            EXPECT_EQ(j.lbTotal->text().replace(QChar(0xA0), QLatin1Char(' ')), QStringLiteral("Custo Total: R$ 7,50"));
            // Imprimir previews what the window lists; that preview is saved as daJanela.
            NaJanela<TfrmPreviewRelatorio>([&] { j.btnImprimir->click(); },
                                           [&](TfrmPreviewRelatorio& p) {
                                               SalvaPrevia(p, daJanela);
                                               p.close();
                                           });
            j.reject();
        });
    // In the database the typed cost is stored as CUSTO 5 with TARIFA -1, on exactly one call.
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE TARIFA = -1 AND CUSTO = 5")), 1);

    const QString geral = pasta.filePath(QStringLiteral("geral.pdf"));
    // The general billing report, printed from its parameters window and not from the billing
    // window.
    NaJanela<TfrmRelChamParametros>([&] { Menu(QStringLiteral("menuRelTarifacao")); },
                                    [&](TfrmRelChamParametros& d) {
                                        // "Mostrar Nomes" is already on without any click.
                                        EXPECT_TRUE(d.ckbNomes->isChecked());
                                        NaJanela<TfrmPreviewRelatorio>([&] { d.btnVisualizar->click(); },
                                                                       [&](TfrmPreviewRelatorio& p) {
                                                                           SalvaPrevia(p, geral);
                                                                           p.close();
                                                                       });
                                        d.close();
                                    });
    // Both prints must count all three calls, zero-padded as "03", and carry the 7,50 total that
    // includes the typed cost.
    for (const QString& pdf : {daJanela, geral}) {
        const QString t = textoPdfTarifacao(pdf);
        EXPECT_TRUE(t.contains(QStringLiteral("Total: 03 Chamadas"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Total: R$ 7,50"))) << t.toStdString();
    }
    // "Mostrar Nomes": the extension's description, not its user.
    const QString t = textoPdfTarifacao(geral);
    EXPECT_EQ(t.count(QStringLiteral("Recepção")), 2) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Ana Souza")));

    // A chart is a Letter page, landscape; it saves as a picture.
    const QString grafico = pasta.filePath(QStringLiteral("grafico.svg"));
    // Cost by extension as a chart, saved from its preview as SVG.
    NaJanela<TfrmRelChamParametros>([&] { Menu(QStringLiteral("menuGrafCustoRamal")); },
                                    [&](TfrmRelChamParametros& d) {
                                        NaJanela<TfrmPreviewRelatorio>([&] { d.btnVisualizar->click(); },
                                                                       [&](TfrmPreviewRelatorio& p) {
                                                                           SalvaPrevia(p, grafico);
                                                                           p.close();
                                                                       });
                                        d.close();
                                    });
    QFile svg(grafico);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // The SVG text, with no-break spaces made plain as for the PDFs.
    const QString pizza = QString::fromUtf8(svg.readAll()).replace(QChar(0xA0), QLatin1Char(' '));
    // 279.4 mm by 215.9 mm is 11 by 8.5 inches at 25.4 mm each: a Letter page with its long side
    // across.
    EXPECT_TRUE(pizza.contains(QStringLiteral("width=\"279.4mm\" height=\"215.9mm\""))) << pizza.left(600).toStdString();
    // Extension 0's slice is 0.50 + 5.00 = 5.50, labelled with its description and not with its
    // user's name.
    EXPECT_TRUE(pizza.contains(QStringLiteral("R$ 5,50 - Recepção"))) << pizza.toStdString();
}
