/*
 * Keeps the single terminal mirror Qor and runs the refresh chain that turns changes in the PBX
 * record into what the terminal shows. The three Atualiza functions all enter atualiza, which
 * marks the changed extension in ramaisAlterados. It then copies counts, trunk, camera and
 * extension captions and the voice state from Vek's programming into the mirror, and runs the
 * registered steps in position order from a cached snapshot. A refresh asked for while one runs
 * only sets a flag, and the running loop then does one more pass. The count helpers prefer the
 * received programming, then the model's capacity, else -1.
 */
#include "terminal/live/Qor.h"
#include "platform/Clock.h"
#include "core/state/ValoresConfiguracao.h"
#include "core/state/Vek.h"
#include "platform/Registry.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadaEspera.h"

#include <QElapsedTimer>
#include <bitset>
#include <algorithm>
#include <map>

TRQor* Qor = nullptr;

TRQor::TRQor() = default;
TRQor::~TRQor() = default;

namespace {

// Id lets RemovePassoTerminal find one step, since the map is keyed by position and several steps
// may share it.
struct PassoRegistrado {
    int Id;
    std::function<void()> Passo;
};

// Steps by position, each position in the order added.
std::multimap<int, PassoRegistrado>& passosTerminal()
{
    // A function-local static is built on first use, so a step added from any file's start-up code
    // finds the map ready.
    static std::multimap<int, PassoRegistrado> p;
    return p;
}

int proximoIdPasso = 1;
// atualizandoTerminal stops a step's own refresh from running the chain inside itself;
// atualizacaoPendente asks the running loop for one more pass instead.
bool atualizandoTerminal = false;
bool atualizacaoPendente = false;

// The extensions changed since the steps last ran (each once), or all of
// them; and what the running steps are for.
struct RamaisAlterados {
    std::vector<quint16> Pendentes;
    std::bitset<Pabx::Ramais> Marcados;
    bool TodosPendentes = true;
    std::vector<quint16> DoPasso;
    bool PassoParaTodos = true;
    const TVek* VekDoPasso = nullptr;

