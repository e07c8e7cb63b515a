#pragma once
#include "pbx/Pabx.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The PBX's programming dump: a run of short frames of opcode 0x91, one block
// of programming data each, closed by the end block 254. Every block is
// decoded by itself into the live record and the editor's working copy, and
// the receive progress follows a table of steps. The clock answer 0x82 is
// decoded into the working copy.
//
// Frames come from outside: every position read is checked against the
// length that arrived and every index against its table before anything is
// written; a malformed block is traced and skipped.

// Receive progress, as the send/receive window watches it.
struct TProgressoRecebimento {
    int PassoAtualRecebimento = 0;
    int PassosRecebimento = 0;
    bool ProgramacaoRecebida = false;
    // Station binding: the end block completes a binding in progress once the
    // station has its code.
    bool AguardandoInstalacao = false;
    quint32 Codigo = 255;
};

namespace Dump {
constexpr quint8 OpcodeBloco = 0x91;
constexpr quint8 OpcodeRelogio = 0x82;
constexpr quint8 BlocoFim = 254;
}

// A dump block as the user reads it: what it holds and its code,
// "ramal (bloco 0x30)"; a block of no named subject "bloco 0x07".
QString NomeBlocoDump(quint8 Bloco);

class TDecodificadorDump {
public:
    struct Ganchos {
        // A block whose decoder failed: code 1100-1118 and the failure.
        std::function<void(int codigo, const QString& detalhe)> erro;
        // A frame that was not decoded, and why.
        std::function<void(const QString& motivo)> rastro;
        // Block 79 arrived: the editor redraws its logical-numbering grid.
        std::function<void()> numeracaoEscravos;
        // Block 7 set the live record's clock (the PBX's clock was read).
        std::function<void()> relogio;
    };

    // Writes into Pabx (the live record) and Edicao (the working copy). The
    // error hook defaults to MostraErro.
    TDecodificadorDump(TRPabx& Pabx, TRProgramacoes& Edicao, TProgressoRecebimento& Progresso,
                       Ganchos ganchos = {});

    // One received frame (0xFA, length, opcode, block code, data, checksum);
    // nothing for an opcode other than 0x91.
    void RecebeProgramacoes(const QByteArray& Quadro);
    // The clock answer 0x82, into the working copy only.
    void RecebeRelogio(const QByteArray& Quadro);

private:
    class Leitor;
    bool decodifica(quint8 bloco, const Leitor& q);
    void rastro(const QString& motivo) const;
    static void leFila(const Leitor& q, std::array<quint16, Pabx::Transbordos>& fila, int inicio, int quantos);

    bool bloco1(const Leitor& q);
    bool bloco2(const Leitor& q);
    bool bloco7(const Leitor& q);
    bool bloco10(const Leitor& q);
    bool bloco11(const Leitor& q);
    bool bloco17(const Leitor& q);
    bool bloco25(const Leitor& q);
    bool bloco32(const Leitor& q, int& indice);
    bool bloco48(const Leitor& q, int& indice);
    bool bloco68(const Leitor& q, int& indice);
    bool bloco79(const Leitor& q);
    bool bloco81(const Leitor& q, int& indice);
    bool bloco97(const Leitor& q);
    bool bloco112(const Leitor& q);
    bool bloco113(const Leitor& q);
    bool bloco114(const Leitor& q);
    bool bloco115(const Leitor& q);
    bool bloco116(const Leitor& q);
    bool bloco117(const Leitor& q);
    bool bloco118(const Leitor& q, int& indice);
    bool bloco128(const Leitor& q);
    bool bloco144(const Leitor& q);
    bool bloco146(const Leitor& q);
    bool bloco147(const Leitor& q);
    bool bloco148(const Leitor& q);
    bool bloco152(const Leitor& q);
    bool bloco153(const Leitor& q);
    void bloco254();

    TRPabx& pabx_;
    TRProgramacoes& edicao_;
    TProgressoRecebimento& progresso_;
    Ganchos ganchos_;
};

// The step of a block (Indice names the trunk, extension, door phone, group
// or actuation); with Codigo 254 the number of steps of a whole dump. Codes
// without a step answer PassoAtual.
int CalculaPassoRecebimento(const TRPabx& Pabx, quint8 Codigo, int Indice, int PassoAtual = 0);
// Alarm sensitivity index of a time word: 10 → 1, 20 → 2 ... 2560 → 9; 0 otherwise.
quint8 SensibilidadeParaIndice(int Valor);
// Flash time of a plain extension from the dump's byte (ten milliseconds, less
// 20); never below zero.
quint16 TempoFlashDeByte(quint8 Valor);
