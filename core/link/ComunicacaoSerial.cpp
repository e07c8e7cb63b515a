#include "ComunicacaoSerial.h"

#include "ControleLink.h"
#include "core/util/Util.h"
#include "platform/VekError.h"

#include <QSerialPort>
#include <QTimer>

TComunicacaoSerial::TComunicacaoSerial(TControleLink& controle, QSerialPort& serial, QTimer& timer)
    : TComunicacao(controle), Serial(serial)
{
    tmTimeOut = &timer;
}

void TComunicacaoSerial::EnviaDadosPelaPorta(TBuffer& Buffer)
{
    if (Serial.isOpen()) {
        Serial.write(reinterpret_cast<const char*>(Buffer.Bytes.data()), Buffer.Tamanho);
        // The port would write at its next turn of the event loop; the frame
        // that follows an acknowledgement goes out now, while the line is idle.
        if (!NoFimDeEscrita)
            Serial.flush();
        // Lamp, state and trace line once the bytes are on their way: the
        // line does not wait for them.
        TComunicacao::EnviaDadosPelaPorta(Buffer);
    } else {
        TComunicacao::EnviaDadosPelaPorta(Buffer);
        // No write will ever report its end: let the time-out take the frame
        // through its tries instead of leaving it at the head.
        SetaTimeOut();
    }
}

void AbrePortaSerial(QSerialPort& Porta)
{
    // An empty name would open the device folder itself ("Is a directory").
    if (Porta.portName().trimmed().isEmpty())
        throw VekError(QStringLiteral("Nenhuma porta serial foi configurada.\r\n"
                                      "Para escolher a porta vá até o menu Configuração e clique em Comunicação."));
    if (!Porta.open(QIODevice::ReadWrite)) {
        const QString erro = Porta.errorString();
        Porta.clearError();
        throw VekError(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(Porta.portName(), erro));
    }
}

void TComunicacaoSerial::Ativar(bool Valor)
{
    if (Valor && !Serial.isOpen()) {
        if (AntesAbrir)
            AntesAbrir(Serial);
        AbrePortaSerial(Serial);
        // Some devices (pseudo-terminals) have no modem lines; that is fine.
        Serial.setDataTerminalReady(false);
        Serial.setRequestToSend(false);
        // Bytes left in the device from before it was opened belong to no
        // one listening now: states of calls long over would be taken as new.
        Serial.clear(QSerialPort::Input);
        Serial.clearError();
        if (AposAbrir)
            AposAbrir(Serial);
    } else if (!Valor && Serial.isOpen()) {
        Serial.close();
    }
    TComunicacao::Ativar(Valor);
}

void TComunicacaoSerial::AposAdicionarBuffer(TBuffer& Buffer)
{
    TComunicacao::AposAdicionarBuffer(Buffer);
    if (Fila.size() == 1)
        EnviarBuffer(0);
}

void TComunicacaoSerial::RegistraLog(const TBuffer* Buffer, quint8 Tipo)
{
    TComunicacao::RegistraLog(Buffer, Tipo);
    if (!LogComunicacao)
        return;
    static const char* const prefixos[] = {": VEK  -> ",      ": PRODUTO -> ",    ": ERRO_CHE -> ",
                                           ": ERRO_TAM -> ",  ": ERRO_TMOUT -> ", ": ERRO_REC -> "};
    QString linha = HoraAtualTexto();
    if (Tipo < 6)
        linha += QLatin1String(prefixos[Tipo]);
    if (Buffer)
        linha += TextoBytes(*Buffer);
    AdicionaLinhaLog(linha);
}

int TComunicacaoSerial::IntervaloTimeOut() const
{
    return Controle.TimeOutSerial();
}
