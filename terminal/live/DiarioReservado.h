#pragma once
#include <QByteArray>
#include <QString>

// A journal file that holds room on the disk ahead of its records, so that a
// record that fits that room is written without asking the disk for more: a
// full disk can neither refuse it nor cut it. After the header come the
// records (each a QDataStream byte array) up to the first empty one (four zero
// bytes) or the end of the file; what follows is room, and reads as zeros.
// A write that fails is undone at once (the end mark goes back where it was),
// so no cut record is left behind.
class TDiarioReservado {
public:
    enum class Falha {
        Nenhuma,
        Indisponivel,   // the file cannot be had at all (no folder, no right, a folder in its place)
        SemEspaco,      // the disk (or the user's share of it) is full
    };
    // Taken at a time when the room runs short: a few hundred tickets.
    static constexpr qint64 Folga = 64 * 1024;

    explicit TDiarioReservado(QByteArray Cabecalho) : cabecalho_(std::move(Cabecalho)) {}

    // The file from now on, its records ending at Fim (0: at its end, or a
    // new file).
    void Define(const QString& Arquivo, qint64 Fim = 0);
    // Writes Bytes (whole records) after the records, the file made (with its
    // header) when missing; false, with nothing of them left, when it cannot.
    bool Acrescenta(const QByteArray& Bytes);
    // Makes sure Bytes more can be appended without the disk's giving more
    // room (the file made when missing).
    bool Reserva(qint64 Bytes);
    // No record is left; the room stays.
    bool Esvazia();
    // Where the records end.
    qint64 Fim() const { return fim_; }
    Falha UltimaFalha() const { return falha_; }
    QString Erro() const { return erro_; }

    // Takes Bytes of room from the disk from Desde on, in an open file.
    // Returns 0, or the system's error number.
    static int Aloca(int Descritor, qint64 Desde, qint64 Bytes);

private:
    int abre(bool Cria, qint64& Tamanho);
    bool falhou(int Erro);

    QByteArray cabecalho_;
    QString arquivo_;
    qint64 fim_ = 0;
    Falha falha_ = Falha::Nenhuma;
    QString erro_;
};
