#pragma once
#include <QString>

// The system's error number (errno) of a failed write says the disk, the
// user's share of it or the largest file it takes is full.
bool DiscoCheio(int Erro);

// The system's own words for an error number.
QString TextoErroSistema(int Erro);

class QSaveFile;
// Gives up a save whose write failed (the file keeps what it held) and says
// why: the write's own reason (a full disk), read before the cancel puts its
// words there, or "falha ao gravar <file>" when the system gave none.
QString DesisteGravacao(QSaveFile& Arquivo);
