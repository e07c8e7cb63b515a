/*
 * Sends and receives frames of an IP link over the owner's sockets: station frames go as extended
 * frames by UDP, and PBX frames go as short frames by UDP or TCP to the address the owner reports.
 * Ativar and Reabre bind the UDP socket through abreSocket, which stops the link and throws when
 * the bind fails. Received bytes come in through RecebeDados and are assembled by the base.
 * AceitaQuadro then filters each frame, and each frame is tagged with its sender.
 */
#include "ComunicacaoRede.h"

#include "ConfigRede.h"
#include "ControleLink.h"
#include "core/util/Util.h"
#include "platform/VekError.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

TComunicacaoRede::TComunicacaoRede(TControleLink& controle, int idLink, const Portas& portas)
    : TComunicacao(controle), portas_(portas)
{
    IdLink = idLink;
    // The base measures the answer time-out on the owner's timer.
    tmTimeOut = portas_.TimeOut;
}

TComunicacaoRede::EnderecoPabx TComunicacaoRede::Pabx() const
{
    // With no reader set, the defaults of EnderecoPabx hold: port 5377, by UDP.
    return LeEnderecoPabx ? LeEnderecoPabx() : EnderecoPabx{};
}

QString TComunicacaoRede::Texto(const QHostAddress& Endereco)
{
    bool ok = false;
    const quint32 v4 = Endereco.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : Endereco.toString();
}

void TComunicacaoRede::EnviaDadosPelaPorta(TBuffer& Buffer)
{
    // The base part runs before the Ativo check, so it runs on a stopped link too; only the write
    // is skipped.
    TComunicacao::EnviaDadosPelaPorta(Buffer);
    if (!Ativo)
        return;
    const TConfigRede& rede = ConfigRede();
    const QByteArray bytes = Buffer.Quadro();
    if (Buffer.Estendido) {
        // A frame with no destination is addressed to the broadcast address, which its trace line
        // then shows.
        if (Buffer.Destino.isEmpty())
            Buffer.Destino = rede.IPBroadCast;
        // "#n", another instance on this computer: by broadcast, which every
        // instance sharing the port hears.
        const bool paraInstancia = Buffer.Destino.startsWith(QLatin1Char('#'));
        // ForcarBroadCast sends every station frame by broadcast, whatever its destination.
        const QString alvo = rede.ForcarBroadCast || paraInstancia ? rede.IPBroadCast : Buffer.Destino;
        if (portas_.Udp)
            portas_.Udp->writeDatagram(bytes, QHostAddress(alvo), quint16(rede.PortaUDP));
    } else {
        const EnderecoPabx pabx = Pabx();
        if (Buffer.Destino.isEmpty())
            Buffer.Destino = pabx.IPPabx.isEmpty() ? rede.IPBroadCast : pabx.IPPabx;
        if (pabx.UsarTCP) {
            // Over TCP a frame is written only while connected; otherwise nothing goes out and no
            // error is raised.
            if (portas_.Tcp && portas_.Tcp->state() == QAbstractSocket::ConnectedState)
                portas_.Tcp->write(bytes);
        } else if (portas_.Udp) {
            const QString alvo = rede.ForcarBroadCast ? rede.IPBroadCast : Buffer.Destino;
            portas_.Udp->writeDatagram(bytes, QHostAddress(alvo), quint16(pabx.PortaPabx));
        }
    }
    // Each write restarts the pause timer with PausaEnvioUDP ms, a negative setting taken as 0.
    if (portas_.PausaEnvio) {
        portas_.PausaEnvio->stop();
        portas_.PausaEnvio->setInterval(qMax(0, rede.PausaEnvioUDP));
        portas_.PausaEnvio->start();
    }
}

void TComunicacaoRede::Ativar(bool Valor)
{
    TComunicacao::Ativar(Valor);
    // Stopping closes only the UDP socket and the pause; a TCP connection is left to the owner.
    if (!Valor) {
        if (portas_.PausaEnvio)
            portas_.PausaEnvio->stop();
        if (portas_.Udp)
            portas_.Udp->close();
        return;
    }
    // With TCP the owner makes the connection through AoConectarTCP, and no UDP socket is bound.
    if (ConexaoTCP) {
        if (AoConectarTCP)
            AoConectarTCP();
        return;
    }
    abreSocket();
}

