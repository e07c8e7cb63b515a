#pragma once
#include "messaging/CotaRecepcao.h"
#include "messaging/FilaEstacoes.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QUdpSocket;
class TComunicacaoRede;

// The reading of the station link's socket. A datagram the system cannot
// hold is lost before anyone sees it, a known station's as soon as any
// other's, so every turn of the event loop empties the socket (into a buffer
// of the system's made larger) and decides here: the senders beyond their
// share (TCotaRecepcao) are dropped and counted, the others wait in one
// bounded queue in the order they came (TFilaEstacoes: when it is full, the
// senders that hold the most of it give way). A turn then hands on a bounded
// share of what waits to the link, and the window keeps answering.
class TRecepcaoEstacoes : public QObject {
public:
    // Asked of the system for the socket's receive buffer (it may give less:
    // net.core.rmem_max).
    static constexpr int BufferSistema = 4 * 1024 * 1024;
    // At most so many datagrams are read in one turn (more than the buffer
    // holds of small ones): a flood faster than the reading still ends the
    // turn.
    static constexpr int MaximoLidosPorTurno = 16384;
    // Datagrams waiting; those of senders not known only up to half of it.
    static constexpr int MaximoFila = 2048;

    // Reads Socket (the station link's, bound and closed by Link) and hands
    // each datagram to Link; drops and failures are traced in Log.
    TRecepcaoEstacoes(QUdpSocket& Socket, TComunicacaoRede& Link, QStringList& Log, QObject* Parent = nullptr);

    // One turn: empties the socket into the queue, then hands on what the
    // turn may. Runs when the socket tells of datagrams and again while
    // something waits.
    void Turno();
    // Reads what waits on the socket and hands on all that waits, with no
    // bound for the turn: the link is about to bind the socket again
    // (TComunicacaoRede::Reabre), and what the old one holds would be lost.
    void EntregaTudo();
    // The stations known have changed: each sender's share is weighed again.
    void EsqueceConhecidos() { cota_.EsqueceConhecidos(); }

    qsizetype NaFila() const { return fila_.Tamanho(); }
    qint64 TotalDescartados() const { return cota_.TotalDescartados(); }
    // Datagrams read from the socket so far: each was then dropped, handed
    // on, or waits (NaFila).
    quint64 Lidos() const { return lidos_; }
    // Turns run so far.
    quint64 Turnos() const { return turnos_; }

private:
    int esvazia(qint64 Agora);
    void entrega(const TFilaEstacoes::Datagrama& D, QString& Erro);
    void registraDescartados(qint64 Agora);
    void avisa(const QString& Erro);
    void ajustaBuffer();

    QUdpSocket& socket_;
    TComunicacaoRede& link_;
    QStringList& log_;
    TCotaRecepcao cota_;
    TFilaEstacoes fila_{MaximoFila, MaximoFila / 2};
    quint64 lidos_ = 0;
    quint64 turnos_ = 0;
    bool olhadaAgendada_ = false;
    bool avisoAberto_ = false;
    QTimer proximo_;    // the next turn, while something waits
    QTimer verifica_;
};
