/*
 * Implements the communication object. The constructor ties the three links to their sockets,
 * ports and timers, and ConfiguraComponentes connects each timer and device signal to its step,
 * most inside guard so that a failure is shown instead of leaving the event loop.
 * IniciaComunicacao and FinalizaComunicacao start and stop the links, and AlternaConexao toggles
 * through the main window's hook when one is registered. A lost link goes through PerdaConexao,
 * which may arm tmReconecta; reconectando_ and mantemReconexao_ decide whether the stop that
 * follows also stops that timer. Bytes received by the port and socket handlers go into the link
 * objects, which call DespachaBuffer back to route each frame through Rotas.
 */
#include "FormComunicacao.h"

#include "ComandosLink.h"
#include "ConfigRede.h"
#include "ParametrosSerial.h"
#include "PedidosPabx.h"
#include "RespostaConexao.h"
#include "core/state/Vek.h"
#include "core/util/TimerTarefa.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/AvisosUnicos.h"
#include "platform/Messages.h"
#include "pbx/ModeloPabx.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QSaveFile>
#include <QSerialPortInfo>
#include <utility>

Q_LOGGING_CATEGORY(lcLink, "vek.link")

namespace {
// The one alive: the link commands go through it.
TfrmComunicacao* ativa = nullptr;
} // namespace

// Null while no instance exists; otherwise the link that Vek->PabxIP selects at the moment of the
// call.
TComunicacao* ComunicacaoPabx()
{
    return ativa ? &ativa->ComunicacaoPabx() : nullptr;
}

// The station link is given no TCP socket (nullptr); the PBX-over-IP link gets both sockets. Each
// has its own pause and timeout timers.
TfrmComunicacao::TfrmComunicacao(QObject* parent)
    : QObject(parent),
      ComunicacaoRede(*this, 1, {&UDPSocket, nullptr, &tmPausaEnvioUDP, &tmTimeOutUDP}),
      ComunicacaoPabxIP(*this, 2, {&sockPabxUDP, &sockPabxTCP, &tmPausaEnvioUDP2, &tmTimeOutUDP2}),
      ComunicacaoSerial(*this, Serial, tmTimeOutSerial),
      Modem(Vek->Modem)
{
    // Set first, so that ComunicacaoPabx() and the link commands find this instance during the
    // rest of construction.
    ativa = this;
    ComunicacaoRede.EnderecoLocal = ConfigRede().IPComputador;
    ComunicacaoPabxIP.EnderecoLocal = ConfigRede().IPComputador;
    RegistraQuadrosEnlace(*this);
    // A failure here is shown with this prefix; the links' trace pointers are set first, so even a
    // failing configuration is traced.
    guard(QStringLiteral("Erro ao iniciar componentes de comunicação.\r\nErro: "), [this] {
        ComunicacaoRede.LogComunicacao = &LogComunicacao;
        ComunicacaoPabxIP.LogComunicacao = &LogComunicacao;
        ComunicacaoSerial.LogComunicacao = &LogComunicacao;
        ConfiguraComponentes();
        // Starts in state 0 and emits it, so the main window shows Desconectado before any
        // connection.
        AtualizaEstado(0);
        if (Vek->Conectar == 1) {
            // Once the start-up has registered the main window's toggle.
            QTimer::singleShot(0, this, [this] { AlternaConexao(); });
        }
        // State 0 is shown as icon 5 by tmAtualizaIconeTimer, and this also starts the icon
        // refresh.
        SetaEstadoIcone(0);
    });
}

// Stops the links while every field their handlers use is still alive; only then are the component
// signals cut.
TfrmComunicacao::~TfrmComunicacao()
{
    FinalizaComunicacao();
    // The components outlive some of the fields their handlers touch.
    for (QObject* c : std::initializer_list<QObject*>{&Serial, &SerialM, &UDPSocket, &sockPabxUDP, &sockPabxTCP})
        QObject::disconnect(c, nullptr, this, nullptr);
    // Done after the disconnect, so the closing no longer reaches sockPabxTCPDisconnect.
    sockPabxTCP.abort();
    // Cleared only while it still points here, so another instance that registered later stays
    // registered.
    if (ativa == this)
        ativa = nullptr;
}

