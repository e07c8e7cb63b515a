#pragma once
#include <QString>
#include <QStringList>

class TMisturadorSom;

// The lines of the selected mixer device the volume window works on, found
// by their names; -1 where none fits.
struct TLinhasMisturador {
    int PlayID = -1;       // playback destination
    int RecID = -1;        // recording destination
    int VolumeID = -1;     // playback volume: -1 the destination's own master
    int AltaVozID = -1;    // loudspeaker (microphone monitor) under playback
    int GravacaoID = -1;   // recording input under recording
};
TLinhasMisturador EscolheLinhasMisturador(const TMisturadorSom& Misturador);

// The last connection whose name names a microphone; -1 when none does.
int ConexaoMicrofone(const QStringList& Conexoes);
