#pragma once
#include <QtGlobal>
#include <array>

// Receive assembly of a link: bytes in, whole frames out. No I/O and no
// timers: the transport feeds what arrived and acts on the answer.
//
// Bytes before the start byte are skipped. Once three bytes are held the
// declared length is checked: a length that no frame can have (short below 5,
// extended below 38 or above 1024) drops the start byte and looks for the next
// one among the bytes held, so a bad length never swallows the frames behind
// it. A finished frame is checked against its checksum; either way the
// assembly starts afresh with the next byte.
class TRecebimento {
public:
    static constexpr int TamanhoMaximo = 1024;

    enum class Resultado : quint8 {
        Ignorado,       // byte outside a frame, skipped
        Parcial,        // byte stored, frame not finished
        Quadro,         // frame finished and its checksum matches
        ErroChecksum,   // frame finished, checksum does not match
        Descartado,     // bytes dropped: impossible length, or a full store
    };

    struct Contadores {
        quint64 Quadros = 0;
        quint64 ErrosChecksum = 0;
        quint64 BytesIgnorados = 0;   // skipped outside a frame
        quint64 ErrosTamanho = 0;     // start bytes dropped for an impossible length
        quint64 Transbordos = 0;      // assemblies dropped at a full store
    };

    // Inicio: the start byte this link takes (0xFA PBX links, 0xFB stations).
    Resultado RecebeByte(quint8 Valor, quint8 Inicio);
    void LimpaRecebimento();

    // The finished frame after Quadro or ErroChecksum, until the next byte.
    const quint8* Quadro() const { return Recebimento.data(); }
    quint16 TamanhoQuadro() const { return finalizado_; }
    bool EmAndamento() const { return TamanhoRecebido > 0 && finalizado_ == 0; }

    const Contadores& Estatisticas() const { return contadores_; }

    std::array<quint8, TamanhoMaximo + 1> Recebimento{};
    quint16 TamanhoEsperado = 0;
    quint16 TamanhoRecebido = 0;

private:
    Resultado Armazena(quint8 Valor, quint8 Inicio);
    Resultado AnalisaRecebimento(quint8 Inicio);
    static bool TamanhoPossivel(quint8 Cabecalho, int Tamanho);

    quint16 finalizado_ = 0;
    Contadores contadores_;
};
