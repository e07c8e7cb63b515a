#include "terminal/live/Ligacoes.h"
#include "billing/ControlaChamada.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/ListaChamadas.h"
#include "calls/RelogioPabx.h"
#include "calls/ServicosChamada.h"
#include "core/link/Buffer.h"
#include "core/state/Vek.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/live/ArquivosLigacoes.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/DiarioLigacoes.h"
#include "terminal/live/Qor.h"

#include <array>

namespace {

std::array<qint32, Pabx::Ramais> chamadorInterno;
std::array<qint32, Pabx::Ramais> chamadoInterno;
std::array<quint16, Pabx::Troncos> ramalDoTronco; // Pabx::Nenhum: none
std::array<QString, Pabx::Troncos> numeroDoTronco;

void reinicia(TChamada& c)
{
    c.IniciaAgora();
}

// A new live call of the last extension, added to the list and published.
TChamada* novaChamada(quint8 tipo, quint16 ramal, quint8 tronco, const QString& numero, quint16 ramalA,
                      quint32 senha = 255)
{
    auto c = std::make_unique<TChamada>();
    c->DefineTipo(tipo);
    c->Ramal = ramal;
    c->Tronco = tronco;
    c->RamalA = ramalA;
    c->Senha = senha;
    DefineNumeroChamada(*c, numero);
    reinicia(*c);
    TChamada* p = ListaChamadas->AdicionaChamada(std::move(c));
    SalvaLigacoes(*ListaChamadas);
    if (GanchosLigacoes().IniciaGravacaoChamada)
        GanchosLigacoes().IniciaGravacaoChamada(*p);
    return p;
}

// A call that was never answered: the live one of the extension (or a new
// one) gets type 3 and is ended at once.
void naoAtendida(quint16 ramal, quint8 tronco, const QString& numero, quint16 ramalA)
{
    TChamada* c = ListaChamadas->LocalizaRamal(ramal);
    if (!c)
        c = ListaChamadas->AdicionaChamada(std::make_unique<TChamada>());
    c->DefineTipo(3);
    c->Ramal = ramal;
    c->Tronco = tronco;
    DefineNumeroChamada(*c, numero);
    c->RamalA = ramalA;
    reinicia(*c);
    c->Senha = 255;
    FinalizaChamadaRamal(ramal);
}

QString logico(quint16 ramal)
{
    return ramal < Pabx::Ramais ? RamalFlexivel(ramal).left(8) : QString();
}

// The call may be logged already: its ticket may have come first (the far
// end hung up and the ticket was read before the extension went idle), or it
// was held from a previous run; the queue joins the two.
void finaliza(TChamada* c, bool registraLog)
{
    if (!c || !ListaChamadas || !ListaChamadas->Contem(c))
        return;
    if (c->Ramal < Pabx::Ramais)
        c->RamalLog = logico(c->Ramal);
    if (c->RamalA < Pabx::Ramais)
        c->RamalALog = logico(c->RamalA);
    // The duration is fixed now: the call may reach the database later.
    if (ServicosChamada().AtualizaDadosChamada)
        ProtegeTerminal(QStringLiteral("Erro ao atualizar informação das chamadas.\r\nErro: "),
                        [&] { ServicosChamada().AtualizaDadosChamada(*c); });
    c->Finalizada = true;
    auto copia = std::make_unique<TChamada>(*c);
    // Its line in the running log goes once the call is stored: a full disk
    // keeps both waiting.
    copia->LinhaNoLog = registraLog;
    ChamadasPendentes().Armazena(std::move(copia));
    ListaChamadas->RemoveChamada(c);
}

// What the PBX's states say of a call held from a previous run.
enum class Destino { Aguarda, Continua, Terminou };

bool interna(const TChamada& c)
{
    return c.Tipo == TipoInterna || c.Tipo == TipoConsulta;
}

// The extension's state is an internal conversation with Outro.
bool conversaInternaCom(const TREstadoRamal& r, quint16 Outro)
{
    return (r.Estado == 6 || r.Estado == 13) && r.RamalA == Outro;
}

// The extension's state is still the held call.
bool mesmaConversa(const TChamada& c, const TREstadoRamal& r)
{
    if (interna(c))
        return conversaInternaCom(r, c.RamalA);
    return (r.Estado == 3 || r.Estado == 7 || r.Estado == 20) && r.Linha == c.Tronco;
}

Destino destino(const TChamada& c)
{
    const auto& ramais = Vek->Pabx.EstadoTerminal.Ramais;
    if (c.Ramal < Pabx::Ramais && Qor->RamaisInformados[c.Ramal])
        return mesmaConversa(c, ramais[c.Ramal]) ? Destino::Continua : Destino::Terminou;
    if (interna(c) && c.RamalA < Pabx::Ramais && Qor->RamaisInformados[c.RamalA])
        return conversaInternaCom(ramais[c.RamalA], c.Ramal) ? Destino::Continua : Destino::Terminou;
    // A free trunk has ended its call, whatever the extension still shows.
    if (!interna(c) && c.Tronco < Pabx::Troncos && Qor->TroncosInformados && Qor->EstadoTroncos[c.Tronco] == 0)
        return Destino::Terminou;
    return Destino::Aguarda;
}

// The held calls whose fate the PBX has told: going on, they are followed
// again from their own start; found ended, they end when they were last seen
// alive (the PBX's first report after a restart or a reconnection may be long
// after the hang-up) and are stored once the ticket reading that followed
// has said no ticket of the PBX stands for them.
void retomaLigacoes()
{
    auto& retidas = DiarioLigacoes().Retidas();
    for (size_t i = 0; i < retidas.size();) {
        TDiarioLigacoes::Retida& r = retidas[i];
        if (!r.Terminada) {
            const Destino d = destino(*r.Chamada);
            if (d == Destino::Aguarda) {
                ++i;
                continue;
            }
            if (d == Destino::Continua) {
                TDiarioLigacoes::Retida continua = std::move(r);
                retidas.erase(retidas.begin() + std::ptrdiff_t(i));
                ListaChamadas->AdicionaChamada(std::move(continua.Chamada));
                SalvaLigacoes(*ListaChamadas);
                continue;
            }
            r.Terminada = true;
            // A trunk that ended the call has fixed its duration already.
            TChamada& c = *r.Chamada;
            if (!c.Finalizada) {
                c.Duracao = std::max<qint64>(0, c.Inicio().secsTo(r.VistaEm));
                c.Finalizada = true;
            }
        }
        if (!r.Lida || !Vek->LeituraBilhetesConcluida) {
            ++i;   // the PBX's ticket of it may still come
            continue;
        }
        TDiarioLigacoes::Retida terminada = std::move(r);
        retidas.erase(retidas.begin() + std::ptrdiff_t(i));
        finaliza(ListaChamadas->AdicionaChamada(std::move(terminada.Chamada)), true);
    }
}

void trataConversaExterna(quint16 e, const TREstadoRamal& r, const QString& t)
{
    const quint8 l = r.Linha;
    if (r.SubEstado == 0) {
        if (TChamada* c = ListaChamadas->LocalizaRamal(e)) {
            if ((!t.isEmpty() && c->Numero.isEmpty()) || (t != c->Numero && t.size() >= c->Numero.size())) {
                reinicia(*c);
                DefineNumeroChamada(*c, t);
                DefineCategoria(*c);
                DefineDestino(*c);
            }
            if (l != c->Tronco && l != 255) {
                reinicia(*c);
                c->Tronco = l;
                DefineNumeroChamada(*c, t);
                DefineCategoria(*c);
                DefineDestino(*c);
            }
            SalvaLigacoes(*ListaChamadas);
            ControlaChamadaViva(*c);
        } else {
            TChamada* n = novaChamada(1, e, l, t, 0xFFFF, r.CodigoPessoal);
            DefineCategoria(*n);
            DefineDestino(*n);
            ControlaChamadaViva(*n);
        }
    } else if (r.SubEstado == 252) {
        if (chamadorInterno[e] == e && TroncoIndexavel(l)) {
            ramalDoTronco[l] = Pabx::Nenhum;
            numeroDoTronco[l].clear();
        }
        if (TChamada* c = ListaChamadas->LocalizaRamal(e)) {
            if (c->Tronco == l || ListaChamadas->LocalizaTronco(l))
                return;
        }
        TChamada* n = novaChamada(2, e, l, t, 0xFFFF);
        DefineDestino(*n);
        ControlaChamadaViva(*n);
    }
}

// Whether the extension's consultation of Outro is a live call already.
bool consultaViva(quint16 Ramal, quint16 Outro)
{
    for (int i = 0; i < ListaChamadas->Count(); ++i) {
        const TChamada* c = ListaChamadas->PegaChamada(i);
        if (c->Tipo == TipoConsulta && c->Ramal == Ramal && c->RamalA == Outro)
            return true;
    }
    return false;
}

// Returns false when the trunk pass is to be skipped.
bool trataEstado(quint16 e, TREstadoRamal& r, const QString& t)
{
    const quint8 l = r.Linha;
    switch (r.Estado) {
    case 0:
        if (chamadoInterno[e] != -1 && chamadorInterno[e] == e) {
            const quint16 chamado = quint16(chamadoInterno[e]);
            chamadoInterno[e] = -1;
            chamadorInterno[e] = -1;
            r.CodigoPessoal = 255;
            naoAtendida(e, l, RamalFlexivel(chamado), chamado);
        }
        if (TChamada* c = ListaChamadas->LocalizaRamalA(e))
            FinalizaChamada(c);
        FinalizaChamadaRamal(e);
        FinalizaChamadaRamal(e);
        break;
    case 3:
    case 7:
    case 20:
        trataConversaExterna(e, r, t);
        break;
    case 4:
        if (TChamada* c = ListaChamadas->LocalizaRamalA(e); c && c->Tipo == 4)
            FinalizaChamada(c);
        break;
    case 5:
    case 15:
        chamadorInterno[e] = e;
        chamadoInterno[e] = r.RamalA;
        break;
    case 6: {
        if (chamadorInterno[e] == e)
            chamadorInterno[e] = -1;
        if (r.RamalA == chamadoInterno[e])
            chamadoInterno[e] = -1;
        if (ListaChamadas->LocalizaRamal(e))
            break;
        if (TChamada* c = ListaChamadas->LocalizaRamalA(e); c && (c->Tipo == 0 || c->Tipo == 5))
            return false;
        TChamada* n = novaChamada(0, e, l, RamalFlexivel(r.RamalA), r.RamalA);
        ControlaChamadaViva(*n);
        break;
    }
    case 13:
        // Every frame refreshes the last extension's state: the consultation
        // already followed is not a second one.
        if (r.SubEstado == 5 && !consultaViva(e, r.RamalA)) {
            TChamada* n = novaChamada(4, e, 255, RamalFlexivel(r.RamalA), r.RamalA);
            ControlaChamadaViva(*n);
        }
        break;
    default:
        break;
    }
    return true;
}

// Whether the extension's own state says it rings from the trunk: ringing
// from it, or the trunk's call coming back to it.
bool tocaDoTronco(const TREstadoRamal& r, size_t t)
{
    return (r.Estado == 9 || (r.Estado == 22 && r.RamalA == 255)) && r.Linha == t;
}

// A ringing trunk belongs to the extension that says it rings from it: the
// state of another extension (one that calls, hangs up) never takes it, and
// when the trunk goes free unanswered the missed call is that extension's,
// whichever extension the last state was of.
void passaTroncos(quint16 e, const TREstadoRamal& r)
{
    if (!TroncoValido(0xF0))
        return;
    for (int i = 0; i < Qor->NumTroncos && i < Pabx::Troncos; ++i) {
        const size_t t = size_t(i);
        switch (Qor->EstadoTroncos[t]) {
        case 0:
            if (const quint16 tocava = ramalDoTronco[t]; tocava != Pabx::Nenhum) {
                const QString numero = numeroDoTronco[t];
                ramalDoTronco[t] = Pabx::Nenhum;
                numeroDoTronco[t].clear();
                naoAtendida(tocava, quint8(i), numero, 0xFFFF);
                FinalizaChamadaTronco(quint8(i));
            }
            break;
        case 2:
            // Answered: it rings nowhere now, whoever took it.
            ramalDoTronco[t] = Pabx::Nenhum;
            break;
        case 4:
        case 5:
            if (tocaDoTronco(r, t))
                ramalDoTronco[t] = e;
            break;
        case 7:
            numeroDoTronco[t] = Qor->BinaTroncos[t];
            if (tocaDoTronco(r, t))
                ramalDoTronco[t] = e;
            break;
        default:
            break;
        }
    }
}

} // namespace

