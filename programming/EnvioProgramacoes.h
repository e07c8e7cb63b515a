#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class TListaProgs;
class TProgramacao;

// What sending and receiving the programming needs of the link and of the
// main window.
class TEnlaceProgramacao {
public:
    virtual ~TEnlaceProgramacao() = default;

    // 0 no link, 2 connected, 3-5 busy.
    virtual quint8 EstadoLink() const = 0;
    virtual void IniciaComunicacao() = 0;
    virtual void FinalizaComunicacao() = 0;
    // A packet through its end mark, opcode 0x92 or 0x9C; answer 0x83.
    virtual bool EnviaProgramacao(const QByteArray& Pacote, quint8 Opcode) = 0;
    virtual bool ReiniciaPabx() = 0;
    virtual bool CancelaProgramacao() = 0;
    virtual bool SolicitaProgramacoes() = 0;
    virtual bool PabxIP() const = 0;
    virtual bool SerialAberta() const = 0;
    // Closes the serial port; it opens again when the PBX's device is back.
    virtual void ReabreSerial() = 0;
    // The serial port is waiting to be opened again.
    virtual bool AguardandoSerial() const = 0;
    // The main window's connect/disconnect toggle.
    virtual void AlternaConexao() = 0;
    // The main window shows the link stopped, without a notice.
    virtual void MostraDesconectado() {}
    // Frames from the PBX lost to a wrong checksum so far, and how many by
    // kind (opcode << 8 | first data byte).
    virtual quint64 QuadrosDanificados() const { return 0; }
    virtual std::map<quint16, quint64> DanificadosPorTipo() const { return {}; }
    // Dump blocks received whole so far.
    virtual quint64 BlocosRecebidos() const { return 0; }
    // The packet last sent still waits in the link's queue: the link repeats
    // it by itself until it is answered or its tries are spent.
    virtual bool PacoteNaFila() const { return false; }
    // Frame Numero is the packet last sent.
    virtual bool UltimoPacote(quint64 Numero) const { (void)Numero; return false; }
    // How many times the link has written the packets sent here since
    // ZeraEscritas: every copy, each as often as the link repeated it.
    virtual int Escritas() const { return 0; }
    virtual void ZeraEscritas() {}
};

// The link of the program: the communication object and its commands.
class TEnlaceComunicacao : public TEnlaceProgramacao {
public:
    quint8 EstadoLink() const override;
    void IniciaComunicacao() override;
    void FinalizaComunicacao() override;
    bool EnviaProgramacao(const QByteArray& Pacote, quint8 Opcode) override;
    bool ReiniciaPabx() override;
    bool CancelaProgramacao() override;
    bool SolicitaProgramacoes() override;
    bool PabxIP() const override;
    bool SerialAberta() const override;
    void ReabreSerial() override;
    bool AguardandoSerial() const override;
    void AlternaConexao() override;
    void MostraDesconectado() override;
    quint64 QuadrosDanificados() const override;
    std::map<quint16, quint64> DanificadosPorTipo() const override;
    quint64 BlocosRecebidos() const override;
    bool PacoteNaFila() const override;
    bool UltimoPacote(quint64 Numero) const override;
    int Escritas() const override { return *escritas_; }
    void ZeraEscritas() override { *escritas_ = 0; }

    // What the PBX's acknowledgement of a packet sent here does, given the
    // packet's frame number; empty: the send window's sender takes it.
    std::function<void(quint64 Quadro)> Respondido;

private:
    std::optional<quint64> ultimoPacote_;
    // Shared with the requests of the frames, which may outlive this link.
    std::shared_ptr<int> escritas_ = std::make_shared<int>(0);
};

// What the receive box of a sending says when the programming will not be
// read back after it, or is to be asked for by hand once the PBX has
// restarted.
namespace RotuloRecebimentoEnvio {
inline const QString NaoRealizado = QStringLiteral("Recebimento não realizado");
inline const QString Manual = QStringLiteral("Receba as programações após o reinício");
}

// What the send/receive window shows.
struct TEstadoEnvio {
    enum Cor { Cinza, Azul, Verde };

    QString RotuloEnvio = QStringLiteral("Enviar Programações");
    Cor CorEnvio = Cinza;
    bool EnvioAtivo = false;            // the send labels are enabled
    int MaximoEnvio = 0;
    int PosicaoEnvio = 0;
    QString TotalEnviado = QStringLiteral("Total Enviado:");
    QString TempoEnvio;

    QString RotuloRecebimento = QStringLiteral("Receber Programações");
    Cor CorRecebimento = Cinza;
    bool RecebimentoAtivo = false;
    int MaximoRecebimento = 0;
    int PosicaoRecebimento = 0;
    QString TotalRecebido = QStringLiteral("Total Recebido:");
    QString TempoRecebimento;

