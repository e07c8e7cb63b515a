#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "terminal/Chamada.h"

// Ended calls on their way to the call log. A call the database cannot take
// (closed, unreachable, a write that failed) stays here and is tried again
// every RetentativaMs and before each new call; a call leaves only once it is
// stored or the call-saving rules skip it, so none is lost and none stored
// twice (a failed write leaves no row behind).
//
// Waiting calls also outlive the program: they are kept in a journal file
// (written whole through a save file) that the next start takes back. A call
// taken back from it is first looked up in the log, since the program may
// have ended between storing it and rewriting the journal.
class TChamadasPendentes : public QObject {
    Q_OBJECT
public:
    static constexpr int RetentativaMs = 10000;

    TChamadasPendentes();
    ~TChamadasPendentes() override;

    // Takes an ended call (duration fixed) and tries to store it with the
    // ones already waiting, oldest first.
    void Armazena(std::unique_ptr<TChamada> Chamada);
    // Tries the waiting calls again; stops at the first that still fails.
    void TentaNovamente();
    int Quantidade() const { return int(fila_.size()); }

    // The journal from now on (empty: memory only). The calls it holds join
    // the queue and are tried at the next retry, once the start-up is over.
    // A journal that cannot be read is reported and left in place.
    void DefineDiario(const QString& Arquivo);
    // Forgets the waiting calls without storing them (tests; the journal stays).
    void Descarta();

private:
    struct Pendente {
        std::unique_ptr<TChamada> Chamada;
        bool DoDiario = false;   // from a previous run: may be stored already
    };
    bool carregaDiario();
    void gravaDiario();

    std::vector<Pendente> fila_;
    QTimer timer_;
    QString diario_;
    bool diarioEmDia_ = true;      // the file holds the queue as it is
    bool arquivoExiste_ = false;
    bool avisado_ = false;
    bool avisadoDiario_ = false;
};

// The one queue of the program.
TChamadasPendentes& ChamadasPendentes();
// The journal of the waiting calls, in the database folder.
QString ArquivoChamadasPendentes();
