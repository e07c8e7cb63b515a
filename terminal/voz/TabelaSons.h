#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// The program's short sounds, in the "Sons" folder beside the program.
struct TSom {
    quint8 Indice = 0;
    QString Nome;      // up to 32 characters
    QString Arquivo;   // path of the wave file
};

inline constexpr int TotalSons = 10;
inline constexpr int SomRing = 8;

// Aviso, Digitar, Dim, Enviado, Lembrete, Mf, Ooh, Palmas, Ring, Sirene.
const std::array<TSom, TotalSons>& TabelaSons();
