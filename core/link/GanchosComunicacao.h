#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class TBuffer;

// What the communication object calls in other parts of the program: the
// main window, the operator terminal, contacts and the programming windows.
// Each owner fills its entries when it starts; an empty entry means that part
// is not there, and the handler that would call it does nothing for it.
struct TGanchosComunicacao {
    // Main window.
    std::function<void()> AlternaConexao;                           // connect/disconnect toggle
    std::function<void(bool Desconectado, bool Avisar)> AtualizaBotoesConexao;

    // Programming send/receive window: open (the clock waits).
    std::function<bool()> JanelaEnvioAberta;
    // Model code of the programming editor's working copy.
    std::function<quint8()> ModeloEdicao;

    // Operator terminal and calls.
    std::function<int()> ChamadasEmAndamento;                       // calls in progress

    // Contacts.
    std::function<quint16(const QString& Numero)> PegaEncaminhamento;
};
