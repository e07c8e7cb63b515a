/*
 * Sends dial strings, paced by a timer, over a call from the operator extension to the door phone.
 * Inicia places the call and starts the timer with a longer first wait. Each Passo keys one string
 * and sets the pause before the next. Encerra stops the timer, restores the idle interval and
 * closes the progress display.
 */
#include "programming/extcommands/EnvioPorteiro.h"

#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/extcommands/ComandoTerminal.h"

TEnvioPorteiro::TEnvioPorteiro(Tipo Qual, Servicos S, QObject* Pai) : QObject(Pai), tipo_(Qual), s_(std::move(S))
{
    timer_.setInterval(IntervaloOcioso);
    connect(&timer_, &QTimer::timeout, this, &TEnvioPorteiro::Passo);
}

bool TEnvioPorteiro::Inicia(const QStringList& Textos, const QString& NumeroPorteiro)
{
    if (Textos.size() > MaximoTextos)
        throw VekError(QStringLiteral("A programação tem %1 sequências; o porteiro aceita no máximo %2 por envio.")
                           .arg(Textos.size())
                           .arg(MaximoTextos));
    // A send already running is ended before the list is replaced.
    Para();
    textos_ = Textos;
    indice_ = 0;
    enviados_ = 1;
    if (textos_.isEmpty() || !s_.ComandoTerminal || !s_.ComandoTerminal(AcaoTerminal::Chama, NumeroPorteiro))
        return false;
    timer_.setInterval(EsperaChamada);
    timer_.start();
    return true;
}

void TEnvioPorteiro::Para()
{
    if (timer_.isActive())
        Encerra();
}

void TEnvioPorteiro::Encerra()
{
    timer_.stop();
    timer_.setInterval(IntervaloOcioso);
    if (s_.FechaProgresso)
        s_.FechaProgresso();
}

void TEnvioPorteiro::Passo()
{
    const bool ok = guard(QStringLiteral("Erro ao enviar programações do porteiro.\r\nErro: "), [&] {
        const int n = int(textos_.size());
        if (indice_ >= n) {
            Encerra();
            return;
        }
        const QString& texto = textos_[indice_];
        // Pause before the next string: e.g. "1234" gives 330*4+900 = 2220 ms. For tags, the
        // second string gets 3000 ms more, giving 5220 ms.
        int intervalo = 330 * int(texto.size()) + 900;
        if (tipo_ == Tipo::Tags && indice_ == 1)
            intervalo += 3000;
        timer_.setInterval(intervalo);
        if (s_.MostraProgresso) {
            const QString rotulo = tipo_ == Tipo::Tags ? QStringLiteral("Enviando Progs/TAGs ")
                                                       : QStringLiteral("Enviando programações ");
            s_.MostraProgresso(rotulo + QString::number(enviados_) + QStringLiteral(" de ") + QString::number(n),
                               enviados_ * 100 / n);
        }
        // For tags, from the third string up to the last but one, the door phone must still be in
        // the internal call, or the send is aborted with an error.
        if (tipo_ == Tipo::Tags && enviados_ >= 3 && enviados_ <= n - 1 &&
            (!s_.EstadoPorteiro || s_.EstadoPorteiro() != EstadoEmLigacaoInterna)) {
            Encerra();
            Mensagens().error(QStringLiteral("Houve um erro ao programar/apagar as Tags RFID\r\nVerifique se o "
                                             "porteiro e efetue a programação novamente."));
            return;
        }
        ++enviados_;
        const bool enviado = s_.ComandoTerminal && s_.ComandoTerminal(AcaoTerminal::Tecla, texto);
        // A failed keystroke or the last string ends the send.
        if (enviado && indice_ + 1 < n)
            ++indice_;
        else
            Encerra();
    });
    if (!ok)
        Encerra();
}
