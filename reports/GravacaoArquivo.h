#pragma once
#include "platform/ErroSistema.h"

#include <QIODevice>
#include <QString>

class QFileDevice;
class QSaveFile;


// Why a write failed, as the user reads it, from the system's error number
// (errno; 0 when none is known): a disk that is full, or the user's share of
// it, or the largest file it takes, says so; another reason in the system's
// words; empty when 0.
QString MotivoGravacao(int Erro);

// Passes writes on to a file and notes one that did not go whole, with the
// system's reason: a write cut short by a disk that filled up reports no
// error of its own, the PDF and SVG writers do not look at what a write
// answers, and the file's own error text is lost when it is put in place.
class TEscritaInteira : public QIODevice {
public:
    explicit TEscritaInteira(QFileDevice& Destino);
    bool Falhou() const { return falhou_; }
    // errno of the failed write (0 when none).
    int Erro() const { return erro_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Dados, qint64 Tamanho) override;

private:
    QFileDevice& destino_;
    bool falhou_ = false;
    int erro_ = 0;
};

// Puts a file written through Saida in place (its last bytes written, then
// the older file replaced); the reason when it could not, else empty.
QString ConcluiGravacao(QSaveFile& Arquivo, const TEscritaInteira& Saida);
