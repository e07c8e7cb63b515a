#pragma once
#include "core/app/ServicosTerminal.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// What the main window brings forward for a call or an access event.

enum class AcaoScreenPop {
    Nenhuma,            // 6 "Não Exibir Nada" and any other code
    PopUp,              // 0 "Pop-up Screen"
    Terminal,           // 1
    Contato,            // 2 "Contato da Agenda"
    UltimoAtendimento,  // 3 "Último Atendimento"
    Agenda,             // 4
    TecladoVirtual,     // 5
};

// The desktop around the main window.
struct TAmbienteScreenPop {
    std::function<bool()> JanelaModal;        // some window is shown modally
    std::function<bool()> OutraJanelaAtiva;   // the user works in another window of the program
    std::function<void()> RestauraJanela;     // brings the main window forward
};

struct TDecisaoScreenPop {
    bool Bloqueado = false;  // nothing at all happens
    bool Restaura = false;
    AcaoScreenPop Acao = AcaoScreenPop::Nenhuma;
};

// The action of a setting's code (its low seven bits).
AcaoScreenPop AcaoDoCodigo(quint8 Codigo);
// The decision for this station's call, by the settings of the global Vek.
TDecisaoScreenPop DecideScreenPop(const TEstadoChamadaTerminal& Chamada, bool JanelaModal, bool OutraJanelaAtiva);
// "do número " + the number, or "de um número desconhecido".
QString TextoChamador(const QString& Numero);
QString PerguntaNovoContato(const QString& Chamador);

// The screen pop of the call in progress (called by the terminal's state handler).
void MostraScreenPop(const TAmbienteScreenPop& Ambiente);
// The pop-up of an access event: the contact its text names.
void MostraContatoAcesso(const TAmbienteScreenPop& Ambiente, const QString& Numero);
