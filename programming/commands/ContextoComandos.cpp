/*
 * Queues packets for the builders and supplies their shared texts and failure wrapper.
 */
#include "programming/commands/ContextoComandos.h"

#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "pbx/Pacote.h"

void TContextoComandos::Armazena(quint8 Codigo, const QString& Parametro, const QString& Descricao, quint8 Web)
{
    // The builders of this catalogue use the plain form only.
    ArmazenaPacote(Codigo, MontaProgramacao(Parametro, Codigo, Pabx::Nenhum, false), Descricao, Web);
}

void TContextoComandos::ArmazenaPacote(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao,
                                       quint8 Web)
{
    // A refused packet throws VekCancelamento, so the builder's body stops before any copy into
    // the live record.
    if (!Fila.ArmazenaProgramacao(Codigo, Pacote, Descricao, Web != 0))
        throw VekCancelamento(QStringLiteral("A programação não foi armazenada."));
}

namespace Comandos {

QString D2(int Valor)
{
    // The width of 2 is a minimum: D2(7) gives "07", D2(123) gives "123".
    return QStringLiteral("%1").arg(Valor, 2, 10, QLatin1Char('0'));
}

QString Ativado(bool Ligado)
{
    return Ligado ? QStringLiteral("Ativado") : QStringLiteral("Desativado");
}

QString Ativada(bool Ligado)
{
    return Ligado ? QStringLiteral("Ativada") : QStringLiteral("Desativada");
}

QString Oculto()
{
    return QStringLiteral("****");
}

bool Efetua(const QString& Falha, const std::function<void()>& Corpo)
{
    // The answer is guard's own, for a body that ran to its end or not.
    return guard(Falha, Corpo);
}

}
