/*
 * Wraps TNumeracao for callers that want plain values: each call builds a fresh one from
 * PabxVivo() and ProgramacoesEdicao, so it reads their current state.
 */
#include "programming/NumeracaoPabx.h"

#include "platform/ErrorGuard.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/Numeracao.h"

namespace {
TNumeracao numeracao()
{
    return TNumeracao(PabxVivo(), ProgramacoesEdicao);
}
}

QString RamalFlexivel(quint16 Indice)
{
    QString texto;
    guard(QStringLiteral("Erro na função ramal flexivel.\r\nErro: "), [&] { texto = numeracao().RamalFlexivel(Indice); });
    return texto;
}

QString RamalFixo(quint16 Indice, const QString& Numero)
{
    QString texto;
    guard(QStringLiteral("Erro na função ramal fixo.\r\nErro: "),
          [&] { texto = numeracao().RamalFixo(Indice, Numero); });
    return texto;
}

quint16 RamalFisico(const QString& Texto)
{
    // Stays 0xFFFF, no extension, when the guarded call throws.
    quint16 indice = 0xFFFF;
    guard(QStringLiteral("Erro na função ramal físico.\r\nErro: "), [&] { indice = numeracao().RamalFisico(Texto); });
    return indice;
}

// Unguarded, unlike the three above: anything thrown reaches the caller.
bool RamalValido(quint16 Indice, quint8)
{
    return numeracao().RamalValido(Indice);
}

bool GrupoValido(const QString& Texto)
{
    return numeracao().GrupoValido(Texto);
}
