#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

class TBuffer;

// Who takes each frame from the PBX or a station, by opcode. Each part of the
// program registers the frames it takes when it is connected to the link; an
// opcode has one owner, and a second owner is refused, so that two parts never
// both act on one frame unknowingly. A handler reads only what arrived
// (TBuffer::Exige) and copies what it keeps: the frame is freed after it returns.
class TRotasQuadros {
public:
    using Manipulador = std::function<void(TBuffer&)>;

    // Dono names the owner in the error. VekError when the opcode has an owner.
    void Registra(quint8 Opcode, const QString& Dono, Manipulador Tratador);
    // Every opcode from Primeiro to Ultimo; none of them when one has an owner.
    void Registra(quint8 Primeiro, quint8 Ultimo, const QString& Dono, Manipulador Tratador);
    // For an owner that takes its frames only while it is there (a window).
    void Retira(quint8 Opcode);
    bool Registrado(quint8 Opcode) const { return bool(rotas_[Opcode].Tratador); }

    // Calls the owner of the frame's opcode; false when it has none.
    bool Despacha(TBuffer& Buffer) const;

private:
    struct Rota {
        Manipulador Tratador;
        QString Dono;
    };
    std::array<Rota, 256> rotas_;
};
