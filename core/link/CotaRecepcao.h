#pragma once
#include <QtGlobal>

// How much of a datagram flood the window thread takes on: one turn of the
// event loop reads at most PorVez datagrams or for MsPorVez (what is left
// waits for the next turn, so the window keeps answering), and at most
// PorSegundo a second are handled; those beyond are read and dropped, and
// counted so that the trace can say how many.
class TCotaRecepcao {
public:
    static constexpr int PorVez = 64;
    static constexpr qint64 MsPorVez = 8;
    static constexpr int PorSegundo = 500;

    // A turn that has read Lidos datagrams for DecorridoMs goes on reading.
    static bool ContinuaTurno(int Lidos, qint64 DecorridoMs) { return Lidos < PorVez && DecorridoMs < MsPorVez; }

    // A datagram read at AgoraMs: true to handle it, false when it is dropped.
    bool Aceita(qint64 AgoraMs);
    // The datagrams dropped and not yet traced, at most once a second: 0
    // while there are none or the last trace is under a second old.
    int DescartadosARegistrar(qint64 AgoraMs);
    qint64 TotalDescartados() const { return total_; }

private:
    qint64 inicioSegundo_ = -1;
    int aceitos_ = 0;
    int descartados_ = 0;
    qint64 total_ = 0;
    qint64 ultimoRegistro_ = -1;
};
