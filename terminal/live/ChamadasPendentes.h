#pragma once
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "terminal/Chamada.h"

// Ended calls on their way to the call log. A call the database cannot take
// (closed, unreachable, a write that failed) stays here and is tried again
// every RetentativaMs and before each new call; a call leaves only once it is
// stored or the call-saving rules skip it, so none is lost and none stored
// twice (a failed write leaves no row behind).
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

private:
    std::vector<std::unique_ptr<TChamada>> fila_;
    QTimer timer_;
    bool avisado_ = false;
};

// The one queue of the program.
TChamadasPendentes& ChamadasPendentes();
