#pragma once
#include "core/link/Buffer.h"
#include "core/link/Recebimento.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <array>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TSimuladorPabx;
class TTrafegoSimulado;

// One way into the simulated PBX: a pseudo-terminal, a UDP socket or a TCP
// connection. It assembles what arrives into frames for the simulator and
// writes what the simulator sends. A channel may outlive its simulator (it
// then goes deaf).
class TCanalSimulador : public QObject {
    Q_OBJECT
public:
    TCanalSimulador(TSimuladorPabx& Simulador, quint8 Inicio, QObject* parent = nullptr);
    ~TCanalSimulador() override;

    virtual void Escreve(const QByteArray& Bytes) = 0;
    virtual QString Descricao() const = 0;
    // Whether the channel has somewhere to write to now.
    virtual bool Pronto() const { return true; }

    const TRecebimento& Recepcao() const { return recepcao_; }

protected:
    // Bytes that arrived; a datagram is assembled on its own.
    void Alimenta(QByteArrayView Dados, bool Datagrama);

    QPointer<TSimuladorPabx> sim_;

private:
    TRecebimento recepcao_;
    quint8 inicio_;
};

// What the simulated PBX says of itself.
struct TIdentidadePabx {
    quint8 Modelo = 0x23;
    quint8 VersaoMaior = 5;
    quint8 VersaoMenor = 15;
    quint16 Build = 100;
    quint16 VersaoProgramacoes = 1;
    bool Instalado = true;
};

// A command of the operator extension (0x97) as the PBX took it.
// The terminal command that starts or stops a broadcast.
constexpr quint8 AcaoDifusao = 47;

struct TComandoTerminalPabx {
    quint16 Ramal = 0;     // the station's extension index
    quint8 Acao = 0;
    QString Digitos;       // unpacked; for AcaoDifusao its byte ("1" start, "0" stop)
    bool operator==(const TComandoTerminalPabx&) const = default;
};

// The PBX side of the frame protocol. It answers the connection request
// (0x81), the installation check and the commands that want an acknowledgement
// (0x83), keeps the programming packets and the clock it is sent, hands out
// stored call tickets one per poll, answers memory reads (0xAB) from a
// simulated memory, keeps the operator extension's commands (0x97) and the
// voice chip's recording state (0xB1), and can be told to push any frame, to
// stay silent, to answer late, to skip requests or to corrupt what it sends.
// Other parts of the PBX (the programming dump) plug in through Registra.
class TSimuladorPabx : public QObject {
    Q_OBJECT
public:
    explicit TSimuladorPabx(QObject* parent = nullptr);
    ~TSimuladorPabx() override;

    TIdentidadePabx Identidade;
    bool Silencioso = false;        // answers nothing
    int AtrasoMs = 0;               // answers this late
    int IgnorarProximos = 0;        // the next requests go unanswered
    int CorromperProximos = 0;      // the next frames sent carry a wrong checksum
    // Only frames whose bytes from the opcode on start with this count and
    // are corrupted (empty: every frame).
    QByteArray CorromperPrefixo;
    // Bit rate of an emulated serial line: answers leave when the request and
    // the answer would have crossed it. 0: no line emulated.
    int Baud = 0;
    // Where the time of the exchanges goes, for the benchmarks: the answers
    // written, how much later than planned they left in all (this simulator's
    // own delay: its timer waking late), and for each request that came after
    // an answer with nothing else pending, the time from writing that answer
    // to reading the request (the other side's turnaround, both crossings of
    // the port included).
    struct TTempos {
        qint64 Respostas = 0;
        qint64 AtrasoNs = 0;
        qint64 Voltas = 0;
        qint64 VoltaNs = 0;
    };
    TTempos Tempos;
    void ZeraTempos();

    // What came in: every intact frame, the checksum failures, the programming
    // packets (opcode and payload from byte 3), the clock last set.
    QList<QByteArray> Recebidos;
    int ErrosChecksum = 0;
    QList<QByteArray> Programacoes;
    QDateTime Relogio;
    // The PBX's own clock, which times its tickets and the dump's clock
    // block: it runs on by elapsed time (Clock::monotonicMs), so a step of the
    // computer's clock leaves it alone; it starts on the program's clock, is
    // put Segundos from it by DefineDesvio and is set by the program (0x82).
    QDateTime AgoraPabx();
    void DefineDesvio(int Segundos);
    // Call tickets stored in the PBX (payload after the count byte).
    std::deque<QByteArray> BilhetesGuardados;
    // Tickets handed out so far, and the requests for them (0xAD) taken up
    // (not those left unanswered by "silencio" or "ignorar").
    quint64 BilhetesEntregues = 0;
    quint64 PedidosBilhetes = 0;
    // What was keyed through the operator extension, in order.
    QList<TComandoTerminalPabx> ComandosTerminal;
    // Broadcast: the extensions that receive it (reached at once when it
    // starts) and its state, 1 running or 0 ended, as reported (0x99, 139).
    QList<quint16> RamaisDifusao;
    quint8 EstadoDifusao = 0;
    QByteArray DadosDifusao() const;
    // Voice chip: every record command in order (a slot, or 255 to stop) and
    // the slot being recorded now (-1: none).
    QList<quint8> ComandosISD;
    int GravandoISD = -1;
    // Requests refused as malformed, one line each (also on the warning log).
    QStringList Rejeitados;
    // Live traffic: the trunk states last pushed (0x95), door actuations
    // received (door phone, output) and whether they are refused (no answer).
    std::array<quint8, 16> EstadoTroncos{};
    QList<QPair<quint8, quint8>> AcionamentosPortas;
    bool RecusaPortas = false;
    // Calls cut by Vek (0xA2): the extensions, in order; a cut not refused is
    // confirmed and the extension hangs up.
    QList<quint16> Cortes;
    bool RecusaCortes = false;

