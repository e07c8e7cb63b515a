// A saved report belongs to the installation: saved from the preview at one
// station, it opens in "Visualizador" with settings of another station (or of
// a reinstall) on the same database, as does a report an earlier version
// saved with the key it kept in the settings; another installation refuses
// both, saying why.
#include "Jornada.h"
#include "SalvaPrevia.h"

#include "platform/Registry.h"
#include "reports/ChaveRelatorios.h"
#include "reports/ExportaRelatorio.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/FrmRelChamParametros.h"
#include "reports/ui/FrmVisualizador.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

namespace {

using RelatorioSalvo = Jornada;

const QString Recusa = QStringLiteral("não foi salvo nesta instalação do VEK");

QByteArray conteudo(const QString& Arquivo)
{
    QFile f(Arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& Arquivo, const QByteArray& Dados)
{
    QFile f(Arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Dados);
}

} // namespace

TEST_F(RelatorioSalvo, AbreEmOutraEstacaoDaInstalacaoENaoEmOutraInstalacao)
{
    QTemporaryDir pasta;
    // A station that ran an earlier version: the key it kept in its settings,
    // and a report it saved with it.
    const QByteArray chaveAntiga = NovaChaveRelatorio();
    {
        Registry r(ArquivoIni());
        r.writeBinary(QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\Relatorios"), QStringLiteral("Chave"), chaveAntiga);
        r.sync();
    }
    const QString antigo = pasta.filePath(QStringLiteral("antigo.qrp"));
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Salvo antes");
    r.Layout.Colunas = {{"Nome", 20, Qt::AlignLeft}};
    r.AbreFonte = [] { return std::unique_ptr<TFonteRelatorio>(new TFonteLista({{TParteRelatorio::Detalhe, {"x"}}})); };
    GravaRelatorioAssinado(r, antigo, QDateTime::currentDateTime(), chaveAntiga);
    // Another station's settings: the same database and PBX, no key.
    QByteArray outraEstacao;
    for (const QByteArray& linha : conteudo(ArquivoIni()).split('\n'))
        if (!linha.contains("Relatorios"))
            outraEstacao += linha + '\n';

    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QString salvo = pasta.filePath(QStringLiteral("chamadas.qrp"));
    QString titulo;
    NaJanela<TfrmRelChamParametros>([&] { Menu(QStringLiteral("menuRelChamadas")); },
                                    [&](TfrmRelChamParametros& d) {
                                        NaJanela<TfrmPreviewRelatorio>([&] { d.btnVisualizar->click(); },
                                                                       [&](TfrmPreviewRelatorio& p) {
                                                                           titulo = p.windowTitle();
                                                                           SalvaPrevia(p, salvo);
                                                                           p.close();
                                                                       });
                                        d.close();
                                    });
    ASSERT_TRUE(QFile::exists(salvo));

    // Visualizador: the report chosen in the folder; its preview's title,
    // or the box the viewer shows.
    const auto visualiza = [&](const QString& Arquivo) {
        QString aberto;
        NaJanela<TfrmVisualizador>([&] { Menu(QStringLiteral("menuVisualizaRel")); },
                                   [&](TfrmVisualizador& v) {
                                       v.DefinePasta(pasta.path());
                                       const auto itens = v.lstArquivos->findItems(QFileInfo(Arquivo).fileName(),
                                                                                   Qt::MatchExactly);
                                       ASSERT_EQ(itens.size(), 1);
                                       v.lstArquivos->setCurrentItem(itens[0]);
                                       const int caixas = int(Caixas.Mostradas().size());
                                       QTimer previa;
                                       previa.setInterval(10);
                                       QObject::connect(&previa, &QTimer::timeout, [&] {
                                           if (auto* p = qobject_cast<TfrmPreviewRelatorio*>(
                                                   QApplication::activeModalWidget())) {
                                               aberto = p->windowTitle();
                                               p->close();
                                           }
                                       });
                                       previa.start();
                                       v.btnVisualizar->click();
                                       if (int(Caixas.Mostradas().size()) > caixas)
                                           aberto = Caixas.Mostradas().back().texto;
                                       v.close();
                                   });
        return aberto;
    };
    EXPECT_EQ(visualiza(salvo), titulo);
    EXPECT_EQ(visualiza(antigo), QStringLiteral("Salvo antes"));

    // The other station (or this one after a reinstall).
    Encerra();
    grava(ArquivoIni(), outraEstacao);
    ASSERT_NO_FATAL_FAILURE(Inicia());
    EXPECT_EQ(visualiza(salvo), titulo);
    EXPECT_EQ(visualiza(antigo), QStringLiteral("Salvo antes"));

    // Another installation: a database of its own.
    Encerra();
    for (const QString& f : QDir(PastaDados()).entryList({QStringLiteral("BASEVEK.db*")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(QDir(PastaDados()).filePath(f)));
    grava(ArquivoIni(), outraEstacao);
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Caixas.Espera(Recusa);
    for (const QString& arquivo : {salvo, antigo}) {
        const QString caixa = visualiza(arquivo);
        EXPECT_TRUE(caixa.startsWith(QStringLiteral("Erro ao abrir arquivo do relatório.\r\nErro: O relatório \"")
                                     + arquivo))
            << caixa.toStdString();
        EXPECT_TRUE(caixa.contains(Recusa)) << caixa.toStdString();
    }
}