TGanchosLigacoes& GanchosLigacoes()
{
    static TGanchosLigacoes g;
    return g;
}

qint32 ChamadorInterno(quint16 r) { return r < Pabx::Ramais ? chamadorInterno[r] : -1; }
qint32 ChamadoInterno(quint16 r) { return r < Pabx::Ramais ? chamadoInterno[r] : -1; }
quint16 RamalDoTronco(quint8 t) { return t < Pabx::Troncos ? ramalDoTronco[t] : Pabx::Nenhum; }
QString NumeroDoTronco(quint8 t) { return t < Pabx::Troncos ? numeroDoTronco[t] : QString(); }

QList<TToqueTronco> ToquesTroncos()
{
    QList<TToqueTronco> r;
    if (!Qor || !ListaChamadas)
        return r;
    for (int i = 0; i < Qor->NumTroncos && i < Pabx::Troncos; ++i) {
        const quint16 ramal = ramalDoTronco[size_t(i)];
        // Answered, it is a live call of its own.
        if (ramal == Pabx::Nenhum || ListaChamadas->LocalizaTronco(quint8(i)))
            continue;
        r.append({quint8(i), ramal});
    }
    return r;
}

void ReiniciaRastreioLigacoes()
{
    chamadorInterno.fill(-1);
    chamadoInterno.fill(-1);
    // Extension 255 exists on the larger PBXs: no extension is Nenhum.
    ramalDoTronco.fill(Pabx::Nenhum);
    for (QString& n : numeroDoTronco)
        n.clear();
}

