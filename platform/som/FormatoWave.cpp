/*
 * Turns byte counts into milliseconds and the recording qualities 0-3 into wave formats.
 */
#include "platform/som/FormatoWave.h"

qint64 FormatoWave::Milissegundos(qint64 bytes) const
{
    const int porSegundo = BytesPorSegundo();
    // Truncates: 22050 bytes at 11025 Hz 8-bit mono give 2000 ms; a zero rate gives 0.
    return porSegundo > 0 ? bytes * 1000 / porSegundo : 0;
}

std::optional<FormatoWave> FormatoQualidade(int Qualidade)
{
    switch (Qualidade) {
    case 0: return FormatoWave{8000, 8, 1};
    case 1: return FormatoWave{11025, 8, 1};
    case 2: return FormatoWave{22050, 8, 1};
    case 3: return FormatoWave{22050, 16, 1};
    default: return std::nullopt;
    }
}
