#pragma once
#include "platform/VekError.h"

#include <QString>
#include <QtGlobal>
#include <array>

// Checksum of the link over the first Quantidade bytes: the one's complement
// of the low 16 bits of the sum of (byte + 255). Zero bytes give 0xFFFF.
quint16 ChecksumQuadro(const quint8* Dados, int Quantidade);

// Raised by a handler given a frame shorter than what it reads: the link
// traces the frame as a receive error and drops it (it answers nothing).
class QuadroInvalido : public VekError {
public:
    using VekError::VekError;
};

// One frame of the link: a command to the PBX, a message from it, or a
// message between stations.
//
// Short form:    FA, N, opcode, data, checksum (2 bytes, high first)
// Extended form: FB, N (2 bytes, high first), opcode, data, source address
//                (16 bytes), target address (16 bytes), checksum
//
// N counts the whole frame. The checksum covers the first (N - 2) mod 256
// bytes on both sides of the link, which peers rely on. Every read is bounded
// by the 1024-byte store; handlers check what arrived with TemDados.
class TBuffer {
public:
    static constexpr int TamanhoMaximo = 1024;
    static constexpr quint8 CabecalhoCurto = 0xFA;
    static constexpr quint8 CabecalhoEstendido = 0xFB;
    static constexpr quint8 SemResposta = 255;
    // Length of an extended frame with no data.
    static constexpr int TamanhoMinimoEstendido = 38;
    // Length of a short frame with no data.
    static constexpr int TamanhoMinimoCurto = 5;

    // Cria. Origem is this station's own address (the station link settings).
    TBuffer(bool Estendido, quint8 Opcode);

    // Unique to this frame (copies keep it), so that a sender can tell its
    // frame from a later one that reuses the memory.
    quint64 Numero;
    quint8 Estado = 0;          // 0 new, 1 queued, 2 written, 3 waiting for its answer
    bool Estendido = false;
    quint8 Cabecalho = CabecalhoCurto;
    quint8 InicioDados = 3;     // the opcode lies just before it
    quint16 Tamanho = 3;        // bytes held; after Finaliza the whole length N
    quint8 Opcode = 0;
    QString Origem;
    QString Destino;            // empty: every station
    quint8 Resposta = SemResposta;
    quint8 Tentativas = 10;
    bool Perguntar = true;
    std::array<quint8, TamanhoMaximo> Bytes{};

    // Writers. An append that would not fit is refused whole (false).
    bool AdicionaByte(quint8 Valor);
    bool AdicionaWord(quint16 Valor);
    bool AdicionaBloco(const void* Dados, quint16 Quantidade);
    // Largura -1: every character and a NUL. Otherwise a zero-filled field of
    // Largura bytes holding at most Largura - 1 characters.
    bool AdicionaTexto(const QString& Texto, int Largura);
    // Writes header, opcode, (extended) the two address fields, the length and
    // the checksum. Throws VekError when the frame does not fit its form.
    void Finaliza();

    // Readers; positions count from the header byte. Outside the store they
    // read zeros.
    quint8 LeByte(int Posicao) const;
    quint8 Dados(int Indice) const { return LeByte(Indice); }
    quint16 LeWord(int Posicao) const;
    // Two big-endian words, the first being the low half.
    qint32 LeDWord(int Posicao) const;
    // Copies Quantidade bytes; copies nothing (false) when they pass the store.
    bool LeBloco(int Posicao, void* Destino, quint16 Quantidade) const;
    // Characters from Posicao up to a NUL or the end of the frame.
    QString LeTexto(int Posicao) const;
    // True when the Quantidade bytes from Posicao lie before the checksum of
    // the frame as received (or written so far, before Finaliza).
    bool TemDados(int Posicao, int Quantidade) const;
    // TemDados, or QuadroInvalido.
    void Exige(int Posicao, int Quantidade) const;

    // Takes header, length, opcode and (extended) the two addresses from the
    // bytes copied in by the receive assembly.
    void Decodifica();
    quint16 CalculaChecksum(int Quantidade) const;
    quint16 LeChecksum() const;
    void GravaChecksum(quint16 Valor);

    // A received extended frame into the short form, in place: data keep their
    // offsets from the opcode. Modo 0 writes a new length and checksum, Modo 1
    // only counts the old checksum bytes again. False (frame unchanged) when
    // the result would not fit a short frame.
    bool ConverteParaCurto(quint8 Modo);

    // The frame's bytes as they go on the wire.
    QByteArray Quadro() const;
};