void IniciaLigacoes()
{
    ReiniciaRastreioLigacoes();
    ContadorChamadas = 0;
    RelogioPabx().Esquece();
}

void AtualizaLigacoesTerminal()
{
    if (!Vek || !Qor || !ListaChamadas)
        return;
    ProtegeTerminal(QStringLiteral("Erro ao atualizar informação das chamadas.\r\nErro: "), [] {
        // First, so that a call going on is found by the state that follows it.
        if (!DiarioLigacoes().Retidas().empty())
            retomaLigacoes();
        const quint16 e = Vek->Pabx.EstadoTerminal.UltimoRamal;
        if (e >= Pabx::Ramais)
            return;
        TREstadoRamal& r = Vek->Pabx.EstadoTerminal.Ramais[e];
        QString t;
        if (TroncoIndexavel(r.Linha) && !Qor->BinaTroncos[r.Linha].isEmpty()) {
            t = Qor->BinaTroncos[r.Linha];
            numeroDoTronco[r.Linha] = t;
        }
        if (trataEstado(e, r, t))
            passaTroncos(e, r);
    });
}

void EncerraRetidasSemBilhete()
{
    if (!Vek || !Qor || !ListaChamadas || DiarioLigacoes().Retidas().empty())
        return;
    ProtegeTerminal(QStringLiteral("Erro ao atualizar informação das chamadas.\r\nErro: "), [] { retomaLigacoes(); });
}

