/*
 * Holds one handler and owner name per opcode in a 256-entry table, so any opcode a frame carries
 * indexes it directly.
 */
#include "RotasQuadros.h"

#include "Buffer.h"
#include "platform/VekError.h"

void TRotasQuadros::Registra(quint8 Opcode, const QString& Dono, Manipulador Tratador)
{
    Registra(Opcode, Opcode, Dono, std::move(Tratador));
}

void TRotasQuadros::Registra(quint8 Primeiro, quint8 Ultimo, const QString& Dono, Manipulador Tratador)
{
    if (!Tratador || Primeiro > Ultimo)
        throw VekError(QStringLiteral("Registro inválido de quadros do PABX por %1.").arg(Dono));
    // Every opcode is checked before any is written, so a conflict leaves the whole range
    // unregistered; opcode 10 is shown in the error as "0A".
    for (int op = Primeiro; op <= Ultimo; ++op)
        if (const Rota& r = rotas_[size_t(op)]; r.Tratador)
            throw VekError(QStringLiteral("O quadro 0x%1 do PABX já é tratado por %2; %3 não pode tratá-lo também.")
                               .arg(QString::number(op, 16).toUpper().rightJustified(2, QLatin1Char('0')), r.Dono, Dono));
    for (int op = Primeiro; op <= Ultimo; ++op)
        rotas_[size_t(op)] = {Tratador, Dono};
}

void TRotasQuadros::Retira(quint8 Opcode)
{
    // Clears the owner and the handler alike, so the opcode can be registered again.
    rotas_[Opcode] = {};
}

bool TRotasQuadros::Despacha(TBuffer& Buffer) const
{
    const Manipulador& m = rotas_[Buffer.Opcode].Tratador;
    if (!m)
        return false;
    m(Buffer);
    return true;
}
