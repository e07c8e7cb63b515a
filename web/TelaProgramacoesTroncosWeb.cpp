// The tabs "TRONCOS" (one trunk or all), "GRUPOS" (one hunt group) and
// "TRANSBORDO" (the overflow queues) of the programming screen.
#include "core/db/ValidaCampo.h"
#include "platform/VekError.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/commands/ComandosTronco.h"
#include "programming/extcommands/TabelasEdicao.h"
#include "pbx/Numeracao.h"
#include "web/DespachoWeb.h"
#include "web/TelaProgramacoesAbaWeb.h"

// The three tabs of this file, each bound to its refresh, save and build functions and to the text
// that heads its send-error reasons.
const TAbaWeb TAbasTroncosWeb::Troncos{"TRONCOS", atualizaTroncos, salvaTroncos, constroiTroncos,
                                       "Erro ao enviar as programações dos troncos.\r\nMotivo(s):"};
const TAbaWeb TAbasTroncosWeb::Grupos{"GRUPOS", atualizaGrupos, salvaGrupos, constroiGrupos,
                                      "Erro ao enviar as programações dos grupos.\r\nMotivo(s):"};
const TAbaWeb TAbasTroncosWeb::Transbordo{"TRANSBORDO", atualizaTransbordo, salvaTransbordo, constroiTransbordo,
                                          "Erro ao enviar as programações transbordo.\r\nMotivo(s):"};

namespace {

// The message thrown whenever the edit record has no trunks to choose from.
const QString SemTroncosWeb = QStringLiteral("Essa central não possui troncos a serem configurados");

// The trunks that can be edited: fbNumTroncos capped at Pabx::Troncos.
int troncosEdicaoWeb(const TRProgramacoes& e)
{
    return std::min<int>(e.fbNumTroncos, Pabx::Troncos);
}

// fbNumMaxTransbordos is clamped to 0..Pabx::Transbordos. That is the size of the queue array
// filled in salvaTransbordo, so its row loop stays in bounds.
int maxTransbordosWeb(const TRPabx& p)
{
    return std::clamp<int>(p.fbNumMaxTransbordos, 0, Pabx::Transbordos);
}

} // namespace

// The trunk numbered eTroncoAtual (from 1), as an index.
int TAbasTroncosWeb::troncoAtual(TAbaProgramacoesWeb& A)
{
    // With no trunks this throws, before Indice is asked for an empty range of 1 to 0.
    const int troncos = troncosEdicaoWeb(A.Ed());
    if (troncos == 0)
        throw VekError(SemTroncosWeb);
    // The posted number is asked in 1..troncos and shifted to a 0-based index, so trunk "3"
    // becomes index 2.
    return A.Indice(QStringLiteral("eTroncoAtual"), 1, troncos) - 1;
}

// With ckbProgTodosTroncos checked, returns every editable index from 0 to troncos-1; otherwise
// returns only the current trunk. Save and build both use this list, so they act on the same
// trunks.
QList<int> TAbasTroncosWeb::troncosPostados(TAbaProgramacoesWeb& A)
{
    if (!A.Marcado(QStringLiteral("ckbProgTodosTroncos")))
        return {troncoAtual(A)};
    const int troncos = troncosEdicaoWeb(A.Ed());
    if (troncos == 0)
        throw VekError(SemTroncosWeb);
    QList<int> todos;
    for (int t = 0; t < troncos; ++t)
        todos << t;
    return todos;
}

// Shows the current trunk. Three of the checkboxes are paired with a test that fbNumPlacaVoz,
// fbNumPlacaTcoIdent or fbNumPlacaInversao is nonzero.
void TAbasTroncosWeb::atualizaTroncos(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações dos troncos.\r\nMotivo(s):"), [&] {
        const TRProgramacoes& e = A.Ed();
        const TRTronco& t = e.Troncos[size_t(troncoAtual(A))];
        A.Form();
        A.V(QStringLiteral("eDescricaoLinha"), t.fsDescricao);
        A.V(QStringLiteral("eNumeroLinha"), t.fsNumeroLinha);
        A.V(QStringLiteral("NUM_TRONCOS"), QString::number(e.fbNumTroncos));
        A.S(QStringLiteral("cmbCategoriaTronco"), CategoriaTronco(t));
        A.Ck(QStringLiteral("ckbMultifrequencial"), t.fbMultifrequencial);
        A.Ck(QStringLiteral("ckbBloqueioCobrar"), t.fbBloqueioCobrar);
        A.E(QStringLiteral("ckbAtendimentoAutomatico"), e.fbNumPlacaVoz != 0);
        A.Ck(QStringLiteral("ckbAtendimentoAutomatico"), t.fbAtendimentoAutomatico);
        A.E(QStringLiteral("ckbBina"), e.fbNumPlacaTcoIdent != 0);
        A.Ck(QStringLiteral("ckbBina"), t.fbIdentificadorChamada);
        A.E(QStringLiteral("ckbInversora"), e.fbNumPlacaInversao != 0);
        A.Ck(QStringLiteral("ckbInversora"), t.fbSensorInversao);
    });
}