// Sets each timer's interval and kind, then connects timers, ports, modem callbacks and sockets.
// It must run once, because each extra connect would run a handler twice.
void TfrmComunicacao::ConfiguraComponentes()
{
    auto umaVez = [](QTimer& t, int ms) {
        t.setSingleShot(true);
        t.setInterval(ms);
    };
    auto periodico = [](QTimer& t, int ms) {
        t.setSingleShot(false);
        t.setInterval(ms);
    };
    // tmDataHora first fires after 10 s; its step then stretches the interval to 60 s.
    periodico(tmDataHora, 10000);
    umaVez(tmConectado, 1000);
    periodico(tmModem, 200);
    periodico(tmUSBSerial, 1000);
    umaVez(tmRecebendo, 1000);
    umaVez(tmTX, 400);
    umaVez(tmRX, 200);
    periodico(tmAtualizaIcone, 1000);
    for (QTimer* t : {&tmTimeOutSerial, &tmTimeOutUDP, &tmTimeOutUDP2, &tmPausaEnvioUDP, &tmPausaEnvioUDP2})
        t->setSingleShot(true);
    umaVez(tmConexaoTCP, 6000);
    // Restarted by EnviaDepois and EnviaPendentes, each time for the answer at the front of the
    // queue.
    tmRespostas.setSingleShot(true);
    connect(&tmRespostas, &QTimer::timeout, this, [this] {
        guard(QStringLiteral("Erro na comunicação.\r\nErro: "), [this] { EnviaPendentes(); });
    });

    const std::pair<QTimer*, void (TfrmComunicacao::*)()> passos[] = {
        {&tmDataHora, &TfrmComunicacao::tmDataHoraTimer},
        {&tmConectado, &TfrmComunicacao::tmConectadoTimer},
        {&tmModem, &TfrmComunicacao::tmModemTimer},
        {&tmUSBSerial, &TfrmComunicacao::tmUSBSerialTimer},
    };
    for (const auto& [timer, passo] : passos) {
        // passo = passo copies the structured binding, which a C++17 lambda cannot capture
        // directly, and keeps it past the loop.
        connect(timer, &QTimer::timeout, this, [this, passo = passo] {
            // Nothing may leave a timer: a failure not contained below is shown.
            guard(QStringLiteral("Erro na comunicação.\r\nErro: "), [&] { (this->*passo)(); });
        });
    }
    // Only tmDataHora is started here; it runs whether or not a link is up, and its step checks
    // the state.
    tmDataHora.start();

    // Falls back to Conectado only if nothing else replaced state 4 in the meantime.
    connect(&tmRecebendo, &QTimer::timeout, this, [this] {
        if (estadoLink_ == 4)
            AtualizaEstado(2);
    });
    // A lamp stays lit 400 ms (TX) or 200 ms (RX) from its first signal, because SinalizaTX and
    // SinalizaRX never restart a running timer.
    connect(&tmTX, &QTimer::timeout, this, [this] { emit LampadaTX(false); });
    connect(&tmRX, &QTimer::timeout, this, [this] { emit LampadaRX(false); });
    connect(&tmAtualizaIcone, &QTimer::timeout, this, &TfrmComunicacao::tmAtualizaIconeTimer);

    // Transport timers.
    connect(&tmTimeOutSerial, &QTimer::timeout, this, [this] {
        guard(QStringLiteral("Erro na comunicação serial.\r\nErro: "), [this] {
            ComunicacaoSerial.TrataTimeOut();
            ComunicacaoSerial.RegistraLog(ComunicacaoSerial.PrimeiroBuffer(), TComunicacao::TipoErroTimeOut);
        });
    });
    connect(&tmTimeOutUDP, &QTimer::timeout, this, [this] {
        guard(QStringLiteral("Erro na comunicação de rede.\r\nErro: "), [this] { ComunicacaoRede.TrataTimeOut(); });
    });
    connect(&tmTimeOutUDP2, &QTimer::timeout, this, [this] {
        guard(QStringLiteral("Erro na comunicação de rede.\r\nErro: "), [this] {
            // A timeout of the IP link is ignored once the setting has switched to serial.
            if (Vek->PabxIP)
                ComunicacaoPabxIP.TrataTimeOut();
        });
    });
    connect(&tmPausaEnvioUDP, &QTimer::timeout, this, [this] {
        guard(QStringLiteral("Erro na comunicação de rede.\r\nErro: "), [this] { ComunicacaoRede.AposEnviarBuffer(); });
    });
    connect(&tmPausaEnvioUDP2, &QTimer::timeout, this, [this] {
        guard(QStringLiteral("Erro na comunicação de rede.\r\nErro: "), [this] { ComunicacaoPabxIP.AposEnviarBuffer(); });
    });
    // No answer to the TCP connect within 6 s counts as a failure, like a socket error.
    connect(&tmConexaoTCP, &QTimer::timeout, this,
            [this] { FalhaTCP(QStringLiteral("O PABX não respondeu à conexão.")); });

    // Serial ports.
    ComunicacaoSerial.AntesAbrir = [](QSerialPort& porta) { ParametrosSerial::Configura(porta, Vek->ParSerial); };
    // The device count when Serial opens; tmUSBSerialTimer reopens the port only when the count is
    // the same again.
    ComunicacaoSerial.AposAbrir = [this](QSerialPort&) {
        QStringList lista;
        ListaPortasSeriais(lista);
        NumeroDispositivosSeriais = int(lista.size());
    };
    connect(&Serial, &QSerialPort::readyRead, this, &TfrmComunicacao::SerialRxChar);
    connect(&Serial, &QSerialPort::bytesWritten, this, &TfrmComunicacao::SerialTxEmpty);
    connect(&Serial, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A device that went away (an adapter pulled out, the PBX restarted,
        // the other end of a pseudo-terminal closed) reports read or resource
        // errors until the port is closed; the loss is handled from the event
        // loop, not inside the port's own notifier.
        if ((e != QSerialPort::ResourceError && e != QSerialPort::ReadError) || !Serial.isOpen()
            || perdaSerialPendente_)
            return;
        // Set so that a burst of errors queues a single loss; the queued call clears it.
        perdaSerialPendente_ = true;
        QMetaObject::invokeMethod(this, [this] {
            perdaSerialPendente_ = false;
            // A stop in between may already have closed the port; then there is no loss to report.
            if (!Serial.isOpen())
                return;
            // The reason is read before the close, so the trace carries the device's error.
            const QString motivo = Serial.errorString();
            Serial.close();
            PerdaConexao(QStringLiteral("porta serial %1: %2").arg(Serial.portName(), motivo));
        }, Qt::QueuedConnection);
    });
    connect(&SerialM, &QSerialPort::readyRead, this, &TfrmComunicacao::SerialMRxChar);

    // Modem sequence.
    Modem.EscreveSerial = [this](const QByteArray& d) {
        if (Serial.isOpen())
            Serial.write(d);
    };
    Modem.EscreveSerialM = [this](const QByteArray& d) { EscreveSerialM(d); };
    // Once the modem call is up, the PBX connection is requested over it and the state becomes
    // Conectado.
    Modem.AoConectar = [this] {
        SolicitaConexao();
        AtualizaEstado(2);
        if (Modem.Monitorar)
            RegistraSessaoRemota(true);
    };
    Modem.AoFalhar = [this] { AtualizaEstado(6); };

    // Sockets.
    const auto enderecoPabx = [] {
        return TComunicacaoRede::EnderecoPabx{Vek->IPPabx, Vek->PortaPabx, Vek->PortaPabxTCP, Vek->UsarTCP};
    };
    ComunicacaoRede.LeEnderecoPabx = enderecoPabx;
    ComunicacaoPabxIP.LeEnderecoPabx = enderecoPabx;
    ComunicacaoPabxIP.AoConectarTCP = [this] { ConectaTCP(); };
    connect(&sockPabxUDP, &QUdpSocket::readyRead, this, &TfrmComunicacao::sockPabxUDPDataAvailable);
    connect(&sockPabxTCP, &QTcpSocket::readyRead, this, &TfrmComunicacao::sockPabxTCPRead);
    connect(&sockPabxTCP, &QTcpSocket::connected, this, &TfrmComunicacao::sockPabxTCPConnect);
    connect(&sockPabxTCP, &QTcpSocket::disconnected, this, &TfrmComunicacao::sockPabxTCPDisconnect);
    connect(&sockPabxTCP, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        LogComunicacao.append(QStringLiteral("Socket State:") + QString::number(int(s)));
    });
    connect(&sockPabxTCP, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Only an error while a connect is pending counts as a failure here.
        if (tmConexaoTCP.isActive())
            FalhaTCP(sockPabxTCP.errorString());
    });

    tmReconecta.setSingleShot(false);
    tmReconecta.setInterval(IntervaloReconexao);
    connect(&tmReconecta, &QTimer::timeout, this, [this] {
        guard(QStringLiteral("Erro na comunicação.\r\nErro: "), [this] { tmReconectaTimer(); });
    });
}

