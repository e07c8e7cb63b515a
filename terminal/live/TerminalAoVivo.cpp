#include "terminal/live/TerminalAoVivo.h"
#include "core/link/FormComunicacao.h"
#include "core/util/TimerTarefa.h"
#include "terminal/ListaChamadas.h"
#include "terminal/ServicosChamada.h"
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
    static bool instalado = false;
    if (instalado)
        return;
    instalado = true;
    AdicionaPassoTerminal(TPassoTerminal::Icones, [] { AtualizaIconesTerminal(); });
    AdicionaPassoTerminal(TPassoTerminal::Display, [] { MostraDisplayTerminal(); });
    AdicionaPassoTerminal(TPassoTerminal::Ligacoes, [] { AtualizaLigacoesTerminal(); });
    AdicionaPassoTerminal(TPassoTerminal::Funcoes, [] { HabilitaFuncoesTerminal(); });
    AdicionaPassoTerminal(TPassoTerminal::VoiceMail, [] { ProcessaVoiceMail(); });
}

void InstalaManipuladoresTerminal(TManipuladoresPabx& m)
{
    m.RecebeEstadoTerminal = [](TBuffer& b) { RecebeEstadoTerminal(b); };
    m.RecebeEstadoRamais = [](TBuffer& b) { RecebeEstadoRamais(b); };
    m.RecebeBinaTroncos = [](TBuffer& b) { RecebeBinaTroncos(b); };
    m.RecebeEstadoTroncos = [](TBuffer& b) { RecebeEstadoTroncos(b); };
    m.RecebeChamadaEspera = [](TBuffer& b) { RecebeChamadaEspera(b); };
    m.RecebeVoxTerminal = [](TBuffer& b) { RecebeVoxTerminal(b); };
    m.RecebeTeste = [](TBuffer& b) { RecebeTeste(b); };
    m.RecebeCamera = [](TBuffer& b) { RecebeCamera(b); };
    m.RecebeEnlaces = [](TBuffer& b) { RecebeEnlaces(b); };
    m.RecebeProgressoChamada = [](TBuffer& b) { RecebeProgressoChamada(b); };
    m.RecebeBilhete = [](TBuffer& b) { LeituraBilhetes().RecebeBilhete(b); };
}

void LigaTerminalComunicacao(TfrmComunicacao& c)
{
    InstalaTerminalAoVivo();
    InstalaManipuladoresTerminal(c.Manipuladores);
    c.Ganchos.ChamadasEmAndamento = [] { return ListaChamadas ? ListaChamadas->Count() : 0; };
    // Voice mail: every second while the terminal's routine keeps it on.
    QTimer* voiceMail = CriaTimerTarefa(c, [](QTimer&) { ProcessaVoiceMail(); });
    voiceMail->setInterval(1000);
    GanchosAcoes().TimerVoiceMail = [voiceMail = QPointer<QTimer>(voiceMail)](bool ligado) {
        if (!voiceMail)
            return;
        if (ligado)
            voiceMail->start(1000);
        else
            voiceMail->stop();
    };
    c.Ganchos.ConfirmaComando = [](const TBuffer& cabeca) { return ConfirmaAcionamento(cabeca); };
    // The kept number goes 2 s after the trunk was asked for.
    QTimer* ocupaTronco = CriaTimerTarefa(c, [](QTimer&) { OcupaTronco(); });
    ocupaTronco->setSingleShot(true);
    GanchosAcoes().IniciaOcupaTronco = [ocupaTronco = QPointer<QTimer>(ocupaTronco)] {
        if (ocupaTronco)
            ocupaTronco->start(2000);
    };
}
