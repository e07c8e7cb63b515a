#pragma once
#include "platform/som/FormatoWave.h"
#include <QIODevice>

// Writes a PCM wave file into a seekable device: the header first with empty
// sizes, the samples as they come, and the sizes once the data ends, so the
// header always matches the data that was written.
class EscritorWave {
public:
    EscritorWave(QIODevice& destino, const FormatoWave& formato);
    // Writes the header; false when the device refuses it.
    bool inicia();
    // Appends samples; a partial sample waits for the rest of its bytes.
    bool escreve(const char* dados, qint64 tamanho);
    bool escreve(const QByteArray& dados) { return escreve(dados.constData(), dados.size()); }
    // Writes the final sizes into the header.
    bool conclui();
    qint64 bytesDados() const { return dados_; }
    const FormatoWave& formato() const { return formato_; }

private:
    QIODevice& destino_;
    FormatoWave formato_;
    qint64 dados_ = 0;
};
