#pragma once
#include "records/events/Evento.h"
#include <QObject>
#include <QTimer>
#include <vector>

// Live events wait here a moment and are stored many per transaction: a
// burst of frames costs one commit instead of one each. The queue is stored
// when it holds MaximoLote events, EsperaMs after its first event, before
// anything reads the event log (the lists, the duplicate tests) and when the
// application quits.
class TFilaEventos : public QObject {
    Q_OBJECT
public:
    static constexpr int MaximoLote = 200;
    static constexpr int EsperaMs = 100;

    explicit TFilaEventos(QObject* parent = nullptr);
    // Stores what still waits.
    ~TFilaEventos() override;

    // Queues a live event; stored later like SalvaEvento stores it.
    void Acrescenta(const TEvento& Evento);
    // Stores the waiting events in one transaction, in their order; then
    // each is published (access pages, photo, time clock) and the windows
    // list again once. A failure goes to the terminal's notices.
    void Descarrega();
    int Pendentes() const { return int(pendentes_.size()); }

private:
    std::vector<TEvento> pendentes_;
    QTimer espera_;
};

// The application's queue (owned by the application object); nullptr
// without one, when events are stored at once.
TFilaEventos* FilaEventos();
// Stores the application's queue now, if there is one.
void DescarregaFilaEventos();
