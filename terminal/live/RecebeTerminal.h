#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class TBuffer;

// Handlers of the PBX's terminal frames. Each first checks that the frame
// holds every byte it reads (a short one raises QuadroInvalido: the link
// traces and drops it); a failure after that is reported without a modal box
// and what was stored before it stays.
void RecebeEstadoTerminal(const TBuffer& Buffer);   // opcodes below 0x80
void RecebeEstadoRamais(const TBuffer& Buffer);     // 0x96
void RecebeBinaTroncos(const TBuffer& Buffer);      // 0x93
void RecebeEstadoTroncos(const TBuffer& Buffer);    // 0x95
void RecebeChamadaEspera(const TBuffer& Buffer);    // 0x98
void RecebeVoxTerminal(const TBuffer& Buffer);      // 0x99
void RecebeTeste(const TBuffer& Buffer);            // 0x9E
void RecebeCamera(const TBuffer& Buffer);           // 0xA6
void RecebeEnlaces(const TBuffer& Buffer);          // 0xB0

// What the handlers call in windows and later parts; empty entries are skipped.
struct TGanchosEspelho {
    // Screen pop of the main window for the own extension ringing.
    std::function<void()> MostraScreenPop;
    // The own extension went idle: the incoming-call pop-up and the keypad close.
    std::function<void()> FechaJanelasChamada;
    // A broadcast report: its state and the extensions reached (state 1).
    std::function<void(quint8 Estado, const QList<quint16>& Alcancados)> RegistraDifusao;
    // The link states changed; a link-test line for the PBX information window.
    std::function<void()> AtualizaEnlaces;
    std::function<void(const QString& Linha)> RegistraTesteEnlaces;
    // The outgoing call on a trunk got its caller number (0x93).
    std::function<void(quint8 Tronco, const QString& Numero)> NumeroTronco;
    // The PBX's camera changed: recompute the camera lamps.
    std::function<void()> AtualizaLedsCameras;
    // The link state the main window's status bar shows, which the terminal repeats.
    std::function<QString()> StatusPrincipal;
};
TGanchosEspelho& GanchosEspelho();
