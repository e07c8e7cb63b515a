#pragma once
#include "platform/som/FormatoWave.h"
#include <QIODevice>
#include <QString>
#include <optional>

// Where the samples of a PCM wave file are.
struct CabecalhoWave {
    FormatoWave Formato;
    qint64 InicioDados = 0;     // offset of the first sample
    qint64 TamanhoDados = 0;    // bytes of samples present in the file
    quint32 TamanhoDeclarado = 0; // what the data chunk says
};

// Reads the header of a wave file (chunks in any order, unknown ones
// skipped). Only uncompressed PCM of 8 or 16 bits is accepted; a data chunk
// that claims more than the file holds is cut to what is there. Empty with
// the reason in `erro` for anything else.
std::optional<CabecalhoWave> LeCabecalhoWave(QIODevice& origem, QString* erro = nullptr);
