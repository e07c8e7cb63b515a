#pragma once
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

class TBuffer;
class TChamada;
class TUsuario;

// Commands of the operator terminal to the PBX.

// Frame 0x97: own extension, action, the dial text packed. False, with the
// reason reported, when the station is not installed or not registered, the
// own extension is on hook, the link is down or listen-only (nothing sent).
bool EnviaComandoTerminal(quint8 Acao, const QString& Texto);
// A terminal command: action code and dial text (empty: nothing to send).
struct TComandoTerminal {
    quint8 Acao = 0;
    QString Texto;
};
// Icon clicks of the terminal window: what the trunk's or extension's state
// and the own state make of them (nothing for the other combinations).
TComandoTerminal DecideAcionaTronco(quint8 Tronco);
TComandoTerminal DecideAcionaRamal(quint16 Ramal);
void AcionaTronco(quint8 Tronco);
void AcionaRamal(quint16 Ramal);
// Function keys (TFuncaoTerminal); the windows the keys 7 to 12 open are
// reached through Janelas.
void ExecutaFuncaoTerminal(int Funcao);
// Hold position 1-8: false when the position cannot take or give back a call.
bool RetemNaPosicao(int Posicao);
// The voice-mail automaton: on each refresh and each tick of its timer.
void ProcessaVoiceMail();
// Keypad digits: kept (at most 26) until sent with action 255, in one
// command: at "Discar" or Enter, or once no key came for PausaTeclado. On
// hook nothing is kept (going on hook drops what was kept).
void EnviaTeclaTerminal(QChar Tecla, bool Enviar);
inline constexpr qint64 PausaTeclado = 2000;
// The keypad windows' timers, often: sends the kept digits once their last key
// is PausaTeclado old (the monotonic clock's ms).
void EnviaTecladoOcioso();
inline constexpr int IntervaloTecladoOcioso = 250;
// Seizes a line ("0") and sends the number 2 seconds later.
void DiscaNumero(const QString& Numero);
// The seize timer fired: the kept number goes with action 0.
void OcupaTronco();
// Frame 0xA7: the PBX's camera output.
bool SelecionaCamera(quint8 Camera);

// Who asks for a door actuation: a person (checked against right 10) or the
// program's own schedules and feeds.
enum class TOrigemAcionamento { Usuario, Automatico };

// The access event of a door actuation the PBX confirmed.
struct TAcessoPorta {
    quint8 Porteiro = 255;     // door-phone index
    quint8 Saida = 0;          // 1 lock 1, 2 lock 2, 3 both
    quint16 RamalEstacao = 0xFFFF;
    qint32 Usuario = -1;       // code of the user who asked; -1 the program itself
    QDateTime Quando;
};

// Door actuation: frame 0xA9 [door phone][output], expecting 0x83. Nothing
// while the link is down or for door phone 255. The access event is stored
// only once the PBX confirms the opening. False when nothing was sent
// (disconnected, listen-only).
bool AcionaSaida(quint8 Saida, quint8 Porteiro, TOrigemAcionamento Origem = TOrigemAcionamento::Usuario,
                 const TUsuario* Usuario = nullptr);
// The first door phone of the programming with an extension; 255 when none.
quint8 PorteiroPadrao();

struct TGanchosAcoes {
    // The windows of the function keys 7 to 12, by key.
    std::function<void(int Funcao)> AbreJanelaFuncao;
    // Recording of the station's call (sounds).
    std::function<void(TChamada&, int LimiteSegundos, bool Forcar)> IniciaGravacaoChamada;
    std::function<void(TChamada&)> ParaGravacaoChamada;
    // Diverts the ringing call to voice mail or releases it (frame 0xA1);
    // empty: straight to the link.
    std::function<void(bool Atende)> EnviaVoiceMail;
    // The voice-mail timer of the communication object.
    std::function<void(bool Ligado)> TimerVoiceMail;
    // Stores an access event (the event log).
    std::function<void(const TAcessoPorta&)> SalvaEventoAcesso;
    // Starts the seize timer (2000 ms) of the communication object.
    std::function<void()> IniciaOcupaTronco;
};
TGanchosAcoes& GanchosAcoes();
