/*
 * Sends one packet per trunk setting, with the trunk's number built from its index plus 1.
 * Categories are derived from four flags in each trunk record, and are mapped back into those
 * flags, by the pair of category functions. The on/off settings go through Liga. Liga is handed an
 * accessor that returns a reference to one flag, so a single lambda both reads the value to send
 * and writes it into the live copy.
 */
#include "programming/commands/ComandosTronco.h"

using namespace Comandos;

// Maps the flags to a category as follows. Blocked gives 0. Incoming only gives 2. Incoming plus
// outgoing gives 1, or 4 if the executive route is set. Outgoing only gives 3. Executive alone
// gives 4. No flags at all gives 0.
int CategoriaTronco(const TRTronco& t)
{
    if (t.fbBloqueado)
        return 0;
    if (t.fbEntrante) {
        if (!t.fbSainte)
            return 2;
        return t.fbRotaExecutiva ? 4 : 1;
    }
    if (t.fbSainte)
        return 3;
    if (t.fbRotaExecutiva)
        return 4;
    return 0;
}

void DefineCategoriaTronco(TRTronco& t, int Categoria)
{
    // This is the inverse of CategoriaTronco for 0 to 4. For example, 1 sets incoming and
    // outgoing, and 4 sets only the executive route. Values above 4 are treated as blocked.
    t.fbBloqueado = Categoria == 0 || Categoria > 4 ? 1 : 0;
    t.fbEntrante = Categoria == 1 || Categoria == 2 ? 1 : 0;
    t.fbSainte = Categoria == 1 || Categoria == 3 ? 1 : 0;
    t.fbRotaExecutiva = Categoria == 4 ? 1 : 0;
}

QString NomeToqueTronco(int Tipo)
{
    static const char* const Nomes[] = {"Padrão", "Longo",        "Médio",   "Curto",  "Duplo Longo", "Duplo Médio",
                                        "Duplo Curto", "Triplo", "Alerta", "Crescente", "Interfone"};
    // Types 0 to 10 have names. Any other value is shown as its number.
    return Tipo >= 0 && Tipo <= 10 ? QString::fromUtf8(Nomes[Tipo]) : QString::number(Tipo);
}

bool AvisaRotasInteligentes(int Firmware, const TRProgramacoes& Edicao)
{
    // The warning applies only to firmware 203 or earlier, and only while the smart routes are off
    // in the working copy.
    return Firmware <= 203 && Edicao.foAtiva == 0;
}

namespace {
// The on/off family: N + "1"/"0"; Campo picks the flag of a trunk record.
template <class Campo>
void Liga(TContextoComandos& C, quint8 Tronco, quint8 Web, quint8 Codigo, const char* Falha, Campo campo,
          const char* Prefixo, bool Feminino)
{
    const QString n = D2(Tronco + 1);
    Simples(
        C, Web, Codigo, Falha,
        [&] { return n + (campo(C.Edicao.Troncos.at(Tronco)) ? QStringLiteral("1") : QStringLiteral("0")); },
        [&] {
            const bool l = campo(C.Edicao.Troncos.at(Tronco)) != 0;
            // Feminino picks the feminine form of the on/off word. Only the answering-machine
            // setting passes true.
            return QString::fromUtf8(Prefixo) + n + QStringLiteral(") foi ") + (Feminino ? Ativada(l) : Ativado(l));
        },
        [&](TRProgramacoes& v, const TRProgramacoes& e) { campo(v.Troncos.at(Tronco)) = campo(e.Troncos.at(Tronco)); });
}
}

void EfeProgTroncoCategoria(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    static const char* const Nomes[] = {"Inexistente", "Rota Bidirecional", "Somemente Entrante", "Somente Sainte",
                                        "Rota Executiva"};
    const QString n = D2(Tronco + 1);
    // CategoriaTronco returns only 0 to 4, which matches the five entries of Nomes.
    auto cat = [&] { return CategoriaTronco(C.Edicao.Troncos.at(Tronco)); };
    Simples(
        C, Web, 32, "Erro ao efetuar programação categoria tronco.", [&] { return n + QString::number(cat()); },
        [&] {
            return QStringLiteral("Categoria Tronco(") + n + QStringLiteral(") foi alterado para: ") +
                   QString::fromUtf8(Nomes[cat()]);
        },
        [&](TRProgramacoes& v, const TRProgramacoes& e) {
            TRTronco& d = v.Troncos.at(Tronco);
            const TRTronco& o = e.Troncos.at(Tronco);
            // All four category flags are copied together, so the live record gets the same
            // combination that was sent.
            d.fbBloqueado = o.fbBloqueado;
            d.fbSainte = o.fbSainte;
            d.fbEntrante = o.fbEntrante;
            d.fbRotaExecutiva = o.fbRotaExecutiva;
        });
}

