/*
 * Moves the communication dialog's values between TValoresComunicacao and where they are kept: the
 * serial, PBX and modem fields in Vek, the network settings from ConfigRede, the station link's
 * settings from the messaging service, the modem sequence passed in, and the lock settings loaded
 * through TConfIoTFechadura. Le and Grava convert between the dialog's units and the stored ones.
 * A stored value that is not a whole multiple of its unit comes back rounded down. Compara tells
 * the caller which sockets or restart questions a stored change calls for. The Padrao, Restaura
 * and Aplica helpers only edit the values held by the dialog.
 */
#include "ConfiguracaoComunicacao.h"

#include "core/app/Servicos.h"
#include "core/link/ConfigRede.h"
#include "core/link/SequenciaModem.h"
#include "core/link/ParametrosSerial.h"
#include "core/state/Vek.h"

namespace ConfiguracaoComunicacao {

namespace {

// The service, its read keys and the freshness go back as they were read.
TConfIoTFechadura confFechadura(const TValoresComunicacao& v)
{
    // Only the channel is trimmed; the keys go back exactly as they stand in v.
    TConfIoTFechadura f;
    f.MonitorarFechadura = v.IoTFechadura;
    f.CanalFechadura = v.CanalFechadura.trimmed();
    f.ChaveFechadura = v.ChaveFechadura;
    f.ChavePonto = v.ChavePonto;
    f.Servidor = v.ServidorIoT;
    f.ValidadeSegundos = v.ValidadeIoT;
    return f;
}

// The station link's settings the messaging keeps; without the messaging in
// the build, a copy that starts on the defaults each time.
TConfigEstacao& configEstacao()
{
    // With the accessor present, reads and writes reach the messaging service's live settings.
    // Otherwise whatever Grava writes into the static is lost at the next call.
    if (const auto& c = Servicos().Mensagens.ConfigEstacao)
        return c();
    static TConfigEstacao semMensagens;
    semMensagens = TConfigEstacao{};
    return semMensagens;
}

} // namespace

TValoresComunicacao Le(const TSequenciaModem* Modem)
{
    TValoresComunicacao v;
    const TRParSerial& s = Vek->ParSerial;
    // Ports named on a Windows machine ("COM3") show as this machine's device.
    v.Porta = ParametrosSerial::NomePorta(s.Port);
    v.Velocidade = s.BaudRate;
    v.BitsParada = s.StopBits;
    v.BitsDados = s.DataBits;
    v.Paridade = s.Parity;
    // Milliseconds shown in 100 ms steps: 950 reads as 9 and, if stored back, becomes 900.
    v.TimeOut = s.TimeOut / 100;
    v.Tentativas = int(s.Tentativas);
    v.AutoReconecta = s.AutoReconecta;
    v.SincronizarHora = s.SincronizarHora;
    v.ModoEscuta = s.ModoEscuta;
    v.PabxIP = Vek->PabxIP;
    const TConfigRede& rede = ConfigRede();
    const TConfigEstacao& estacao = configEstacao();
    v.IPComputador = rede.IPComputador;
    v.IPDinamicoLocal = estacao.IPDinamicoLocal;
    v.IPServidor = estacao.IPServidor;
    v.IPDinamicoServidor = estacao.IPDinamicoServidor;
    v.PortaUDP = rede.PortaUDP;
    v.IPBroadCast = rede.IPBroadCast;
    // TimeOutUDP is shown in 100 ms steps and PausaEnvioUDP in 10 ms steps; the integer division
    // drops any remainder.
    v.TimeOutUDP = rede.TimeOutUDP / 100;
    v.PausaEnvioUDP = rede.PausaEnvioUDP / 10;
    v.ForcarBroadCast = rede.ForcarBroadCast;
    v.PortaShocket = estacao.PortaShocket;
    v.IPPabx = Vek->IPPabx;
    v.PortaPabx = Vek->PortaPabx;
    v.PortaPabxTCP = Vek->PortaPabxTCP;
    v.UsarTCP = Vek->UsarTCP;
    v.ModemAtivado = Vek->Modem.Ativado;
    v.NumeroModem = Vek->Modem.Numero;
    v.ComandosModem = Vek->Modem.Comandos;
    // Without a modem sequence the monitor and its port keep the struct's defaults: off and empty.
    if (Modem) {
        v.MonitorarModem = Modem->Monitorar;
        v.PortaModem = ParametrosSerial::NomePorta(Modem->Porta);
    }
    v.IoTAtivo = Vek->IoT.Ativo;
    v.IoTPonto = Vek->IoT.MonitorarPonto;
    v.CanalPonto = Vek->IoT.CanalPonto;
    // Kept in ms and shown as whole seconds in text: 30000 shows as "30" and 1500 as "1".
    v.IntervaloIoT = QString::number(Vek->IoT.IntervaloTempo / 1000);
    TConfIoTFechadura f;
    // The lock settings are loaded from their own store on each read, not taken from Vek.
    f.Carrega();
    v.IoTFechadura = f.MonitorarFechadura;
    v.CanalFechadura = f.CanalFechadura;
    v.ChaveFechadura = f.ChaveFechadura;
    v.ChavePonto = f.ChavePonto;
    v.ServidorIoT = f.Servidor;
    v.ValidadeIoT = f.ValidadeSegundos;
    return v;
}

QString Valida(const TValoresComunicacao& v)
{
    // Stored in milliseconds as the poll timer's interval: a count of
    // seconds, at least one, whose milliseconds fit.
    bool ok = false;
    // " 45 " trims to 45 and passes, while "0", "-3" and "abc" fail. The top value, 86400, becomes
    // 86,400,000 ms, which fits an int.
    const int segundos = v.IntervaloIoT.trimmed().toInt(&ok);
    if (!ok || segundos < 1 || segundos > 86400)
        return QStringLiteral("O intervalo de comandos IoT deve ser um número de segundos entre 1 e 86400.");
    return {};
}

void Grava(const TValoresComunicacao& v, TSequenciaModem* Modem)
{
    TRParSerial& s = Vek->ParSerial;
    s.Port = v.Porta.trimmed();
    // The combo indices are kept as single bytes in the serial record.
    s.BaudRate = quint8(v.Velocidade);
    s.StopBits = quint8(v.BitsParada);
    s.DataBits = quint8(v.BitsDados);
    s.Parity = quint8(v.Paridade);
    s.TimeOut = v.TimeOut * 100;
    s.Tentativas = quint32(v.Tentativas);
    s.AutoReconecta = v.AutoReconecta;
    s.SincronizarHora = v.SincronizarHora;
    s.ModoEscuta = v.ModoEscuta;
    Vek->PabxIP = v.PabxIP;
    Vek->UsarTCP = v.UsarTCP;
    Vek->Modem.Ativado = v.ModemAtivado;
    Vek->Modem.Numero = v.NumeroModem.trimmed();
    Vek->Modem.Comandos = v.ComandosModem;
    if (Modem) {
        Modem->Monitorar = v.MonitorarModem;
        Modem->Porta = v.PortaModem.trimmed();
    }
    Vek->IPPabx = v.IPPabx;
    Vek->PortaPabx = v.PortaPabx;
    Vek->PortaPabxTCP = v.PortaPabxTCP;
    TConfigRede& rede = ConfigRede();
    TConfigEstacao& estacao = configEstacao();
    // With a dynamic local address the typed one is not stored, and the address in force stays in
    // ConfigRede.
    if (!v.IPDinamicoLocal)
        rede.IPComputador = v.IPComputador;
    estacao.IPServidor = v.IPServidor;
    estacao.IPDinamicoServidor = v.IPDinamicoServidor;
    estacao.IPDinamicoLocal = v.IPDinamicoLocal;
    rede.PortaUDP = v.PortaUDP;
    estacao.PortaShocket = v.PortaShocket;
    rede.IPBroadCast = v.IPBroadCast;
    rede.ForcarBroadCast = v.ForcarBroadCast;
    rede.TimeOutUDP = v.TimeOutUDP * 100;
    rede.PausaEnvioUDP = v.PausaEnvioUDP * 10;
    Vek->IoT.Ativo = v.IoTAtivo;
    Vek->IoT.MonitorarPonto = v.IoTPonto;
    Vek->IoT.CanalPonto = v.CanalPonto.trimmed();
    // The text is parsed again here; only Valida guarantees it is a number, since a failed toInt
    // gives 0 ms.
    Vek->IoT.IntervaloTempo = v.IntervaloIoT.trimmed().toInt() * 1000;
    // SalvaAjustes receives the lock settings as they were stored before this save, along with the
    // new ones.
    TConfIoTFechadura anterior;
    anterior.Carrega();
    confFechadura(v).SalvaAjustes(anterior);
    // The IoT poller reloads its settings only when the records service provides the hook.
    if (Servicos().Registros.RecarregaConfIoT)
        Servicos().Registros.RecarregaConfIoT();
}

TMudancasComunicacao Compara(const TValoresComunicacao& a, const TValoresComunicacao& d,
                             const std::optional<TEnderecosSockets>& Sockets)
{
    TMudancasComunicacao m;
    // The PBX address counts only with IP and TCP both on, so changing IPPabx in UDP mode reports
    // nothing.
    m.EnderecoPabx = d.PabxIP && d.UsarTCP && (a.IPPabx != d.IPPabx || a.PortaPabxTCP != d.PortaPabxTCP);
    m.PortaEstacoes = a.PortaUDP != d.PortaUDP;
    // A dynamic address is not stored: the one in force stays.
    const QString ip = d.IPDinamicoLocal ? a.IPComputador : d.IPComputador;
    const TEnderecosSockets s = Sockets.value_or(TEnderecosSockets{a.IPComputador, a.IPComputador});
    m.EnderecoLocal = ip != s.Pabx || a.PortaPabx != d.PortaPabx;
    // EnderecoEstacoes is set only when EnderecoLocal is not, so at most one of the two is true.
    m.EnderecoEstacoes = !m.EnderecoLocal && ip != s.Estacoes;
    return m;
}

void PadraoSerial(TValoresComunicacao& v, const QString& PrimeiraPorta)
{
    v.Porta = PrimeiraPorta;
    // These are combo indices, not raw values; TimeOut 5 stores as 500 ms.
    v.Velocidade = 6;
    v.BitsParada = 0;
    v.BitsDados = 3;
    v.Paridade = 0;
    v.TimeOut = 5;
    v.Tentativas = 3;
    v.AutoReconecta = false;
    v.SincronizarHora = true;
    v.ModoEscuta = false;
}

void RestauraSerialEModem(TValoresComunicacao& v, const TValoresComunicacao& g)
{
    v.Porta = g.Porta;
    v.Velocidade = g.Velocidade;
    v.BitsParada = g.BitsParada;
    v.BitsDados = g.BitsDados;
    v.Paridade = g.Paridade;
    v.TimeOut = g.TimeOut;
    v.Tentativas = g.Tentativas;
    v.AutoReconecta = g.AutoReconecta;
    v.SincronizarHora = g.SincronizarHora;
    v.ModoEscuta = g.ModoEscuta;
    v.ModemAtivado = g.ModemAtivado;
    v.NumeroModem = g.NumeroModem;
    v.ComandosModem = g.ComandosModem;
    v.MonitorarModem = g.MonitorarModem;
    v.PortaModem = g.PortaModem;
}

void PadraoRede(TValoresComunicacao& v, const QString& IPLocal)
{
    v.PortaUDP = 5378;
    v.PortaPabx = 5377;
    v.PortaPabxTCP = 88;
    v.UsarTCP = false;
    v.IPBroadCast = QStringLiteral("255.255.255.255");
    v.TimeOutUDP = 10;
    v.PausaEnvioUDP = 20;
    v.ForcarBroadCast = false;
    v.PortaShocket = 51;
    v.IPComputador = IPLocal;
    v.IPDinamicoLocal = true;
}

void AplicaModoEscuta(TValoresComunicacao& v, bool ModoEscuta)
{
    v.ModoEscuta = ModoEscuta;
    // The tries box cannot go below 1.
    v.Tentativas = ModoEscuta ? 1 : 3;
    // Reconnection is switched on in both modes.
    v.AutoReconecta = true;
    v.SincronizarHora = !ModoEscuta;
}

QString VerificaDeteccao(const TValoresComunicacao& v, const QStringList& IPsMaquina, QString& Aviso)
{
    Aviso.clear();
    // The checks run in order; the notice about several interfaces is set even when a later check
    // refuses.
    if (!v.PabxIP)
        return QStringLiteral("Para detectar o PABX na rede é necessário ativar a opção \"Comunicar com PABX usando IP\"");
    if (IPsMaquina.size() > 1)
        Aviso = QStringLiteral("Existe mais de uma interface de rede neste computador. Verifique se a interface/IP esta "
                               "correta.");
    if (v.UsarTCP)
        return QStringLiteral("A função de detectar o PABX só opera em modo UDP. Desative a opcao Usar TCP para detectar "
                              "o PABX\"");
    // With a dynamic local address the typed address is not checked against this machine's
    // addresses.
    if (!v.IPDinamicoLocal && !IPsMaquina.contains(v.IPComputador))
        return QStringLiteral("O IP Local esta configurado incorretamente, verifique a configuração ou utilize IP "
                              "Dinamico\"");
    return {};
}

QString AvisoIPLocal(bool PabxIP, const QString& IPComputador, const QStringList& IPsMaquina)
{
    if (!PabxIP || IPsMaquina.contains(IPComputador.trimmed()))
        return {};
    return QStringLiteral("O IP Local parece estar configurado incorretamente, verifique a configuração ou utilize IP "
                          "Dinâmico\"");
}

} // namespace ConfiguracaoComunicacao