    // An index outside the table (the -1 of the full refreshes) makes the next run for everything,
    // and no list is kept meanwhile. The bitset keeps each extension once: marking 12 twice leaves
    // one entry.
    void Marca(int Ramal)
    {
        if (Ramal < 0 || Ramal >= Pabx::Ramais)
            TodosPendentes = true;
        else if (!TodosPendentes && !Marcados.test(size_t(Ramal))) {
            Marcados.set(size_t(Ramal));
            Pendentes.push_back(quint16(Ramal));
        }
    }
    // The marks go to the steps about to run; new ones wait for the next run.
    void Passa(bool Todos)
    {
        // A different Vek pointer means a new record, so every extension may differ. After
        // IniciaTerminal's Marca(-1) the first run is for all.
        PassoParaTodos = Todos || TodosPendentes || VekDoPasso != Vek;
        VekDoPasso = Vek;
        // Swapping hands the pending list to the steps; the old DoPasso becomes Pendentes and is
        // emptied, keeping its capacity.
        DoPasso.swap(Pendentes);
        Pendentes.clear();
        Marcados.reset();
        TodosPendentes = false;
    }
};
RamaisAlterados ramaisAlterados;

const QString ChaveQor = QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\Qor");

std::unique_ptr<Registry> registroTerminal()
{
    return std::make_unique<Registry>(Vek ? Vek->ArquivoConfiguracoes() : QString());
}

// Caption versions are never reused, across mirrors too.
quint32 versoesLegendas = 0;

// When the numbers and names were last read (monotonic ms); none yet.
qint64 ultimaCopiaNomes = -1;
constexpr qint64 IntervaloCopiaNomes = 1000;

// Assigns and tells whether the value changed.
template <class T>
bool muda(T& Destino, const T& Valor)
{
    if (Destino == Valor)
        return false;
    Destino = Valor;
    return true;
}

// Only the trunk and extension counts, trunk names and extension numbers and names set mudou.
// Cameras, PrimeiroRamal and the voice state are copied without a new caption version.
void copiaProgramacao(TRQor& q, bool nomes)
{
    if (!Vek)
        return;
    const TRPabx& pabx = Vek->Pabx;
    const TRProgramacoes& p = pabx.Programacoes;
    bool mudou = false;
    // Without the programming the calls are still followed on the trunks the
    // model has: none may be lost for want of it.
    mudou |= muda(q.NumTroncos, quint8(std::max(TroncosDoPabx(), 0)));
    // Capped at the table size so the loop below stays inside NumerosRamais and p.Ramais.
    mudou |= muda(q.NumRamais, quint16(std::min<int>(p.fwNumRamais, Pabx::Ramais)));
    q.NumCameras = p.fbNumCameras;
    // A zero numbering start keeps the value already there (200 from IniciaTerminal).
    if (pabx.fwNumeracaoIni)
        q.PrimeiroRamal = pabx.fwNumeracaoIni;
    // Each block reports its own failure, so bad trunk names do not stop the camera and extension
    // copies; mudou is captured by reference and keeps what the block set.
    ProtegeTerminal(QStringLiteral("Erro ao atualizar terminal troncos - número.\r\nErro: "), [&] {
        for (int t = 0; t < Pabx::Troncos; ++t)
            mudou |= muda(q.NomesTroncos[size_t(t)], p.Troncos[size_t(t)].fsDescricao.texto().left(18));
    });
    ProtegeTerminal(QStringLiteral("Erro ao atualizar terminal cameras - nome.\r\nErro: "), [&] {
        for (size_t c = 0; c < q.NomesCameras.size(); ++c)
            q.NomesCameras[c] = p.fsDescricaoCamera[c].texto().left(30);
    });
    if (nomes) {
        for (int r = 0; r < q.NumRamais; ++r) {
            mudou |= muda(q.NumerosRamais[size_t(r)], RamalFlexivel(quint16(r)).left(8));
            mudou |= muda(q.NomesRamais[size_t(r)], p.Ramais[size_t(r)].fsNomeUsuario.texto().left(20));
        }
        // Read by atualiza's once-a-second rule.
        ultimaCopiaNomes = Clock::monotonicMs();
    }
    // The counter is global, so a new mirror never repeats a version an older one used.
    if (mudou)
        q.VersaoLegendas = ++versoesLegendas;
    const TREstadoTerminal& e = pabx.EstadoTerminal;
    q.Voz = {e.MensagensVoz, e.EstadoDifusao, e.TotalDifusao, e.DifusaoConcluida, e.RamalDifusao};
}

// The steps in order, copied when they change: a step may add or remove
// steps while the copy it runs from stays whole.
std::shared_ptr<const std::vector<std::function<void()>>> ordemPassos;

// The snapshot is rebuilt only after AdicionaPassoTerminal or RemovePassoTerminal reset it. The
// local shared_ptr keeps the vector alive even if a step resets ordemPassos mid-run.
void executaPassos()
{
    if (!ordemPassos) {
        auto passos = std::make_shared<std::vector<std::function<void()>>>();
        for (const auto& [posicao, p] : passosTerminal())
            passos->push_back(p.Passo);
        ordemPassos = std::move(passos);
    }
    const auto passos = ordemPassos;
    for (const auto& passo : *passos)
        ProtegeTerminal(QStringLiteral("Erro ao atualizar terminal.\r\nErro: "), passo);
}

} // namespace

// Uses the count copyiaProgramacao last put in the mirror; with 0 trunks even 0xF0 is invalid.
bool TroncoValido(quint8 Tronco)
{
    if (!Qor || Tronco == 255)
        return false;
    if (Tronco == 0xF0)
        return Qor->NumTroncos > 0;
    return Tronco < Qor->NumTroncos;
}

quint8 TRQor::EstadoRamal(size_t Ramal) const
{
    if (!Vek || Ramal >= Pabx::Ramais)
        return 0;
    return Vek->Pabx.EstadoTerminal.Ramais[Ramal].Estado;
}

