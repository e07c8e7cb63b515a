#pragma once
#include <QFile>
#include <QList>
#include <QPicture>
#include <QSizeF>
#include <QString>

// The saved report: the pages as the report drew them, each a recorded
// picture, so that it prints again exactly. Written a page at a time and read
// a page at a time (only the pages' places are kept in memory).
//   "VEKRELATORIO" version(3) title paper(points) then, per page, its length,
//   its bytes (the recording, compressed with qCompress) and their signature
//   (HMAC-SHA256 with ChaveRelatorios()). Version 2 files (recordings kept
//   uncompressed) still open.
// A page whose signature does not hold is refused before it is read.

class TGravaPaginas {
public:
    // Throws VekError when the file cannot be written.
    TGravaPaginas(const QString& Arquivo, const QString& Titulo, const QSizeF& Pagina);
    void Adiciona(const QPicture& Pagina);
    // Throws VekError when the file could not be written whole.
    void Fecha();

private:
    QFile arquivo_;
    QByteArray chave_;
};

class TLePaginas {
public:
    // Throws VekError when the file is no saved report of ours, is cut short
    // or its first page's signature does not hold.
    explicit TLePaginas(const QString& Arquivo);
    int Paginas() const { return int(posicoes_.size()); }
    const QString& Titulo() const { return titulo_; }
    const QSizeF& Pagina() const { return pagina_; }
    // Throws VekError when the page is damaged or not signed with our key.
    QPicture Le(int Indice);

private:
    QFile arquivo_;
    QByteArray chave_;
    QString titulo_;
    QSizeF pagina_;
    bool comprimido_ = true;
    QList<qint64> posicoes_;
};
