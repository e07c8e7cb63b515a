#include "BancoTeste.h"
#include "LimiteDeArquivo.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "reports/ChaveRelatorios.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/GraficoRelatorio.h"
#include "reports/ui/FrmRelChamEventos.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "Espera.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

TContextoRelChamadas contextoJanela(bool todos)
{
    TContextoRelChamadas c;
    c.Hoje = QDate(2024, 12, 11);
    c.RamalUsuario = 9;
    c.TodosRamais = todos;
    c.RamalFisico = [](const QString& t) -> quint16 { return t == "205" ? 5 : 0xFFFF; };
    return c;
}

struct Pedido {
    QString tipo;
    TSqlRelChamadas consulta;
};

// The dialog lives for the whole program: each case puts it back to its defaults.
TfrmRelChamParametros& dialogo(bool todos, std::vector<Pedido>& pedidos)
{
    TfrmRelChamParametros& d = TfrmRelChamParametros::Instancia();
    d.Contexto = [todos] { return contextoJanela(todos); };
    d.Rotina = [&pedidos](const QString& tipo, const TSqlRelChamadas& c) { pedidos.push_back({tipo, c}); };
    d.Preenche(TOpcoesRelChamadas());
    return d;
}

TRelatorio relatorioLongo()
{
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Lista Longa");
    r.Layout.Colunas = {{"Nº", 6, Qt::AlignRight}, {"Texto", 30, Qt::AlignLeft}};
    r.AbreFonte = [] {
        QList<TParteRelatorio> itens;
        for (int i = 0; i < 200; ++i)
            itens << TParteRelatorio{TParteRelatorio::Detalhe, {QString::number(i), QStringLiteral("linha %1").arg(i)}};
        return std::unique_ptr<TFonteRelatorio>(new TFonteLista(itens));
    };
    return r;
}

} // namespace

TEST(FrmRelChamParametros, OsTiposDeTarifacaoDesligamAsCaixasQueNaoSaoEfetuadas)
{
    std::vector<Pedido> pedidos;
    TfrmRelChamParametros& d = dialogo(true, pedidos);
    d.Prepara(QStringLiteral("Tarifação"));
    for (QCheckBox* c : {d.ckbInternas, d.ckbRecebidas, d.ckbNaoAtendidas, d.ckbConsultas}) {
        EXPECT_FALSE(c->isChecked());
        EXPECT_FALSE(c->isEnabled());
    }
    EXPECT_TRUE(d.cmbDepartamentos->isEnabled());
    d.Prepara(QStringLiteral("TarifacaoRamal"));
    EXPECT_FALSE(d.cmbDepartamentos->isEnabled());
    d.Prepara(QStringLiteral("Chamadas"));
    for (QCheckBox* c : {d.ckbInternas, d.ckbRecebidas, d.ckbNaoAtendidas, d.ckbConsultas}) {
        EXPECT_TRUE(c->isChecked());
        EXPECT_TRUE(c->isEnabled());
    }
    EXPECT_TRUE(d.eRamal->isEnabled());
    // "Efetuadas" cleared greys its categories, keeping their ticks.
    d.ckbEfetuadas->click();
    EXPECT_FALSE(d.ckbDDD->isEnabled());
    EXPECT_TRUE(d.ckbDDD->isChecked());
}

