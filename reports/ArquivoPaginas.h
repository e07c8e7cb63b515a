#pragma once
#include <QFile>
#include <QList>
#include <QPicture>
#include <QSaveFile>
#include <QSizeF>
#include <QString>
#include "reports/GravacaoArquivo.h"
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The saved report: the pages as the report drew them, each read back as a
// recorded picture, so that it prints again exactly. Written a page at a time
// and read a page at a time (only the pages' places are kept in memory).
//   "VEKRELATORIO" version(4) title paper(points) then, per page, its length,
//   its bytes (TPaginaGravada::Dados, compressed with qCompress) and their
//   signature (HMAC-SHA256 with a key of ChaveRelatorios.h). Files of version 3
//   (each page one recording, compressed) and 2 (uncompressed) still open.
// A page whose signature does not hold is refused before it is read.

// The pages are compressed, signed and written on a thread of their own while
// the next ones are drawn; a few wait at most.
class TGravaPaginas {
public:
    // Signs with Chave. Throws VekError when the file cannot be written. The
    // file is written beside and replaces one of the same name only in
    // Fecha, when whole.
    TGravaPaginas(const QString& Arquivo, const QString& Titulo, const QSizeF& Pagina, const QByteArray& Chave);
    ~TGravaPaginas();
    TGravaPaginas(const TGravaPaginas&) = delete;
    TGravaPaginas& operator=(const TGravaPaginas&) = delete;
    // A page as TPaginaGravada::Dados gives it.
    void Adiciona(QByteArray Pagina);
    // Throws VekError, leaving an older file as it was, when the file could
    // not be written whole.
    void Fecha();

private:
    void gravaFila();
    void termina();

    QSaveFile arquivo_;
    TEscritaInteira saida_{arquivo_};   // written through, so a failed write keeps its reason
    QByteArray chave_;
    std::mutex trava_;
    std::condition_variable mudou_;
    std::deque<QByteArray> fila_;
    bool fim_ = false;
    bool semMemoria_ = false;   // the writer's own
    std::thread gravador_;
};

class TLePaginas {
public:
    // A saved report from the disks: signed with one of the installation's
    // keys (ChavesDaInstalacao, asked for only once the file's shape holds).
    // Throws VekError when the file is no saved report of ours, is cut short
    // or its first page's signature does not hold.
    explicit TLePaginas(const QString& Arquivo);
    // The same for a file signed with one of Chaves (the preview's own).
    TLePaginas(const QString& Arquivo, const QList<QByteArray>& Chaves);
    int Paginas() const { return int(posicoes_.size()); }
    const QString& Titulo() const { return titulo_; }
    const QSizeF& Pagina() const { return pagina_; }
    // Throws VekError when the page is damaged or not signed with the key
    // of the first page.
    QPicture Le(int Indice);
    // The page as the file keeps it, its signature checked (throws as Le).
    QByteArray Guardada(int Indice);

    // The pages saved at Destino signed with Chave, as they are kept here:
    // the file is replaced only once whole. Throws VekError.
    void SalvaAssinado(const QString& Destino, const QByteArray& Chave);

private:
    void abre();
    void escolheChave(const QList<QByteArray>& Chaves);
    void lePagina(int Indice, QByteArray& Dados, QByteArray& Assinada);

    QFile arquivo_;
    QByteArray chave_;
    QString titulo_;
    QSizeF pagina_;
    qint32 versao_ = 0;
    QList<qint64> posicoes_;
};