// Applies the posted values to each trunk from troncosPostados. Description and line number go to
// both the edit and live records; category and flags go to the edit record only.
void TAbasTroncosWeb::salvaTroncos(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações dos troncos.\r\nMotivo(s):"), [&] {
        static const char* const CategoriasTroncoWeb[] = {"Inexistente", "Rota Bidirecional", "Somente Entrante",
                                                 "Somente Sainte", "Rota Executiva"};
        const QList<int> troncos = troncosPostados(A);
        const QString descricao = A.Valor(QStringLiteral("eDescricaoLinha"));
        QString linha = A.Valor(QStringLiteral("eNumeroLinha"));
        // The line number is checked once for all trunks. A refused number leaves every trunk's
        // stored number unchanged.
        const bool linhaOk = A.Confere(QStringLiteral("Numero da Linha"), linha, 5, 0, true);
        const QString categoria = A.Valor(QStringLiteral("cmbCategoriaTronco"));
        for (const int i : troncos) {
            TRTronco& t = A.Ed().Troncos[size_t(i)];
            TRTronco& v = A.Vivo().Troncos[size_t(i)];
            t.fsDescricao = descricao;
            v.fsDescricao = descricao;
            if (linhaOk) {
                t.fsNumeroLinha = linha;
                v.fsNumeroLinha = linha;
            }
            // All four category flags are reset first, and then DefineCategoriaTronco gets the
            // matching label's position. A label that matches none of the five leaves them at 0.
            t.fbBloqueado = t.fbSainte = t.fbEntrante = t.fbRotaExecutiva = 0;
            // c is the label's position in CategoriasTroncoWeb, so "Somente Sainte" gives 3.
            for (int c = 0; c < 5; ++c)
                if (categoria == QString::fromUtf8(CategoriasTroncoWeb[c]))
                    DefineCategoriaTronco(t, c);
            t.fbMultifrequencial = A.Marcado(QStringLiteral("ckbMultifrequencial"));
            t.fbBloqueioCobrar = A.Marcado(QStringLiteral("ckbBloqueioCobrar"));
            t.fbAtendimentoAutomatico = A.Marcado(QStringLiteral("ckbAtendimentoAutomatico"));
            t.fbIdentificadorChamada = A.Marcado(QStringLiteral("ckbBina"));
            t.fbSensorInversao = A.Marcado(QStringLiteral("ckbInversora"));
        }
        A.FalhaSeMotivos();
    });
    A.Linhas.clear();
    atualizaTroncos(A);
}

void TAbasTroncosWeb::constroiTroncos(TAbaProgramacoesWeb& A)
{
    // For each trunk from troncosPostados, calls the six trunk commands with its index and 1.
    for (const int i : troncosPostados(A)) {
        const auto t = quint8(i);
        EfeProgTroncoCategoria(A.C, t, 1);
        EfeProgTroncoMultifrequencial(A.C, t, 1);
        EfeProgTroncoBloqueioCobrar(A.C, t, 1);
        EfeProgTroncoAtendimentoAutomatico(A.C, t, 1);
        EfeProgTroncoIdentificadorDTMF(A.C, t, 1);
        EfeProgTroncoSensorInversao(A.C, t, 1);
    }
}

// The group numbered eGrupoAtual (61, 62...), as an index.
int TAbasTroncosWeb::grupoAtual(TAbaProgramacoesWeb& A)
{
    // fbNumMaxGrupos is capped at GruposUsados, and groups are numbered from 61. With 4 groups,
    // numbers 61 to 64 are accepted and give indexes 0 to 3.
    const int grupos = std::min<int>(A.Pabx().fbNumMaxGrupos, Pabx::GruposUsados);
    return A.Indice(QStringLiteral("eGrupoAtual"), 61, 60 + grupos) - 61;
}

