/*
 * Converts between the record's extension and group indices and the numbers a user types or sees.
 * Capacities, the model and blocking are read from the live record; numbering, the extension count
 * and group types come from the working copy. RamalFisico and RamalFixo search fsNumeracao
 * linearly over numRamais entries. The last three functions map stored codes to combo positions.
 */
#include "pbx/Numeracao.h"

#include <algorithm>

// The working copy's count, capped at the table size so the loops never run past fsNumeracao.
int TNumeracao::numRamais() const
{
    return std::min<int>(edicao_.fwNumRamais, Pabx::Ramais);
}

bool TNumeracao::EhGrupo(quint16 Indice) const
{
    return Indice >= Pabx::BaseGrupo && Indice < Pabx::BaseGrupo + pabx_.fbNumMaxGrupos;
}

QString TNumeracao::RamalFlexivel(quint16 Indice) const
{
    // 4096 - 4035 = 61, so group 4096 shows as "61" and 4097 as "62".
    if (EhGrupo(Indice))
        return QString::number(Indice - 4035);
    if (Indice < pabx_.fwNumMaxRamais && Indice < Pabx::Ramais)
        return edicao_.fsNumeracao[Indice];
    return {};
}

QString TNumeracao::RamalFixo(quint16 Indice, const QString& Numero) const
{
    if (!Numero.isEmpty()) {
        // The first extension whose logical number matches gives its fixed number, e.g. "305" at
        // index 3 with first number 200 gives "203"; with duplicates the lowest index wins.
        for (int i = 0; i < numRamais(); ++i)
            if (edicao_.fsNumeracao[i] == Numero)
                return QString::number(i + pabx_.fwNumeracaoIni).left(6);
        return {};
    }
    if (EhGrupo(Indice))
        return QString::number(Indice - 4035);
    if (Indice < numRamais())
        return QString::number(Indice + pabx_.fwNumeracaoIni).left(6);
    return {};
}

quint16 TNumeracao::RamalFisico(const QString& Texto) const
{
    if (Texto.isEmpty() || Texto.size() > pabx_.fbNumMaxDigitos)
        return Pabx::Nenhum;
    bool ok = false;
    const qint64 n = Texto.toLongLong(&ok);
    if (!ok)
        return Pabx::Nenhum;
    // Groups take precedence over a flexible number that reads the same.
    if (n > 60 && n <= 60 + pabx_.fbNumMaxGrupos)
        return static_cast<quint16>(Pabx::BaseGrupo + n - 61);
    for (int i = 0; i < numRamais(); ++i)
        if (edicao_.fsNumeracao[i] == Texto)
            return static_cast<quint16>(i);
    return Pabx::Nenhum;
}

bool TNumeracao::RamalValido(quint16 Indice) const
{
    if (Indice == Pabx::Nenhum || Indice >= pabx_.fwNumMaxRamais || Indice >= Pabx::Ramais)
        return false;
    const quint8 modelo = pabx_.Programacoes.fbTipo;
    // On 0x10, 0x20 and 0x25 a blocked extension is invalid; the check reads the live record's
    // blocking, not the working copy's.
    if (modelo == 0x10 || modelo == 0x20 || modelo == 0x25)
        return pabx_.Programacoes.Ramais[Indice].fbBloqueado == 0;
    return true;
}

bool TNumeracao::GrupoValido(const QString& Texto) const
{
    if (Texto.size() > 2 || Texto.startsWith(QLatin1Char('*')))
        return false;
    bool ok = false;
    const int n = Texto.toInt(&ok);
    if (!ok || n < 61 || n >= 61 + pabx_.fbNumMaxGrupos || n - 61 >= Pabx::Grupos)
        return false;
    // A group without a type is not in use.
    const quint8 tipo = edicao_.Grupos[n - 61].fbTipo;
    return tipo != 0 && tipo != 255;
}

int TipoDespertadorParaIndice(quint8 Tipo)
{
    return Tipo <= 3 ? Tipo + 1 : 0;
}

quint8 IndiceParaTipoDespertador(quint8 Indice)
{
    return Indice >= 1 && Indice <= 4 ? static_cast<quint8>(Indice - 1) : 255;
}

int ModeloParaIndice(quint8 Modelo)
{
    return Modelo >= 0x21 && Modelo <= 0x26 ? Modelo - 0x20 : 0;
}
