/*
 * Carries out the user's messaging actions on the shared model from ModeloKiv(): entering, leaving
 * and creating channels, private conversations, status and message deletion. Each action edits the
 * model first, sends the matching network messages, then calls whichever screen refresh callbacks
 * Servicos() has set. Without a model the channel and status actions return at once.
 */
#include "ControleKiv.h"

#include "core/app/Servicos.h"
#include "core/link/ConfigRede.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"

#include <memory>

namespace {

// Any callback may be unset; only those set are called.
void atualizaKiv()
{
    const TServicosMensagens& t = Servicos().Mensagens;
    if (t.AtualizaCanais)
        t.AtualizaCanais();
    if (t.AtualizaClientes)
        t.AtualizaClientes();
    if (t.MostraMensagensCanal)
        t.MostraMensagensCanal();
}

} // namespace

void EntraCanalKiv(TCanal* Canal)
{
    TModeloKiv* m = ModeloKiv();
    if (!m || !Canal)
        return;
    if (!m->CanaisAbertos.contains(Canal->Nome))
        m->CanaisAbertos << Canal->Nome;
    // Entry and channel info go out only when this station was not yet a member; re-entering just
    // makes the channel current.
    if (Canal->AdicionaMembro(EstacaoLocal())) {
        EnviaAcaoCanal(TipoMensagemRede::EntrouCanal, Canal);
        EnviaInfoCanal(Canal);
    }
    m->CanalAtual = Canal->Nome;
    atualizaKiv();
}

FechamentoCanal FechaCanalKiv(TCanal*& Canal)
{
    TModeloKiv* m = ModeloKiv();
    if (!m || !Canal)
        return FechamentoCanal::Fechado;
    if (Canal->Tipo == TCanal::Principal)
        return FechamentoCanal::Principal;
    // Leaving an open channel moves this station to the main channel. The exit is announced only
    // when it was a member.
    if (m->CanaisAbertos.contains(Canal->Nome)) {
        m->CanaisAbertos.removeAll(Canal->Nome);
        if (Canal->RemoveMembro(EstacaoLocal()))
            EnviaAcaoCanal(TipoMensagemRede::SaiuCanal, Canal);
        EntraCanalKiv(m->Canais.PegaCanalPrincipal());
    }
    // A private conversation is always deleted on close; a public one only once no member is left.
    if (Canal->Tipo == TCanal::Particular || Canal->Membros.isEmpty())
        m->Canais.ApagaCanal(Canal);
    if (Servicos().Mensagens.AtualizaCanais)
        Servicos().Mensagens.AtualizaCanais();
    return FechamentoCanal::Fechado;
}

TCanal* CriaCanalKiv(const QString& Nome)
{
    TModeloKiv* m = ModeloKiv();
    if (!m || Nome.isEmpty() || m->Canais.ProcuraCanal(Nome))
        return nullptr;
    const QString eu = EstacaoLocal();
    auto novo = std::make_unique<TCanal>(Nome.left(32), TCanal::Publico);
    novo->Criador = eu;
    novo->Destino = ConfigRede().IPBroadCast;
    // Already a member, EntraCanalKiv sends nothing, so the channel info goes out once, from the
    // call after it.
    novo->Membros << eu;
    TCanal* canal = m->Canais.Adiciona(std::move(novo));
    EntraCanalKiv(canal);
    EnviaInfoCanal(canal);
    return canal;
}

TCanal* AbreConversaParticularKiv(const TCliente* Cliente)
{
    TModeloKiv* m = ModeloKiv();
    const QString eu = EstacaoLocal();
    if (!m || !Cliente || Cliente->Endereco == eu)
        return nullptr;
    // Any channel already bearing that nickname is entered instead of creating one.
    if (TCanal* existente = m->Canais.ProcuraCanal(Cliente->Apelido.left(32))) {
        EntraCanalKiv(existente);
        return existente;
    }
    auto novo = std::make_unique<TCanal>(Cliente->Apelido.left(32), TCanal::Particular);
    novo->Criador = eu;
    novo->Destino = Cliente->Endereco;
    novo->Membros << eu << Cliente->Endereco;
    TCanal* canal = m->Canais.Adiciona(std::move(novo));
    EntraCanalKiv(canal);
    EnviaInfoCanal(canal);
    return canal;
}

void MudaStatusKiv(quint8 Status)
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return;
    TCliente* eu = m->Clientes.PegaClienteLocal();
    if (!eu)
        return;
    // The announcement carries the new status. Status 0 (entering) is sent once, and then the
    // local entry shows online (1).
    eu->Status = Status;
    AnunciaEstacao();
    if (Status == 0)
        eu->Status = 1;
    if (Servicos().Mensagens.AtualizaClientes)
        Servicos().Mensagens.AtualizaClientes();
}

int AtualizaPresencaKiv(bool Inicio)
{
    if (Inicio) {
        const TModeloKiv* m = ModeloKiv();
        const TCliente* eu = m ? m->Clientes.PegaClienteLocal() : nullptr;
        // At the start an entering or online station announces itself as entering; away or leaving
        // stays as it is.
        if (eu && eu->Status <= 1)
            MudaStatusKiv(0);
    }
    SolicitaAnuncios();
    return Kiv().TempoAtualizacao;
}

QString NomeEstacaoKiv(const TCliente* Cliente)
{
    if (!Cliente)
        return {};
    const TModeloKiv* m = ModeloKiv();
    bool repetido = false;
    // Stops at the first other station with the same nickname.
    for (int i = 0; m && i < m->Clientes.Count() && !repetido; ++i) {
        const TCliente* outro = m->Clientes.Item(i);
        repetido = outro != Cliente && outro->Apelido == Cliente->Apelido;
    }
    if (!repetido)
        return Cliente->Apelido;
    const int instancia = InstanciaDaEstacao(Cliente->Endereco);
    QString onde = IPDaEstacao(Cliente->Endereco);
    if (instancia > 1)
        onde += QStringLiteral(" Central %1").arg(instancia);
    return Cliente->Apelido + QStringLiteral(" (") + onde + QLatin1Char(')');
}

QString MontaMensagem(const TMensagem& Mensagem)
{
    QString linha = QLatin1Char('[') + Mensagem.Hora.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("] ");
    // System messages get only the time. Others also get an author: the station's name when its
    // address is known, otherwise the raw address after an extra blank.
    if (!Mensagem.Sistema) {
        const TModeloKiv* m = ModeloKiv();
        const TCliente* autor = m ? m->Clientes.ProcuraEndereco(Mensagem.Endereco) : nullptr;
        if (autor)
            linha += QLatin1Char('<') + NomeEstacaoKiv(autor) + QStringLiteral("> ");
        else
            linha += QStringLiteral(" <") + Mensagem.Endereco + QStringLiteral("> ");
    }
    return linha + Mensagem.Texto;
}

bool ApagaUltimaMensagemKiv()
{
    TModeloKiv* m = ModeloKiv();
    TCanal* canal = m ? m->Canais.ProcuraCanal(m->CanalAtual) : nullptr;
    if (!canal || canal->Mensagens.empty())
        return false;
    canal->Mensagens.pop_back();
    return true;
}

void ApagaMensagensKiv()
{
    TModeloKiv* m = ModeloKiv();
    if (TCanal* canal = m ? m->Canais.ProcuraCanal(m->CanalAtual) : nullptr)
        canal->Mensagens.clear();
}

int IconeStatus(quint8 Status)
{
    switch (Status) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

int IconeCanal(quint8 Tipo)
{
    return Tipo == TCanal::Particular ? 4 : 3;
}
