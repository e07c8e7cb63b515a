#pragma once
#include "Buffer.h"
#include "Recebimento.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>
#include <deque>
#include <map>
#include <memory>

#include <QStringList>
class QTimer;
class TControleLink;

// Base of the three links (PBX serial, PBX over IP, station network): a send
// queue whose head is written, waited for and retried, the receive assembly,
// and the shared trace. Subclasses write the bytes and format trace lines.
//
// One frame at a time: the next command leaves only after the previous one was
// written and, when it names an answer, answered or given up. Each try has its
// own deadline; frames that arrive meanwhile do not push it back.
//
// An answer carries nothing of the frame it answers. So when a head that was
// written more than once is answered, the answers its other copies may still
// bring (a PBX that answers later than the time-out answers every copy) are
// waited out before the next frame goes: they count as late answers, never as
// the next frame's. The wait ends when every copy was answered, or when none
// came for as long as the copies were apart and half a time-out more.
class TComunicacao {
public:
    static constexpr quint8 TipoEnviado = 0;
    static constexpr quint8 TipoRecebido = 1;
    static constexpr quint8 TipoErroChecksum = 2;
    static constexpr quint8 TipoErroTamanho = 3;
    static constexpr quint8 TipoErroTimeOut = 4;
    static constexpr quint8 TipoErroRecepcao = 5;
    static constexpr int MaximoLinhasLog = 3000;

    explicit TComunicacao(TControleLink& Controle);
    virtual ~TComunicacao();
    TComunicacao(const TComunicacao&) = delete;
    TComunicacao& operator=(const TComunicacao&) = delete;

    bool Ativo = false;
    QString OrigemRecebimento;
    TRecebimento Recepcao;
    std::deque<std::unique_ptr<TBuffer>> Fila;
    bool TimeOutAtivo = false;
    QStringList* LogComunicacao = nullptr;  // not owned, shared by the links
    int ContadorEnvios = 0;
    int IdLink = 1;                         // 1 station network (and serial), 2 PBX over IP
    bool ConexaoTCP = false;

    // The one entry of every command builder; the link owns the frame from
    // here on. In listen-only mode the frame is dropped and true answered. A
    // frame handed to a stopped link is dropped and false answered, so that it
    // cannot hold back the queue of the next connection.
    bool AdicionarBuffer(std::unique_ptr<TBuffer> Buffer);
    void EnviarBuffer(int Indice);
    // The port finished writing the head, the head's answer came, or a head is
    // to be dropped.
    void AposEnviarBuffer();
    TBuffer* BufferFila(int Indice) const;
    TBuffer* PrimeiroBuffer() const { return BufferFila(0); }
    // The head was written and waits for an answer of that opcode: a frame of
    // that opcode now answers it.
    bool AguardaResposta(quint8 Opcode) const;
    // Late answers to the copies of the head before may still come: the next
    // frame waits for them.
    bool EsperaAtrasadas() const { return atrasadasFaltam_ > 0; }
    // Whether the frame of that number is still queued (not yet answered,
    // given up or dropped).
    bool NaFila(quint64 Numero) const;
    // The answer time-out of the head ran out.
    void TrataTimeOut();

    // Receive assembly. Inicio: 0xFA on the PBX links, 0xFB on the station network.
    void RecebeByte(quint8 Valor, quint8 Inicio);
    void RecebeBytes(QByteArrayView Dados, quint8 Inicio);
    void LimpaRecebimento() { Recepcao.LimpaRecebimento(); }

    // Frames dropped after assembly: addressed to another station, or refused
    // by the link (AceitaQuadro).
    quint64 QuadrosRecusados() const { return recusados_; }
    // Frames lost to a wrong checksum since the link was made, and how many
    // of them by kind: opcode in the high byte, first data byte (a dump's
    // block) in the low one, so that a transfer can tell what it lost.
    quint64 QuadrosDanificados() const { return danificados_; }
    const std::map<quint16, quint64>& DanificadosPorTipo() const { return danificadosPorTipo_; }

    // Virtual operations.
    virtual void EnviaDadosPelaPorta(TBuffer& Buffer);
    virtual void SetaTimeOut();
    virtual void ParaTimeOut();
    virtual void PausaTimeOut();
    virtual void Ativar(bool Valor);
    virtual void AposAdicionarBuffer(TBuffer& Buffer);
    virtual void RegistraLog(const TBuffer* Buffer, quint8 Tipo);
    virtual void AposReceberBuffer(TBuffer& Buffer);
    virtual void AntesReceberBuffer(TBuffer& Buffer);

protected:
    virtual void AntesAtivar(bool Valor) {}
    virtual std::unique_ptr<TBuffer> CriaBuffer(quint8 Cabecalho, quint8 Opcode);
    void TrataBuffer(TBuffer& Buffer);
    void SinalizaEnvio();
    void SinalizaRecepcao();
    void VerificaResposta(const TBuffer& Buffer);
    // Whether a frame that arrived whole and intact is taken at all.
    virtual bool AceitaQuadro(const TBuffer& Buffer) { return true; }
    // The answer time-out in ms, and the timer that measures it (not owned).
    virtual int IntervaloTimeOut() const { return 1000; }
    QTimer* tmTimeOut = nullptr;
    // Puts the time-out back after a pause, with what is left of its deadline.
    void RetomaTimeOut();
    // Adds a line to the trace list.
    void AdicionaLinhaLog(const QString& Linha);
    // "hh:mm:ss:zzz" then every byte as two hex digits and a blank.
    static QString TextoBytes(const TBuffer& Buffer);

    TControleLink& Controle;

private:
    void AnalisaRecebimento(bool ChecksumValido);
    // The answered head went Copias times: its other copies' answers are waited for.
    void IniciaEsperaAtrasadas(quint8 Opcode);
    // A frame of that opcode came while they were waited for: one less.
    void RecebeAtrasada();
    void FimEsperaAtrasadas();

    QDeadlineTimer prazo_;
    // The head's copies: how many were written, when the last one went (ms,
    // monotonic) and the longest time between two of them.
    int copias_ = 0;
    qint64 ultimaCopia_ = 0;
    qint64 maiorIntervalo_ = 0;
    // The late answers still possible, their opcode, and the silence that
    // ends the wait for them.
    int atrasadasFaltam_ = 0;
    quint8 opcodeAtrasadas_ = 0;
    int silencioAtrasadas_ = 0;
    std::unique_ptr<QTimer> tmAtrasadas_;
    quint64 trocasCabeca_ = 0;   // counts heads removed, to notice a queue that moved
    quint64 recusados_ = 0;
    quint64 danificados_ = 0;
    std::map<quint16, quint64> danificadosPorTipo_;
};
