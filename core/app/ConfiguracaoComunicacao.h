#pragma once
#include "core/state/IoTFechadura.h"

#include <QString>
#include <QStringList>
#include <optional>

// The values of the communication settings dialog, apart from its controls:
// read from the settings, compared with the values in force and stored.
// Spin values are in the dialog's units (TimeOut in 100 ms, TimeOutUDP in
// 100 ms, PausaEnvioUDP in 10 ms, the IoT interval in seconds).
struct TValoresComunicacao {
    // Serial.
    QString Porta;
    int Velocidade = 6;
    int BitsParada = 0;
    int BitsDados = 3;
    int Paridade = 0;
    int TimeOut = 9;
    int Tentativas = 7;
    bool AutoReconecta = true;
    bool SincronizarHora = true;
    bool ModoEscuta = false;
    // Network.
    bool PabxIP = false;
    QString IPComputador;
    bool IPDinamicoLocal = false;
    QString IPServidor;
    bool IPDinamicoServidor = true;
    int PortaUDP = 5378;
    QString IPBroadCast;
    int TimeOutUDP = 12;
    int PausaEnvioUDP = 20;
    bool ForcarBroadCast = false;
    int PortaShocket = 51;
    QString IPPabx;
    int PortaPabx = 5377;
    int PortaPabxTCP = 88;
    bool UsarTCP = false;
    // Modem.
    bool ModemAtivado = false;
    QString NumeroModem;
    QStringList ComandosModem;
    bool MonitorarModem = false;
    QString PortaModem;
    // IoT.
    bool IoTAtivo = false;
    bool IoTPonto = false;
    QString CanalPonto;
    QString IntervaloIoT;   // seconds, as typed
    // The lock feed and the service (TConfIoTFechadura); the service, its
    // keys and the freshness have no field in the window.
    bool IoTFechadura = false;
    QString CanalFechadura;
    QString ChaveFechadura;
    QString ChavePonto;
    QString ServidorIoT = TConfIoTFechadura().Servidor;
    int ValidadeIoT = TConfIoTFechadura().ValidadeSegundos;   // seconds

    bool operator==(const TValoresComunicacao&) const = default;
};

class TSequenciaModem;

// What a change asks for once stored.
struct TMudancasComunicacao {
    bool EnderecoPabx = false;     // TCP: the PBX's address or port
    bool PortaEstacoes = false;    // the station network's port: rebound at once
    // This computer's address differs from the PBX socket's, or the PBX's UDP
    // port changed: that socket takes them.
    bool EnderecoLocal = false;
    // Otherwise, the address differs from the station socket's: that one takes it.
    bool EnderecoEstacoes = false;
};

// This computer's address as each IP socket has taken it (the PBX's and the
// station network's).
struct TEnderecosSockets {
    QString Pabx;
    QString Estacoes;
};

namespace ConfiguracaoComunicacao {
inline const QString PerguntaPabx = QStringLiteral(
    "O endereço do Pabx foi alterado!\r\nÉ recomendável reiniciar o VEK para a conexão.\r\n\r\nDeseja reiniciar agora?");
inline const QString PerguntaLocal = QStringLiteral(
    "O endereço do IP Local/Portas foi alterado!\r\nPara continuar é necessário reiniciar o VEK.\r\n\r\nDeseja reiniciar agora?");
inline const QString PerguntaLocalEstacoes = QStringLiteral(
    "O endereço do IP Local/Porta foi alterado!\r\nPara continuar é necessário reiniciar o VEK.\r\n\r\nDeseja reiniciar agora?");
inline const QString PerguntaProtocolo = QStringLiteral(
    "Para alternar o protocolo de comunição é necessário salvar e reiniciar o VEK.\r\nDeseja continuar?");

// The values in force (TVek, the station settings, the modem, the IoT
// poller); the answering modem's monitor is this run's, on the link's Modem
// when there is one.
TValoresComunicacao Le(const TSequenciaModem* Modem = nullptr);
// Empty when the IoT interval is a usable count of seconds; otherwise why
// not. Every other value is stored as typed.
QString Valida(const TValoresComunicacao& Valores);
// Stores every value (after Valida).
void Grava(const TValoresComunicacao& Valores, TSequenciaModem* Modem = nullptr);
// Sockets: what the sockets have taken; none, the address Antes held.
TMudancasComunicacao Compara(const TValoresComunicacao& Antes, const TValoresComunicacao& Depois,
                             const std::optional<TEnderecosSockets>& Sockets = std::nullopt);

// "&Restaurar Padrão" of the pages "Serial" and "Rede".
void PadraoSerial(TValoresComunicacao& Valores, const QString& PrimeiraPorta);
void PadraoRede(TValoresComunicacao& Valores, const QString& IPLocal);
// "&Cancelar": the stored serial and modem values back into Valores; the
// other pages keep what they show.
void RestauraSerialEModem(TValoresComunicacao& Valores, const TValoresComunicacao& Guardados);
// The listen-only box changed.
void AplicaModoEscuta(TValoresComunicacao& Valores, bool ModoEscuta);

// Why the PBX detection cannot run (empty: it can); Aviso gets the notice of
// a computer with more than one address.
QString VerificaDeteccao(const TValoresComunicacao& Valores, const QStringList& IPsMaquina, QString& Aviso);
// The notice before connecting to the PBX over IP from an address that is
// none of this computer's (empty: no notice).
QString AvisoIPLocal(bool PabxIP, const QString& IPComputador, const QStringList& IPsMaquina);
}
