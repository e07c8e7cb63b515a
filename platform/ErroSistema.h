#pragma once
#include <QString>

// The system's error number (errno) of a failed write says the disk, the
// user's share of it or the largest file it takes is full.
bool DiscoCheio(int Erro);

// The system's own words for an error number.
QString TextoErroSistema(int Erro);
