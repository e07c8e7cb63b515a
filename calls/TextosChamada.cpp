/*
 * Writes a call's extension and duration for call lists, reading names from the central state's
 * PBX programming and falling back to the extension number when no name applies.
 */
#include "calls/TextosChamada.h"
#include "core/state/Vek.h"
#include "programming/NumeracaoPabx.h"

QString NomeRamal(quint16 Ramal)
{
    if (!Vek || Ramal >= Pabx::Ramais)
        return {};
    return Vek->Pabx.Programacoes.Ramais[Ramal].fsNomeUsuario.texto().trimmed();
}

QString MostraNomeOuRamal(quint16 Ramal)
{
    // A name left in the table past the extension count is stale.
    const QString nome = (Vek && Ramal < Vek->Pabx.Programacoes.fwNumRamais) ? NomeRamal(Ramal) : QString();
    return nome.isEmpty() ? RamalFlexivel(Ramal) : nome;
}

QString TextoTempo(qint64 s)
{
    // Hours are not wrapped: 3725 s gives "01:02:05", and 360000 s gives "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