    // The data of an extension state frame (bytes 3 to 17).
    static QByteArray DadosEstadoRamal(quint16 Ramal, quint8 Estado, quint8 SubEstado, quint8 Linha, quint16 RamalA,
                                       quint8 Modo = 0, quint8 CodigoPessoal = 255);
    // An extension state (opcode: the terminal code for the operator's own
    // extension, 0x96 for any other).
    void EmpurraEstadoRamal(quint8 Opcode, quint16 Ramal, quint8 Estado, quint8 SubEstado, quint8 Linha,
                            quint16 RamalA, quint8 Modo = 0);
    // Every trunk state (0x95), after setting one.
    void EmpurraTronco(quint8 Tronco, quint8 Estado);
    // Extension index i is numbered PrimeiroRamal + i (in the tickets' logical numbers).
    static constexpr int PrimeiroRamal = 200;
    // A stored call ticket: kind 0 outgoing, 1 internal (Numero: the other
    // extension's index), 252 incoming; the payload after the count byte.
    static QByteArray Bilhete(quint8 Tipo, quint16 Ramal, quint8 Tronco, const QString& Numero, bool NaoAtendida,
                              const QDateTime& Inicio, int DuracaoSegundos);

    // The calls on the trunks, with their tickets.
    TTrafegoSimulado& Trafego() { return *trafego_; }
    // The states of the extensions and trunks as last reported, reported
    // again to a station that connects (0xA8): what changed while nobody
    // listened is told then, not lost.
    void ReportaEstados();

    static constexpr int MensagensISD = 54;
    static constexpr quint8 PararISD = 255;
    // The memory read answer echoes the five request bytes before the data;
    // a short frame holds 250 data bytes.
    static constexpr int MaximoLeituraMemoria = 255 - TBuffer::TamanhoMinimoCurto - 5;
    // The 64 KiB the memory reads see (wrapping past the last address):
    // untouched bytes hold PadraoMemoria of their address.
    void GravaMemoria(quint16 Endereco, QByteArrayView Bytes);
    static quint8 PadraoMemoria(quint16 Endereco) { return quint8(Endereco + 3 * (Endereco >> 8)); }

    // Answer of an opcode; replaces the built-in one.
    using Resposta = std::function<void(const TBuffer& Pedido, TCanalSimulador& Canal)>;
    void Registra(quint8 Opcode, Resposta Tratador);

    // An answer to a request that came through Canal (late, paced, or not at
    // all as told); TamanhoPedido counts the request's bytes for the line.
    void Responde(TCanalSimulador& Canal, quint8 Opcode, const QByteArray& Dados, int TamanhoPedido);
    // A frame pushed now to every channel.
    void Empurra(quint8 Opcode, const QByteArray& Dados);
    void EmpurraEstendido(quint8 Opcode, const QByteArray& Dados, const QString& Origem, const QString& Destino);
    void EmpurraBruto(const QByteArray& Bytes);

    static QByteArray MontaQuadro(quint8 Opcode, QByteArrayView Dados);
    static QByteArray MontaQuadroEstendido(quint8 Opcode, QByteArrayView Dados, const QString& Origem,
                                           const QString& Destino);

    const std::vector<TCanalSimulador*>& Canais() const { return canais_; }

    // Called by the channels.
    void TrataQuadro(const QByteArray& Quadro, TCanalSimulador& Canal);
    void TrataErroChecksum() { ++ErrosChecksum; }
    void Anexa(TCanalSimulador* Canal);
    void Desanexa(TCanalSimulador* Canal);

signals:
    void QuadroRecebido(const QByteArray& Quadro);

private:
    struct Saida {
        QByteArray Bytes;
        QPointer<TCanalSimulador> Canal;
        qint64 Quando;   // ns, monotonic
    };
    void RegistraRespostasPadrao();
    void Rejeita(const TBuffer& Pedido, const QString& Motivo);
    void Agenda(Saida s);
    void Escreve(TCanalSimulador& Canal, QByteArray Bytes);
    void EscreveResposta(Saida& s, qint64 Agora);
    void Despeja();
    void ArmaRelogio();
    qint64 TempoLinha(int Bytes) const;

    std::map<quint8, Resposta> respostas_;
    std::vector<quint8> memoria_;
    std::vector<TCanalSimulador*> canais_;
    std::deque<Saida> saidas_;
    qint64 linhaLivre_ = 0;       // when the emulated line is free again
    qint64 ultimaResposta_ = 0;   // when the last answer was written, until a request follows it
    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> notificador_;
    std::unique_ptr<TTrafegoSimulado> trafego_;
    QDateTime baseRelogio_;
    qint64 baseMonotonica_ = 0;
    std::map<quint16, std::pair<quint8, QByteArray>> estadosRamais_;
    bool troncosReportados_ = false;
};