// Lost link and automatic reconnection ----------------------------------------

void TfrmComunicacao::PerdaConexao(const QString& Motivo)
{
    // Nothing to do when the link is stopped and no reconnection runs, so a second report of the
    // same loss ends here.
    if (estadoLink_ == 0 && !reconectando_)
        return;
    LogComunicacao.append(HoraAtualTexto() + QStringLiteral(": Conexão perdida: ") + Motivo);
    qCWarning(lcLink).noquote() << "conexão perdida:" << Motivo;
    const bool reconectar = Vek->ParSerial.AutoReconecta;
    // Started before the stop below, so the reconnection is already running when the link stops.
    if (reconectar && !tmReconecta.isActive()) {
        reconectando_ = true;
        tmReconecta.start(IntervaloReconexao);
    }
    // Held true across the stop, so the ParaReconexao inside it keeps tmReconecta running, then
    // restored. With AutoReconecta off it is false, and the stop ends any reconnection.
    const bool mantinha = mantemReconexao_;
    mantemReconexao_ = reconectar;
    if (estadoLink_ != 0) {
        // As the disconnect button: the link stops, the main window says so.
        // The timer started first keeps trying while that notice is up.
        guard(QStringLiteral("Erro na comunicação.\r\nErro: "), [this] { AlternaConexao(); });
    }
    // Without the main window, or when its toggle left something running.
    if (estadoLink_ != 0)
        FinalizaComunicacao();
    mantemReconexao_ = mantinha;
}

