#pragma once
#include <QHash>
#include <QtGlobal>
#include <functional>

// How much of a datagram flood the window thread takes on: one turn of the
// event loop hands on at most PorVez datagrams or for MsPorVez (what is left
// waits for the next turn, so the window keeps answering). Each sender has a
// share of its own a second, PorRemetente; the known stations are served
// within it, while the senders not known share PorSegundo a second among
// them, so a flood from others never silences a known station. Those beyond
// are read and dropped, and counted so that the trace can say how many.
class TCotaRecepcao {
public:
    static constexpr int PorVez = 64;
    static constexpr qint64 MsPorVez = 8;
    static constexpr int PorSegundo = 500;
    static constexpr int PorRemetente = 200;
    // Senders whose share is kept in one second; a sender beyond them counts
    // only against the shared one.
    static constexpr int MaximoRemetentes = 4096;

    // A turn that has read Lidos datagrams for DecorridoMs goes on reading.
    static bool ContinuaTurno(int Lidos, qint64 DecorridoMs) { return Lidos < PorVez && DecorridoMs < MsPorVez; }

    // What becomes of a datagram: dropped, handled at once (a known
    // station's), or handled after the known ones of the turn.
    enum class Vez { Descarta, Conhecido, Depois };
    // A datagram of Remetente read at AgoraMs. Conhecido says whether the
    // sender is a known station; it is asked once a second per sender.
    Vez Aceita(qint64 AgoraMs, quint32 Remetente, const std::function<bool()>& Conhecido);
    // A datagram dropped for another reason (no room left to wait), counted with the others.
    void Descarta() { descarta(); }
    // The stations known have changed: each sender is asked again.
    void EsqueceConhecidos() { ++geracao_; }
    // The datagrams dropped and not yet traced, at most once a second: 0
    // while there are none or the last trace is under a second old.
    int DescartadosARegistrar(qint64 AgoraMs);
    qint64 TotalDescartados() const { return total_; }

private:
    Vez descarta();
    struct Remetente {
        int Quantos = 0;
        bool Conhecido = false;
        quint64 Geracao = 0;    // of the answer in Conhecido
    };
    quint64 geracao_ = 0;
    qint64 inicioSegundo_ = -1;
    int aceitos_ = 0;
    QHash<quint32, Remetente> remetentes_;
    int descartados_ = 0;
    qint64 total_ = 0;
    qint64 ultimoRegistro_ = -1;
};
