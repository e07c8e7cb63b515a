/*
 * Runs the modem sequence one state per Passo call. It writes through the EscreveSerial and
 * EscreveSerialM callbacks and watches Log for the modem's replies; AdicionaLog keeps Log to its
 * latest MaximoLog characters.
 */
#include "SequenciaModem.h"

#include "core/state/Modem.h"

TSequenciaModem::TSequenciaModem(TModem& configuracao) : config_(configuracao) {}

bool TSequenciaModem::Ativado() const
{
    return config_.Ativado;
}

void TSequenciaModem::Limpa()
{
    Monitorar = false;
    Porta = QStringLiteral("COM3");
    Estado = 0;
    Contador = 0;
    Log.clear();
}

void TSequenciaModem::AdicionaLog(const QString& Texto)
{
    Log += Texto;
    // Keep the tail: the answers looked for are the latest ones.
    if (Log.size() > MaximoLog)
        Log.remove(0, Log.size() - MaximoLog);
}

void TSequenciaModem::Escreve(const std::function<void(const QByteArray&)>& porta, const QString& texto)
{
    // An empty callback drops the text; the text is sent as Latin-1.
    if (porta)
        porta(texto.toLatin1());
}

void TSequenciaModem::Passo()
{
    switch (Estado) {
    case 0:
        Contador = 0;
        Log.clear();
        Estado = 1;
        break;
    case 1:
        // With three commands, Contador 0 to 2 send them, 3 is the pause tick, and 4 dials or
        // starts waiting.
        if (Contador < config_.Comandos.size()) {
            const QString linha = config_.Comandos[Contador] + QLatin1Char('\r');
            if (config_.Ativado)
                Escreve(EscreveSerial, linha);
            if (Monitorar)
                Escreve(EscreveSerialM, linha);
            AdicionaLog(linha);
            ++Contador;
        } else if (Contador == config_.Comandos.size()) {
            ++Contador;
        } else {
            // When both are on, Monitorar's state 2 wins; when neither is on, the state stays 1
            // and each later tick does nothing.
            if (config_.Ativado) {
                const QString discagem = QStringLiteral("ATD") + config_.Numero + QLatin1Char('\r');
                Escreve(EscreveSerial, discagem);
                AdicionaLog(discagem);
                Estado = 3;
            }
            if (Monitorar) {
                AdicionaLog(QStringLiteral("AGUARDANDO...\r"));
                Estado = 2;
            }
        }
        break;
    case 2:
        if (Log.contains(QLatin1String("RING"))) {
            Escreve(EscreveSerialM, QStringLiteral("ATD\r"));
            Estado = 3;
        }
        break;
    case 3:
        // Contador is not reset here, so the 400-tick limit counts on from the value it had after
        // the command phase.
        ++Contador;
        if (Log.contains(QLatin1String("CONNECT"))) {
            Estado = 4;
            if (AoConectar)
                AoConectar();
        } else if (Contador > 400) {
            Estado = 5;
            if (AoFalhar)
                AoFalhar();
        }
        break;
    default:
        break;
    }
}
