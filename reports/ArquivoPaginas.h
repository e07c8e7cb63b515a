#pragma once
#include <QFile>
#include <QList>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The saved report: the pages as the report drew them, each a recorded
// picture, so that it prints again exactly. Written a page at a time and read
// a page at a time (only the pages' places are kept in memory).
//   "VEKRELATORIO" version(3) title paper(points) then, per page, its length,
//   its bytes (the recording, compressed with qCompress) and their signature
//   (HMAC-SHA256 with ChaveRelatorios()). Version 2 files (recordings kept
//   uncompressed) still open.
// A page whose signature does not hold is refused before it is read.

// The pages are compressed, signed and written on a thread of their own while
// the next ones are drawn; a few wait at most.
class TGravaPaginas {
public:
    // Throws VekError when the file cannot be written.
    TGravaPaginas(const QString& Arquivo, const QString& Titulo, const QSizeF& Pagina);
    ~TGravaPaginas();
    TGravaPaginas(const TGravaPaginas&) = delete;
    TGravaPaginas& operator=(const TGravaPaginas&) = delete;
    void Adiciona(const QPicture& Pagina);
    // Throws VekError when the file could not be written whole.
    void Fecha();

private:
    void gravaFila();
    void termina();

    QFile arquivo_;
    QByteArray chave_;
    std::mutex trava_;
    std::condition_variable mudou_;
    std::deque<QPicture> fila_;   // shared with the drawing, never changed
    bool fim_ = false;
    bool semMemoria_ = false;   // the writer's own
    std::thread gravador_;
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
