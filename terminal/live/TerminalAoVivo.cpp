/*
 * Connects the live terminal to a communication object. InstalaTerminalAoVivo sets the call-log
 * and mirror hooks on every call but adds the refresh steps only once. RegistraQuadrosTerminal
 * maps frame opcodes to handlers in the object's router. LigaTerminalComunicacao stores the
 * object, calls both, starts ticket reading and creates the voice-mail and trunk-seize timers. The
 * action hooks reach those timers through QPointers, so a timer that is gone is simply skipped.
 */
#include "terminal/live/TerminalAoVivo.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "core/util/TimerTarefa.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/ArquivosLigacoes.h"
#include "terminal/live/DisplayTerminal.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"

#include <QPointer>
#include <QTimer>

void InstalaTerminalAoVivo()
{
    // The services are set every time (tests replace them); the steps once.
    ServicosChamada().SalvaLigacoes = [](const TListaChamadas& l) { SalvaLigacoes(l); };
    GanchosEspelho().NumeroTronco = [](quint8 t, const QString& n) { NumeroTroncoChamada(t, n); };
    GanchosEspelho().AtualizaLedsCameras = [] { AtualizaLedsCameras(); };
    // A static flag, so that calling LigaTerminalComunicacao again for another communication
    // object does not add the refresh steps a second time.
    static bool instalado = false;
    if (instalado)
        return;
    instalado = true;
    AdicionaPassoTerminal(TPassoTerminal::Icones, [] {
        // When the refresh names particular extensions, only their icons are redrawn; a null
        // pointer redraws every icon.
        if (const std::vector<quint16>* ramais = RamaisDaAtualizacao())
            AtualizaIconesTerminal(*ramais);
        else
            AtualizaIconesTerminal();
    });
    AdicionaPassoTerminal(TPassoTerminal::Display, [] { MostraDisplayTerminal(); });
    AdicionaPassoTerminal(TPassoTerminal::Ligacoes, [] { AtualizaLigacoesTerminal(); });
    AdicionaPassoTerminal(TPassoTerminal::Funcoes, [] { HabilitaFuncoesTerminal(); });
    AdicionaPassoTerminal(TPassoTerminal::VoiceMail, [] { ProcessaVoiceMail(); });
}

void RegistraQuadrosTerminal(TfrmComunicacao& c)
{
    TRotasQuadros& r = c.Rotas;
    const QString dono = QStringLiteral("terminal");
    // The whole opcode range 0x00 to 0x7F goes to one handler.
    r.Registra(0x00, 0x7F, dono, [](TBuffer& b) { RecebeEstadoTerminal(b); });
    r.Registra(0x96, dono, [](TBuffer& b) { RecebeEstadoRamais(b); });
    // The PBX asks where a trunk's caller goes: shown, then answered.
    r.Registra(0x93, dono, [&c](TBuffer& b) {
        // c is captured by reference: the lambda is stored in c.Rotas, so it does not outlive c.
        RecebeBinaTroncos(b);
        RespondeIdentificacao(b, c);
    });
    r.Registra(0x95, dono, [](TBuffer& b) { RecebeEstadoTroncos(b); });
    r.Registra(0x98, dono, [](TBuffer& b) { RecebeChamadaEspera(b); });
    r.Registra(0x99, dono, [](TBuffer& b) { RecebeVoxTerminal(b); });
    r.Registra(0x9E, dono, [](TBuffer& b) { RecebeTeste(b); });
    r.Registra(0xA6, dono, [](TBuffer& b) { RecebeCamera(b); });
    r.Registra(0xB0, dono, [](TBuffer& b) { RecebeEnlaces(b); });
    r.Registra(0xA3, dono, [](TBuffer& b) { RecebeProgressoChamada(b); });
    r.Registra(0xA5, dono, [](TBuffer& b) { LeituraBilhetes().RecebeBilhete(b); });
}

namespace {
// A QPointer clears itself when the object is destroyed, so ComunicacaoTerminal then returns null
// instead of a dangling pointer.
QPointer<TfrmComunicacao> comunicacao;
}

TfrmComunicacao* ComunicacaoTerminal()
{
    return comunicacao;
}

void LigaTerminalComunicacao(TfrmComunicacao& c)
{
    comunicacao = &c;
    InstalaTerminalAoVivo();
    RegistraQuadrosTerminal(c);
    LeituraBilhetes().Liga(c);
    // Returns 0 while the call list has not been created.
    c.Ganchos.ChamadasEmAndamento = [] { return ListaChamadas ? ListaChamadas->Count() : 0; };
    // Voice mail: every second while the terminal's routine keeps it on.
    QTimer* voiceMail = CriaTimerTarefa(c, [](QTimer&) { ProcessaVoiceMail(); });
    voiceMail->setInterval(1000);
    // The QPointer copy lets the hook be called after the timer is destroyed; it then does
    // nothing.
    GanchosAcoes().TimerVoiceMail = [voiceMail = QPointer<QTimer>(voiceMail)](bool ligado) {
        if (!voiceMail)
            return;
        if (ligado)
            voiceMail->start(1000);
        else
            voiceMail->stop();
    };
    // The kept number goes 2 s after the trunk was asked for.
    QTimer* ocupaTronco = CriaTimerTarefa(c, [](QTimer&) { OcupaTronco(); });
    // Single shot. Because start() restarts a running timer, several requests within 2 s seize the
    // trunk once, 2 s after the last request.
    ocupaTronco->setSingleShot(true);
    GanchosAcoes().IniciaOcupaTronco = [ocupaTronco = QPointer<QTimer>(ocupaTronco)] {
        if (ocupaTronco)
            ocupaTronco->start(2000);
    };
}
