#pragma once
#include <QtGlobal>
#include <optional>

// Mono PCM as a wave file holds it: 8-bit samples are unsigned, 16-bit signed
// little-endian.
struct FormatoWave {
    int Taxa = 11025;   // samples per second
    int Bits = 8;       // 8 or 16
    int Canais = 1;

    int BytesPorAmostra() const { return Bits / 8 * Canais; }
    int BytesPorSegundo() const { return Taxa * BytesPorAmostra(); }
    // Milliseconds that a number of data bytes lasts.
    qint64 Milissegundos(qint64 bytes) const;
    bool operator==(const FormatoWave&) const = default;
};

// The recording qualities 0-3 of the voice settings: 8 bits at 8000, 11025
// and 22050 samples per second, 16 bits at 22050. Empty for any other value.
std::optional<FormatoWave> FormatoQualidade(int Qualidade);
