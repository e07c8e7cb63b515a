#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "calls/Chamada.h"
#include "terminal/live/DiarioReservado.h"
#include "terminal/live/EsperaBilhetes.h"
#include "terminal/live/LinhasLembradas.h"

// Ended calls and stored tickets on their way to the call log. A call the
// database cannot take (closed, unreachable, a write that failed, a table
// another session keeps locked past TLimiteEsperaBloqueio's wait) stays here
// and is tried again every RetentativaMs and before each new call; a call
// leaves only once it is stored or the call-saving rules skip it, so none is
// lost and none stored twice (a failed write leaves no row behind). An ended
// live call's line in the running text log is written once the call is
// stored.
//
// The first call that ends in a turn of the event loop is stored at once; the
// calls that end after it in the same turn join one transaction at the end of
// the turn, so a burst costs one commit. Stored tickets wait up to
// EsperaBilhetesMs (or LoteBilhetes of them) and go in one transaction too.
//
// Every call that waits is in a journal file (appended as it joins, rewritten
// whole through a save file when only part of the queue was stored) that the
// next start takes back. While the stored tickets are read the journal holds
// room on the disk for the next ticket before it is asked for, so a ticket
// the PBX hands out (and deletes) can always be written, even on a full disk. A call taken back from it, and every ticket, is
// first looked up in the log: the program may have ended between storing it
// and emptying the journal, and the PBX may hand a ticket out twice.
class TChamadasPendentes : public QObject {
    Q_OBJECT
public:
    static constexpr int RetentativaMs = 10000;
    static constexpr int EsperaBilhetesMs = 500;
    static constexpr int LoteBilhetes = 200;
    // Room for one ticket in the journal (a ticket's record is far smaller).
    static constexpr qint64 RegistroMaximo = 4096;

    TChamadasPendentes();
    ~TChamadasPendentes() override;

    // Takes an ended call (duration fixed) and stores it with the ones
    // already waiting, oldest first (at once, or at the end of the turn).
    // The call may be logged already (its ticket came first, or a call in
    // progress taken back from the journal of a program that ended), so every
    // call is looked up first and joined to that row (MesmaChamada).
    void Armazena(std::unique_ptr<TChamada> Chamada);
    // Takes a call decoded from a stored ticket: in the journal before this
    // returns (the PBX has deleted the ticket), stored with the next batch.
    // When the journal cannot be written it is stored at once. False when
    // neither could keep it: it waits here, in memory only.
    bool ArmazenaBilhete(std::unique_ptr<TChamada> Chamada);
    // Whether every waiting call is in the journal (or none waits); when not,
    // the journal and then the database are tried again first.
    bool Seguras();
    // Whether the journal holds room for one more ticket (taken now when it
    // does not), so the next ticket may be asked for; from now on the journal
    // keeps its room when it empties. Without any journal to be had (no
    // folder, no right: not a full disk), whether the database took every
    // ticket so far.
    bool ReservaBilhete();
    // The reading is over: the room goes with the journal once it empties.
    void LiberaReserva();
    // Stores the waiting calls now, in one transaction; stops at the first
    // that still fails.
    void TentaNovamente();
    int Quantidade() const { return int(fila_.size()); }
    // Tickets that met no row while a call they may be of is in progress:
    // they wait for it to end (its row takes them) rather than make a
    // second row, and are looked at again when a call ends and every
    // RetentativaMs; and tickets two rows could be of while the reading
    // hands out more, which wait for those.
    int Aguardando() const;

    // The journal from now on (empty: memory only). The calls it holds join
    // the queue and are tried at the next retry, once the start-up is over.
    // A journal that cannot be read is reported and left in place.
    // Anterior: a journal of an earlier version taken over (its calls join
    // this one's file, then it is removed).
    void DefineDiario(const QString& Arquivo, const QString& Anterior = {});
    // The file of the rows that wait for their tickets (and the PBX's clock
    // offsets seen), so that a ticket read after a restart still meets the
    // row its call made live: read now (empty: memory only), and what it held
    // of the PBX's clock (the offsets, when it was last read or set) is
    // recalled. Anterior: a file taken over.
    void DefineEsperaBilhetes(const QString& Arquivo, const QString& Anterior = {});
    // The program read or set the PBX's clock: kept with the offsets at once,
    // so that a ticket timed before it teaches nothing after a restart (or a
    // crash) either.
    void GuardaRelogioPabx();
    // Rows stored live that no ticket met, of this run and the runs before.
    const TEsperaBilhetes& EsperaBilhetes() const { return espera_; }
    // Whether a call held from the journal of the calls in progress is in the
    // log already: the program ended after storing it and before writing
    // that journal (and maybe before marking its row). Its row waits for its
    // ticket then, as any row stored live. False when the log cannot be read.
    bool GuardadaAntes(const TChamada& Retida);
    // Forgets the waiting calls without storing them (a program killed, in
    // tests; the journal stays).
    void Descarta();

private:
    struct Pendente {
        std::unique_ptr<TChamada> Chamada;
        bool NoDiario = false;   // written in the journal file
        bool Aguarda = false;    // a ticket that waits for its call in progress to end, or for the next tickets
        QDateTime RecebidoEm{};   // a ticket: when it came in this run
        std::vector<QDateTime> Ocupadas{};   // a ticket: the calls it may be of in progress on a busy trunk then
    };
    struct Leitura {
        std::vector<Pendente> lidas;
        bool aberto = false;
        bool inteiro = false;
        bool cauda = false;   // calls read, then a record cut short (the program ended while writing it)
        bool atual = false;   // in the appended form of this version
        qint64 fim = 0;       // where the records end (room may follow)
        QString erro;
    };
    void acrescenta(std::unique_ptr<TChamada> Chamada);
    static Leitura leDiario(const QString& Arquivo);
    bool carregaDiario();
    void acolhe(const QString& Anterior);
    bool acrescentaDiario();
    bool regravaDiario();
    bool todasNoDiario() const;
    void avisaDiario(const QString& erro);

    // Rows a live call of this run stored or met: a live call is never the
    // same call as another live call (the tracking saw one end before the
    // next began), however close they come. Rows a ticket of this run stored
    // or met: a row stands for one ticket, and takes that ticket alone again
    // (the PBX may hand a ticket out twice), never the next call's.
    TLinhasLembradas linhasAoVivo_;
    TLinhasLembradas linhasBilhete_;
    quint64 aberturaLinhas_ = 0;   // the database's opening those rows are of
    // Rows stored live that no ticket met yet, kept across restarts: a ticket
    // that meets nothing else may be of one of them.
    TEsperaBilhetes espera_;

    std::vector<Pendente> fila_;
    QTimer timer_;
    QTimer fimTurno_;
    QTimer bilhetes_;
    QTimer aguardando_;
    QString diario_;
    TDiarioReservado arquivo_;
    bool reserva_ = false;   // the reading of tickets wants room held
    bool turnoOcupado_ = false;
    bool arquivoExiste_ = false;
    bool avisado_ = false;
    bool avisadoDiario_ = false;
};

// The one queue of the program.
TChamadasPendentes& ChamadasPendentes();
// The journal of the waiting calls of this instance, in the database folder.
QString ArquivoChamadasPendentes();
// The file of the rows that wait for their tickets of this instance, in the
// database folder.
QString ArquivoEsperaBilhetes();