namespace {

// A received programming has trunks: the default record has none.
bool programacaoRecebida(const TRProgramacoes& p)
{
    return p.fbNumTroncos > 0;
}

// Model code 0 names no model: the record was never set to one.
bool modeloConhecido(const TRPabx& p)
{
    return p.Programacoes.fbTipo != 0;
}

} // namespace

// Programming first, then model: a programming of 12 trunks gives 12 even on a model with more.
int TroncosDoPabx()
{
    if (!Vek)
        return -1;
    const TRPabx& pabx = Vek->Pabx;
    if (programacaoRecebida(pabx.Programacoes))
        return std::min<int>(pabx.Programacoes.fbNumTroncos, Pabx::Troncos);
    if (modeloConhecido(pabx))
        return std::min<int>(pabx.fbNumMaxTroncos, Pabx::Troncos);
    return -1;
}

int RamaisDoPabx()
{
    if (!Vek)
        return -1;
    const TRPabx& pabx = Vek->Pabx;
    const TRProgramacoes& p = pabx.Programacoes;
    if (programacaoRecebida(p) && p.fwNumRamais > 0)
        return std::min<int>(p.fwNumRamais, Pabx::Ramais);
    if (modeloConhecido(pabx) && pabx.fwNumMaxRamais > 0)
        return std::min<int>(pabx.fwNumMaxRamais, Pabx::Ramais);
    return -1;
}

// With the count unknown (-1), any index below Pabx::Ramais is accepted.
bool RamalExiste(quint16 Ramal)
{
    const int ramais = RamaisDoPabx();
    return Ramal < Pabx::Ramais && (ramais < 0 || Ramal < ramais);
}

bool TroncoExiste(quint8 Tronco)
{
    const int troncos = TroncosDoPabx();
    return Tronco < Pabx::Troncos && (troncos < 0 || Tronco < troncos);
}

bool LinhaExiste(quint8 Linha)
{
    return Linha == 255 || Linha == 0xF0 || TroncoExiste(Linha);
}

// Groups run from Pabx::BaseGrupo for fbNumMaxGrupos entries; without a record there are none.
bool ParteExiste(quint16 Ramal)
{
    const int grupos = Vek ? Vek->Pabx.fbNumMaxGrupos : 0;
    return RamalExiste(Ramal) || (Ramal >= Pabx::BaseGrupo && Ramal < Pabx::BaseGrupo + grupos);
}

bool TroncoIndexavel(quint8 Tronco)
{
    return Tronco < Pabx::Troncos && TroncoValido(Tronco);
}

// The new mirror is built whole before it replaces the old one, so a throw frees the half-built
// one through unique_ptr and keeps Qor as it was.
void IniciaTerminal()
{
    ProtegeTerminal(QStringLiteral("Erro ao iniciar terminal.\r\nErro: "), [] {
        auto q = std::make_unique<TRQor>();
        q->NumTroncos = 0;
        q->NumRamais = 80;
        q->PrimeiroRamal = 200;
        q->NumCameras = 0;
        for (int r = 0; r < Pabx::Ramais; ++r)
            q->NumerosRamais[size_t(r)] = QString::number(q->PrimeiroRamal + r);
        if (Vek) {
            // The extension states live in the PBX record, not the mirror, so they are reset
            // there.
            for (TREstadoRamal& e : Vek->Pabx.EstadoTerminal.Ramais) {
                e.Estado = 0;
                e.SubEstado = 255;
                e.CodigoPessoal = 255;
            }
        }
        q->ChamadaEspera = std::make_unique<TChamadaEspera>();
        q->CorDisplay = TCorDisplay::Marinho;
        q->MostrarIcones = 0;
        q->OrdenarIcones = 4;
        q->FaseVoiceMail = 0;
        q->VersaoLegendas = ++versoesLegendas;
        delete Qor;
        Qor = q.release();
        // These two make the next refresh read the names and run for every extension.
        ramaisAlterados.Marca(-1);
        ultimaCopiaNomes = -1;
        // Called after Qor is set, since the load writes into Qor.
        CarregaRegistroTerminal();
    });
}