    QString TempoTotal;
    bool OkHabilitado = false;
    bool CancelarHabilitado = true;
    bool FocoOk = false;
};

// Sending a change list one packet per acknowledgement, closing it with the
// end marker. A packet stays at the head of the list until the PBX
// acknowledged it: a sending that the link gives up leaves it there to be sent
// again.
//
// The desktop list goes from the send/receive window, which shows it: a packet
// left unanswered is sent again a few times, then the sending fails and says
// so; afterwards the PBX is restarted when the sending changed its board
// configuration, and its whole programming is received back with its progress.
// A receive that lost frames, or that stopped short of its end, is asked for
// once more, and when that happens again it is reported incomplete, naming the
// blocks lost.
//
// The web list goes without a window (ParaWeb): a packet every 50 ms tick at
// most, each acknowledgement recognised by its frame, the link repeating what
// is not answered; the sending stops when the link gives a packet up or stops.
class TEnvioProgramacoes : public QObject {
    Q_OBJECT
public:
    enum { ModoEnvio = 1, ModoRecebimento = 2, ModoCancelado = 3 };
    // Waits of tmOutEnvia for one packet left unanswered before the sending
    // fails (once the link no longer repeats it); a wait finding the link's
    // copy given up sends another.
    static constexpr int TentativasPacote = 4;
    // Receives asked again when one lost frames.
    static constexpr int RepeticoesRecebimento = 1;
    // A dump that has begun and brings nothing new for this long has stopped
    // (its end block lost, or the PBX stopped sending).
    static constexpr int EsperaQuadrosMs = 10000;

    // The desktop list, for the send/receive window.
    explicit TEnvioProgramacoes(TEnlaceProgramacao& Enlace, QObject* parent = nullptr);
    // The web list.
    static std::unique_ptr<TEnvioProgramacoes> ParaWeb(TEnlaceProgramacao& Enlace, QObject* parent = nullptr);
    // A cancel still waiting for its timer is sent now.
    ~TEnvioProgramacoes() override;

    // The instance that takes the acknowledgements, when there is one.
    static TEnvioProgramacoes* Ativo();

    int Modo = 0;
    bool ReiniciarPabx = false;
    int ContadorEspera = 0;
    QDateTime InicioTotal;
    QDateTime InicioEnvio;
    QDateTime InicioRecebimento;
    int IndiceEnvio = -1;
    bool ConfirmacaoRecebida = false;
    // Entries of the list when the sending began, the end marker not counted.
    int TotalEnvio = 0;
    bool Aberto = false;                // the window is on screen
    TEstadoEnvio Estado;

    QTimer tmEnvia;
    QTimer tmTempo;
    QTimer tmCancela;
    QTimer tmReset;
    QTimer tmOutEnvia;

    // Web: 1 sending, 3 finished (the whole list went); 0 before any sending
    // and after one that the link gave up, the rest of the list kept.
    quint8 EstadoWeb = 0;
    // Web: starts sending the list; false with the reason in Erro when the
    // link is down or busy.
    bool IniciaWeb(QString& Erro);
    // Web: an acknowledgement came for the link's frame Numero; true when that
    // is this sending's packet, which then leaves the list.
    bool ConfirmaQuadro(quint64 Numero);

    // The window was shown in a mode: starts the sending or the receiving.
    void Inicia(int NovoModo);
    // The PBX acknowledged: when sending, the next packet goes at once.
    void Confirmacao();
    // "Cancelar": the cancel command goes 1 s later.
    void Cancela();
    // The window closes.
    void Fecha();
    void PreparaReceberProgs();

    // Timer steps (public so that they can be driven).
    void tmEnviaTimer();
    void tmTempoTimer();
    void tmCancelaTimer();
    void tmResetTimer();
    void tmOutEnviaTimer();

signals:
    void Atualizado();

private:
    TEnvioProgramacoes(TEnlaceProgramacao& Enlace, TListaProgs& Lista, bool Web, QObject* parent);
    static QString tempoDesde(const QDateTime& inicio);
    // Web: the sending stops; what was not acknowledged stays on the list.
    void interrompeWeb();
    // The dump frames lost since this receive began, by block:
    // "ramal (0x30): 20".
    QStringList blocosPerdidos(int& Quantidade) const;
    void falhaEnvio();

    TEnlaceProgramacao& enlace_;
    TListaProgs& lista_;
    const bool web_;
    // The list entry of the packet in flight; 0 none.
    quint64 emEnvio_ = 0;
    int tentativas_ = 0;
    std::map<quint16, quint64> porTipoInicio_;
    quint64 blocosInicio_ = 0;
    int repeticoes_ = 0;
    // What the dump had brought at the last tick, and since when.
    int passoVisto_ = 0;
    quint64 danificadosVistos_ = 0;
    QDateTime ultimoQuadro_;
};