void EfeProgTroncoMultifrequencial(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    const QString n = D2(Tronco + 1);
    Simples(
        C, Web, 33, "Erro ao efetuar programação tronco multifrequencial.",
        [&] { return n + (C.Edicao.Troncos.at(Tronco).fbMultifrequencial ? QStringLiteral("1") : QStringLiteral("0")); },
        [&] {
            return QStringLiteral("Mf/Decádico Tronco(") + n +
                   (C.Edicao.Troncos.at(Tronco).fbMultifrequencial ? QStringLiteral(") foi alterado para: MF")
                                                                    : QStringLiteral(") foi alterado para: Decádico"));
        },
        [&](TRProgramacoes& v, const TRProgramacoes& e) {
            v.Troncos.at(Tronco).fbMultifrequencial = e.Troncos.at(Tronco).fbMultifrequencial;
        });
}

void EfeProgTroncoBloqueioCobrar(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    Liga(C, Tronco, Web, 34, "Erro ao efetuar programação bloqueio a cobrar tronco.",
         [](auto& t) -> auto& { return t.fbBloqueioCobrar; }, "Bloqueio a Cobrar Tronco(", false);
}

void EfeProgTroncoAtendimentoAutomatico(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    Liga(C, Tronco, Web, 35, "Erro ao efetuar programação atendimento automatico tronco.",
         [](auto& t) -> auto& { return t.fbAtendimentoAutomatico; }, "Atendimento Automatico Tronco(", false);
}

void EfeProgTroncoIdentificadorDTMF(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    Liga(C, Tronco, Web, 36, "Erro ao efetuar programação tronco identificador.",
         [](auto& t) -> auto& { return t.fbIdentificadorChamada; }, "Identificador DTMF Tronco(", false);
}

void EfeProgTroncoSensorInversao(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    Liga(C, Tronco, Web, 37, "Erro ao efetuar programação tronco sensor de inversão.",
         [](auto& t) -> auto& { return t.fbSensorInversao; }, "Sensor de Inversão Tronco(", false);
}

void EfeProgTroncoIdentificadorFSK(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    // FSK identification uses code 39, while DTMF identification above uses code 36.
    Liga(C, Tronco, Web, 39, "Erro ao efetuar programação tronco identificador.",
         [](auto& t) -> auto& { return t.foIdentificadorFSK; }, "Identificador FSK Tronco(", false);
}

void EfeProgTroncoSecretariaEletronica(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    Liga(C, Tronco, Web, 40, "Erro ao efetuar programação tronco secretária eletrônica.",
         [](auto& t) -> auto& { return t.foSecretariaElet; }, "Secretária Eletrônica Tronco(", true);
}

void EfeProgTroncoTipoToque(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    const QString n = D2(Tronco + 1);
    auto tipo = [&] { return int(C.Edicao.Troncos.at(Tronco).fbTipoToque); };
    Simples(
        C, Web, 38, "Erro ao efetuar programação tronco tipo de toque.", [&] { return n + QString::number(tipo()); },
        [&] {
            return QStringLiteral("Tipo de toque do tronco(") + n + QStringLiteral(") foi alterado para: ") +
                   NomeToqueTronco(tipo());
        },
        [&](TRProgramacoes& v, const TRProgramacoes& e) {
            v.Troncos.at(Tronco).fbTipoToque = e.Troncos.at(Tronco).fbTipoToque;
        });
}

void EfeProgTroncoRotasInteligentes(TContextoComandos& C, quint8 Tronco, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação rotas inteligentes do tronco.\r\nErro: "), [&] {
        const QString n = D2(Tronco + 1);
        const TRTronco& t = C.Edicao.Troncos.at(Tronco);
        // The "0" packet clears every route of the trunk. Each route that is on is then re-enabled
        // by its position: emergency 1, local 2, VC1 3, VC23 4, DDD 5, DDI 6. For example, with
        // only DDD on, the trunk's number is sent with "0" and then with "5".
        C.Armazena(41, n + QStringLiteral("0"),
                   QStringLiteral("Rotas Inteligente do Tronco(") + n + QStringLiteral(") foi Desativada"), Web);
        const struct {
            quint8 ligado;
            const char* nome;
        } rotas[] = {{t.foEmergia, "Rota emergencia do Tronco("}, {t.foLocal, "Rota local do Tronco("},
                     {t.foVC1, "Rota VC1 do Tronco("},          {t.foVC23, "Rota VC23 do Tronco("},
                     {t.foDDD, "Rota DDD do Tronco("},          {t.foDDI, "Rota DDI do Tronco("}};
        for (int k = 0; k < 6; ++k)
            if (rotas[k].ligado)
                C.Armazena(41, n + QString::number(k + 1),
                           QString::fromUtf8(rotas[k].nome) + n + QStringLiteral(") foi Ativado"), Web);
        if (Web) {
            // Only the six route flags are copied into the live trunk. The other trunk fields keep
            // their live values.
            TRTronco& v = C.Vivo().Troncos.at(Tronco);
            v.foEmergia = t.foEmergia;
            v.foLocal = t.foLocal;
            v.foVC1 = t.foVC1;
            v.foVC23 = t.foVC23;
            v.foDDD = t.foDDD;
            v.foDDI = t.foDDI;
        }
    });
}
