#pragma once
#include "Comunicacao.h"

class QHostAddress;
class QTcpSocket;
class QUdpSocket;

// Frames over IP. Link 1 is the station network (extended frames by UDP);
// link 2 is the PBX over IP (short frames by UDP, or by TCP for remote
// access). The sockets and timers belong to the communication object, which
// passes the received data in through RecebeDados.
class TComunicacaoRede : public TComunicacao {
public:
    // The sockets and timers of one link.
    struct Portas {
        QUdpSocket* Udp = nullptr;          // UDPSocket (link 1) or sockPabxUDP (link 2)
        QTcpSocket* Tcp = nullptr;          // sockPabxTCP (link 2)
        QTimer* PausaEnvio = nullptr;       // tmPausaEnvioUDP / tmPausaEnvioUDP2
        QTimer* TimeOut = nullptr;          // tmTimeOutUDP / tmTimeOutUDP2
    };
    // Where the PBX is (settings of the central state).
    struct EnderecoPabx {
        QString IPPabx;
        int PortaPabx = 5377;
        int PortaPabxTCP = 88;
        bool UsarTCP = false;
    };

    TComunicacaoRede(TControleLink& Controle, int IdLink, const Portas& Portas);

    // This computer's address as the link has taken it: the settings' when
    // the communication object was made, then each TomaEndereco. The socket
    // listens on every address (one bound to a single address hears no
    // broadcast), so the address is what the station goes by on the link.
    QString EnderecoLocal;
    // Takes Endereco; an open UDP socket is bound again (Reabre).
    void TomaEndereco(const QString& Endereco);
    // An open UDP socket is closed and bound again on the settings' port,
    // the frames waiting kept, those received first handed on
    // (AntesDeReabrir); a TCP connection goes on to the PBX it reached. A
    // bind that fails stops the link and raises VekError.
    void Reabre();
    // Set by the reader of the UDP socket: reads and hands on what waits on
    // it, which would go with the socket Reabre closes.
    std::function<void()> AntesDeReabrir;

    // Set by the owner: the PBX's address as the settings hold it now.
    std::function<EnderecoPabx()> LeEnderecoPabx;
    // Set by the owner: the TCP connection was asked for (Ativar with TCP).
    std::function<void()> AoConectarTCP;

    void EnviaDadosPelaPorta(TBuffer& Buffer) override;
    // Opens (binds) or closes the link's UDP socket; with TCP, starts the
    // connection to the PBX. Raises VekError when the socket cannot be bound.
    void Ativar(bool Valor) override;
    void AposAdicionarBuffer(TBuffer& Buffer) override;
    // Link 1 traces only the frames it could not take.
    void RegistraLog(const TBuffer* Buffer, quint8 Tipo) override;
    void AposReceberBuffer(TBuffer& Buffer) override;
    void AntesReceberBuffer(TBuffer& Buffer) override;

    // Bytes that came from Origem. A datagram is assembled on its own: what
    // is left of it when it ends is dropped. A TCP stream runs on.
    void RecebeDados(QByteArrayView Dados, const QString& Origem, bool Datagrama);

    // An IPv4 address as text (a mapped IPv6 address too).
    static QString Texto(const QHostAddress& Endereco);

protected:
    bool AceitaQuadro(const TBuffer& Buffer) override;
    int IntervaloTimeOut() const override;

private:
    EnderecoPabx Pabx() const;
    void abreSocket();
    Portas portas_;
};
