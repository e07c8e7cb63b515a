/*
 * Builds and sends the operator extension's terminal command frames. MontaComandoTerminal packs
 * the extension, the action and the compacted digits into a 0x97 buffer. EnviaComandoOperador runs
 * the preconditions in a fixed order, reports the first failure through Avisa, and only then
 * builds the frame and hands it to Envia. TTerminalOperador gathers those preconditions on each
 * call from a PBX record and its callbacks, and shows refusals in message boxes.
 */
#include "programming/extcommands/ComandoTerminal.h"

#include "core/link/ComandosLink.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "pbx/Erros.h"
#include "pbx/Pacote.h"

std::unique_ptr<TBuffer> MontaComandoTerminal(quint16 Ramal, quint8 Acao, const QString& Digitos)
{
    auto b = std::make_unique<TBuffer>(false, 0x97);
    const QByteArray digitos = CompactaDigitos(Digitos);
    // If any part does not fit in the buffer, the whole command throws instead of going out as a
    // partial frame.
    if (!b->AdicionaWord(Ramal) || !b->AdicionaByte(Acao) ||
        !b->AdicionaBloco(digitos.constData(), quint16(digitos.size())))
        throw VekError(QStringLiteral("Comando de terminal grande demais."));
    b->Resposta = TBuffer::SemResposta;
    b->Finaliza();
    return b;
}

bool EnviaComandoOperador(const TSituacaoOperador& Situacao, quint8 Acao, const QString& Digitos,
                          const EnvioOperador& Envia, const AvisoOperador& Avisa)
{
    const QString falha = QStringLiteral("Não foi possível efetuar a Operação.\r\nMotivo: ");
    // The checks stop at the first failure, so the user sees one reason at a time; only the link
    // failure is shown as an error, the others as notices.
    if (!Situacao.Instalado) {
        Avisa(falha + QStringLiteral("Vek não está instalado corretamante."), false);
        return false;
    }
    if (Situacao.Codigo == 255) {
        Avisa(falha
                  + QStringLiteral("Este VEK não está instalado no Pabx.\r\n\r\nVerifique o menu Configuração\\Instalação."),
              false);
        return false;
    }
    if (!Situacao.ForaDoGancho) {
        Avisa(falha + QStringLiteral("Você deve retirar o telefone do gancho."), false);
        return false;
    }
    if (!Situacao.LinkConectado) {
        Avisa(QStringLiteral("Erro: porta serial/rede desconectada."), true);
        return false;
    }
    // Empty digits are refused without a message, but only after the link check, so a disconnected
    // link is still reported.
    if (Digitos.isEmpty())
        return false;
    // The link takes a frame in listen-only mode without sending it: that is
    // no success.
    if (Situacao.ModoEscuta) {
        Avisa(falha + QStringLiteral("O VEK está em modo escuta."), false);
        return false;
    }
    // Exceptions from building the frame (such as an oversized one) or from Envia are caught and
    // shown as error 1204 with the exception's text.
    try {
        return Envia(MontaComandoTerminal(Situacao.Ramal, Acao, Digitos));
    } catch (...) {
        Avisa(TextoErro(1204, exceptionMessage(std::current_exception())), true);
        return false;
    }
}

TTerminalOperador::TTerminalOperador(const TRPabx& Pabx, quint32 Codigo, quint16 Ramal,
                                     std::function<quint8()> EstadoLink, Envio Envia,
                                     std::function<bool()> ModoEscuta)
    : pabx_(Pabx), codigo_(Codigo), ramal_(Ramal), estadoLink_(std::move(EstadoLink)), envia_(std::move(Envia)),
      modoEscuta_(std::move(ModoEscuta))
{
    // An empty Envia is replaced by EnviaPabx, so the object can still send when the caller passes
    // none.
    if (!envia_)
        envia_ = [](std::unique_ptr<TBuffer> b) { return EnviaPabx(std::move(b)); };
}

bool TTerminalOperador::EnviaComandoTerminal(quint8 Acao, const QString& Digitos)
{
    TSituacaoOperador s;
    s.Instalado = pabx_.EstadoTerminal.Instalado;
    s.Codigo = codigo_;
    // An index beyond Pabx::Ramais counts as on hook, and the bounds test comes before the array
    // is read.
    s.ForaDoGancho = ramal_ < Pabx::Ramais && pabx_.EstadoTerminal.Ramais[ramal_].Estado != 0;
    s.Ramal = ramal_;
    // A missing callback counts as disconnected, or as not listen-only.
    s.LinkConectado = estadoLink_ && estadoLink_() != 0;
    s.ModoEscuta = modoEscuta_ && modoEscuta_();
    return EnviaComandoOperador(s, Acao, Digitos, envia_, [](const QString& texto, bool erro) {
        if (erro)
            Mensagens().error(texto);
        else
            Mensagens().inform(texto);
    });
}
