#pragma once
// A chat text to the stations of Canal ("Principal": every station), as a
// station sends it; Origem the sender's address (empty: the frame names none).
#include "core/link/Buffer.h"
#include "messaging/ModeloKiv.h"
#include "messaging/MensagensRede.h"

inline TBuffer QuadroTextoEstacao(const QString& Texto, const QString& Origem = {},
                                  const QString& Canal = CanalPrincipal)
{
    TBuffer b(true, 0xA0);
    b.Origem = Origem;
    b.AdicionaByte(TipoMensagemRede::Texto);
    b.AdicionaWord(0);
    b.AdicionaTexto(QString(), 16);
    b.AdicionaTexto(Canal, 33);
    b.AdicionaTexto(Texto, -1);
    b.Finaliza();
    return b;
}
