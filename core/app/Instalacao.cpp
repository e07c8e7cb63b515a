#include "Instalacao.h"

#include "core/link/Buffer.h"
#include "core/state/Vek.h"

const QString TEsperaInstalacao::TextoAguardando = QStringLiteral("Aguardando Instalação ...");

void RecebeInstalacao(const TBuffer& Buffer)
{
    Buffer.Exige(3, 3);
    if (!Vek)
        return;
    const quint8 codigo = Buffer.LeByte(3);
    if (codigo != 255 && !Vek->AguardandoInstalacao)
        return;
    Vek->Codigo = codigo;
    Vek->Ramal = Buffer.LeByte(4) * 256 + Buffer.LeByte(5);
}

void TEsperaInstalacao::Inicia()
{
    iniciada_ = true;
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
    if (Vek->Codigo != 255) {
        intervalo_ = 200;
        if (!Vek->AguardandoInstalacao) {
            ativa_ = false;
            passo = Passo::Confirma;
        }
    }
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
    if (!confirmada_) {
        Vek->Codigo = codigoAnterior_;
        Vek->Ramal = ramalAnterior_;
    }
}