void TAbasTroncosWeb::atualizaGrupos(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações dos grupos.\r\nMotivo(s):"), [&] {
        const TRGrupo& g = A.Ed().Grupos[size_t(grupoAtual(A))];
        A.Funcao("limpa_grid");
        A.Form();
        A.V(QStringLiteral("NUM_GRUPOS"), QString::number(A.Pabx().fbNumMaxGrupos));
        A.V(QStringLiteral("NUM_LINHAS"), QString::number(A.Pabx().fbNumMaxRamaisGrupos));
        A.V(QStringLiteral("NUM_RAMAIS"), QString::number(g.fbTamanho));
        A.V(QStringLiteral("eDescricaoGrupo"), g.fsDescricao);
        // A stored type above 4 shows as item 0.
        A.S(QStringLiteral("cmbTipoGrupo"), g.fbTipo < 5 ? g.fbTipo : 0);
        // The loop is bounded by MembrosGrupo as well as fbTamanho, so a stored size larger than
        // the array never reads past it.
        for (int i = 0; i < g.fbTamanho && i < Pabx::MembrosGrupo; ++i)
            A.V(QStringLiteral("eRamal%1").arg(i), A.Flex(g.fwRamal[size_t(i)]));
    });
}

void TAbasTroncosWeb::salvaGrupos(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações dos grupos.\r\nMotivo(s):"), [&] {
        const int indice = grupoAtual(A);
        TRGrupo& g = A.Ed().Grupos[size_t(indice)];
        const QString descricao = A.Valor(QStringLiteral("eDescricaoGrupo"));
        g.fsDescricao = descricao;
        A.Vivo().Grupos[size_t(indice)].fsDescricao = descricao;
        g.fbTipo = 0;
        // fbTipo becomes the k (1 to 4) whose NomeTipoGrupo matches the posted item. No match
        // leaves it at 0.
        for (quint8 k = 1; k <= 4; ++k)
            if (A.Valor(QStringLiteral("cmbTipoGrupo")) == NomeTipoGrupo(k))
                g.fbTipo = k;
        const int membros = std::min<int>(A.Pabx().fbNumMaxRamaisGrupos, Pabx::MembrosGrupo);
        // All member fields are read first so that each one can be compared with all the others.
        QStringList campos;
        for (int j = 0; j < membros; ++j)
            campos << A.Valor(QStringLiteral("eRamal%1").arg(j));
        const TNumeracao n = A.Num();
        bool vazio = false;
        int guardados = 0;
        for (int j = 0; j < membros; ++j) {
            QString t = campos[j];
            // A refused field is skipped, so its slot keeps the old extension and the size is not
            // rewritten on that pass.
            if (!A.Confere(QStringLiteral("Ramal"), t, 4, -1, true))
                continue;
            // Once an empty field is seen, it and every later slot are set to Nenhum, so members
            // after a gap are dropped. For example, "201", "", "203" keeps only 201, with size 1.
            if (vazio || t.isEmpty()) {
                vazio = true;
                g.fwRamal[size_t(j)] = Pabx::Nenhum;
            } else {
                bool repetido = false;
                // Repetition is compared by text over all fields. The first stored field with a
                // twin anywhere records the reason and stops the loop.
                for (int k = 0; k < membros; ++k)
                    repetido = repetido || (k != j && campos[k] == t);
                if (repetido) {
                    A.Motivo(QStringLiteral(" A configuração possui ramais repetidos."));
                    break;
                }
                g.fwRamal[size_t(j)] = n.RamalFisico(t);
                ++guardados;
            }
            // The size is rewritten on every pass that is not skipped, and counts the members
            // stored so far.
            g.fbTamanho = quint8(guardados);
        }
        A.FalhaSeMotivos();
    });
    A.Linhas.clear();
    atualizaGrupos(A);
}

void TAbasTroncosWeb::constroiGrupos(TAbaProgramacoesWeb& A)
{
    // The live record holds what the PBX was last sent: the size there is
    // the group's size before this post.
    const int g = grupoAtual(A);
    EfeProgGrupo(A.C, quint8(g), 1, A.Vivo().Grupos[size_t(g)].fbTamanho);
}

// 0 "Fila Geral", 1 "Fila Troncos", 2 "Fila Porteiro\Interface"; -1 none.
int TAbasTroncosWeb::filaPostada(TAbaProgramacoesWeb& A)
{
    // The value is matched against the exact item labels; the last label holds a literal
    // backslash.
    const QString f = A.Valor(QStringLiteral("cmbFilaTransbordo"));
    if (f == QLatin1String("Fila Geral"))
        return FilaTransbordo::Geral;
    if (f == QLatin1String("Fila Troncos"))
        return FilaTransbordo::Troncos;
    if (f == QLatin1String("Fila Porteiro\\Interface"))
        return FilaTransbordo::PorteiroInterface;
    return -1;
}