void TfrmComunicacao::ParaReconexao()
{
    // A stop caused by a lost link leaves tmReconecta running.
    if (mantemReconexao_)
        return;
    tmReconecta.stop();
    reconectando_ = false;
}

// Ends the reconnection once the connection has been asked for again, either from the timer step
// or from the TCP connect.
void TfrmComunicacao::Reconectado()
{
    tmReconecta.stop();
    reconectando_ = false;
    LogComunicacao.append(HoraAtualTexto() + QStringLiteral(": Reconectado"));
    if (Ganchos.AtualizaBotoesConexao)
        Ganchos.AtualizaBotoesConexao(false, false);
}

void TfrmComunicacao::tmReconectaTimer()
{
    // E.g. estadoLink_ 2 with reconectando_ false means the user connected by hand, so the timer
    // stops.
    if (!Vek->ParSerial.AutoReconecta || (estadoLink_ != 0 && !reconectando_)) {
        // Connected again by other means, or the setting went off.
        tmReconecta.stop();
        reconectando_ = false;
        return;
    }
    if (estadoLink_ != 0)
        return;   // a TCP connection in progress answers by itself
    // Only a VekError counts as "not back yet"; any other exception leaves the step and is shown
    // by the guard around this timer.
    try {
        if (Vek->PabxIP) {
            ComunicacaoPabxIP.ConexaoTCP = Vek->UsarTCP;
            ComunicacaoPabxIP.Ativar(true);
        } else {
            ComunicacaoSerial.Ativar(true);
        }
    } catch (const VekError& e) {
        // Not back yet: the next tick tries again, without a box each time.
        qCDebug(lcLink).noquote() << "reconexão:" << e.message();
        return;
    }
    SemFalhas([this] { ComunicacaoRede.Ativar(true); });
    // State 2 before the request, so that a tick during a pending TCP connect returns at the check
    // above and waits.
    AtualizaEstado(2);
    LogComunicacao.append(HoraAtualTexto() + QStringLiteral(": Reconectando"));
    if (Vek->PabxIP && Vek->UsarTCP) {
        // The connection is being made; its end decides (sockPabxTCPConnect, FalhaTCP).
        return;
    }
    // Serial or UDP has no connection step to wait for, so the request is sent and the
    // reconnection ends at once.
    SolicitaConexao();
    Reconectado();
}

// Start and stop ------------------------------------------------------------

void TfrmComunicacao::IniciaComunicacao()
{
    // Connected by hand: no reconnection goes on behind the user's back.
    ParaReconexao();
    const QString falha = QStringLiteral("Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: ");
    // In its own guard, apart from the PBX link below, so that a failure here does not keep the
    // PBX link from starting.
    guard(falha, [this] { ComunicacaoRede.Ativar(true); });
    // Other stations learn of this one and tell of themselves.
    if (ComunicacaoRede.Ativo)
        emit RedeEstacoesAtiva(true);
    guard(falha, [this] {
        if (Vek->PabxIP) {
            ComunicacaoPabxIP.ConexaoTCP = Vek->UsarTCP;
            ComunicacaoPabxIP.LogComunicacao = &LogComunicacao;
            ComunicacaoPabxIP.Ativar(true);
        } else {
            ComunicacaoSerial.Ativar(true);
        }
    });
    // Conectado is shown once the link is open, before any PBX answer.
    AtualizaEstado(2);
    if (Vek->ParSerial.ModoEscuta && Ganchos.AtualizaBotoesConexao)
        Ganchos.AtualizaBotoesConexao(false, true);
    // With a modem the state goes back to 1 and tmModem drives the sequence every 200 ms until
    // Modem.Estado reaches 4.
    if (Modem.Ativado() || Modem.Monitorar) {
        if (Modem.Ativado())
            AtualizaEstado(1);
        Modem.Log.clear();
        tmModem.setInterval(200);
        tmModem.start();
        if (Modem.Monitorar)
            AbreSerialM();
    }
}

