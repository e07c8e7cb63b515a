#include "ModeloKiv.h"

#include "core/app/Servicos.h"
#include "core/link/ConfigRede.h"
#include "messaging/ConfiguracoesKiv.h"
#include "platform/Clock.h"

#include <memory>

namespace {
std::unique_ptr<TModeloKiv>& modelo()
{
    static std::unique_ptr<TModeloKiv> m;
    return m;
}
} // namespace

TModeloKiv* ModeloKiv()
{
    return modelo().get();
}

void CriaModeloKiv()
{
    auto m = std::make_unique<TModeloKiv>();
    const QString endereco = EstacaoLocal();
    auto eu = std::make_unique<TCliente>();
    eu->Apelido = Kiv().ApelidoCliente;
    eu->Endereco = endereco;
    eu->Status = 1;
    eu->Fonte = Kiv().Fonte;
    eu->Local = 1;
    m->Clientes.Adiciona(std::move(eu));
    auto principal = std::make_unique<TCanal>(CanalPrincipal, TCanal::Principal);
    principal->Fixo = 1;
    principal->Membros << endereco;
    m->Canais.Adiciona(std::move(principal));
    m->CanaisAbertos << CanalPrincipal;
    m->CanalAtual = CanalPrincipal;
    m->UltimoEncerramento = Clock::now().toMSecsSinceEpoch();
    modelo() = std::move(m);
}

void LiberaModeloKiv()
{
    modelo().reset();
}

void RecebeMensagemKiv(TMensagem Mensagem)
{
    TModeloKiv* m = ModeloKiv();
    if (!m || !m->CanaisAbertos.contains(Mensagem.Canal))
        return;
    TCanal* canal = m->Canais.ProcuraCanal(Mensagem.Canal);
    if (!canal)
        return;
    const TCliente* autor = m->Clientes.ProcuraEndereco(Mensagem.Endereco);
    Mensagem.Fonte = (autor && !Mensagem.Sistema) ? autor->Fonte : Kiv().FontePadrao;
    const bool sistema = Mensagem.Sistema;
    if (canal->Mensagens.size() >= size_t(TFiltroEstacoes::MaximoMensagensCanal)) {
        // A tenth at a time, so that a busy channel does not shift on every text.
        const auto n = std::ptrdiff_t(TFiltroEstacoes::MaximoMensagensCanal / 10);
        canal->Mensagens.erase(canal->Mensagens.begin(), canal->Mensagens.begin() + n);
    }
    canal->Mensagens.push_back(std::move(Mensagem));
    const TServicosMensagens& t = Servicos().Mensagens;
    if (canal->Nome == m->CanalAtual && t.MostraMensagem)
        t.MostraMensagem(canal->Mensagens.back());
    // Only a station known from its presence brings the window up.
    if (!sistema && autor && Kiv().MostrarPopup && t.TrazJanela)
        t.TrazJanela();
}

void CriaMensagemLocal(bool Sistema, const QString& Texto, const QString& Canal)
{
    TMensagem m;
    m.Endereco = EstacaoLocal();
    m.IP = ConfigRede().IPComputador.left(15);
    m.Sistema = Sistema;
    m.Canal = Canal.left(32);
    m.Texto = Texto.left(200);
    m.Hora = Clock::now().time();
    RecebeMensagemKiv(std::move(m));
}
