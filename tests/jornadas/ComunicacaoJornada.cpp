// Configuração › Comunicação works on the running link: the answering modem's
// monitor set on its page is the link's, and the window shows it again.
#include "Jornada.h"

#include "core/app/programa/Programa.h"
#include "core/app/ui/FrmConfCom.h"
#include "core/link/FormComunicacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

using Comunicacao = Jornada;

TEST_F(Comunicacao, MonitorDoModemFicaNoEnlaceEmUso)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    TfrmComunicacao& link = *Programa().Comunicacao();
    ASSERT_FALSE(link.Modem.Monitorar);
    NaJanela<TfrmConfCom>([&] { Menu(QStringLiteral("menuComunicacao")); },
                          [&](TfrmConfCom& j) {
                              j.ckbMonitorar->setChecked(true);
                              j.cmbPortaModem->setCurrentText(QStringLiteral("/dev/ttyS3"));
                              j.bbtnOK->click();
                          });
    EXPECT_TRUE(link.Modem.Monitorar);
    EXPECT_EQ(link.Modem.Porta, QStringLiteral("/dev/ttyS3"));
    NaJanela<TfrmConfCom>([&] { Menu(QStringLiteral("menuComunicacao")); },
                          [&](TfrmConfCom& j) {
                              EXPECT_TRUE(j.ckbMonitorar->isChecked());
                              EXPECT_EQ(j.cmbPortaModem->currentText(), QStringLiteral("/dev/ttyS3"));
                              j.bbtnFechar->click();
                          });
}

// A new "IP Local" reaches the PBX socket first, with its restart question;
// answered No, the next OK finds the station socket behind and rebinds it,
// asking again in its own words. The links stay up throughout.
TEST_F(Comunicacao, IPLocalNovoChegaAoSocketDasEstacoes)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    TfrmComunicacao& link = *Programa().Comunicacao();
    ASSERT_TRUE(link.ComunicacaoRede.Ativo);
    const QString antes = link.ComunicacaoRede.EnderecoLocal;
    ASSERT_NE(antes, QStringLiteral("127.0.0.7"));
    const QString portas = QStringLiteral("O endereço do IP Local/Portas foi alterado!");
    const QString porta = QStringLiteral("O endereço do IP Local/Porta foi alterado!");
    Caixas.Espera(portas, MsgButton::No);
    Caixas.Espera(porta, MsgButton::No);
    NaJanela<TfrmConfCom>([&] { Menu(QStringLiteral("menuComunicacao")); },
                          [&](TfrmConfCom& j) {
                              ASSERT_FALSE(j.ckbIPDinamicoLocal->isChecked());
                              j.cmbIPMaquina->setCurrentText(QStringLiteral("127.0.0.7"));
                              j.bbtnOK->click();
                          });
    EXPECT_EQ(Caixas.Vistas(portas), 1);
    EXPECT_EQ(Caixas.Vistas(porta), 0);
    EXPECT_EQ(link.ComunicacaoRede.EnderecoLocal, antes);
    NaJanela<TfrmConfCom>([&] { Menu(QStringLiteral("menuComunicacao")); },
                          [&](TfrmConfCom& j) {
                              EXPECT_EQ(j.cmbIPMaquina->currentText(), QStringLiteral("127.0.0.7"));
                              j.bbtnOK->click();
                          });
    EXPECT_EQ(Caixas.Vistas(portas), 1);
    EXPECT_EQ(Caixas.Vistas(porta), 1);
    EXPECT_EQ(link.ComunicacaoRede.EnderecoLocal, QStringLiteral("127.0.0.7"));
    EXPECT_TRUE(link.ComunicacaoRede.Ativo);
    EXPECT_NE(int(link.EstadoLink()), 0);
}

} // namespace
