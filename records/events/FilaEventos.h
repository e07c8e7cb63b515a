#pragma once
#include "records/events/Evento.h"
#include <QObject>
#include <QTimer>
#include <vector>

// Live events wait here a moment and are stored many per transaction: a
// burst of frames costs one commit instead of one each. The queue is stored
// when it holds MaximoLote events, EsperaMs after its first event, before
// anything reads the event log (the lists, the duplicate tests) and when the
// application quits. Each event is appended to a journal file as it arrives
// (the PBX does not send a live event twice), which the next start takes
// back; the file goes once the queue is stored. A batch the database does
// not take stays and is tried again every RetentativaMs until it is stored.
class TFilaEventos : public QObject {
    Q_OBJECT
public:
    static constexpr int MaximoLote = 200;
    static constexpr int EsperaMs = 100;
    static constexpr int RetentativaMs = 10000;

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
    // The journal from now on (empty: none); the events it holds join the
    // queue, ahead of the new ones. Anterior: a journal of an earlier version
    // taken over (its events join too, then it is removed).
    void DefineDiario(const QString& Arquivo, const QString& Anterior = {});
    // Forgets the waiting events without storing them (a program killed, in tests).
    void Descarta();

private:
    bool carrega(const QString& Arquivo);
    void acrescentaDiario(const TEvento& Evento);
    bool gravaDiario();
    void avisaDiario(const QString& erro);

    std::vector<TEvento> pendentes_;
    QTimer espera_;
    QString diario_;
    bool falhando_ = false;
    bool noDiario_ = false;   // every waiting event is in the file
    bool avisadoDiario_ = false;
};

// The application's queue (owned by the application object); nullptr
// without one, when events are stored at once.
TFilaEventos* FilaEventos();
// Stores the application's queue now, if there is one.
void DescarregaFilaEventos();
// The journal of the waiting events of this instance, in the database folder.
QString ArquivoEventosPendentes();
