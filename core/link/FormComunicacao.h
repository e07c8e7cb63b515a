#pragma once
#include "ComunicacaoRede.h"
#include "ComunicacaoSerial.h"
#include "ControleLink.h"
#include "GanchosComunicacao.h"
#include "RotasQuadros.h"
#include "SequenciaModem.h"
#include "core/util/ContagemPeriodica.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <QSerialPort>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QDeadlineTimer>
#include <deque>
#include <memory>

// The hidden communication object: it owns the serial ports, the sockets (the
// station link's is read by the station messaging), the
// three links, the shared trace, the link state shown in the main window, the
// queue of answers sent after a pause and the router of the frames received.
// It starts and stops the link, says which link carries PBX commands, keeps
// the PBX clock and runs the modem sequence. The areas parent their own
// periodic checks to it, so that those run as long as it lives. One instance,
// owned by the program, which hands it to each area as it starts; the link
// commands (ComandosLink.h) send through it.
class TfrmComunicacao : public QObject, public TControleLink {
    Q_OBJECT
public:
    // Reads the settings of the global Vek, which must exist.
    explicit TfrmComunicacao(QObject* parent = nullptr);
    ~TfrmComunicacao() override;

    // Components.
    QSerialPort Serial;
    QSerialPort SerialM;
    QUdpSocket UDPSocket;
    QUdpSocket sockPabxUDP;
    QTcpSocket sockPabxTCP;
    QTimer tmDataHora, tmConectado, tmModem, tmUSBSerial, tmRecebendo, tmTX, tmRX, tmAtualizaIcone, tmTimeOutSerial,
        tmTimeOutUDP, tmTimeOutUDP2, tmPausaEnvioUDP, tmPausaEnvioUDP2, tmConexaoTCP, tmRespostas;

    // The links: station network (1), PBX over IP (2), PBX on the serial port.
    TComunicacaoRede ComunicacaoRede;
    TComunicacaoRede ComunicacaoPabxIP;
    TComunicacaoSerial ComunicacaoSerial;
    QStringList LogComunicacao;
    TSequenciaModem Modem;
    // What other parts of the program register here.
    TRotasQuadros Rotas;
    TGanchosComunicacao Ganchos;

    int ContadorDataHora = 0;           // minutes since the PBX clock was last set
    bool FalhaConexaoTCP = false;
    int NumeroDispositivosSeriais = 0;  // serial devices present when Serial last opened
    quint8 EstadoIcone = 0;
    // The settings window is looking for PBXes: datagrams from any address
    // are taken on the PBX socket and each sender is reported.
    bool DetectandoPabx = false;

    void IniciaComunicacao();
    void FinalizaComunicacao();
    TComunicacao& ComunicacaoPabx();

    // The link was lost under us (the serial device went away, the TCP peer
    // closed): it stops as the disconnect button stops it, with its notice,
    // and what waited on it fails. With AutoReconecta, tmReconecta then tries
    // to open it again every IntervaloReconexao ms until it opens.
    static constexpr int IntervaloReconexao = 5000;
    QTimer tmReconecta;
    void PerdaConexao(const QString& Motivo);
    void tmReconectaTimer();
    bool Reconectando() const { return reconectando_; }

    // TControleLink
    quint8 EstadoLink() const override { return estadoLink_; }
    void AtualizaEstado(quint8 Estado) override;
    void SinalizaTX() override;
    void SinalizaRX() override;
    void DespachaBuffer(TComunicacao& Link, TBuffer& Buffer) override;
    void QuadroEscrito(TComunicacao& Link, const TBuffer& Buffer) override;
    void AlternaConexao() override;
    bool ModoEscuta() const override;
    bool AutoReconecta() const override;
    int TimeOutSerial() const override;

    static QString TextoEstado(quint8 Estado);
    void SetaEstadoIcone(quint8 Estado);
    // Queues a frame on the PBX link Ms milliseconds from now (answers the
    // PBX takes only after a pause); answers waiting are dropped when the link
    // stops.
    void EnviaDepois(std::unique_ptr<TBuffer> Buffer, int Ms);
    void DescartaRespostasPendentes();
    int RespostasPendentes() const { return int(pendentes_.size()); }

    // An acknowledgement that no request waits for is normal here (the PBX
    // acknowledges frames sent without being followed, such as the answer
    // 0x9B to every caller number): counted by the opcode it answers and
    // traced once in IntervaloConfirmacoesAvulsas, with the count.
    static constexpr qint64 IntervaloConfirmacoesAvulsas = 60000;
    void ConfirmacaoAvulsa(quint8 Opcode);

    // Device names of the serial ports present, sorted.
    static void ListaPortasSeriais(QStringList& Lista);
    // Where the trace is saved when the link stops.
    static QString ArquivoLog();

    // Timer steps (each timer's action; public so that they can be driven).
    void tmDataHoraTimer();
    void tmConectadoTimer();
    void tmModemTimer();
    void tmUSBSerialTimer();
    void tmAtualizaIconeTimer();

signals:
    void EstadoAlterado(quint8 Estado, const QString& Texto);
    void LampadaTX(bool Acesa);
    void LampadaRX(bool Acesa);
    // The station link came up (when the communication starts) or went down.
    void RedeEstacoesAtiva(bool Ativa);
    void EstadoIconeAlterado(quint8 Estado);
    // A PBX answered while DetectandoPabx, or the TCP peer when asked.
    void PabxEncontrado(const QString& Endereco);
    // The PBX answered the connection a second ago (tmConectado): the areas
    // that read from it start, before the connection message is shown.
    void Conectado();

private:
    void ConfiguraComponentes();
    void SerialRxChar();
    void SerialMRxChar();
    void SerialTxEmpty(qint64);
    void sockPabxUDPDataAvailable();
    void sockPabxTCPRead();
    void sockPabxTCPConnect();
    void sockPabxTCPDisconnect();
    void FalhaTCP(const QString& Erro);
    void ConectaTCP();
    void AbreSerialM();
    void EscreveSerialM(const QByteArray& Dados);
    void RegistraSessaoRemota(bool Inicio);
    void SalvaLog();

    void EnviaPendentes();

    struct Pendente {
        QDeadlineTimer Quando;
        std::unique_ptr<TBuffer> Buffer;
    };
    std::deque<Pendente> pendentes_;
    QHash<quint8, TContagemPeriodica> confirmacoesAvulsas_;
    quint8 estadoLink_ = 0;
    bool sessaoRemota_ = false;
    void Reconectado();
    // Stops the reconnection, unless the link is being stopped because it was lost.
    void ParaReconexao();
    bool reconectando_ = false;
    bool mantemReconexao_ = false;
    bool perdaSerialPendente_ = false;
};
