#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <map>
#include <set>

#include "calls/RelogioPabx.h"

class TChamada;

// What a ticket still to come needs of the runs before it: the rows that calls
// followed live stored and that no ticket met yet (its ticket, read after the
// program started again, finds its row among them when the PBX's clock is
// unknown), the rows tickets stored or met (no other ticket takes them), and
// the offsets of the PBX's clock the program saw (a ticket handed out again
// after a restart meets the row it made) and when it last read or set that
// clock (a ticket older than that teaches no offset).
//
// Kept in a small file of the instance in the database folder: appended after
// each batch of the call queue and as soon as the program reads or sets the
// PBX's clock (each record verified: one cut short or damaged costs only
// itself), written whole at the start and once it has grown well past what
// it holds. A mark of a row waiting for its ticket turns into a mark of a met
// row once a ticket meets it; a mark goes HorasMaximas after it was made (the
// readings of the days between would have brought its ticket). Losing the
// file loses no call: a ticket that meets no row is stored on its own, as
// before a restart.
class TEsperaBilhetes {
public:
    static constexpr int HorasMaximas = 72;
    static constexpr size_t Maximo = 20000;

    // The file from now on (empty: memory only). What it holds is read, with
    // Anterior's (a file taken over, removed once joined); a file that cannot
    // be read is kept aside. Answers what they held of the PBX's clock.
    TLembrancaRelogioPabx Define(const QString& Arquivo, const QString& Anterior = {});
    // A row a call followed live stored (its code, extension, trunk, type
    // and start).
    void Marca(const TChamada& Linha);
    // A row a ticket stored or met, as it stands now: it waits no longer,
    // and is that ticket's.
    void Atende(const TChamada& Linha);
    // Whether the row is one a ticket stored or met (and still that call).
    bool Atendida(const TChamada& Linha) const;
    // Whether the row is one a live call stored and no ticket met: the same
    // code, and still that call (a code freed by a deletion may come back).
    bool Contem(const TChamada& Linha) const;
    // Whether the row is one Contem holds that a run before this one stored
    // (its mark came with the file).
    bool DeOutraExecucao(const TChamada& Linha) const;
    // A ticket met Linha, a row that waited for it: the rows of its extension
    // and trunk that waited from before it (marked earlier and begun
    // earlier: that extension carries one call at a time on that trunk, and
    // the PBX hands its tickets out in the order the calls ended) had their
    // tickets handed out before this one, lost or taken by a station that
    // bills. They wait no longer: no later ticket takes them.
    void DispensaAnteriores(const TChamada& Linha);
    // Whether DispensaAnteriores let the row go in this run.
    bool Dispensada(qint32 Codigo) const { return dispensadas_.count(Codigo) != 0; }
    bool Vazia() const { return marcas_.empty(); }
    // The lowest code marked.
    qint32 Primeira() const { return marcas_.empty() ? 0 : marcas_.begin()->first; }
    int Quantidade() const { return int(marcas_.size()); }
    // Writes the marks changed since the last time, and the PBX's clock as
    // the program knows it when that changed. A failure is logged once; the
    // next write is of the whole.
    void Grava(const TLembrancaRelogioPabx& Relogio);
    // Forgets what it holds without touching the file (a program killed, in tests).
    void Descarta();

private:
    struct TMarca {
        quint16 ramal = 0;
        quint8 tronco = 0;
        quint8 tipo = 0;
        QDate data;
        QTime hora;
        QDateTime em;   // when it was made
        bool anterior = false;   // it came with the file: a run before this one made it
    };
    static QByteArray registroMarca(qint32 Codigo, const TMarca& Marca, bool Atendida);
    static bool mesmaLinha(const TMarca& Marca, const TChamada& Linha);
    static QByteArray registroRelogio(const TLembrancaRelogioPabx& Relogio);
    bool le(const QString& Arquivo);
    bool aplica(const QByteArray& Registro);
    void poda();
    bool regrava();
    bool guardar() const;
    void falhou(const QString& Erro);

    QString arquivo_;
    std::map<qint32, TMarca> marcas_;
    std::map<qint32, TMarca> atendidas_;
    std::set<qint32> dispensadas_;
    TLembrancaRelogioPabx relogio_;
    QByteArray pendentes_;   // records not written yet
    qint64 registros_ = 0;   // records in the file
    bool inteiro_ = true;    // false: the next write is of the whole
    bool avisado_ = false;
};