TEST(FrmRelChamParametros, VisualizarPassaACondicaoECadaCampoRuimAvisaEFicaDeFora)
{
    ScriptedMessages mensagens;
    std::vector<Pedido> pedidos;
    TfrmRelChamParametros& d = dialogo(true, pedidos);
    d.Prepara(QStringLiteral("Chamadas"));
    d.eRamal->setText(QStringLiteral("205"));
    d.btnVisualizar->click();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].tipo, "Chamadas");
    EXPECT_TRUE(pedidos[0].consulta.Condicao.contains(" AND (RAMAL = :rc_ramal OR RAMALA = :rc_ramala)"));
    EXPECT_EQ(pedidos[0].consulta.Valores.value(":rc_ramal"), 5);

    // Each field that does not convert shows its box and is left out; the
    // report is made with the rest.
    d.eSenha->setText(QStringLiteral("x"));
    d.eLinha->setText(QStringLiteral("a"));
    const qsizetype antes = mensagens.texts().size();
    d.btnVisualizar->click();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_TRUE(pedidos[1].consulta.Condicao.contains(" AND (RAMAL = :rc_ramal OR RAMALA = :rc_ramala)"));
    EXPECT_FALSE(pedidos[1].consulta.Condicao.contains("SENHA"));
    EXPECT_FALSE(pedidos[1].consulta.Condicao.contains("TRONCO"));
    const QStringList caixas = mensagens.texts().mid(antes);
    ASSERT_EQ(caixas.size(), 2) << caixas.join('\n').toStdString();
    EXPECT_TRUE(caixas[0].startsWith("Erro na seleção do campo Senha.\r\nErro: "));
    EXPECT_TRUE(caixas[1].startsWith("Erro na seleção do campo LINHA.\r\nErro: "));
    d.eLinha->clear();

    // An error of the report shows behind the dialog's text; the dialog stays usable.
    d.eSenha->clear();
    d.Rotina = [](const QString&, const TSqlRelChamadas&) { throw VekError(QStringLiteral("falhou")); };
    d.btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), "Erro ao Visualizar o Relatório.\r\nErro: falhou");
}

// Between the two dates of the period: nothing in the call report, "até:"
// in the events report.
TEST(FrmRelChamParametros, EntreAsDatasDoPeriodoSoOQueCadaDialogoTem)
{
    std::vector<Pedido> pedidos;
    TfrmRelChamParametros& chamadas = dialogo(true, pedidos);
    TRConfEventos filtro;
    TfrmRelChamEventos eventos(QStringLiteral("Eventos"), filtro);
    struct Caso {
        const char* nome;
        QLineEdit *de, *ate;
        QStringList entre;
    };
    for (const Caso& c : {Caso{"chamadas", chamadas.eDe, chamadas.eAte, {}},
                          Caso{"eventos", eventos.eDe, eventos.eAte, {QStringLiteral("até:")}}}) {
        SCOPED_TRACE(c.nome);
        QWidget* grupo = c.de->parentWidget();
        ASSERT_EQ(grupo, c.ate->parentWidget());
        auto* grade = qobject_cast<QGridLayout*>(grupo->layout());
        ASSERT_NE(grade, nullptr);
        int linha = 0, de = 0, ate = 0, n = 0;
        grade->getItemPosition(grade->indexOf(c.de), &linha, &de, &n, &n);
        grade->getItemPosition(grade->indexOf(c.ate), &n, &ate, &n, &n);
        QStringList entre;
        for (int coluna = de + 1; coluna < ate; ++coluna)
            if (QLayoutItem* i = grade->itemAtPosition(linha, coluna); i && qobject_cast<QLabel*>(i->widget()))
                entre << qobject_cast<QLabel*>(i->widget())->text();
        EXPECT_EQ(entre, c.entre);
    }
}

