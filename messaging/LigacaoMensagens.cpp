/*
 * Ties the messaging to the station link: registers the 0xA0 frame route, creates the socket
 * reader and the presence timer, and keeps each in a function-local static QPointer, which reads
 * null once its object is destroyed. The timer starts with a first announcement when the link
 * reports itself active, and stops when it goes down.
 */
#include "LigacaoMensagens.h"

#include "core/link/Buffer.h"
#include "core/link/FormComunicacao.h"
#include "core/util/TimerTarefa.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ControleKiv.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/RecepcaoEstacoes.h"
#include "platform/ErrorGuard.h"

#include <QPointer>
#include <QTimer>

namespace {

QPointer<TfrmComunicacao>& ligacao()
{
    static QPointer<TfrmComunicacao> c;
    return c;
}

QPointer<TRecepcaoEstacoes>& recepcao()
{
    static QPointer<TRecepcaoEstacoes> r;
    return r;
}

QPointer<QTimer>& presenca()
{
    static QPointer<QTimer> t;
    return t;
}

// A tick while the station link is down stops the timer until it comes up.
void atualizaPresenca(QTimer& Timer, bool Inicio)
{
    const TfrmComunicacao* c = ligacao();
    if (!c || !c->ComunicacaoRede.Ativo) {
        Timer.stop();
        return;
    }
    // The interval comes from the model's answer, floored at 1 s so a small or zero result cannot
    // make the timer spin.
    Timer.setInterval(qMax(1000, AtualizaPresencaKiv(Inicio)));
}

} // namespace

void LigaMensagensComunicacao(TfrmComunicacao& Comunicacao)
{
    // Set first: the route's handler and the timer reach the link through ligacao().
    ligacao() = &Comunicacao;
    Comunicacao.Rotas.Registra(0xA0, QStringLiteral("estações"), [](TBuffer& b) { TrataMensagemRede(b); });
    // The station link's socket is read here, under the messaging's own rules.
    recepcao() = new TRecepcaoEstacoes(Comunicacao.UDPSocket, Comunicacao.ComunicacaoRede, Comunicacao.LogComunicacao,
                                       &Comunicacao);
    QTimer* timer = CriaTimerTarefa(Comunicacao, [](QTimer& t) { atualizaPresenca(t, false); });
    presenca() = timer;
    QObject::connect(&Comunicacao, &TfrmComunicacao::RedeEstacoesAtiva, timer, [timer](bool ativa) {
        if (!ativa) {
            timer->stop();
            return;
        }
        // Other stations learn of this one and tell of themselves.
        guard(QStringLiteral("Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: "),
              [timer] {
                  // If this first update throws, start is never reached and the timer stays
                  // stopped.
                  atualizaPresenca(*timer, true);
                  timer->start();
              });
    });
}

TfrmComunicacao* ComunicacaoMensagens()
{
    return ligacao();
}

TRecepcaoEstacoes* RecepcaoMensagens()
{
    return recepcao();
}

QTimer* TimerPresencaEstacoes()
{
    return presenca();
}