void FinalizaChamadaRamal(quint16 Ramal)
{
    if (ListaChamadas)
        finaliza(ListaChamadas->LocalizaRamal(Ramal), true);
}

void FinalizaChamadaTronco(quint8 Tronco)
{
    if (ListaChamadas)
        finaliza(ListaChamadas->LocalizaTronco(Tronco), false);
}

void FinalizaChamada(TChamada* Chamada)
{
    finaliza(Chamada, true);
}

void NumeroTroncoChamada(quint8 Tronco, const QString& Numero)
{
    if (!ListaChamadas)
        return;
    // Every part of the trunk's call (the one who answered it, the one it was
    // handed to) that has no number yet: the number may come after the answer.
    bool mudou = false;
    for (int i = 0; i < ListaChamadas->Count(); ++i) {
        TChamada* c = ListaChamadas->PegaChamada(i);
        if (c->Tronco != Tronco || !c->Numero.isEmpty() || Numero.isEmpty()
            || (c->Tipo != TipoEfetuada && c->Tipo != TipoRecebida))
            continue;
        DefineNumeroChamada(*c, Numero);
        if (c->Tipo == TipoEfetuada)
            DefineCategoria(*c);
        DefineDestino(*c);
        mudou = true;
    }
    if (mudou)
        SalvaLigacoes(*ListaChamadas);
}

