/*
 * Blinks the waiting-call display. A one-second timer runs Pisca through ProtegeTerminal. Once the
 * limit is reached, Pisca sets Tipo to Nenhuma, and the next tick's Encerra resets the state and
 * the display colour.
 */
#include "terminal/live/ChamadaEspera.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/Qor.h"

TChamadaEspera::TChamadaEspera()
{
    Timer.setInterval(1000);
    connect(&Timer, &QTimer::timeout, this, [this] {
        ProtegeTerminal(QStringLiteral("Erro no pisca da chamada em espera.\r\nErro: "), [this] { Pisca(); });
    });
}

bool TChamadaEspera::Encerra()
{
    bool encerrada = false;
    // Only a call already at Nenhuma is reset; otherwise the terminal is still refreshed and false
    // returned.
    if (Tipo == Nenhuma) {
        Mostrando = false;
        Ativa = false;
        Piscadas = 0;
        Timer.stop();
        if (Qor)
            Qor->CorDisplay = TCorDisplay::Marinho;
        encerrada = true;
    }
    AtualizaTerminalQuadro();
    return encerrada;
}

void TChamadaEspera::Pisca()
{
    if (Tipo == Nenhuma) {
        Encerra();
        return;
    }
    // From 0, ticks 1 to 301 raise Piscadas to 301, tick 302 sets Nenhuma, and tick 303 ends the
    // call.
    if (Piscadas <= MaximoPiscadas) {
        ++Piscadas;
        AtualizaTerminalQuadro();
    } else {
        Tipo = Nenhuma;
    }
}

bool TChamadaEspera::MostraChamadaEspera()
{
    if (Qor)
        Qor->CorDisplay = TCorDisplay::Marinho;
    if (!Ativa)
        return false;
    // Each call while Ativa flips Mostrando, so the display turns red on every other
    // recomposition.
    if (!Mostrando) {
        Mostrando = true;
        if (!Timer.isActive())
            Timer.start();
        if (Qor)
            Qor->CorDisplay = TCorDisplay::Vermelho;
        return true;
    }
    Mostrando = false;
    return false;
}
