#pragma once
#include "platform/VekError.h"

#include <QDir>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcConfiguracoes)

// The values of the settings that have a range: one out of it is refused
// like an unreadable one (the default stays, the value is named in the log
// and left in the file).
namespace FaixaConfiguracao {

constexpr int PortaMinima = 1;
constexpr int PortaMaxima = 65535;
// A web login unused this long ends: a minute to a week.
constexpr int MinutosSessaoMinimo = 1;
constexpr int MinutosSessaoMaximo = 7 * 24 * 60;

inline void Exige(const QString& Nome, qint64 Valor, qint64 Minimo, qint64 Maximo)
{
    if (Valor < Minimo || Valor > Maximo)
        throw VekError(QStringLiteral("O valor %1 de %2 está fora da faixa de %3 a %4.")
                           .arg(Valor)
                           .arg(Nome)
                           .arg(Minimo)
                           .arg(Maximo));
}

// A folder of the program's own (the database's): a full path, never the
// folder the program happens to be started in.
inline void ExigePasta(const QString& Nome, const QString& Valor)
{
    if (Valor.trimmed().isEmpty())
        throw VekError(QStringLiteral("O valor de %1 está vazio.").arg(Nome));
    if (QDir::isRelativePath(Valor))
        throw VekError(QStringLiteral("O valor \"%1\" de %2 não é um caminho completo.").arg(Valor, Nome));
}

} // namespace FaixaConfiguracao
