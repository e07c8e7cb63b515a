#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "terminal/Chamada.h"

// Ended calls and stored tickets on their way to the call log. A call the
// database cannot take (closed, unreachable, a write that failed) stays here
// and is tried again every RetentativaMs and before each new call; a call
// leaves only once it is stored or the call-saving rules skip it, so none is
// lost and none stored twice (a failed write leaves no row behind).
//
// The first call that ends in a turn of the event loop is stored at once; the
// calls that end after it in the same turn join one transaction at the end of
// the turn, so a burst costs one commit. Stored tickets wait up to
// EsperaBilhetesMs (or LoteBilhetes of them) and go in one transaction too.
//
// Every call that waits is in a journal file (appended as it joins, rewritten
// whole through a save file when only part of the queue was stored) that the
// next start takes back. A call taken back from it, and every ticket, is
// first looked up in the log: the program may have ended between storing it
// and emptying the journal, and the PBX may hand a ticket out twice.
class TChamadasPendentes : public QObject {
    Q_OBJECT
public:
    static constexpr int RetentativaMs = 10000;
    static constexpr int EsperaBilhetesMs = 500;
    static constexpr int LoteBilhetes = 200;

    TChamadasPendentes();
    ~TChamadasPendentes() override;

    // Takes an ended call (duration fixed) and stores it with the ones
    // already waiting, oldest first (at once, or at the end of the turn).
    // Verifica: the call may be logged already (a call in progress taken
    // back from the journal of a program that ended), so it is looked up first.
    void Armazena(std::unique_ptr<TChamada> Chamada, bool Verifica = false);
    // Takes a call decoded from a stored ticket: in the journal before this
    // returns (the PBX has deleted the ticket), stored with the next batch.
    void ArmazenaBilhete(std::unique_ptr<TChamada> Chamada);
    // Stores the waiting calls now, in one transaction; stops at the first
    // that still fails.
    void TentaNovamente();
    int Quantidade() const { return int(fila_.size()); }

    // The journal from now on (empty: memory only). The calls it holds join
    // the queue and are tried at the next retry, once the start-up is over.
    // A journal that cannot be read is reported and left in place.
    void DefineDiario(const QString& Arquivo);
    // Forgets the waiting calls without storing them (a program killed, in
    // tests; the journal stays).
    void Descarta();

private:
    struct Pendente {
        std::unique_ptr<TChamada> Chamada;
        bool Verifica = false;   // may be logged already (journal of a previous run, a ticket)
        bool NoDiario = false;   // written in the journal file
    };
    void acrescenta(std::unique_ptr<TChamada> Chamada, bool Verifica);
    bool carregaDiario();
    void acrescentaDiario();
    void regravaDiario();
    void avisaDiario(const QString& erro);

    std::vector<Pendente> fila_;
    QTimer timer_;
    QTimer fimTurno_;
    QTimer bilhetes_;
    QString diario_;
    bool turnoOcupado_ = false;
    bool arquivoExiste_ = false;
    bool avisado_ = false;
    bool avisadoDiario_ = false;
};

// The one queue of the program.
TChamadasPendentes& ChamadasPendentes();
// The journal of the waiting calls, in the database folder.
QString ArquivoChamadasPendentes();
