#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// A file of fixed-size records, read one record at a time (the old phone
// book "Agenda.dat").
class TArquivoDados {
public:
    static constexpr int TamanhoMaximoRegistro = 4004;

    // Closed, Registro and NumRegistros -1. Raises VekError for a record size
    // outside 1-4004.
    TArquivoDados(const QString& Pasta, const QString& NomeArquivo, int TamanhoRegistro);

    QString Pasta;
    QString NomeArquivo;
    int Registro = -1;
    int TamanhoRegistro = 0;
    int NumRegistros = -1;

    bool Aberto() const { return arquivo_.isOpen(); }
    bool Existe() const;
    // Opens for reading and writing, or creates the file when it is missing
    // and Criar is set; true at once when already open.
    bool Abre(bool Criar);
    bool Fecha();
    // The next record; the count of bytes read, -1 when the file cannot be
    // opened. Raises VekError on a read error.
    int Le(QByteArray& Dados);
    // Goes to record Indice (-1: the end); the new position in bytes, -1
    // when the file cannot be opened.
    qint64 Posiciona(int Indice);
    // Whole records in the file (a partial last record does not count).
    int Conta();

private:
    QString caminho() const { return Pasta + NomeArquivo; }

    QFile arquivo_;
};