// A field is checked when the focus leaves it for another control of the
// dialog (Tab here; a click, under X, in reports_ui_x11_tests), once: not on
// Alt+V, which leaves it where it is, so the text goes to the report as
// typed; nor when the report's preview or a message box takes the focus.
TEST(FrmRelChamParametros, CampoConferidoSoAoSairParaOutroControle)
{
    const struct {
        const char* caso;
        const char* campo;
        const char* texto;
        bool sai;   // Tab out of the field before Alt+V
        QStringList caixas;
        QString fica;   // the field's text after the report
        const char* trecho;   // what the condition holds, or nothing of the field ("")
    } casos[] = {
        {"extension left", "eRamal", "abc", true, {"O valor do campo Ramal não é um número válido."}, "", ""},
        {"extension by Alt+V", "eRamal", "ab", false, {}, "ab", " AND ( NUMERO LIKE "},
        {"start time left", "eInicial", "99:99", true, {"O valor do campo Hora Inicial não é uma hora válida."}, "", ""},
        {"start time by Alt+V", "eInicial", "99:99", false,
         {"Erro na seleção do campo HORA(inicial).\r\nErro: '99:99' não é uma hora válida."}, "99:99", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedMessages mensagens;
        std::vector<Pedido> pedidos;
        TfrmRelChamParametros& d = dialogo(true, pedidos);
        // The report's preview takes the focus while it is open.
        d.Rotina = [&pedidos](const QString& tipo, const TSqlRelChamadas& consulta) {
            pedidos.push_back({tipo, consulta});
            QDialog previa;
            QTimer::singleShot(50, &previa, &QDialog::accept);
            previa.exec();
        };
        d.Prepara(QStringLiteral("Chamadas"));
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* campo = d.findChild<QLineEdit*>(QLatin1String(c.campo));
        ASSERT_NE(campo, nullptr);
        campo->setFocus();
        QTest::keyClicks(campo, QString::fromUtf8(c.texto));
        if (c.sai)
            QTest::keyClick(campo, Qt::Key_Tab);
        QTest::keyClick(&d, Qt::Key_V, Qt::AltModifier);
        ESPERA_IGUAL(pedidos.size(), 1u, 10000);
        QTest::qWait(100);
        EXPECT_EQ(mensagens.texts(), c.caixas);
        EXPECT_EQ(campo->text(), c.fica);
        const QString condicao = pedidos[0].consulta.Condicao;
        if (*c.trecho) {
            EXPECT_TRUE(condicao.contains(QLatin1String(c.trecho))) << condicao.toStdString();
            EXPECT_TRUE(pedidos[0].consulta.Valores.values().contains(QVariant(QStringLiteral("%ab%"))));
        } else {
            for (const char* filtro : {"NUMERO LIKE", "RAMAL =", "HORA >="})
                EXPECT_FALSE(condicao.contains(QLatin1String(filtro))) << condicao.toStdString();
        }
        d.hide();
        d.Preenche(TOpcoesRelChamadas());
    }
}

TEST(FrmRelChamParametros, UsuarioRestritoNaoMudaORamalNemDesmarcaSomenteDesteUsuario)
{
    ScriptedMessages mensagens;
    std::vector<Pedido> pedidos;
    TfrmRelChamParametros& d = dialogo(false, pedidos);
    d.Prepara(QStringLiteral("Chamadas"));
    EXPECT_FALSE(d.eRamal->isEnabled());
    d.ckbTerminal->setChecked(true);
    d.ckbTerminal->click();
    EXPECT_TRUE(d.ckbTerminal->isChecked());
    EXPECT_FALSE(mensagens.last().isEmpty());
    // "&Limpar" clears the box and the field: the report still holds the own calls only.
    d.btnLimpar->click();
    EXPECT_FALSE(d.ckbTerminal->isChecked());
    d.btnVisualizar->click();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].consulta.Valores.value(":rc_usuario"), 9);
}

