#include "ModeloKiv.h"

#include "core/app/Servicos.h"
#include "core/link/ConfigRede.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/MensagensRede.h"
#include "platform/Clock.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace {
std::unique_ptr<TModeloKiv>& modelo()
{
    static std::unique_ptr<TModeloKiv> m;
    return m;
}

void apagaMarcadas(std::vector<TMensagem>& linhas, const std::vector<bool>& sai)
{
    size_t fica = 0;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (!sai[i]) {
            if (fica != i)
                linhas[fica] = std::move(linhas[i]);
            ++fica;
        }
    linhas.erase(linhas.begin() + std::ptrdiff_t(fica), linhas.end());
}

// Pushes out the oldest of the lines selecionada picks, a tenth of their
// ceiling at a time so that a busy channel does not shift on every line;
// answers how many went.
template <class F>
int apagaMaisAntigas(std::vector<TMensagem>& linhas, int teto, F&& selecionada)
{
    std::vector<bool> sai(linhas.size(), false);
    int sobra = teto / 10;
    for (size_t i = 0; i < linhas.size() && sobra > 0; ++i)
        if (selecionada(linhas[i])) {
            sai[i] = true;
            --sobra;
        }
    apagaMarcadas(linhas, sai);
    return teto / 10 - sobra;
}

// Room for a line in its channel. A station past its own ceiling pushes
// out its own oldest lines (its texts and this station's notices counted
// apart); the stations not listed share one ceiling. A full channel gives
// up the oldest lines of the stations listed after the sender, the latest
// listed first, and of stations not listed; never those of a station listed
// before it, so that newcomers, however many, never push out the stations
// known before them. Answers how many lines went, or -1 when there is no
// room: the line is dropped.
int abreEspaco(const TModeloKiv& m, TCanal& canal, const TMensagem& nova)
{
    auto& linhas = canal.Mensagens;
    QHash<QString, int> posicao;
    for (int i = m.Clientes.Count() - 1; i >= 0; --i)
        posicao.insert(m.Clientes.Item(i)->Endereco, i);
    if (!nova.Sistema && !posicao.contains(nova.Endereco)) {
        const auto semAnuncio = [&posicao](const TMensagem& l) { return !l.Sistema && !posicao.contains(l.Endereco); };
        if (std::count_if(linhas.begin(), linhas.end(), semAnuncio) >= TFiltroEstacoes::MaximoMensagensSemAnuncio)
            return apagaMaisAntigas(linhas, TFiltroEstacoes::MaximoMensagensSemAnuncio, semAnuncio);
    } else {
        const auto mesmoAutor = [&nova](const TMensagem& l) {
            return l.Endereco == nova.Endereco && l.Sistema == nova.Sistema;
        };
        if (std::count_if(linhas.begin(), linhas.end(), mesmoAutor) >= TFiltroEstacoes::MaximoMensagensEstacao)
            return apagaMaisAntigas(linhas, TFiltroEstacoes::MaximoMensagensEstacao, mesmoAutor);
    }
    if (linhas.size() < size_t(TFiltroEstacoes::MaximoMensagensCanal))
        return 0;
    const auto ordem = [&posicao](const TMensagem& l) { return posicao.value(l.Endereco, std::numeric_limits<int>::max()); };
    const int autor = ordem(nova);
    // The lines that may go: the latest listed station's first, the oldest of each first.
    std::vector<std::pair<int, size_t>> podem;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (const int o = ordem(linhas[i]); o >= autor)
            podem.emplace_back(-o, i);
    if (podem.empty())
        return -1;
    const size_t n = std::min(podem.size(), size_t(TFiltroEstacoes::MaximoMensagensCanal / 10));
    std::partial_sort(podem.begin(), podem.begin() + std::ptrdiff_t(n), podem.end());
    std::vector<bool> sai(linhas.size(), false);
    for (size_t i = 0; i < n; ++i)
        sai[podem[i].second] = true;
    apagaMarcadas(linhas, sai);
    return int(n);
}

// Lines the ceilings took are never lost unseen: the trace says how many,
// at most once a second, and a notice in the channel tells the reader, once
// in IntervaloAvisoExcesso.
void avisaExcesso(TCanal& canal, int linhas)
{
    TCanal::ExcessoLinhas& e = canal.Excesso;
    e.Descartadas += linhas;
    const qint64 agora = Clock::now().toMSecsSinceEpoch();
    const auto passou = [agora](qint64 desde, qint64 ms) { return desde < 0 || agora - desde >= ms || agora < desde; };
    if (passou(e.UltimoRegistro, 1000)) {
        e.UltimoRegistro = agora;
        RegistraLogEstacoes(QStringLiteral("Canal %1: %2 mensagens descartadas por excesso")
                                .arg(canal.Nome)
                                .arg(std::exchange(e.Descartadas, 0)));
    }
    if (passou(e.UltimoAviso, TFiltroEstacoes::IntervaloAvisoExcesso)) {
        e.UltimoAviso = agora;
        CriaMensagemLocal(true, QStringLiteral("Excesso de mensagens: algumas mensagens deste canal foram descartadas."),
                          canal.Nome);
    }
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
    // A station not listed (it never announced itself, or left) is shown by
    // its address, in the default font.
    const TCliente* autor = m->Clientes.ProcuraEndereco(Mensagem.Endereco);
    Mensagem.Fonte = (autor && !Mensagem.Sistema) ? autor->Fonte : Kiv().FontePadrao;
    const bool sistema = Mensagem.Sistema;
    const int descartadas = abreEspaco(*m, *canal, Mensagem);
    if (descartadas >= 0) {
        canal->Mensagens.push_back(std::move(Mensagem));
        const TServicosMensagens& t = Servicos().Mensagens;
        if (canal->Nome == m->CanalAtual && t.MostraMensagem)
            t.MostraMensagem(canal->Mensagens.back());
        if (!sistema && Kiv().MostrarPopup && t.TrazJanela)
            t.TrazJanela();
    }
    if (descartadas != 0)
        avisaExcesso(*canal, descartadas < 0 ? 1 : descartadas);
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
