#include "terminal/live/AcoesTerminal.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/model/Pacote.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/Qor.h"

#include <QDeadlineTimer>
#include <map>

namespace {

constexpr int MaximoTeclado = 26;
constexpr int MaximoNumeroDiscar = 22;
// A door actuation the PBX did not confirm within this time is forgotten.
constexpr int PrazoConfirmacaoMs = 60000;

struct AcionamentoPendente {
    TAcessoPorta Acesso;
    QDeadlineTimer Prazo;
};
// Door actuations queued, by the number of their frame.
std::map<quint64, AcionamentoPendente>& acionamentosPendentes()
{
    static std::map<quint64, AcionamentoPendente> m;
    return m;
}

bool linkConectado()
{
    return frmComunicacao && frmComunicacao->EstadoLink() != 0;
}

bool modoEscuta()
{
    return frmComunicacao && frmComunicacao->ModoEscuta();
}

enum class Aviso { Caixa, Rastro };

void avisa(Aviso modo, const QString& texto, bool erro)
{
    if (modo == Aviso::Rastro)
        AvisaTerminal(texto);
    else if (erro)
        Mensagens().error(texto);
    else
        Mensagens().inform(texto);
}

bool enviaComando(quint8 acao, const QString& texto, Aviso modo)
{
    const QString falha = QStringLiteral("Não foi possível efetuar a Operação.\r\nMotivo: ");
    if (!Vek || !Vek->Pabx.EstadoTerminal.Instalado) {
        avisa(modo, falha + QStringLiteral("Vek não está instalado corretamante."), false);
        return false;
    }
    if (Vek->Codigo == 255) {
        avisa(modo,
              falha
                  + QStringLiteral("Este VEK não está instalado no Pabx.\r\n\r\nVerifique o menu Configuração\\Instalação."),
              false);
        return false;
    }
    if (!Qor || Qor->Estado == 0) {
        avisa(modo, falha + QStringLiteral("Você deve retirar o telefone do gancho."), false);
        return false;
    }
    if (!linkConectado()) {
        avisa(modo, QStringLiteral("Erro: porta serial/rede desconectada."), true);
        return false;
    }
    if (texto.isEmpty())
        return false;
    // Listen-only: nothing goes to the PBX, so nothing was done.
    if (modoEscuta()) {
        avisa(modo, falha + QStringLiteral("O VEK está em modo escuta."), false);
        return false;
    }
    try {
        auto b = std::make_unique<TBuffer>(false, 0x97);
        b->AdicionaWord(Qor->RamalProprio);
        b->AdicionaByte(acao);
        const QByteArray digitos = CompactaDigitos(texto);
        if (!b->AdicionaBloco(digitos.constData(), quint16(digitos.size())))
            throw VekError(QStringLiteral("discagem longa demais"));
        b->Resposta = TBuffer::SemResposta;
        b->Finaliza();
        return EnviaPabx(std::move(b));
    } catch (...) {
        avisa(modo, QStringLiteral("Erro: 1204 - Erro no VEK.\r\nErro: ") + exceptionMessage(std::current_exception()),
              true);
        return false;
    }
}

} // namespace

TGanchosAcoes& GanchosAcoes()
{
    static TGanchosAcoes g;
    return g;
}

bool EnviaComandoTerminal(quint8 Acao, const QString& Texto)
{
    return enviaComando(Acao, Texto, Aviso::Caixa);
}

void EnviaTeclaTerminal(QChar Tecla, bool Enviar)
{
    if (!Qor || Qor->Estado == 0)
        return;
    if (!Enviar) {
        if (Qor->Teclado.size() < MaximoTeclado)
            Qor->Teclado += Tecla;
        return;
    }
    if (Qor->Teclado.isEmpty())
        return;
    const QString teclas = Qor->Teclado;
    Qor->Teclado.clear();
    enviaComando(255, teclas, Aviso::Rastro);
}

void DiscaNumero(const QString& Numero)
{
    if (!Qor)
        return;
    EnviaComandoTerminal(0, QStringLiteral("0"));
    Qor->NumeroDiscar = Numero.left(MaximoNumeroDiscar);
    if (GanchosAcoes().IniciaOcupaTronco)
        GanchosAcoes().IniciaOcupaTronco();
}

void OcupaTronco()
{
    if (Qor)
        enviaComando(0, Qor->NumeroDiscar, Aviso::Rastro);
}

bool SelecionaCamera(quint8 Camera)
{
    if (modoEscuta())
        return false;
    auto b = std::make_unique<TBuffer>(false, 0xA7);
    b->AdicionaByte(Camera);
    b->Resposta = 0x83;
    b->Finaliza();
    return EnviaPabx(std::move(b));
}

quint8 PorteiroPadrao()
{
    if (!Vek)
        return 255;
    const TRProgramacoes& p = Vek->Pabx.Programacoes;
    const int ramais = std::min<int>(p.fwNumRamais, Pabx::Ramais);
    for (int i = 0; i < Pabx::PorteirosUsados; ++i) {
        const quint16 r = p.Porteiros[size_t(i)].fwRamal;
        if (r != Pabx::Nenhum && r < ramais && r != 0)
            return quint8(i);
    }
    return 255;
}

bool AcionaSaida(quint8 Saida, quint8 Porteiro, TOrigemAcionamento Origem, const TUsuario* Usuario)
{
    if (!linkConectado() || Porteiro == 255 || Porteiro >= Pabx::PorteirosUsados || !Vek)
        return false;
    const TUsuario* quem = Usuario ? Usuario : UsuarioAtual;
    // A door opens for a person only with the access right.
    if (Origem == TOrigemAcionamento::Usuario && !VerificaPermissao(10, 0, Usuario))
        NegaAcao();
    if (modoEscuta()) {
        AvisaTerminal(QStringLiteral("Fechadura não acionada: o VEK está em modo escuta."));
        return false;
    }
    auto b = std::make_unique<TBuffer>(false, 0xA9);
    b->AdicionaByte(Porteiro);
    b->AdicionaByte(Saida);
    b->Resposta = 0x83;
    b->Finaliza();
    const quint64 numero = b->Numero;
    TAcessoPorta acesso;
    acesso.Porteiro = Porteiro;
    acesso.Saida = Saida;
    acesso.RamalEstacao = quint16(Vek->Ramal);
    acesso.Usuario = (Origem == TOrigemAcionamento::Usuario && quem) ? quem->Codigo : -1;
    if (!EnviaPabx(std::move(b)))
        return false;
    auto& pendentes = acionamentosPendentes();
    for (auto it = pendentes.begin(); it != pendentes.end();)
        it = it->second.Prazo.hasExpired() ? pendentes.erase(it) : std::next(it);
    pendentes[numero] = {acesso, QDeadlineTimer(PrazoConfirmacaoMs)};
    return true;
}

bool ConfirmaAcionamento(const TBuffer& Cabeca)
{
    auto& pendentes = acionamentosPendentes();
    const auto it = pendentes.find(Cabeca.Numero);
    if (it == pendentes.end())
        return false;
    TAcessoPorta acesso = it->second.Acesso;
    pendentes.erase(it);
    acesso.Quando = Clock::now();
    qCInfo(lcTerminal, "Acesso: porteiro %d saida %d usuario %d", acesso.Porteiro, acesso.Saida, acesso.Usuario);
    if (GanchosAcoes().SalvaEventoAcesso)
        ProtegeTerminal(QStringLiteral("Erro ao salvar o evento de acesso.\r\nErro: "),
                        [&] { GanchosAcoes().SalvaEventoAcesso(acesso); });
    return true;
}