// The trunk of "Fila Troncos" (ckbTronco, from 0).
int TAbasTroncosWeb::troncoFila(TAbaProgramacoesWeb& A)
{
    const int troncos = troncosEdicaoWeb(A.Ed());
    if (troncos == 0)
        throw VekError(SemTroncosWeb);
    // The trunk is asked for as a 0-based index from 0 to troncos-1.
    return A.Indice(QStringLiteral("ckbTronco"), 0, troncos - 1);
}

// Blanks the member rows, then fills in the queue chosen by cmbFilaTransbordo from
// FilaTransbordoExibida, along with that queue's ring count and bip flag.
void TAbasTroncosWeb::atualizaTransbordo(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações transbordo.\r\nErro: "), [&] {
        const TRProgramacoes& e = A.Ed();
        const int maximo = maxTransbordosWeb(A.Pabx());
        const int troncos = troncosEdicaoWeb(e);
        const int troncosVivos = std::min<int>(A.Vivo().fbNumTroncos, Pabx::Troncos);
        // Shows at most maximo members, even when the queue is longer.
        const auto mostraFila = [&](const std::vector<quint16>& membros) {
            for (size_t k = 0; k < membros.size() && int(k) < maximo; ++k)
                A.Vx(QStringLiteral("eRamal%1").arg(k), A.Flex(membros[k]));
        };
        A.Form();
        for (int k = 0; k < maximo; ++k)
            A.V(QStringLiteral("eRamal%1").arg(k), QString());
        // With no trunks, a script line sets the queue selector to its third item.
        if (troncos == 0)
            A.Linhas << QStringLiteral("lkForm.cmbFilaTransbordo.selectedIndex = 2;");
        const int fila = filaPostada(A);
        if (fila == FilaTransbordo::Geral) {
            A.Ck(QStringLiteral("ckbTransbordoBip"), e.fbTipoTransbordo == 1);
            for (int i = 0; i < troncos; ++i)
                A.V(QStringLiteral("eTronco%1").arg(i), QString());
            // The general queue is shown from the PorteiroInterface list only when it is
            // consistent with what the Geral save writes. That list must be empty or the Geral
            // list must have members, and every live trunk's fbTempoTronco must equal fbToques.
            const std::vector<quint16> geral =
                FilaTransbordoExibida(A.Pabx(), e, FilaTransbordo::PorteiroInterface, 0);
            bool consistente =
                geral.empty() || !FilaTransbordoExibida(A.Pabx(), e, FilaTransbordo::Geral, 0).empty();
            for (int t = 0; t < troncosVivos; ++t)
                consistente = consistente && e.Troncos[size_t(t)].fbTempoTronco == e.fbToques;
            if (consistente) {
                mostraFila(geral);
                A.Vx(QStringLiteral("eNumToquesTrans"), QString::number(e.fbToques));
            }
        } else if (fila == FilaTransbordo::Troncos && troncos > 0) {
            const int t = troncoFila(A);
            mostraFila(FilaTransbordoExibida(A.Pabx(), e, FilaTransbordo::Troncos, quint8(t)));
            for (int i = 0; i < troncos; ++i)
                A.Vx(QStringLiteral("eTronco%1").arg(i), QString::number(i + 1));
            A.Ck(QStringLiteral("ckbTransbordoBip"), e.fbTipoTransbordo == 1);
            // The trunk queue shows that trunk's own ring count rather than fbToques.
            A.Vx(QStringLiteral("eNumToquesTrans"), QString::number(e.Troncos[size_t(t)].fbTempoTronco));
        } else if (fila == FilaTransbordo::PorteiroInterface) {
            mostraFila(FilaTransbordoExibida(A.Pabx(), e, FilaTransbordo::PorteiroInterface, 0));
            A.Ck(QStringLiteral("ckbTransbordoBip"), e.fbTipoTransbordo == 1);
            A.Vx(QStringLiteral("eNumToquesTrans"), QString::number(e.fbToques));
            for (int i = 0; i < troncos; ++i)
                A.V(QStringLiteral("eTronco%1").arg(i), QString());
        }
    });
}