void TfrmComunicacao::FinalizaComunicacao()
{
    // Used by every stop, the destructor included; the transport timers stop first, so that none
    // fires later against a closed link.
    ParaReconexao();
    for (QTimer* t : {&tmTimeOutSerial, &tmTimeOutUDP, &tmTimeOutUDP2, &tmPausaEnvioUDP, &tmPausaEnvioUDP2,
                      &tmConexaoTCP})
        t->stop();
    emit RedeEstacoesAtiva(false);
    guard(QStringLiteral("Erro ao finalizar a comunicação/rede.\r\nErro: "), [this] {
        ComunicacaoRede.Ativar(false);
        // The IP link also closes when it is still open after the setting changed to serial; the
        // serial link below likewise.
        if (Vek->PabxIP || ComunicacaoPabxIP.Ativo)
            ComunicacaoPabxIP.Ativar(false);
    });
    guard(QStringLiteral("Erro ao finalizar a comunicação/serial.\r\nErro: "), [this] {
        if (!Vek->PabxIP || ComunicacaoSerial.Ativo)
            ComunicacaoSerial.Ativar(false);
    });
    // Answers queued by EnviaDepois belong to the old connection and are dropped.
    DescartaRespostasPendentes();
    Modem.Estado = 0;
    tmModem.stop();
    if (sessaoRemota_)
        RegistraSessaoRemota(false);
    if (SerialM.isOpen())
        SerialM.close();
    AtualizaEstado(0);
    // The trace is written to disk at each stop.
    SalvaLog();
}

// Read again at each call, so after the setting changes the next command goes through the other
// link.
TComunicacao& TfrmComunicacao::ComunicacaoPabx()
{
    if (Vek->PabxIP)
        return ComunicacaoPabxIP;
    return ComunicacaoSerial;
}

// State, lamps, router ------------------------------------------------------

QString TfrmComunicacao::TextoEstado(quint8 Estado)
{
    // States 0 to 6 as the main window shows them; any other value gives an empty text.
    switch (Estado) {
    case 0: return QStringLiteral("Desconectado");
    case 1: return QStringLiteral("Conectando via Modem...");
    case 2: return QStringLiteral("Conectado");
    case 3: return QStringLiteral("Enviando ...");
    case 4: return QStringLiteral("Recebendo ...");
    case 5: return QStringLiteral("Esperando ...");
    case 6: return QStringLiteral("Erro!!");
    default: return {};
    }
}

void TfrmComunicacao::AtualizaEstado(quint8 Estado)
{
    estadoLink_ = Estado;
    emit EstadoAlterado(Estado, TextoEstado(Estado));
    // Only the first state 4 starts tmRecebendo, so state 4 reverts one second after it was first
    // entered; receives within that second do not extend it.
    if (Estado == 4 && !tmRecebendo.isActive())
        tmRecebendo.start(1000);
}

void TfrmComunicacao::SinalizaTX()
{
    if (tmTX.isActive())
        return;
    emit LampadaTX(true);
    tmTX.start(400);
}

void TfrmComunicacao::SinalizaRX()
{
    if (tmRX.isActive())
        return;
    emit LampadaRX(true);
    tmRX.start(200);
}

void TfrmComunicacao::DespachaBuffer(TComunicacao&, TBuffer& Buffer)
{
    // A frame with no route is only traced; the link carries on.
    if (!Rotas.Despacha(Buffer))
        qCDebug(lcLink, "frame 0x%02X has no handler", Buffer.Opcode);
}

void TfrmComunicacao::QuadroEscrito(TComunicacao& Link, const TBuffer& Buffer)
{
    // Only frames written to the PBX, by IP or serial, are reported by their number; station
    // frames are not.
    if (&Link != &ComunicacaoRede)
        PedidosPabx().Escreveu(Buffer.Numero);
}

void TfrmComunicacao::AlternaConexao()
{
    if (Ganchos.AlternaConexao) {
        Ganchos.AlternaConexao();
        return;
    }
    // Without the main window: stop a running link, start a stopped one.
    if (estadoLink_ != 0) {
        FinalizaComunicacao();
    } else {
        IniciaComunicacao();
        // Over TCP the request waits for the socket to connect (sockPabxTCPConnect); otherwise it
        // is sent now.
        if (!Vek->PabxIP || !Vek->UsarTCP)
            SolicitaConexao();
    }
}

bool TfrmComunicacao::ModoEscuta() const
{
    return Vek->ParSerial.ModoEscuta;
}

bool TfrmComunicacao::AutoReconecta() const
{
    return Vek->ParSerial.AutoReconecta;
}

int TfrmComunicacao::TimeOutSerial() const
{
    return Vek->ParSerial.TimeOut;
}