void LiberaTerminal()
{
    delete Qor;
    Qor = nullptr;
}

namespace {

// Ramal: the one extension a state frame changed; -1 anything.
void atualiza(bool nomes, int Ramal)
{
    if (!Qor)
        return;
    // Marked even on a nested call, so the pending pass covers this extension.
    ramaisAlterados.Marca(Ramal);
    if (atualizandoTerminal) {
        atualizacaoPendente = true;
        return;
    }
    atualizandoTerminal = true;
    do {
        atualizacaoPendente = false;
        // For example, with the last copy at 0 ms, frames at 400 and 1000 ms: only the second
        // reads the names again.
        const bool copiaNomes =
            nomes || ultimaCopiaNomes < 0 || Clock::monotonicMs() - ultimaCopiaNomes >= IntervaloCopiaNomes;
        copiaProgramacao(*Qor, copiaNomes);
        // A further pass reads names only by the time rule.
        nomes = false;
        ramaisAlterados.Passa(copiaNomes);
        executaPassos();
    } while (atualizacaoPendente && Qor);
    atualizandoTerminal = false;
}

} // namespace

void AtualizaTerminal()
{
    atualiza(true, -1);
}

void AtualizaTerminalQuadro()
{
    atualiza(false, -1);
}

void AtualizaTerminalRamal(quint16 Ramal)
{
    atualiza(false, Ramal);
}

const std::vector<quint16>* RamaisDaAtualizacao()
{
    // Null outside a refresh too.
    if (!atualizandoTerminal || ramaisAlterados.PassoParaTodos)
        return nullptr;
    return &ramaisAlterados.DoPasso;
}

int AdicionaPassoTerminal(TPassoTerminal Posicao, std::function<void()> Passo)
{
    const int id = proximoIdPasso++;
    passosTerminal().emplace(int(Posicao), PassoRegistrado{id, std::move(Passo)});
    // Forces executaPassos to rebuild; a step added during a run takes part from the next run.
    ordemPassos.reset();
    return id;
}

void RemovePassoTerminal(int Id)
{
    // Only the first match is removed; an unknown id changes nothing.
    auto& p = passosTerminal();
    for (auto it = p.begin(); it != p.end(); ++it)
        if (it->second.Id == Id) {
            p.erase(it);
            ordemPassos.reset();
            return;
        }
}

namespace {
// The values of "\Qor", for the load and the save alike.
template <class Operacao>
void valoresQor(Operacao& op, TRQor& q)
{
    // One list for the reader and the writer, so the load and the save name the same values.
    op.valor(QStringLiteral("MostrarIcones"), q.MostrarIcones);
    op.valor(QStringLiteral("OrdenarIcones"), q.OrdenarIcones);
}
} // namespace

void CarregaRegistroTerminal()
{
    if (!Qor)
        return;
    ProtegeTerminal(QStringLiteral("Erro ao salvar registro do Qor.\r\nErro: "), [] {
        const auto r = registroTerminal();
        // An absent key leaves the defaults IniciaTerminal set.
        if (!r->keyExists(ChaveQor))
            return;
        // One unreadable value keeps its default and costs the other nothing.
        LeituraFalha falha{{}, Qor->NaoLidos};
        const LeitorConfiguracao leitor(*r, ChaveQor, falha);
        valoresQor(leitor, *Qor);
    });
}

void SalvaRegistroTerminal()
{
    if (!Qor)
        return;
    ProtegeTerminal(QStringLiteral("Erro ao salvar registro do Qor.\r\nErro: "), [] {
        const auto r = registroTerminal();
        // Given NaoLidos so the values the load failed on are written back unchanged.
        GravadorConfiguracao gravador(*r, ChaveQor, Qor->NaoLidos);
        valoresQor(gravador, *Qor);
        r->sync();
    });
}
