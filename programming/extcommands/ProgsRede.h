#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QtGlobal>
#include <array>

// The PBX's own network interface (code 148) and the IoT key packet (code
// 10). These builders copy what they sent into the live record whatever the
// web flag: the network changes at once, also when the editor cancels.
void EfeProgRedeAtivacao(TContextoComandos& C, quint8 Web);
void EfeProgRedeDHCP(TContextoComandos& C, quint8 Web);
void EfeProgRedeIP(TContextoComandos& C, quint8 Web);
void EfeProgRedeMascara(TContextoComandos& C, quint8 Web);
void EfeProgRedeGateway(TContextoComandos& C, quint8 Web);
void EfeProgRedeLogServer(TContextoComandos& C, quint8 Web);
void EfeProgRedePortaUDP(TContextoComandos& C, quint8 Web);
void EfeProgRedePortaTCP(TContextoComandos& C, quint8 Web);
void EfeProgRedePortaHTTP(TContextoComandos& C, quint8 Web);
void EfeProgChaveIoT(TContextoComandos& C, quint8 Web);

// The IoT key packet: code 10, up to 19 key characters zero-filled, the paid
// flag and the end mark. A key that does not fit is refused.
QByteArray PacoteChaveIoT(const QString& Chave, quint8 ContaPaga);

enum class EnderecoRede { IP, Mascara, Gateway, LogServer };
enum class PortaRede { UDP, TCP, HTTP };

// An address typed as four groups separated by "." ("192.168.000.010"); a
// group that is not a number or lies above 255 is refused (VekError).
std::array<quint8, 4> LeEnderecoIP(const QString& Texto);
// A port typed in decimal; not a number or above 65535 is refused.
quint16 LePorta(const QString& Texto);
// "%3.3u" octets joined by "." as the page shows them.
QString FormataEnderecoIP(const std::array<quint8, 4>& Octetos);

// Leaving an address or port field: the typed text is checked, and when it
// differs from the stored value it is stored and its packet queued (web flag
// 0). A refused text shows its error and changes nothing; false then.
bool AplicaEnderecoRede(TContextoComandos& C, EnderecoRede Qual, const QString& Texto);
bool AplicaPortaRede(TContextoComandos& C, PortaRede Qual, const QString& Texto);
// The billing port shown beside the TCP port.
inline int PortaBilhetagem(quint16 PortaTCP) { return PortaTCP + 10; }