void TComunicacaoRede::abreSocket()
{
    if (!portas_.Udp)
        return;
    // Link 2 listens on the PBX's port on every IPv4 address; link 1 listens on the station port
    // at EscutaUDP.
    const quint16 porta = quint16(IdLink == 2 ? Pabx().PortaPabx : ConfigRede().PortaUDP);
    const QHostAddress endereco = IdLink == 2 ? QHostAddress(QHostAddress::AnyIPv4) : ConfigRede().EscutaUDP;
    portas_.Udp->close();
    // ShareAddress and ReuseAddressHint let several instances on one computer bind the same port,
    // which the "#n" broadcast relies on.
    if (!portas_.Udp->bind(endereco, porta,
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        // The error text is read before Ativar(false) closes the socket.
        const QString erro = portas_.Udp->errorString();
        Ativar(false);
        throw VekError(QStringLiteral("Não foi possível usar a porta UDP %1: %2").arg(porta).arg(erro));
    }
}

void TComunicacaoRede::TomaEndereco(const QString& Endereco)
{
    EnderecoLocal = Endereco;
    Reabre();
}

void TComunicacaoRede::Reabre()
{
    // Only the socket changes: what waits in the queue goes out through the
    // new one (a head already written is answered or retried as before).
    if (!Ativo || ConexaoTCP)
        return;
    // Datagrams still waiting are handed on first, since closing the socket would lose them.
    if (AntesDeReabrir)
        AntesDeReabrir();
    abreSocket();
}

void TComunicacaoRede::AposAdicionarBuffer(TBuffer& Buffer)
{
    TComunicacao::AposAdicionarBuffer(Buffer);
    // The first frame into an empty queue restarts the pause timer with 10 ms instead of
    // PausaEnvioUDP.
    if (Fila.size() == 1 && portas_.PausaEnvio) {
        portas_.PausaEnvio->stop();
        portas_.PausaEnvio->setInterval(10);
        portas_.PausaEnvio->start();
    }
}

void TComunicacaoRede::RegistraLog(const TBuffer* Buffer, quint8 Tipo)
{
    // The trace keeps what the PBX link carries: the stations' frames (their
    // presences go to and fro every few seconds, and would push the PBX's out
    // within hours) leave no line, only one that could not be taken does.
    if (IdLink == 1 && (Tipo == TipoEnviado || Tipo == TipoRecebido))
        return;
    TComunicacao::RegistraLog(Buffer, Tipo);
    if (!LogComunicacao)
        return;
    QString linha = HoraAtualTexto();
    const QString origem = Buffer ? Buffer->Origem : QString();
    const QString destino = Buffer ? Buffer->Destino : QString();
    // Received and error lines show the sender. Sent lines show the destination, or the fixed PABX
    // tag when it is empty or the broadcast address.
    if (Tipo != TipoEnviado)
        linha += QStringLiteral(": ") + origem + QStringLiteral(" <- ");
    else if (!destino.isEmpty() && destino != ConfigRede().IPBroadCast)
        linha += QStringLiteral(": ") + destino + QStringLiteral(" -> ");
    else
        linha += QStringLiteral(": VEK->PABX    -> ");
    if (Buffer)
        linha += TextoBytes(*Buffer);
    AdicionaLinhaLog(linha);
}

void TComunicacaoRede::AposReceberBuffer(TBuffer& Buffer)
{
    // The sender recorded by RecebeDados is stamped on each frame assembled from that data.
    Buffer.Origem = OrigemRecebimento;
}

void TComunicacaoRede::AntesReceberBuffer(TBuffer& Buffer)
{
    // Extended frames other than station messages (0xA0) are turned into the short form.
    if (Buffer.Estendido && Buffer.Opcode != 0xA0)
        Buffer.ConverteParaCurto(1);
}

bool TComunicacaoRede::AceitaQuadro(const TBuffer& Buffer)
{
    // The station network carries station messages only; PBX messages come
    // from the PBX's own link.
    if (IdLink == 1)
        return Buffer.Estendido && Buffer.Opcode == 0xA0;
    return !Buffer.Estendido;
}

int TComunicacaoRede::IntervaloTimeOut() const
{
    return ConfigRede().TimeOutUDP;
}

void TComunicacaoRede::RecebeDados(QByteArrayView Dados, const QString& Origem, bool Datagrama)
{
    const quint8 inicio = IdLink == 1 ? TBuffer::CabecalhoEstendido : TBuffer::CabecalhoCurto;
    OrigemRecebimento = Origem;
    // Clearing before and after keeps a datagram's leftover bytes from joining the next one, while
    // a TCP stream keeps partial frames across calls.
    if (Datagrama)
        LimpaRecebimento();
    RecebeBytes(Dados, inicio);
    if (Datagrama)
        LimpaRecebimento();
}
