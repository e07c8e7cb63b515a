#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class TBuffer;

// What the communication object calls in other parts of the program: the
// main window, the operator terminal, contacts and events, call control, the
// programming windows and the web list. Each owner fills its entries when it
// starts; an empty entry means that part is not there, and the timer or
// handler that would call it does nothing for it.
struct TGanchosComunicacao {
    // Main window.
    std::function<void()> AlternaConexao;                           // connect/disconnect toggle
    std::function<void(bool Desconectado, bool Avisar)> AtualizaBotoesConexao;

    // Programming send/receive window: open (the clock waits).
    std::function<bool()> JanelaEnvioAberta;
    // Model code of the programming editor's working copy.
    std::function<quint8()> ModeloEdicao;

    // Web programming list: the first entry (bytes, extension command, the
    // entry's number), left on the list, or nothing when it is empty; the
    // entry of that number acknowledged by the PBX, taken off the list;
    // clearing it; queuing a packet (an end marker takes the place of one left
    // by a sending that did not finish); the editor's list refresh.
    struct PacoteWeb {
        QByteArray Dados;
        bool ComandoRamal = false;
        quint64 Numero = 0;
    };
    std::function<std::optional<PacoteWeb>()> PrimeiraProgramacaoWeb;
    std::function<void(quint64 Numero)> ConfirmaProgramacaoWeb;
    std::function<void()> LimpaProgramacoesWeb;
    std::function<void(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao)> ArmazenaProgramacaoWeb;
    std::function<void()> AtualizaListaEditor;

    // Operator terminal and calls.
    std::function<int()> ChamadasEmAndamento;                       // calls in progress
    std::function<void()> ControlaChamadas;                         // every call against the rules
    std::function<void()> ProcessaVoiceMail;
    std::function<void()> OcupaTronco;                              // sends the kept number
    std::function<void()> IniciaVideo;                              // every 10 min while video is on

    // Contacts, events, time clock, IoT.
    std::function<quint16(const QString& Numero)> PegaEncaminhamento;
    std::function<void()> VerificaLembretes;
    std::function<void()> VerificaAcionamentos;
    std::function<void()> VerificaFaltas;
    std::function<void(int Codigo, const QString& Arquivo)> SalvaFotoEvento;
    std::function<void(int Codigo, const QString& Arquivo)> SalvaFotoContato;
    std::function<bool()> IoTAtivo;
    std::function<void()> BuscaInformacoesIoT;

    // Messaging presence: called when the station link comes up (Inicio) and
    // on every tick of tmAtualizaClientes after; returns the next tick's
    // interval in ms.
    std::function<int(bool Inicio)> AtualizaEstacoes;
};
