/*
 * Picks the mixer lines the volume window uses by matching upper-cased names: the playback and
 * recording destinations first, then a microphone connection under each one found. VolumeID is
 * left at -1.
 */
#include "terminal/voz/EscolhaMisturador.h"
#include "platform/som/MisturadorSom.h"

namespace {

int primeiroDestino(const TMisturadorSom& m, std::initializer_list<const char*> partes)
{
    // Destinations are scanned in the outer loop, so the first destination matching any part wins,
    // not the first part. For example, destination 0 "MASTER PLAYBACK" beats a later "VOLUME
    // CONTROL" because it contains "PLAY".
    for (int d = 0; d < m.Destinos(); ++d) {
        const QString nome = m.NomeDestino(d).toUpper();
        for (const char* p : partes)
            if (nome.contains(QLatin1String(p)))
                return d;
    }
    return -1;
}

} // namespace

int ConexaoMicrofone(const QStringList& conexoes)
{
    // "MIC", not only "MICRO": ALSA names its elements "Mic", "Front Mic"...
    int escolhida = -1;
    for (int i = 0; i < conexoes.size(); ++i)
        if (conexoes[i].toUpper().contains(QLatin1String("MIC")))
            escolhida = i;
    return escolhida;
}

TLinhasMisturador EscolheLinhasMisturador(const TMisturadorSom& m)
{
    TLinhasMisturador l;
    l.PlayID = primeiroDestino(m, {"VOLUME CONTROL", "PLAYBACK CONTROL", "VOLUME", "PLAY", "REPRO"});
    if (l.PlayID >= 0)
        l.AltaVozID = ConexaoMicrofone(m.Conexoes(l.PlayID));
    l.RecID = primeiroDestino(m, {"RECORD CONTROL", "REC", "GRAVA"});
    if (l.RecID >= 0)
        l.GravacaoID = ConexaoMicrofone(m.Conexoes(l.RecID));
    return l;
}
