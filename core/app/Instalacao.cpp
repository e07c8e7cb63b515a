/*
 * Handles the PBX's binding answer and the wait for it. The wait and the handler share the global
 * Vek fields and a file-local count of answers. Inicia saves the binding and the count, raises the
 * waiting flag and sets the code to 255. RecebeInstalacao stores each accepted answer. Tick
 * reports it, and Encerra puts the saved binding back when no answer counted.
 */
#include "Instalacao.h"

#include "core/link/Buffer.h"
#include "core/state/Vek.h"

const QString TEsperaInstalacao::TextoAguardando = QStringLiteral("Aguardando Instalação ...");

namespace {
// Binding answers taken so far: a wait tells by it whether one came.
quint64 respostasInstalacao = 0;
}

void RecebeInstalacao(const TBuffer& Buffer)
{
    Buffer.Exige(3, 3);
    if (!Vek)
        return;
    const quint8 codigo = Buffer.LeByte(3);
    // Code 255 is always taken; any other code is taken only while waiting.
    if (codigo != 255 && !Vek->AguardandoInstalacao)
        return;
    Vek->Codigo = codigo;
    // Extension index, high byte first: bytes 0x01 and 0x2C give 300.
    Vek->Ramal = Buffer.LeByte(4) * 256 + Buffer.LeByte(5);
    ++respostasInstalacao;
}

void TEsperaInstalacao::Inicia()
{
    iniciada_ = true;
    respostasAntes_ = respostasInstalacao;
    codigoAnterior_ = Vek->Codigo;
    ramalAnterior_ = Vek->Ramal;
    confirmada_ = false;
    ativa_ = true;
    intervalo_ = 500;
    piscada_ = 0;
    rotulo_ = TextoAguardando;
    Vek->AguardandoInstalacao = true;
    Vek->Codigo = 255;
}

TEsperaInstalacao::Passo TEsperaInstalacao::Tick()
{
    intervalo_ = 500;
    Passo passo = Passo::Aguarda;
    // A code other than 255 means an answer came; Confirma follows only once the waiting flag has
    // been cleared elsewhere.
    if (Vek->Codigo != 255) {
        intervalo_ = 200;
        if (!Vek->AguardandoInstalacao) {
            ativa_ = false;
            passo = Passo::Confirma;
        }
    }
    // The label alternates between text and empty on each tick, which makes it blink.
    if (piscada_ == 1) {
        rotulo_.clear();
        piscada_ = 0;
    } else {
        rotulo_ = TextoAguardando;
        piscada_ = 1;
    }
    return passo;
}

QString TEsperaInstalacao::Pergunta(const QString& Ramal) const
{
    return QStringLiteral("Confirma Instalação do VEK no Ramal ") + Ramal + QStringLiteral("?");
}

void TEsperaInstalacao::Confirma()
{
    confirmada_ = true;
}

void TEsperaInstalacao::Recusa()
{
    // Moves the baseline, so the refused answer no longer counts and Encerra restores the old
    // binding unless a new one arrives.
    respostasAntes_ = respostasInstalacao;
    Vek->Codigo = 255;
    Vek->AguardandoInstalacao = true;
    ativa_ = true;
}

void TEsperaInstalacao::Encerra()
{
    if (!iniciada_)
        return;
    iniciada_ = false;
    ativa_ = false;
    piscada_ = 0;
    rotulo_.clear();
    Vek->AguardandoInstalacao = false;
    // A code the PBX sent stays, confirmed or not; only a wait that got none
    // (or whose code was refused) gives the station its binding back.
    if (!confirmada_ && respostasInstalacao == respostasAntes_) {
        Vek->Codigo = codigoAnterior_;
        Vek->Ramal = ramalAnterior_;
    }
}