TEST(FrmPreviewRelatorio, PaginasZoomESalvar)
{
    // The preview keeps its pages under a key of its own: it shows with the
    // database closed.
    ASSERT_FALSE(BancoAberto());
    TfrmPreviewRelatorio p(relatorioLongo());
    p.resize(800, 600);
    p.show();
    ASSERT_GE(p.Paginas(), 3);
    EXPECT_FALSE(p.btnAnterior->isEnabled());
    p.btnProxima->click();
    EXPECT_EQ(p.PaginaAtual(), 1);
    EXPECT_EQ(p.sePagina->value(), 2);
    p.btnUltima->click();
    EXPECT_EQ(p.PaginaAtual(), p.Paginas() - 1);
    EXPECT_FALSE(p.btnProxima->isEnabled());
    p.sePagina->setValue(1);
    EXPECT_EQ(p.PaginaAtual(), 0);

    p.DefineZoom(100);
    const double cem = p.Escala();
    p.DefineZoom(200);
    EXPECT_DOUBLE_EQ(p.Escala(), 2 * cem);

    QTemporaryDir d;
    p.SalvaComo(d.filePath("l.csv"), TFormatoExportacao::Csv);
    QFile csv(d.filePath("l.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("199;linha 199"));

    // Saved as a report it is signed with the installation's key, which is
    // in the database: without the database that is said, and nothing is saved.
    try {
        p.SalvaComo(d.filePath("l.qrp"), TFormatoExportacao::Relatorio);
        ADD_FAILURE() << "saved";
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().contains("banco de dados, que não está aberto")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(d.filePath("l.qrp")));
    const BancoDeTeste instalacao(MotorBanco::SQLite);
    ASSERT_TRUE(instalacao.ativo());
    // Saved as a report, it opens again in the viewer with the same pages.
    p.SalvaComo(d.filePath("l.qrp"), TFormatoExportacao::Relatorio);
    TfrmPreviewRelatorio visualizador(d.filePath("l.qrp"));
    EXPECT_EQ(visualizador.Paginas(), p.Paginas());
    EXPECT_EQ(visualizador.windowTitle(), "Lista Longa");
    // It has no rows to export any more: a web page of its pages, or the file again.
    visualizador.SalvaComo(d.filePath("l.html"), TFormatoExportacao::Html);
    QFile html(d.filePath("l.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(html.readAll().count("<svg"), p.Paginas());
    EXPECT_THROW(visualizador.SalvaComo(d.filePath("l2.csv"), TFormatoExportacao::Csv), VekError);
    EXPECT_FALSE(QFile::exists(d.filePath("l2.csv")));
}

// The print dialog starts on the report's own paper: a list on A4 portrait,
// a chart on Letter landscape.
TEST(FrmPreviewRelatorio, ImpressoraComOPapelDoRelatorio)
{
    TGrafico g;
    g.Pontos = {TPontoGrafico{QStringLiteral("Um"), 1, {}}};
    const struct {
        const char* nome;
        TRelatorio relatorio;
        QPageSize::PageSizeId papel;
        QPageLayout::Orientation orientacao;
    } casos[] = {
        {"lista", relatorioLongo(), QPageSize::A4, QPageLayout::Portrait},
        {"gráfico", RelatorioGrafico(QStringLiteral("Pizza"), g), QPageSize::Letter, QPageLayout::Landscape},
    };
    for (const auto& c : casos) {
        TfrmPreviewRelatorio p(c.relatorio);
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        p.PreparaImpressora(impressora);
        EXPECT_EQ(impressora.pageLayout().pageSize().id(), c.papel) << c.nome;
        EXPECT_EQ(impressora.pageLayout().orientation(), c.orientacao) << c.nome;
    }
}

// Saving over an older file on a disk that fills up part-way: the preview
// says why and the older file stays as it was, for the saved report (a copy
// of the pages already drawn) and for an export alike.
TEST(FrmPreviewRelatorio, SalvarComODiscoCheioAvisaEGuardaOAnterior)
{
    ScriptedMessages mensagens;
    const BancoDeTeste instalacao(MotorBanco::SQLite);
    ASSERT_TRUE(instalacao.ativo());
    // The installation's key made as the program's start makes it, before the disk fills.
    AtualizaChavesRelatorios();
    TfrmPreviewRelatorio p(relatorioLongo());
    QTemporaryDir d;
    for (const char* nome : {"l.qrp", "l.pdf"}) {
        const QString arquivo = d.filePath(QString::fromLatin1(nome));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray anterior(QByteArrayLiteral("o relatório anterior\n").repeated(200));
        f.write(anterior);
        f.close();
        const size_t avisos = mensagens.shown().size();
        {
            LimiteDeArquivo cheio(512);
            // The save dialog answered with the older file's name.
            QTimer::singleShot(0, [&] {
                auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialogo, nullptr);
                dialogo->selectFile(arquivo);
                static_cast<QDialog*>(dialogo)->done(QDialog::Accepted);
            });
            p.btnSalvar->click();
        }
        ASSERT_EQ(mensagens.shown().size(), avisos + 1) << nome;
        EXPECT_TRUE(mensagens.last().startsWith("Erro ao salvar o relatório.\r\nErro: ")) << mensagens.last().toStdString();
        EXPECT_TRUE(mensagens.last().contains(arquivo)) << mensagens.last().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), anterior) << nome;
        f.close();
    }
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"l.pdf", "l.qrp"}));
}