void TfrmComunicacao::SetaEstadoIcone(quint8 Estado)
{
    EstadoIcone = Estado;
    // The first tick comes after 1 s and the later ones every 2 s, since the step changes the
    // interval.
    tmAtualizaIcone.start(1000);
    tmAtualizaIconeTimer();
}

void TfrmComunicacao::tmAtualizaIconeTimer()
{
    tmAtualizaIcone.setInterval(2000);
    // 0 is shown as icon 5.
    if (EstadoIcone == 0)
        EstadoIcone = 5;
    emit EstadoIconeAlterado(EstadoIcone);
}

void TfrmComunicacao::EnviaDepois(std::unique_ptr<TBuffer> Buffer, int Ms)
{
    // Queue order is arrival order, not due time: a 500 ms answer queued after a 2000 ms one waits
    // for it, because EnviaPendentes sends only from the front.
    pendentes_.push_back({QDeadlineTimer(Ms), std::move(Buffer)});
    // Started only when idle, since a running timer already waits for the front entry.
    if (!tmRespostas.isActive())
        tmRespostas.start(int(qMax<qint64>(0, pendentes_.front().Quando.remainingTime())));
}

void TfrmComunicacao::ConfirmacaoAvulsa(quint8 Opcode)
{
    if (const int n = confirmacoesAvulsas_[Opcode].Conta(Clock::monotonicMs(), IntervaloConfirmacoesAvulsas))
        qCDebug(lcLink, "%d acknowledgement(s) of frame 0x%02X that nothing waits for (traced at most once a minute)",
                n, Opcode);
}

void TfrmComunicacao::DescartaRespostasPendentes()
{
    tmRespostas.stop();
    pendentes_.clear();
}

void TfrmComunicacao::EnviaPendentes()
{
    // Sends every due entry from the front in queue order; the first entry not yet due ends the
    // loop.
    while (!pendentes_.empty() && pendentes_.front().Quando.hasExpired()) {
        std::unique_ptr<TBuffer> b = std::move(pendentes_.front().Buffer);
        // Popped before EnviaPabx, so the entry is gone whatever the send does.
        pendentes_.pop_front();
        EnviaPabx(std::move(b));
    }
    // Rearmed for the new front entry; with an empty queue the timer stays stopped.
    if (!pendentes_.empty())
        tmRespostas.start(int(qMax<qint64>(0, pendentes_.front().Quando.remainingTime())));
}

void TfrmComunicacao::ListaPortasSeriais(QStringList& Lista)
{
    Lista.clear();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        Lista.append(info.systemLocation());
    Lista.sort();
}

QString TfrmComunicacao::ArquivoLog()
{
    const QString pasta = PastaDadosPrograma();
    return pasta + QStringLiteral("Logserial.txt");
}

void TfrmComunicacao::SalvaLog()
{
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // save keeps the previous trace.
    QSaveFile arquivo(ArquivoLog());
    if (!arquivo.open(QIODevice::WriteOnly))
        return;
    // The frames carry the passwords and keys that were programmed.
    if (!arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        arquivo.cancelWriting();
        return;
    }
    for (const QString& linha : std::as_const(LogComunicacao)) {
        // toLatin1 turns each character outside Latin-1 into '?'.
        arquivo.write(linha.toLatin1());
        arquivo.write("\r\n");
    }
    arquivo.commit();
}

// Timers ----------------------------------------------------------------------

void TfrmComunicacao::tmDataHoraTimer()
{
    // Each tick counts a minute. With SincronizarHora on and state 2, the clock is sent only after
    // more than 60 ticks, e.g. on the 61st, about an hour after the last setting.
    tmDataHora.setInterval(60000);
    ++ContadorDataHora;
    if (ContadorDataHora <= 60 || !Vek->ParSerial.SincronizarHora || estadoLink_ != 2)
        return;
    const bool janela = Ganchos.JanelaEnvioAberta && Ganchos.JanelaEnvioAberta();
    const bool chamadas = Ganchos.ChamadasEmAndamento && Ganchos.ChamadasEmAndamento() > 0;
    // A busy PBX (send window open or calls in progress) is retried every 10 s; the count stays
    // above 60, so the first free tick sends the clock.
    if (janela || chamadas) {
        tmDataHora.setInterval(10000);
        return;
    }
    ContadorDataHora = 0;
    EnviaDataHora();
}

void TfrmComunicacao::tmConectadoTimer()
{
    tmConectado.stop();
    const TRespostaConexao& c = UltimaConexao();
    QString texto = QStringLiteral("VEK Conectado ao PABX com Sucesso !\r\n\r\nPABX %1 - %2")
                        .arg(NomeModelo(c.Modelo), c.VersaoSoftware);
    if (c.VersaoProgramacoes == 4)
        texto += QStringLiteral(" (Interligação) ");
    emit Conectado();
    AvisaQuandoLivre(QStringLiteral("conexao"), texto);
}

