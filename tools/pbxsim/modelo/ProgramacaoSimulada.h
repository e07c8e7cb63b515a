#pragma once
#include "pbx/Pabx.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The PBX's side of the programming, for the simulator: it holds a
// programming record, gives it out as the blocks of a dump (the layout the
// desktop's dump decoder reads), and applies the programming packets it is
// sent. Blocks and packets are frame payloads: the block code or programming
// code first, as they stand from byte 3 of a frame on; the simulator wraps
// them in frames.
class TProgramacaoSimulada {
public:
    // A PBX of the model, factory programming, firmware "V4.08".
    explicit TProgramacaoSimulada(quint8 Modelo = 0x23, const QString& Versao = QStringLiteral("V4.08"));

    // What the PBX holds. Fields the PBX keeps narrower than the record keep
    // the PBX's width (the forwarding target has 12 bits).
    TRPabx Pabx;
    // The station is installed: per-extension packets (opcode 0x9C) come in
    // the extended form.
    bool Instalado = true;
    // Set by the packets that ask for them.
    bool ReinicioPedido = false;
    bool FimProgramacoes = false;
    bool CancelamentoPedido = false;
    // Packets applied and packets not understood (acknowledged all the same).
    int PacotesAplicados = 0;
    QList<QByteArray> PacotesIgnorados;

    // One answer of the PBX: an opcode and its payload from frame byte 3 on.
    struct TResposta {
        quint8 Opcode;
        QByteArray Dados;
    };
    // The PBX's trunk count. On a rack model the trunk boards (8-trunk,
    // 4-trunk, services) are laid out to give it, so that the board map and
    // the counts agree; false (nothing changed) for a count no boards give
    // (odd, or above 16).
    bool DefineTroncos(int Quantos);

    // The PBX's answers to a request (payload from frame byte 3 on): the dump
    // blocks (0x91) for a dump request 0x90, the acknowledgement 0x83 for a
    // programming packet 0x92 or 0x9C (a packet not understood is
    // acknowledged too, as a PBX does); nothing for any other opcode. The
    // simulator registers it for those three opcodes.
    QList<TResposta> Atende(quint8 Opcode, const QByteArray& Dados,
                            const QDateTime& Agora = QDateTime::currentDateTime());

    // The whole dump, in the PBX's order, the end block last.
    QList<QByteArray> BlocosDump(const QDateTime& Agora = QDateTime::currentDateTime()) const;
    // The clock answer (opcode 0x82) payload.
    static QByteArray RespostaRelogio(const QDateTime& Agora);
    // Applies a programming packet received with opcode 0x92 or 0x9C; false
    // when the packet is not understood.
    bool AplicaPacote(quint8 Opcode, const QByteArray& Dados);

    // Text of packed digits from `inicio` up to the end mark.
    static QString DescompactaDigitos(const QByteArray& Dados, int inicio);

private:
    bool aplica(quint8 codigo, int ramal, const QString& parametro, const QByteArray& dados);
    bool aplicaRamal(quint8 codigo, int ramal, const QString& parametro);
    // Packets carrying raw bytes rather than packed digits (IoT key, the
    // Situator token and account); empty when the packet is not one of them.
    std::optional<bool> aplicaBruto(quint8 codigo, const QByteArray& dados);
    bool aplicaAlarme(const QString& parametro);
    bool aplicaTronco(quint8 codigo, const QString& parametro);
    bool aplicaRamalFixo(quint8 codigo, const QString& parametro);
    bool aplicaPorteiro(const QString& parametro);
    bool aplicaGrupo(quint8 codigo, const QString& parametro);
    int indiceFixo(const QString& numero) const;
    // A fixed number, or a group number (61 onwards) first.
    int indiceOuGrupo(const QString& numero) const;
    int digitosFixo() const;
};
