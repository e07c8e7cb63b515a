// The firmware wizard through the PABX menu: choosing the file, or cancelling
// its dialog, stops the link and the main window says so at once (status, connect button, New and Open);
// the link stays stopped when the wizard closes, and the connect button
// connects again with the PBX's handshake.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "core/app/ui/FrmVEK.h"
#include "core/link/FormComunicacao.h"
#include "core/app/programa/Programa.h"
#include "programming/ui/FrmAtualizaFirmware.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

using Firmware = Jornada;

// Connect requests (opcode 0xA8) the simulated PBX has received so far.
int pedidosConexao(const QStringList& Recebidos)
{
    int n = 0;
    for (const QString& r : Recebidos)
        if (r.startsWith(QStringLiteral("RX FA")) && r.mid(7, 2) == QStringLiteral("A8"))
            ++n;
    return n;
}

TEST_F(Firmware, OArquivoEscolhidoOuCanceladoDesconectaEOAssistenteFechadoDeixaDesconectado)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString hex = pasta.filePath(QStringLiteral("central.hex"));
    {
        QFile f(hex);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(":10010000214601360121470136007EFE09D2190140\r\n:00000001FF\r\n");
    }
    ASSERT_NO_FATAL_FAILURE(Inicia());
    TfrmVEK& vek = Principal();
    ESPERA_IGUAL(vek.lbPainelEstado->text(), QStringLiteral("Conectado"), 10000);
    ESPERA_QUE(Caixas.Vistas(QStringLiteral("VEK Conectado ao PABX com Sucesso !")) == 1, 10000);
    EXPECT_TRUE(vek.sbtnConecta->isChecked());
    EXPECT_FALSE(vek.Acao(QStringLiteral("menuNovo"))->isEnabled());

    // Whatever the user does in the file dialog, the link stops: a PBX told to
    // enter its boot loader answers no more polls.
    Caixas.Espera(QStringLiteral("O arquivo informado não existe!"));
    const struct {
        const char* caso;
        bool escolhe;   // a file chosen, or the dialog cancelled
        int passo;      // the wizard's step afterwards
    } casos[] = {{"cancelado", false, 0}, {"escolhido", true, 1}};
    int conectado = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int pedidosAntes = pedidosConexao(Simulador(QStringLiteral("recebidos")));
        ASSERT_GE(pedidosAntes, 1);
        NaJanela<TfrmAtualizaFirmWare>(
            [&] { Menu(QStringLiteral("menuFirmWare")); },
            [&](TfrmAtualizaFirmWare& j) {
                // "Avançar >>": the file dialog, where the firmware file is chosen.
                NaJanela<QFileDialog>([&] { j.btnAvancar->click(); },
                                      [&](QFileDialog& d) {
                                          if (c.escolhe) {
                                              EscolheArquivo(d, hex);
                                          } else {
                                              static_cast<QDialog&>(d).reject();
                                          }
                                      });
                ASSERT_EQ(j.Passo(), c.passo);
                // Said once, for the cancelled dialog only.
                EXPECT_EQ(Caixas.Vistas(QStringLiteral("O arquivo informado não existe!")), 1);
                // The main window shows the stopped link while the wizard is open,
                // without the "VEK desconectado do PABX" notice.
                EXPECT_EQ(Programa().Comunicacao()->EstadoLink(), 0);
                EXPECT_EQ(vek.lbPainelEstado->text(), QStringLiteral("Desconectado"));
                EXPECT_FALSE(vek.sbtnConecta->isChecked());
                EXPECT_EQ(vek.Acao(QStringLiteral("menuConectarse"))->text(), QStringLiteral("&Conectar"));
                EXPECT_TRUE(vek.Acao(QStringLiteral("menuNovo"))->isEnabled());
                EXPECT_TRUE(vek.sbtnAbrir->isEnabled());
                EXPECT_EQ(Caixas.Vistas(QStringLiteral("VEK desconectado do PABX")), 0);
                j.close();
            });

        // Closed: the link stays stopped until the user connects again.
        QTest::qWait(500);
        EXPECT_EQ(Programa().Comunicacao()->EstadoLink(), 0);
        EXPECT_EQ(pedidosConexao(Simulador(QStringLiteral("recebidos"))), pedidosAntes);
        EXPECT_EQ(vek.lbPainelEstado->text(), QStringLiteral("Desconectado"));
        EXPECT_FALSE(vek.sbtnConecta->isChecked());
        vek.sbtnConecta->click();
        ++conectado;
        ESPERA_IGUAL(Programa().Comunicacao()->EstadoLink(), quint8(2), 10000);
        ESPERA_QUE(pedidosConexao(Simulador(QStringLiteral("recebidos"))) > pedidosAntes, 10000);
        ESPERA_QUE(Caixas.Vistas(QStringLiteral("VEK Conectado ao PABX com Sucesso !")) == conectado, 10000);
        // Polls sent right after connecting may show "Enviando ..." for a moment.
        ESPERA_IGUAL(vek.lbPainelEstado->text(), QStringLiteral("Conectado"), 10000);
        EXPECT_TRUE(vek.sbtnConecta->isChecked());
        EXPECT_EQ(vek.Acao(QStringLiteral("menuConectarse"))->text(), QStringLiteral("&Desconectar"));
        EXPECT_FALSE(vek.Acao(QStringLiteral("menuNovo"))->isEnabled());
        EXPECT_FALSE(vek.sbtnNovo->isEnabled());
    }
}

} // namespace
