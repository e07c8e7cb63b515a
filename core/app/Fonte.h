#pragma once
#include <QString>
#include <QtGlobal>

// The font of a station's messages, as the peer record carries it (48 bytes):
// name (short string of 32), 3 zeros, colour (0x00BBGGRR), size in points,
// style bits (1 bold, 2 italic, 4 underline, 8 strike-through), 3 zeros;
// integers least significant byte first.
struct TRFonte {
    static constexpr int Tamanho = 48;

    QString Nome = QStringLiteral("MS Sans Serif");
    quint32 Cor = 0;
    qint32 TamanhoFonte = 8;
    quint8 Estilo = 0;

    void Grava(quint8* Destino) const;
    static TRFonte Le(const quint8* Origem);

    bool operator==(const TRFonte&) const = default;
};
