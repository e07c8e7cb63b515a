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

} // namespace
