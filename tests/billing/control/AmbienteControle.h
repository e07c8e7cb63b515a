#pragma once
#include "billing/Controle.h"
#include "calls/Chamada.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"

#include <QDateTime>
#include <optional>
#include <vector>

// Call control with a fake clock, a fake link and a live-call list of its
// own; puts the global state back when the test ends.
class AmbienteControle {
public:
    AmbienteControle();
    ~AmbienteControle();
    AmbienteControle(const AmbienteControle&) = delete;
    AmbienteControle& operator=(const AmbienteControle&) = delete;

    // A live call of the list, started at `inicio`.
    TChamada& Chamada(quint8 tipo, quint16 ramal, const QDateTime& inicio, const QString& numero = {});
    // The PBX acknowledges the last cut frame sent.
    void ConfirmaUltimo();

    QDateTime agora;
    std::vector<quint16> enviados;   // extensions of the cut frames sent
    bool linkAceita = true;          // the link takes the frames
    bool naFila = true;              // sent frames wait in the link's queue
    std::optional<quint64> ultimo;

private:
    TListaChamadas lista_;
    TListaChamadas* anterior_;
    ServicosChamadaScope servicos_;
    quint64 numero_ = 1000;
};

// A rule with the given specificity-bearing fields set by the caller.
TControle RegraVazia();
