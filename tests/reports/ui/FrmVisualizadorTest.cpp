#include "BancoTeste.h"
#include "platform/Messages.h"
#include "reports/ExportaRelatorio.h"
#include "reports/PluginsRelatorio.h"
#include "reports/ui/FrmVisualizador.h"
#include "reports/ui/MostraRelatorios.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

struct Aberto {
    QString arquivo;
    bool imprimir;
    bool operator==(const Aberto&) const = default;
};

void gravaRelatorioSalvo(const QString& arquivo)
{
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Salvo");
    r.Layout.Colunas = {{"A", 10, Qt::AlignLeft}};
    r.AbreFonte = [] { return std::unique_ptr<TFonteRelatorio>(new TFonteLista({{TParteRelatorio::Detalhe, {"x"}}})); };
    ExportaRelatorio(r, TFormatoExportacao::Relatorio, arquivo, QDateTime::currentDateTime());
}

} // namespace

TEST(FrmVisualizador, ListaOsRelatoriosDaPastaEAbreOEscolhido)
{
    // The saved reports are signed with the installation's key, in its database.
    const BancoDeTeste instalacao(MotorBanco::SQLite);
    ASSERT_TRUE(instalacao.ativo());
    QTemporaryDir d;
    gravaRelatorioSalvo(d.filePath("b.qrp"));
    gravaRelatorioSalvo(d.filePath("a.qrp"));
    QFile(d.filePath("outro.txt")).open(QIODevice::WriteOnly);
    QDir(d.path()).mkdir("sub");

    TfrmVisualizador janela;
    EXPECT_EQ(janela.windowTitle(), "Visualizador de Relatórios");
    EXPECT_TRUE(janela.btnImprimir->isDefault());
    // One label: the lists and choices speak for themselves.
    QStringList rotulos;
    for (const QLabel* l : janela.findChildren<QLabel*>())
        rotulos << l->text();
    EXPECT_EQ(rotulos, QStringList{"Selecione o relatório para visualizar/imprimir."});
    QList<Aberto> abertos;
    janela.Abre = [&](const QString& a, bool imprimir) { abertos.append({a, imprimir}); };
    janela.DefinePasta(d.path());
    janela.show();
    // The place holding the folder is the chosen "drive".
    EXPECT_TRUE(QDir::cleanPath(d.path()).startsWith(janela.cmbDrive->currentData().toString()));
    ASSERT_EQ(janela.lstArquivos->count(), 2);
    EXPECT_EQ(janela.lstArquivos->item(0)->text(), "a.qrp");

    janela.btnVisualizar->click();
    janela.lstArquivos->setCurrentRow(1);
    janela.btnImprimir->click();
    emit janela.lstArquivos->itemDoubleClicked(janela.lstArquivos->item(1));
    // Enter in the list shows the report, and only that (not the default button's print).
    janela.lstArquivos->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(janela.lstArquivos, &enter);
    const QString a = QDir(d.path()).filePath("a.qrp"), b = QDir(d.path()).filePath("b.qrp");
    EXPECT_EQ(abertos, (QList<Aberto>{{a, false}, {b, true}, {b, true}, {b, false}}));

    // While one opens, the buttons do nothing.
    abertos.clear();
    janela.Abre = [&](const QString& arq, bool imprimir) {
        abertos.append({arq, imprimir});
        janela.btnVisualizar->click();
        janela.btnImprimir->click();
    };
    janela.btnVisualizar->click();
    EXPECT_EQ(abertos.size(), 1);

    // A sub-folder chosen in the tree lists its own files.
    janela.DefinePasta(d.filePath("sub"));
    EXPECT_EQ(janela.lstArquivos->count(), 0);
    EXPECT_EQ(janela.Pasta(), QDir::cleanPath(d.filePath("sub")));
}

TEST(FrmVisualizador, ArquivoAusenteOuEstranhoDaMensagemEAJanelaContinua)
{
    ScriptedMessages mensagens;
    QTemporaryDir d;
    TfrmVisualizador janela;
    int abertos = 0;
    const auto abre = janela.Abre;
    janela.Abre = [&](const QString& a, bool imprimir) {
        ++abertos;
        abre(a, imprimir);
    };
    janela.DefinePasta(d.path());
    // No file chosen: not found, in the window's error text, for either button and for Enter.
    janela.btnVisualizar->click();
    janela.btnImprimir->click();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(janela.lstArquivos, &enter);
    EXPECT_EQ(abertos, 3);
    ASSERT_EQ(mensagens.shown().size(), 3u);
    for (const auto& m : mensagens.shown()) {
        EXPECT_EQ(m.text, "Erro ao abrir arquivo do relatório.\r\nErro: Arquivo não encontrado.");
        EXPECT_EQ(m.kind, MsgKind::Error);
    }
    EXPECT_TRUE(janela.isEnabled());

    QFile ruim(d.filePath("ruim.qrp"));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("VEKRELATORIO\x00\x00\x00\x01lixo", 20);
    ruim.close();
    janela.DefinePasta(d.path());
    ASSERT_EQ(janela.lstArquivos->count(), 1);
    janela.btnVisualizar->click();
    EXPECT_TRUE(mensagens.last().startsWith("Erro ao abrir arquivo do relatório.\r\nErro: O arquivo"));
    EXPECT_TRUE(mensagens.last().contains("não é um relatório salvo pelo VEK ou está danificado"));
    EXPECT_TRUE(janela.btnVisualizar->isEnabled());
}

// The viewer starts in the current folder each time it opens, wherever the
// last report was opened from.
TEST(FrmVisualizador, ComecaSempreNaPastaAtual)
{
    // The saved reports are signed with the installation's key, in its database.
    const BancoDeTeste instalacao(MotorBanco::SQLite);
    ASSERT_TRUE(instalacao.ativo());
    QTemporaryDir d;
    gravaRelatorioSalvo(d.filePath("a.qrp"));
    {
        TfrmVisualizador janela;
        janela.Abre = [](const QString&, bool) {};
        janela.DefinePasta(d.path());
        janela.btnVisualizar->click();
    }
    TfrmVisualizador janela;
    EXPECT_EQ(janela.Pasta(), QDir::cleanPath(QDir::currentPath()));
}

// The example plug-in, listed from the folder it lies in, runs in a window of
// its own: the month's days, and the user who asked.
TEST(PluginsRelatorioJanela, OExemploCarregadoApareceNaListaERodaNaSuaJanela)
{
    QTemporaryDir d;
    const QString pasta = d.filePath("DADOS");
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(VEK_PLUGIN_EXEMPLO, pasta + "/calendario_mes.so"));
    CarregaRelatoriosDLL({pasta});
    const std::vector<TItemRelatorio> itens = RelatoriosPlugins();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].Numero, 0);
    EXPECT_EQ(itens[0].Categoria, "Agenda");

    QString titulo, pedido;
    int dias = 0;
    QTimer::singleShot(0, [&] {
        if (auto* j = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            titulo = j->windowTitle();
            if (auto* t = j->findChild<QTableWidget*>())
                dias = t->rowCount();
            for (QLabel* l : j->findChildren<QLabel*>())
                pedido += l->text();
            j->reject();
        }
    });
    ExecutaRelatorioPlugin(0, 3);
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(titulo, "Calendário " + hoje.toString("MM/yyyy"));
    EXPECT_EQ(dias, hoje.daysInMonth());
    EXPECT_EQ(pedido, "Pedido pelo usuário 3");
    LiberaRelatoriosDLL();
    EXPECT_TRUE(RelatoriosPlugins().empty());
}
