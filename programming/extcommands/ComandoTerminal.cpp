#include "programming/extcommands/ComandoTerminal.h"

#include "core/link/ComandosLink.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/model/Erros.h"
#include "programming/model/Pacote.h"

std::unique_ptr<TBuffer> MontaComandoTerminal(quint16 Ramal, quint8 Acao, const QString& Digitos)
{
    auto b = std::make_unique<TBuffer>(false, 0x97);
    const QByteArray digitos = CompactaDigitos(Digitos);
    if (!b->AdicionaWord(Ramal) || !b->AdicionaByte(Acao) ||
        !b->AdicionaBloco(digitos.constData(), quint16(digitos.size())))
        throw VekError(QStringLiteral("Comando de terminal grande demais."));
    b->Resposta = TBuffer::SemResposta;
    b->Finaliza();
    return b;
}

TTerminalOperador::TTerminalOperador(const TRPabx& Pabx, quint32 Codigo, quint16 Ramal,
                                     std::function<quint8()> EstadoLink, Envio Envia)
    : pabx_(Pabx), codigo_(Codigo), ramal_(Ramal), estadoLink_(std::move(EstadoLink)), envia_(std::move(Envia))
{
    if (!envia_)
        envia_ = [](std::unique_ptr<TBuffer> b) { return EnviaPabx(std::move(b)); };
}

bool TTerminalOperador::EnviaComandoTerminal(quint8 Acao, const QString& Digitos)
{
    try {
        if (!pabx_.EstadoTerminal.Instalado) {
            Mensagens().inform(QStringLiteral(
                "Não foi possível efetuar a Operação.\r\nMotivo: Vek não está instalado corretamante."));
            return false;
        }
        if (codigo_ == 255) {
            Mensagens().inform(QStringLiteral("Não foi possível efetuar a Operação.\r\nMotivo: Este VEK não está "
                                              "instalado no Pabx.\r\n\r\nVerifique o menu Configuração\\Instalação."));
            return false;
        }
        if (ramal_ >= Pabx::Ramais || pabx_.EstadoTerminal.Ramais[ramal_].Estado == 0) {
            Mensagens().inform(QStringLiteral(
                "Não foi possível efetuar a Operação.\r\nMotivo: Você deve retirar o telefone do gancho."));
            return false;
        }
        if (!estadoLink_ || estadoLink_() == 0) {
            Mensagens().error(QStringLiteral("Erro: porta serial/rede desconectada."));
            return false;
        }
        if (Digitos.isEmpty())
            return false;
        return envia_(MontaComandoTerminal(ramal_, Acao, Digitos));
    } catch (...) {
        MostraErro(1204, exceptionMessage(std::current_exception()));
        return false;
    }
}
