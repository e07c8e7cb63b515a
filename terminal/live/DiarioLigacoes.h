#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "calls/Chamada.h"

class TListaChamadas;

// The calls in progress in a journal file, so that a program that dies in
// the middle of a call finds it at its next start. The file is written whole
// (through a save file) whenever the live list changes, and every
// IntervaloVistoMs while calls are live, with the time they were last seen
// alive: a call found ended after a long outage ends then, not at the restart.
// The interval is short, so that such a call loses only a few seconds.
//
// The calls of the file are held at the start (Retidas) until the PBX tells
// what became of them; they stay in the file until then, so a program that
// never connects loses none. One found ended waits for the ticket reading
// that follows its hold: the PBX's ticket of it, when one comes, replaces it.
class TDiarioLigacoes : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervaloVistoMs = 2000;

    struct Retida {
        std::unique_ptr<TChamada> Chamada;
        QDateTime VistaEm;        // last seen alive
        bool Lida = false;        // a ticket reading began since it was held
        bool Terminada = false;   // the PBX showed it over; its end is VistaEm unless a ticket comes
    };

    TDiarioLigacoes();
    ~TDiarioLigacoes() override;

    // The journal from now on (empty: none). The calls it holds are held; a
    // journal that cannot be read is reported and kept aside (left as it is
    // and not written over when it cannot be moved). Anterior: a journal of
    // an earlier version taken over (its calls are held too and join this
    // one's file, then it is removed).
    void DefineDiario(const QString& Arquivo, const QString& Anterior = {});
    // Writes the live calls (seen alive now) and the held ones; no call: no file.
    void Grava(const TListaChamadas& Lista);
    // The live calls of a list about to be dropped are held, seen alive now
    // (the link started again: the PBX's next states tell their fate).
    void Retem(const TListaChamadas& Lista);

    std::vector<Retida>& Retidas() { return retidas_; }
    // A ticket reading begins (a connection): it covers the calls held now.
    void LeituraIniciada();
    // Forgets the held calls without touching the file (a program killed, in tests).
    void Descarta();

private:
    void carrega();
    // The calls of Arquivo join the held ones; false when it is damaged.
    bool le(const QString& Arquivo);
    bool grava(const TListaChamadas& Lista);

    QString arquivo_;
    std::vector<Retida> retidas_;
    QTimer visto_;
    bool avisado_ = false;
};

// The one journal of the program.
TDiarioLigacoes& DiarioLigacoes();
// The journal of the calls in progress, in the database folder.
QString ArquivoDiarioLigacoes();