void RecebeProgressoChamada(const TBuffer& b)
{
    b.Exige(3, 2);
    ProtegeTerminal(QStringLiteral("Erro ao receber progresso da chamada.\r\nErro: "), [&] {
        if (!ListaChamadas || !Qor)
            return;
        const quint8 tronco = b.LeByte(3);
        if (!TroncoExiste(tronco)) {
            qCWarning(lcTerminal).noquote()
                << QStringLiteral("Progresso do tronco %1 descartado: tronco fora do PABX.").arg(tronco);
            return;
        }
        TChamada* c = ListaChamadas->LocalizaTronco(tronco);
        if (!c)
            return;
        const QString bina = tronco < Pabx::Troncos ? Qor->BinaTroncos[tronco] : QString();
        switch (b.LeByte(4)) {
        case 0:
        case 1:
        case 255:
            c->Fase = 1;
            c->IniciaAgora(2);
            DefineNumeroChamada(*c, bina);
            ControlaChamadaViva(*c);
            break;
        case 2:
            c->Fase = 2;
            break;
        case 3:
            c->Fase = 3;
            c->IniciaAgora();
            DefineNumeroChamada(*c, bina);
            ControlaChamadaViva(*c);
            break;
        case 5:
            if (ServicosChamada().AtualizaDadosChamada)
                ServicosChamada().AtualizaDadosChamada(*c);
            c->Finalizada = true;
            break;
        default:
            return;
        }
        // The start, phase or duration changed: the files follow.
        SalvaLigacoes(*ListaChamadas);
    });
}

QString RamalFlexivelSemAster(quint16 Ramal)
{
    const int grupos = Vek ? Vek->Pabx.fbNumMaxGrupos : 0;
    if (Ramal >= Pabx::BaseGrupo && Ramal < Pabx::BaseGrupo + grupos)
        return QString::number(Ramal - 4035);
    const int ramais = Qor ? Qor->NumRamais : (Vek ? std::min<int>(Vek->Pabx.Programacoes.fwNumRamais, Pabx::Ramais) : 0);
    // At or past the count: there is no such extension (and no table entry).
    if (Ramal >= ramais || Ramal >= Pabx::Ramais)
        return QStringLiteral("Inválido");
    const QString n = RamalFlexivel(Ramal).left(8);
    bool ok = false;
    n.toLongLong(&ok);
    if (!ok) {
        AvisaTerminal(QStringLiteral("Erro na função RamalFlexivelSemAster. Erro: ") + n);
        return {};
    }
    return n;
}