void TfrmComunicacao::tmModemTimer()
{
    tmModem.setInterval(200);
    // Estado 4 ends the sequence: the timer stops, and SerialRxChar then passes the received bytes
    // to the PBX link.
    if (Modem.Estado == 4) {
        tmModem.stop();
        return;
    }
    Modem.Passo();
}

void TfrmComunicacao::tmUSBSerialTimer()
{
    tmUSBSerial.setInterval(1000);
    // Nothing to do while the PBX port is open or the IP link is in use.
    if (Serial.isOpen() || ComunicacaoPabxIP.Ativo)
        return;
    QStringList lista;
    ListaPortasSeriais(lista);
    // Retried only when as many devices are present as at the last open: e.g. 2 devices, then an
    // adapter pulled out gives 1, and the port waits until there are 2 again.
    if (lista.size() != NumeroDispositivosSeriais)
        return;
    ParametrosSerial::Configura(Serial, Vek->ParSerial);
    if (Serial.open(QIODevice::ReadWrite)) {
        Serial.setDataTerminalReady(false);
        Serial.setRequestToSend(false);
        Serial.clearError();
        // Stops once the port opens; after a failed open the next tick tries again.
        tmUSBSerial.stop();
    }
}

// Port events -------------------------------------------------------------

void TfrmComunicacao::SerialRxChar()
{
    guard(QStringLiteral("Erro na comunicação serial(SerialRxChar).\r\nErro: "), [this] {
        const QByteArray dados = Serial.readAll();
        if (dados.isEmpty())
            return;
        // Bytes go to the PBX link when there is no modem or its call is up (Estado 4); while
        // dialing they are modem replies and go to its log.
        if (!Modem.Ativado() || Modem.Estado == 4) {
            ComunicacaoSerial.OrigemRecebimento = QStringLiteral("PABX");
            ComunicacaoSerial.RecebeBytes(dados, TBuffer::CabecalhoCurto);
            // In monitor mode the PBX bytes are also copied to the monitor port.
            if (Modem.Monitorar && Modem.Estado == 4)
                EscreveSerialM(dados);
        } else {
            Modem.AdicionaLog(QString::fromLatin1(dados));
        }
    });
}

void TfrmComunicacao::SerialMRxChar()
{
    guard(QStringLiteral("Erro na comunicação serial(SerialMRxChar).\r\nErro: "), [this] {
        const QByteArray dados = SerialM.readAll();
        if (!Modem.Monitorar || dados.isEmpty())
            return;
        // Monitor bytes reach the PBX only once the modem call is up, and they light the TX lamp.
        if (Modem.Estado == 4) {
            if (Serial.isOpen())
                Serial.write(dados);
            SinalizaTX();
        } else {
            Modem.AdicionaLog(QString::fromLatin1(dados));
        }
    });
}

void TfrmComunicacao::SerialTxEmpty(qint64)
{
    // bytesWritten fires for each chunk; only a fully drained output buffer counts as the end of a
    // write.
    if (Serial.bytesToWrite() > 0)
        return;
    // True only during this AposEnviarBuffer call, so the link can tell that the call came from
    // the end of a write.
    ComunicacaoSerial.NoFimDeEscrita = true;
    guard(QStringLiteral("Erro na comunicação serial.\r\nErro: "), [this] { ComunicacaoSerial.AposEnviarBuffer(); });
    ComunicacaoSerial.NoFimDeEscrita = false;
}

void TfrmComunicacao::AbreSerialM()
{
    guard(QStringLiteral("Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: "), [this] {
        if (SerialM.isOpen())
            return;
        // A copy of the settings with the modem's port, so the PBX port's settings stay unchanged.
        TRParSerial parametros = Vek->ParSerial;
        parametros.Port = Modem.Porta;
        ParametrosSerial::Configura(SerialM, parametros);
        AbrePortaSerial(SerialM);
        SerialM.setDataTerminalReady(false);
        SerialM.setRequestToSend(false);
        SerialM.clearError();
    });
}

void TfrmComunicacao::EscreveSerialM(const QByteArray& Dados)
{
    if (SerialM.isOpen())
        SerialM.write(Dados);
}

void TfrmComunicacao::RegistraSessaoRemota(bool Inicio)
{
    sessaoRemota_ = Inicio;
    LogComunicacao.append(HoraAtualTexto()
                          + (Inicio ? QStringLiteral(": MODEM -> Sessão remota iniciada: ")
                                    : QStringLiteral(": MODEM -> Sessão remota encerrada: "))
                          + Modem.Porta);
}