void TAbasTroncosWeb::salvaTransbordo(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações transbordo.\r\nMotivo(s):"), [&] {
        TRProgramacoes& e = A.Ed();
        const int fila = filaPostada(A);
        // The trunk index is asked for only for the trunk queue; the other queues use 0, which is
        // not read.
        const int tronco = fila == FilaTransbordo::Troncos ? troncoFila(A) : 0;
        const int troncosVivos = std::min<int>(A.Vivo().fbNumTroncos, Pabx::Troncos);
        QString toques = A.Valor(QStringLiteral("eNumToquesTrans"));
        QString recusa;
        // An empty count passes the check but is no number: the conversion
        // fails the request here, before anything is stored.
        const bool numero = ValidaCampo(QStringLiteral("Número de toques"), recusa, toques, 5, 0, true)
                            && toques.size() <= 3 && InteiroWeb(toques) <= 255;
        if (numero) {
            const auto n = quint8(toques.toInt());
            // For Geral, the count goes to fbToques and every live trunk. For Troncos it goes only
            // to the chosen trunk, and for PorteiroInterface only to fbToques. With no queue
            // picked (-1), nothing is stored.
            if (fila == FilaTransbordo::Geral) {
                e.fbToques = n;
                for (int t = 0; t < troncosVivos; ++t)
                    e.Troncos[size_t(t)].fbTempoTronco = n;
            } else if (fila == FilaTransbordo::Troncos) {
                e.Troncos[size_t(tronco)].fbTempoTronco = n;
            } else if (fila == FilaTransbordo::PorteiroInterface) {
                e.fbToques = n;
            }
        } else {
            // Recorded as a reason. The member loop below still runs, so all reasons are gathered
            // before FalhaSeMotivos.
            A.Motivo(QStringLiteral("Número de toques inválido!"));
        }
        e.fbTipoTransbordo = A.Marcado(QStringLiteral("ckbTransbordoBip")) ? 1 : 0;
        std::array<quint16, Pabx::Transbordos> nova;
        // Unused slots keep FimFila, so the accepted members form a packed list ended by FimFila.
        // For example, rows "", "201", "" give 201 followed by FimFila.
        nova.fill(Pabx::FimFila);
        const TNumeracao n = A.Num();
        const int maximo = maxTransbordosWeb(A.Pabx());
        int k = 0;
        for (int j = 0; j < maximo; ++j) {
            const QString t = A.Valor(QStringLiteral("eRamal%1").arg(j));
            if (t.isEmpty())
                continue;
            const quint16 r = n.RamalFisico(t);
            // An entry is accepted as a valid physical extension or as a group. Refused entries
            // record a reason and leave no gap.
            if ((r != Pabx::Nenhum && n.RamalValido(r)) || n.GrupoValido(t))
                nova[size_t(k++)] = n.RamalFisico(t);
            else
                A.Motivo(QStringLiteral("Ramal\\Grupo ") + t + QStringLiteral(" inesistente!"));
        }
        A.FalhaSeMotivos();
        // For Geral, the same packed list goes to fwFila and to every live trunk's queue, which is
        // what the consistency test in atualizaTransbordo expects.
        if (fila == FilaTransbordo::Geral) {
            e.fwFila = nova;
            for (int t = 0; t < troncosVivos; ++t)
                e.Troncos[size_t(t)].fwFila = nova;
        } else if (fila == FilaTransbordo::Troncos) {
            e.Troncos[size_t(tronco)].fwFila = nova;
        } else if (fila == FilaTransbordo::PorteiroInterface) {
            e.fwFila = nova;
        }
    });
    A.Linhas.clear();
    atualizaTransbordo(A);
}

// Sends the ring count and bip commands first, then the queue. The trunk queue gets one command
// per live trunk; any other choice gets one command for the posted queue, with Geral used when
// none was picked.
void TAbasTroncosWeb::constroiTransbordo(TAbaProgramacoesWeb& A)
{
    EfeProgTransbordoToques(A.C, 1);
    EfeProgTransbordoBip(A.C, 1);
    const int fila = filaPostada(A);
    if (fila == FilaTransbordo::Troncos) {
        const int troncosVivos = std::min<int>(A.Vivo().fbNumTroncos, Pabx::Troncos);
        for (int t = 0; t < troncosVivos; ++t)
            EfeProgTransbordoFila(A.C, FilaTransbordo::Troncos, quint8(t), 1);
    } else {
        EfeProgTransbordoFila(A.C, quint8(fila < 0 ? FilaTransbordo::Geral : fila), 0, 1);
    }
}
