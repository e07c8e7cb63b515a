#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

// Recordings of stored calls that could not be written to the VOZ folder (a
// full disk, a folder that cannot be written). Each stays in the private
// temporary folder, listed in a journal in the database folder, and is tried
// again every RetentativaMs (and at the next start) until it is stored.
class TGravacoesPendentes : public QObject {
    Q_OBJECT
public:
    static constexpr int RetentativaMs = 30000;

    struct Pendente {
        qint32 Codigo = -1;
        quint8 Tipo = 0;
        QString Arquivo;
    };

    void Acrescenta(const Pendente& Gravacao);
    // Tries every waiting recording; keeps those that still fail.
    void TentaNovamente();
    int Quantidade() const { return int(fila_.size()); }
    // The journal from now on (empty: none); its recordings join the queue.
    void DefineDiario(const QString& Arquivo);
    void Descarta();

private:
    void gravaDiario();

    std::vector<Pendente> fila_;
    QTimer timer_;
    QString diario_;
};

TGravacoesPendentes& GravacoesPendentes();
// The journal, in the database folder.
QString ArquivoGravacoesPendentes();