void TfrmComunicacao::sockPabxUDPDataAvailable()
{
    guard(QStringLiteral("Erro na comunicação de rede.\r\nErro: "), [this] {
        while (sockPabxUDP.hasPendingDatagrams()) {
            // Each datagram is read up to TamanhoMaximo bytes; receiveDatagram drops the rest of a
            // longer one.
            const QNetworkDatagram d = sockPabxUDP.receiveDatagram(TBuffer::TamanhoMaximo);
            const QString origem = TComunicacaoRede::Texto(d.senderAddress());
            // Datagrams from this computer's own configured address are skipped.
            if (origem == ConfigRede().IPComputador)
                continue;
            // While detecting, each sender is reported and its datagram still goes to the link,
            // whatever its address.
            if (DetectandoPabx) {
                emit PabxEncontrado(origem);
            } else if (origem != Vek->IPPabx || d.senderPort() != Vek->PortaPabx) {
                // Only the configured PBX speaks on this socket.
                qCDebug(lcLink, "datagram from %s:%d dropped", qPrintable(origem), d.senderPort());
                continue;
            }
            ComunicacaoPabxIP.RecebeDados(d.data(), origem, true);
        }
    });
}

void TfrmComunicacao::ConectaTCP()
{
    FalhaConexaoTCP = false;
    // Already connected to the configured address and port: only the request is sent, and no new
    // connection is made.
    const bool ligado = sockPabxTCP.state() == QAbstractSocket::ConnectedState
                        && sockPabxTCP.peerName() == Vek->IPPabx && sockPabxTCP.peerPort() == Vek->PortaPabxTCP;
    if (ligado) {
        SolicitaConexao();
        return;
    }
    // Drops any connection to another address or port before the new attempt.
    sockPabxTCP.abort();
    // A local port of the system's choice: a fixed one is privileged here and
    // stays taken for a while after each connection.
    sockPabxTCP.connectToHost(Vek->IPPabx, quint16(Vek->PortaPabxTCP));
    tmConexaoTCP.start(6000);
}

void TfrmComunicacao::sockPabxTCPConnect()
{
    // Stops the 6 s connect watchdog, so FalhaTCP no longer fires.
    tmConexaoTCP.stop();
    LogComunicacao.append(QStringLiteral("Conectado via TCP/IP"));
    guard(QStringLiteral("Erro na comunicação de rede.\r\nErro: "), [] { SolicitaConexao(); });
    if (reconectando_)
        Reconectado();
}

void TfrmComunicacao::FalhaTCP(const QString& Erro)
{
    tmConexaoTCP.stop();
    sockPabxTCP.abort();
    FalhaConexaoTCP = true;
    if (reconectando_) {
        // Still away: stopped again without a box; the next tick tries again.
        LogComunicacao.append(HoraAtualTexto() + QStringLiteral(": Reconexão falhou: ") + Erro);
        // Held true so that this stop keeps tmReconecta running.
        mantemReconexao_ = true;
        FinalizaComunicacao();
        mantemReconexao_ = false;
        return;
    }
    Mensagens().error(QStringLiteral("Erro de comunicação serial/rede!\r\nErro: ") + Erro + QStringLiteral("\r\n")
                      + QStringLiteral("Verifique suas configurações de comunicação e tente novamente."));
    // A running link is then stopped as the button stops it, after the message.
    if (estadoLink_ != 0)
        guard(QStringLiteral("Erro na comunicação de rede.\r\nErro: "), [this] { AlternaConexao(); });
}

void TfrmComunicacao::sockPabxTCPDisconnect()
{
    LogComunicacao.append(QStringLiteral("Desconectado via TCP/IP"));
    sockPabxTCP.close();
    // A disconnect during a pending connect (tmConexaoTCP active) is left to FalhaTCP, and one
    // while the link is stopped is not a loss.
    if (ComunicacaoPabxIP.Ativo && estadoLink_ != 0 && !tmConexaoTCP.isActive())
        PerdaConexao(QStringLiteral("o PABX encerrou a conexão TCP"));
}

void TfrmComunicacao::sockPabxTCPRead()
{
    guard(QStringLiteral("Erro na comunicação de rede.\r\nErro: "), [this] {
        // A backlog larger than one frame's maximum is only traced; everything available is still
        // read.
        if (sockPabxTCP.bytesAvailable() > TBuffer::TamanhoMaximo)
            LogComunicacao.append(QStringLiteral("Pacote Longo"));
        const QByteArray dados = sockPabxTCP.readAll();
        const QString origem = TComunicacaoRede::Texto(sockPabxTCP.peerAddress());
        if (origem == ConfigRede().IPComputador)
            return;
        if (DetectandoPabx)
            emit PabxEncontrado(origem);
        ComunicacaoPabxIP.RecebeDados(dados, origem, false);
    });
}
