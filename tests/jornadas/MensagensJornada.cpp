// Station messaging in the assembled program: once connected the station
// tells the network it is there, and a text written in the KIV window to
// everybody goes out on the station link and shows in the pane.
#include "Jornada.h"
#include "PbxsimNaPty.h"

#include "messaging/ui/FrmKiv.h"

#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTextEdit>
#include <QUdpSocket>

namespace {

using Mensagens = Jornada;

TEST_F(Mensagens, EstacaoSeAnunciaEATextoParaTodosSaiPeloEnlace)
{
    // The station link on loopback, on a port of its own: another station
    // listening there hears what this one sends.
    const quint16 porta = PbxsimNaPty::PortaUdpLivre();
    QUdpSocket outraEstacao;
    ASSERT_TRUE(outraEstacao.bind(QHostAddress::AnyIPv4, porta,
                                  QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    Ajusta(QStringLiteral("KIV\\IPComputador"), QStringLiteral("127.0.0.1"));
    Ajusta(QStringLiteral("KIV\\IPBroadCast"), QStringLiteral("127.255.255.255"));
    Ajusta(QStringLiteral("KIV\\PortaUDP"), QStringLiteral("dword:%1").arg(porta));
    Ajusta(QStringLiteral("KIV\\ApelidoCliente"), QStringLiteral("Recepcao"));
    ASSERT_NO_FATAL_FAILURE(Inicia());

    QList<QByteArray> ouvidos;
    const auto ouvido = [&](const QByteArray& Trecho) {
        while (outraEstacao.hasPendingDatagrams())
            ouvidos << outraEstacao.receiveDatagram().data();
        for (const QByteArray& d : std::as_const(ouvidos))
            if (d.contains(Trecho))
                return true;
        return false;
    };
    // The presence goes out when the station link comes up, with the nickname.
    ESPERA_QUE(ouvido("Recepcao"), 10000);

    const QString texto = QStringLiteral("Bom dia a todos da portaria");
    Caixas.Espera(QStringLiteral("Esta mensagem será enviada para todos os usuários."), MsgButton::Yes);
    NaJanela<TfrmKiv>([&] { Menu(QStringLiteral("menuKiv")); },
                      [&](TfrmKiv& j) {
                          j.eMensagem->setText(texto);
                          j.btnEnviar->click();
                          ESPERA_QUE(ouvido(texto.toLatin1()), 10000);
                          ESPERA_QUE(j.reMensagem->toPlainText().contains(texto), 5000);
                          EXPECT_TRUE(j.eMensagem->text().isEmpty());
                          j.close();
                      });
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Esta mensagem será enviada para todos os usuários.")), 1);
}

} // namespace
