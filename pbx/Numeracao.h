#pragma once
#include "pbx/Pabx.h"

#include <QString>
#include <QtGlobal>

// Extension numbers: inside the record an extension is a physical index
// (0-743) and a group is 4096 + its index; the user sees an extension by its
// logical (flexible) number or its fixed number (index + first number of the
// model), and a group as 61, 62... The capacities come from the live record,
// the extension count and the numbers from the working copy.
class TNumeracao {
public:
    TNumeracao(const TRPabx& Pabx, const TRProgramacoes& Edicao) : pabx_(Pabx), edicao_(Edicao) {}

    // Logical number of an index ("61" for 4096); empty for anything else.
    QString RamalFlexivel(quint16 Indice) const;
    // Fixed number of the extension whose logical number is Numero or, when
    // Numero is empty, of the index; empty when there is none.
    QString RamalFixo(quint16 Indice, const QString& Numero = {}) const;
    // Physical index of a typed number (groups first); 0xFFFF when none.
    quint16 RamalFisico(const QString& Texto) const;
    // The index is an extension of this PBX (on the compact models one that
    // is not blocked).
    bool RamalValido(quint16 Indice) const;
    // The text is the number of a group in use.
    bool GrupoValido(const QString& Texto) const;
    // The index names a group of this model (4096 onwards).
    bool EhGrupo(quint16 Indice) const;

private:
    int numRamais() const;

    const TRPabx& pabx_;
    const TRProgramacoes& edicao_;
};

// Whether a programming is offered for the model; always.
inline bool ProgramacaoDisponivel(int) { return true; }
// Alarm-clock mode 0-3 to combo item 1-4; anything else (255 off) to 0.
int TipoDespertadorParaIndice(quint8 Tipo);
// Combo item 1-4 to mode 0-3; anything else to 255 (off).
quint8 IndiceParaTipoDespertador(quint8 Indice);
// Model code 0x21-0x26 to combo item 1-6; anything else to 0.
int ModeloParaIndice(quint8 Modelo);
