// The tabs "RAMAIS" (one extension, or every extension), "PORT_RAMAIS" (a
// door phone and an extension's everyday settings) and "PLANO" (a page of
// the numbering plan) of the programming screen.
#include "platform/VekError.h"
#include "programming/commands/EdicaoProgramacoes.h"
#include "programming/extcommands/NumeracaoLogica.h"
#include "programming/extcommands/ProgsPorteiro.h"
#include "programming/extcommands/ProgsRamal.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "web/DespachoWeb.h"
#include "web/TelaProgramacoesAbaWeb.h"

// Connects three tabs of the programming screen to their fill, save and build routines: one
// extension or all of them, a door phone page together with one extension's daily settings, and a
// page of the numbering plan. Each fill routine reads the edited programming from A.Ed() and
// writes form values and script lines into A.Linhas. Each save routine reads the posted fields,
// checks them with Confere, collects refusals in A.Motivos through Motivo, and writes accepted
// values into A.Ed() and, for some names, into the live copy A.Vivo(). It then calls
// FalhaSeMotivos, clears A.Linhas and reruns the fill routine so the page shows what was stored.
// Each build routine queues the matching device commands into A.C for the same extension or page
// that the save used.
const TAbaWeb TAbasRamaisWeb::Ramais{"RAMAIS", atualizaRamais, salvaRamais, constroiRamais,
                                     "Erro ao enviar as programações dos ramais.\r\nMotivo(s):", true};
const TAbaWeb TAbasRamaisWeb::PortRamais{"PORT_RAMAIS", atualizaPortRamais, salvaPortRamais, constroiPortRamais,
                                         "Erro ao enviar as programações porteiros/ramais.\r\nMotivo(s):", true};
const TAbaWeb TAbasRamaisWeb::Plano{"PLANO", atualizaPlano, salvaPlano, constroiPlano,
                                    "Erro ao enviar as programações gerais.\r\nMotivo(s):"};

namespace {

// The nine categories, day and night, in the order of the form's items.
constexpr quint8 TRRamal::*CategoriasDiaWeb[] = {&TRRamal::fbBloqueado, &TRRamal::fbInterna, &TRRamal::fbRecebeExterna,
                                              &TRRamal::fbEmergencia, &TRRamal::fbLocal,   &TRRamal::fbDdd,
                                              &TRRamal::fbDdi,        &TRRamal::fbPorteiro, &TRRamal::fbPorteiroII};
// The night flags in the same order as the day flags, so index k names the same category in both
// arrays; index 7 is the Zet5 door phone in each.
constexpr quint8 TRRamal::*CategoriasNoiteWeb[] = {
    &TRRamal::fbBloqueadoN, &TRRamal::fbInternaN, &TRRamal::fbRecebeExternaN, &TRRamal::fbEmergenciaN,
    &TRRamal::fbLocalN,     &TRRamal::fbDddN,     &TRRamal::fbDdiN,           &TRRamal::fbPorteiroN,
    &TRRamal::fbPorteiroIIN};
// The display names of the categories, indexed like CategoriasDiaWeb and CategoriasNoiteWeb; the
// save turns the posted text back into that index with itemWeb.
const char* const NomesCategoriasRamalWeb[] = {"Internas (Bloqueio)", "Somente Internas", "Recebe Externas",
                                       "Lig Emergência",      "Ligações Locais",  "Ligações DDD",
                                       "Qualquer Ligação",    "Porteiro Zet5",    "Porteiro Zet7"};
// The index in this list is the stored fbTipoHotLine. Kinds 2 and 7 take an extension, 3 takes a
// group, 5 and 6 take a number, and the other kinds take no destination.
const char* const NomesHotLineWeb[] = {"Nenhum",    "p/ Atendedor",   "p/ Ramal",        "p/ Grupo",
                                    "p/ Tronco", "p/ Tronco Esp.", "p/ Tronco Temp.", "p/ Ramal Temp."};
// The index is stored as fbFech1 or fbFech2.
const char* const NomesFechaduraWeb[] = {"Pulsado", "Pulso Único", "Pulso Portão Elétrico", "Modo Contínuo"};
// The index is stored as fbBotoeira.
const char* const NomesBotoeiraWeb[] = {"Bloqueia botoeira", "Aciona Fech. 1", "Aciona Fech. 2", "Aciona as duas"};
// These are form indices, which are converted to and from the stored alarm type by
// IndiceParaTipoDespertador and TipoDespertadorParaIndice.
const char* const NomesDespertadorWeb[] = {"Desativado", "No mesmo dia", "No dia seguinte", "Todos os dias utéis",
                                        "Todos os dias"};
// The index is stored as fbTipoToque, and an unknown name saves as 0.
const char* const NomesToquesWeb[] = {"Padrão",      "Longo",       "Médio",  "Curto",  "Duplo Longo",
                                   "Duplo Médio", "Duplo Curto", "Triplo", "Alerta", "Crescente"};

// The index of Texto among Nomes; Outro when it is none of them.
template <size_t N>
int itemWeb(const char* const (&nomes)[N], const QString& texto, int outro)
{
    // The names are decoded as UTF-8 because several of them carry accents. For example, "Ligações
    // DDD" returns 5.
    for (size_t i = 0; i < N; ++i)
        if (texto == QString::fromUtf8(nomes[i]))
            return int(i);
    return outro;
}

// Returns the highest index whose flag is set, and 0 when none is set. With fbInterna and fbDdd
// both set, the result is 5.
int categoriaRamalWeb(const TRRamal& r, const auto& flags)
{
    int c = 0;
    for (int k = 0; k < 9; ++k)
        if (r.*flags[k])
            c = k;
    return c;
}

// Clamps the configured count to the array size, so every loop bounded by this value stays inside
// Ramais.
int ramaisEdicaoWeb(const TRProgramacoes& e)
{
    return std::min<int>(e.fwNumRamais, Pabx::Ramais);
}

// A count of zero would leave no valid range, so the request fails with a message instead of
// reading an index. Otherwise the field is read through A.Indice, limited to 0 .. ramais-1.
int indiceRamalWeb(const TAbaProgramacoesWeb& A, const QString& campo, const TRProgramacoes& e)
{
    const int ramais = ramaisEdicaoWeb(e);
    if (ramais == 0)
        throw VekError(QStringLiteral("Essa central não possui ramais a serem configurados"));
    return A.Indice(campo, 0, ramais - 1);
}

const QString FormatoD2Web = QStringLiteral("%1");

QString d2Web(int v)
{
    // Pads to at least two digits with leading zeros: 3 becomes "03", and 12 stays "12".
    return FormatoD2Web.arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

// Returns the extension indices that a save or build acts on. This is only the current one unless
// "all extensions" is ticked.
QList<quint16> TAbasRamaisWeb::ramaisPostados(TAbaProgramacoesWeb& A)
{
    // Read first, so that a PBX with no extensions fails before the tick box is looked at.
    const int atual = indiceRamalWeb(A, QStringLiteral("RAMAL_ATUAL"), A.Ed());
    if (!A.Marcado(QStringLiteral("ckbProgTodosRamais")))
        return {quint16(atual)};
    // The current extension first: it takes the settings that belong to one
    // extension alone.
    QList<quint16> todos{quint16(atual)};
    // With five extensions and the current one at 2, the list is 2, 0, 1, 3, 4.
    for (int r = 0; r < ramaisEdicaoWeb(A.Ed()); ++r)
        if (r != atual)
            todos << quint16(r);
    return todos;
}

// Returns 1 for the day view, 2 for the night view and 0 for anything else. The save and the fill
// treat 0 as both sides.
int TAbasRamaisWeb::visaoCategoria(TAbaProgramacoesWeb& A)
{
    const QString t = A.Valor(QStringLiteral("cmbTipoCatRamal"));
    return t == QLatin1String("Diurna") ? 1 : t == QLatin1String("Noturna") ? 2 : 0;
}

void TAbasRamaisWeb::atualizaRamais(TAbaProgramacoesWeb& A)
{
    // Fills the form for the extension at RAMAL_ATUAL from the edited programming.
    PassoWeb(QStringLiteral("Erro ao atualizar as programações dos ramais.\r\nMotivo(s):"), [&] {
        const TRProgramacoes& e = A.Ed();
        const auto i = quint16(indiceRamalWeb(A, QStringLiteral("RAMAL_ATUAL"), e));
        const TRRamal& r = e.Ramais[i];
        A.Form();
        A.V(QStringLiteral("NUM_RAMAIS"), QString::number(e.fwNumRamais));
        // The physical number is the index plus the PBX's first number. Index 4 with a start of
        // 200 shows "204".
        A.V(QStringLiteral("eRamalAtual"), QString::number(i + A.Pabx().fwNumeracaoIni));
        A.V(QStringLiteral("leNavRamal"), A.Flex(i));
        A.V(QStringLiteral("eDescricaoRamal"), r.fsDescricao);
        const int dia = categoriaRamalWeb(r, CategoriasDiaWeb);
        const int noite = categoriaRamalWeb(r, CategoriasNoiteWeb);
        const int visao = visaoCategoria(A);
        // In the combined view, when day and night differ, the selection is 9, one past the nine
        // names. The save reads "Nenhuma" back as 9.
        A.Sq(QStringLiteral("cmbCategoriaRamal"), visao == 1 ? dia : visao == 2 ? noite : dia == noite ? dia : 9);
        QString subRotas;
        // Lists the allowed trunks as 1-based two-digit numbers, each followed by a comma. Trunks
        // 0 and 7 give "01,08,".
        for (int t = 0; t < std::min<int>(e.fbNumTroncos, Pabx::Troncos); ++t)
            if (r.fbTroncos[size_t(t)])
                subRotas += d2Web(t + 1) + QStringLiteral(",");
        A.V(QStringLiteral("eSubRotas"), subRotas);
        // These four boxes show the inverse of their stored flags, and the save inverts them back
        // the same way.
        A.Ck(QStringLiteral("ckbRamalBloqueioPrefixosProg"), !r.fbBloqueioPrefixoProg);
        A.Ck(QStringLiteral("ckbRamalBloqueioPrefixos"), !r.fbBloqueioPrefixoPadrao);
        A.Ck(QStringLiteral("ckbRamalBloqueioCobrar"), !r.fbCobrar);
        A.Ck(QStringLiteral("ckbRamalBloqueioCelular"), !r.fbCelular);
        A.Ck(QStringLiteral("ckbRamalRotaExecutiva"), r.fbRotaExecutiva);
        const int tipo = r.fbTipoHotLine;
        const quint16 destino = r.fwDestinoHotLine;
        A.Sq(QStringLiteral("cmbHotLine"), tipo);
        // Extension kinds show nothing when the destination is above fwNumMaxRamais, such as
        // Pabx::Nenhum. Kinds 0, 1 and 4 get a single space. A kind above 7 leaves the field as it
        // was.
        if (tipo == 2 || tipo == 7)
            A.V(QStringLiteral("eDestinoHotLine"), destino > A.Pabx().fwNumMaxRamais ? QString() : A.Flex(destino));
        else if (tipo == 3)
            A.V(QStringLiteral("eDestinoHotLine"), A.Flex(destino));
        else if (tipo == 5 || tipo == 6)
            A.V(QStringLiteral("eDestinoHotLine"),
                destino > A.Pabx().fwNumMaxRamais ? QString() : QString::number(destino));
        else if (tipo <= 7)
            A.V(QStringLiteral("eDestinoHotLine"), QStringLiteral(" "));
        // The script line selects the hot-line item by index in addition to the value set above.
        A.Linhas << QStringLiteral("lkForm.cmbHotLine.selectIndex = \"%1\";").arg(tipo);
        A.V(QStringLiteral("eRamalFlexivel"), e.fsNumeracao[i]);
        A.E(QStringLiteral("eRamalChefeSecretaria"), true);
        A.V(QStringLiteral("eRamalChefeSecretaria"), A.Flex(r.fwChefeSecretaria));
        A.V(QStringLiteral("leNomeUsuario"), r.fsNomeUsuario);
        A.V(QStringLiteral("eTempoFlash"), QString::number(r.fwTempoFlash));
        A.Ck(QStringLiteral("ckbCaptura"), r.foCaptura);
        A.Ck(QStringLiteral("ckbVideo"), r.foVideo);
        A.Ck(QStringLiteral("ckbDifusao"), r.foDifusao);
        A.Ck(QStringLiteral("ckbVoiceMail"), r.foVoiceMail);
        A.Ck(QStringLiteral("ckbIntercalacao"), r.foIntercalacao);
        // 254 marks an extension shared by several users. The code field is then disabled and
        // blanked, and the multi-user box is ticked.
        const bool multi = r.fbCodUsuario == 254;
        A.E(QStringLiteral("leCodUsuario"), !multi);
        A.V(QStringLiteral("leCodUsuario"), multi ? QStringLiteral(" ") : FormataNenhum(r.fbCodUsuario, true));
        A.Ck(QStringLiteral("ckbMultiUsuario"), multi);
        // The camera field is usable only when the PBX has boards. Camera 255 shows empty, and
        // other cameras show 1-based.
        A.E(QStringLiteral("leCameraRamal"), e.fbNumPlacas != 0);
        if (e.fbNumPlacas != 0)
            A.V(QStringLiteral("leCameraRamal"), r.fbCamera == 255 ? QString() : FormataNenhum(r.fbCamera + 1, false));
        else
            A.V(QStringLiteral("leCameraRamal"), QStringLiteral(" "));
        // When several type flags are set, the first match wins, in this order: internet, modem,
        // fax, caller ID without Zumo, Zumo. The radio index matches the switch that saves it.
        const int k = r.fbInternet ? 4 : r.fbModem ? 2 : r.fbFax ? 1 : r.fbBina && !r.fbBinaZumo ? 3 : r.fbBinaZumo ? 5 : 0;
        A.Linhas << QStringLiteral("lkForm.rbtnTipoRamal[%1].checked = true;").arg(k);
        if (r.foAlarme)
            A.Linhas << QStringLiteral("lkForm.rbtnTipoRamal[0].checked = true;")
                     << QStringLiteral("lkForm.rbtnTipoRamal[0].checked = false;");
        A.Ck(QStringLiteral("ckbAlarme"), r.foAlarme);
    });
}

// Writes the posted form into extension i. Description and user name also go into the live copy.
// soEste is true only for the first extension of the list, and only then are the flexible number,
// the boss/secretary partner and a typed user code applied. Every refusal becomes a Motivo line
// and leaves that field's old value.
void TAbasRamaisWeb::salvaRamal(TAbaProgramacoesWeb& A, quint16 i, bool soEste)
{
    TRProgramacoes& e = A.Ed();
    TRRamal& r = e.Ramais[i];
    TRRamal& vivo = A.Vivo().Ramais[i];
    const TNumeracao n = A.Num();
    // The programmer extension may not become a Zet5 door phone or have a hot line. For it, the
    // category is not written at all.
    const bool programador = i == e.fwProgramador;

    const QString descricao = A.Valor(QStringLiteral("eDescricaoRamal"));
    r.fsDescricao = descricao;
    vivo.fsDescricao = descricao;

    // Text matching no name gives 0, except "Nenhuma", which gives 9.
    const int c = itemWeb(NomesCategoriasRamalWeb, A.Valor(QStringLiteral("cmbCategoriaRamal")),
                          A.Valor(QStringLiteral("cmbCategoriaRamal")) == QLatin1String("Nenhuma") ? 9 : 0);
    const int visao = visaoCategoria(A);
    if (programador) {
        if (c == 7)
            A.Motivo(QStringLiteral("Este ramal não pode ser configurado como Porteiro Zet5"));
    } else {
        // View 1 edits only the day set, view 2 only the night set, and view 0 both. Each edited
        // set is cleared, then one flag is set. Category 9 leaves the set all clear.
        for (const auto* flags : {visao != 2 ? &CategoriasDiaWeb : nullptr, visao != 1 ? &CategoriasNoiteWeb : nullptr}) {
            if (!flags)
                continue;
            for (auto f : *flags)
                r.*f = 0;
            if (c < 9)
                r.*(*flags)[c] = 1;
            // Choosing the Zet5 category forces the attendant hot line, unless the kind is already
            // 1, or is kind 2 with a destination.
            if (c == 7 && r.fbTipoHotLine != 1 && !(r.fbTipoHotLine == 2 && r.fwDestinoHotLine != Pabx::Nenhum))
                r.fbTipoHotLine = 1;
        }
    }

    // A PBX without trunks has no sub-routes to refuse.
    QString subRotas = A.Valor(QStringLiteral("eSubRotas"));
    // When SalvaSubRotas refuses the posted list, a reason line is added.
    if (e.fbNumTroncos > 0 && !SalvaSubRotas(e, A.Pabx().fbNumMaxTroncos, subRotas, i))
        A.Motivo(QStringLiteral("Erro dados sub-rotas incorrestos. Ex: 01,02,08,09,12,13..."));

    r.fbBloqueioPrefixoProg = !A.Marcado(QStringLiteral("ckbRamalBloqueioPrefixosProg"));
    r.fbBloqueioPrefixoPadrao = !A.Marcado(QStringLiteral("ckbRamalBloqueioPrefixos"));
    r.fbCobrar = !A.Marcado(QStringLiteral("ckbRamalBloqueioCobrar"));
    r.fbCelular = !A.Marcado(QStringLiteral("ckbRamalBloqueioCelular"));
    r.fbRotaExecutiva = A.Marcado(QStringLiteral("ckbRamalRotaExecutiva"));

    // Unknown text is taken as 0, "Nenhum".
    const int d = itemWeb(NomesHotLineWeb, A.Valor(QStringLiteral("cmbHotLine")), 0);
    QString destino = A.Valor(QStringLiteral("eDestinoHotLine"));
    const QString rotuloHotLine = QStringLiteral("Destino hot-line");
    if (programador) {
        if (d != 0)
            A.Motivo(QStringLiteral("Este ramal não pode ser configurado com hot-line!"));
    } else if (d == 2 || d == 7) {
        if (A.Confere(rotuloHotLine, destino, 4, 1, false)) {
            // The text is resolved to a physical index, and the extension itself or an invalid
            // extension is refused.
            const quint16 x = n.RamalFisico(destino);
            if (x == i) {
                A.Motivo(QStringLiteral("O ramal de destino hot-line deve ser diferente do programado!"));
            } else if (x != Pabx::Nenhum && n.RamalValido(x)) {
                r.fbTipoHotLine = quint8(d);
                r.fwDestinoHotLine = x;
            } else {
                A.Motivo(QStringLiteral("O ramal de destino hot-line não é valido!"));
            }
        }
    } else if (d == 3) {
        if (A.Confere(rotuloHotLine, destino, 4, 1, false)) {
            // The group's number is stored through RamalFisico, the same lookup used for
            // extensions.
            if (n.GrupoValido(destino)) {
                r.fbTipoHotLine = 3;
                r.fwDestinoHotLine = n.RamalFisico(destino);
            } else {
                A.Motivo(QString());   // the save fails on a blank reason line
            }
        }
    } else if (d == 5 || d == 6) {
        if (A.Confere(rotuloHotLine, destino, 0, 1, false)) {
            const int v = destino.toInt();
            // A trunk must not exceed fbNumTroncos, and a time must not exceed 6. With 4 trunks,
            // "5" is refused.
            if (d == 5 && v > e.fbNumTroncos)
                A.Motivo(QStringLiteral("O destino hot-line não é um tronco valido"));
            else if (d == 6 && v > 6)
                A.Motivo(QStringLiteral("O destino hot-line não é um tempo valido"));
            else {
                r.fbTipoHotLine = quint8(d);
                r.fwDestinoHotLine = quint16(v);
            }
        }
    } else if (!(d == 0 && c == 7)) {
        // A door phone's "Nenhum" keeps the attendant hot line its category set.
        r.fbTipoHotLine = quint8(d);
        // Kinds without a destination store the kind with Pabx::Nenhum.
        r.fwDestinoHotLine = Pabx::Nenhum;
    }

    // The numbers that name one extension alone are not copied to all.
    if (soEste) {
        QString flexivel = A.Valor(QStringLiteral("eRamalFlexivel"));
        if (A.Confere(QStringLiteral("Ramal Flexível"), flexivel, 0, 1, false)) {
            // A number longer than fbNumMaxDigitos digits is refused, and the old number is kept.
            if (flexivel.size() > A.Pabx().fbNumMaxDigitos)
                A.Motivo(QStringLiteral("O valor do campo Ramal flexivel não é valido"));
            else
                e.fsNumeracao[i] = flexivel;
        }
        QString chefe = A.Valor(QStringLiteral("eRamalChefeSecretaria"));
        if (A.Confere(QStringLiteral("Ramal chefe secretária"), chefe, 4, 1, true)) {
            // Empty text clears the partner. Any other text must resolve to a valid extension.
            const quint16 x = chefe.isEmpty() ? Pabx::Nenhum : n.RamalFisico(chefe);
            const quint16 antigo = r.fwChefeSecretaria;
            // The former partner is let go on both sides.
            const auto largaAntigo = [&] {
                // The former partner is released only when it still points back at i and is not
                // the new partner. It is cleared in both the edited and the live copy.
                if (antigo < Pabx::Ramais && antigo != x && e.Ramais[antigo].fwChefeSecretaria == i) {
                    e.Ramais[antigo].fwChefeSecretaria = Pabx::Nenhum;
                    A.Vivo().Ramais[antigo].fwChefeSecretaria = Pabx::Nenhum;
                }
            };
            if (x != Pabx::Nenhum && n.RamalValido(x)) {
                if (x == i) {
                    A.Motivo(QStringLiteral("O ramal Chefe secretária deve ser diferente do ramal atual"));
                } else if (e.Ramais[x].fwChefeSecretaria != Pabx::Nenhum && e.Ramais[x].fwChefeSecretaria != i) {
                    A.Motivo(QStringLiteral("O valor do campo Ramal chefe secretária não é valido"));
                } else {
                    largaAntigo();
                    r.fwChefeSecretaria = x;
                    // The pairing is written on both extensions of the edited copy, so each points
                    // to the other.
                    e.Ramais[x].fwChefeSecretaria = i;
                }
            } else if (!chefe.isEmpty()) {
                A.Motivo(QStringLiteral("O valor do campo Ramal chefe secretária não é valido"));
            } else {
                largaAntigo();
                r.fwChefeSecretaria = Pabx::Nenhum;
            }
        }
    }

    const QString nome = A.Valor(QStringLiteral("leNomeUsuario"));
    r.fsNomeUsuario = nome;
    vivo.fsNomeUsuario = nome;

    QString camera = A.Valor(QStringLiteral("leCameraRamal")).trimmed();
    // The camera is stored 0-based, with empty as 255: "3" is stored as 2. The upper limit is the
    // smaller of fbNumCameras and CamerasUsadas.
    if (A.Confere(QStringLiteral("Camera"), camera, 0, 1, true)
        && A.Confere(QStringLiteral("Camera"), camera, 0, std::min<int>(e.fbNumCameras, Pabx::CamerasUsadas), true))
        r.fbCamera = camera.isEmpty() ? 255 : quint8(camera.toInt() - 1);

    QString flash = A.Valor(QStringLiteral("eTempoFlash"));
    if (A.Confere(QStringLiteral("Tempo de Flash"), flash, 0, 1, false)) {
        // Accepts 100 to 2000 inclusive; outside that range the old time stays.
        if (flash.toInt() < 100 || flash.toInt() > 2000)
            A.Motivo(QStringLiteral("O valor do campo Tempo de flash não é valido"));
        else
            r.fwTempoFlash = quint16(flash.toInt());
    }

    r.foCaptura = A.Marcado(QStringLiteral("ckbCaptura"));
    r.foVideo = A.Marcado(QStringLiteral("ckbVideo"));
    r.foDifusao = A.Marcado(QStringLiteral("ckbDifusao"));
    r.foVoiceMail = A.Marcado(QStringLiteral("ckbVoiceMail"));
    r.foIntercalacao = A.Marcado(QStringLiteral("ckbIntercalacao"));

    // The multi-user tick applies to every posted extension. A typed code applies only to the
    // first.
    if (A.Marcado(QStringLiteral("ckbMultiUsuario"))) {
        r.fbCodUsuario = 254;
    } else if (soEste) {
        // Set before the search below, so that the extension's own former code does not count as
        // taken when it is posted again. An empty or refused field leaves 255.
        r.fbCodUsuario = 255;
        // 254 and 255 are the marks for several users and none.
        QString codigo = A.Valor(QStringLiteral("leCodUsuario")).trimmed();
        if (A.Confere(QStringLiteral("Codigo Usuário"), codigo, 0, 1, true)
            && A.Confere(QStringLiteral("Codigo Usuário"), codigo, 0, 253, true) && !codigo.isEmpty()) {
            const int v = codigo.toInt();
            bool usado = false;
            // Refused when any extension within the edited count already holds the same code.
            for (int k = 0; k < ramaisEdicaoWeb(e); ++k)
                usado = usado || e.Ramais[size_t(k)].fbCodUsuario == v;
            if (usado)
                A.Motivo(QStringLiteral("Esse código já está relacionaco com um ramal!"));
            else
                r.fbCodUsuario = quint8(v);
        }
    }

    // All type flags are cleared first, so at most one is set after the save. The alarm excludes
    // every other type.
    r.fbFax = r.fbModem = r.fbBina = r.fbInternet = r.fbBinaZumo = r.foAlarme = 0;
    if (A.Marcado(QStringLiteral("ckbAlarme"))) {
        r.foAlarme = 1;
    } else {
        // Radio index 1 is fax, 2 modem, 3 caller ID, 4 internet and 5 Zumo. Any other value
        // leaves a plain phone.
        switch (A.Valor(QStringLiteral("rbtnTipoRamal")).toInt()) {
        case 1: r.fbFax = 1; break;
        case 2: r.fbModem = 1; break;
        case 3: r.fbBina = 1; break;
        case 4: r.fbInternet = 1; break;
        case 5: r.fbBinaZumo = 1; break;
        default: break;
        }
    }
}

// Saves the posted form into each listed extension, then fails if any reason was kept, and finally
// repaints the form.
void TAbasRamaisWeb::salvaRamais(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações dos ramais.\r\nMotivo(s):"), [&] {
        const QList<quint16> ramais = ramaisPostados(A);
        for (int k = 0; k < ramais.size(); ++k) {
            // One reason per field, not one per extension.
            const QString antes = A.Motivos;
            // Later extensions still get the fields they accepted written. Only their reason lines
            // are dropped.
            salvaRamal(A, ramais[k], k == 0);
            if (k > 0)
                A.Motivos = antes;
        }
        A.FalhaSeMotivos();
    });
    // Lines produced before the save are dropped, so the page receives only the fresh fill.
    A.Linhas.clear();
    atualizaRamais(A);
}

// Queues, for every listed extension, the commands that send what the save wrote. The category
// command also receives the view, which selects day, night or both.
void TAbasRamaisWeb::constroiRamais(TAbaProgramacoesWeb& A)
{
    const auto visao = quint8(visaoCategoria(A));
    TContextoComandos& C = A.C;
    for (const quint16 i : ramaisPostados(A)) {
        EfeProgRamalCategoria(C, i, visao, 1);
        EfeProgRamalSubRotas(C, i, 1);
        EfeProgRamalBloqueioPrefixosProg(C, i, 1);
        EfeProgRamalBloqueioPrefixosPadrao(C, i, 1);
        EfeProgRamalBloqueioCobrar(C, i, 1);
        EfeProgRamalBloqueioCelular(C, i, 1);
        EfeProgRamalRotaExecutiva(C, i, 1);
        EfeProgRamalHotLine(C, i, 1);
        EfeProgRamalNumeroFlexivel(C, i, 1);
        EfeProgRamalChefeSecretaria(C, i, 1);
        EfeProgRamalCamera(C, i, 1);
        EfeProgRamalTempoFlash(C, i, 1);
        EfeProgRamalPermissaoCaptura(C, i, 1);
        EfeProgRamalPermissaoVideo(C, i, 1);
        EfeProgRamalPermissaoDifusao(C, i, 1);
        EfeProgRamalPermissaoVoiceMail(C, i, 1);
        EfeProgRamalPermissaoIntercalacao(C, i, 1);
        EfeProgRamalMultiUsuario(C, i, 1);
        EfeProgRamalUsuario(C, i, 1);
        EfeProgRamalTipoTelefone(C, i, 1);
    }
}

// Fills the door phone page PAGINA_PORT and the extension page PAGINA_RML. The two pages are
// chosen independently.
void TAbasRamaisWeb::atualizaPortRamais(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações de porteiros/ramais.\r\nErro: "), [&] {
        const TRProgramacoes& e = A.Ed();
        // The page is limited to 0 .. PorteirosUsados-1.
        const int p = A.Indice(QStringLiteral("PAGINA_PORT"), 0, Pabx::PorteirosUsados - 1);
        const auto i = quint16(indiceRamalWeb(A, QStringLiteral("PAGINA_RML"), e));
        const TRPorteiro& porteiro = e.Porteiros[size_t(p)];
        const TRRamal& r = e.Ramais[i];
        A.Form();
        // The number of extension pages comes from the live copy's fwNumRamais.
        A.V(QStringLiteral("NUM_MAX_PAGINAS_RML"), QString::number(A.Vivo().fwNumRamais));
        // The door phone is shown 1-based: page 0 shows "01".
        A.V(QStringLiteral("eNavegPorteiros"), d2Web(p + 1));
        A.V(QStringLiteral("leRamal"), A.Flex(porteiro.fwRamal));
        A.V(QStringLiteral("leBloco"), d2Web(porteiro.fbBloco));
        A.Sq(QStringLiteral("cmbFech1"), porteiro.fbFech1);
        A.Sq(QStringLiteral("cmbFech2"), porteiro.fbFech2);
        A.Sq(QStringLiteral("cmbBotoeira"), porteiro.fbBotoeira);
        A.V(QStringLiteral("leTempoFech1"), QString::number(porteiro.fwTempoFech1));
        A.V(QStringLiteral("leTempoFech2"), QString::number(porteiro.fwTempoFech2));
        A.V(QStringLiteral("leNavegRamal"), QString::number(i + A.Pabx().fwNumeracaoIni));
        A.V(QStringLiteral("leNavRal"), A.Flex(i));
        A.Ck(QStringLiteral("ckbPerturbe"), r.fbNaoPerturbe);
        A.Ck(QStringLiteral("ckbNoturno"), r.fbNoturno);
        A.Ck(QStringLiteral("ckbCadeado"), r.fbCadeado);
        // The password itself is never placed in the form. Only whether one is set is shown.
        A.Segredo(QStringLiteral("lbeSenha"), r.fwSenha != 0);
        // The form index maps to a stored forward mode in the same order as the save's names: off,
        // always, if busy, external. A stored value outside the table selects nothing.
        static const quint8 ModosDesvioWeb[] = {0xF0, 0x00, 0x10, 0x30};
        for (int k = 0; k < 4; ++k)
            if (r.fbTipoDesvio == ModosDesvioWeb[k])
                A.Sq(QStringLiteral("cmbDesvio"), k);
        // Off shows empty, external shows the stored outside number, and the other modes show the
        // target extension.
        A.V(QStringLiteral("eDesvio"), r.fbTipoDesvio == 0xF0   ? QString()
                                       : r.fbTipoDesvio == 0x30 ? r.fsDesvioExterno.texto()
                                                                : A.Flex(r.fwRamal));
        const int despertador = TipoDespertadorParaIndice(r.fbTipoDespertador);
        A.Sq(QStringLiteral("cmbDespertador"), despertador);
        // Shows the time as hour, colon, minute, and shows empty when the alarm is off.
        A.V(QStringLiteral("meDespertador"), despertador == 0 ? QString()
                                                              : FormataNenhum(r.fbHora, true) + QStringLiteral(":")
                                                                    + FormataNenhum(r.fbMin, true));
        // Tone 255 is shown as the first tone, "Padrão".
        A.Sq(QStringLiteral("cmbToques"), r.fbTipoToque == 255 ? 0 : r.fbTipoToque);
    });
}

void TAbasRamaisWeb::salvaPortRamais(TAbaProgramacoesWeb& A)
{
    // Saves the door phone fields, then the extension's forward, alarm, tone, flags and password.
    // It fails if any reason was added.
    PassoWeb(QStringLiteral("Erro ao salvar as programações porteiros/ramais.\r\nMotivo(s):"), [&] {
        TRProgramacoes& e = A.Ed();
        const int p = A.Indice(QStringLiteral("PAGINA_PORT"), 0, Pabx::PorteirosUsados - 1);
        const auto i = quint16(indiceRamalWeb(A, QStringLiteral("PAGINA_RML"), e));
        TRPorteiro& porteiro = e.Porteiros[size_t(p)];
        TRRamal& r = e.Ramais[i];
        QString t = A.Valor(QStringLiteral("leBloco"));
        if (A.Confere(QStringLiteral("Bloco"), t, 0, 100, false))
            porteiro.fbBloco = quint8(t.toInt());
        porteiro.fbFech1 = quint8(itemWeb(NomesFechaduraWeb, A.Valor(QStringLiteral("cmbFech1")), 0));
        porteiro.fbFech2 = quint8(itemWeb(NomesFechaduraWeb, A.Valor(QStringLiteral("cmbFech2")), 0));
        porteiro.fbBotoeira = quint8(itemWeb(NomesBotoeiraWeb, A.Valor(QStringLiteral("cmbBotoeira")), 0));
        t = A.Valor(QStringLiteral("leTempoFech1"));
        if (A.Confere(QStringLiteral("Tempo fech.1"), t, 0, 9900, false))
            porteiro.fwTempoFech1 = quint16(t.toInt());
        t = A.Valor(QStringLiteral("leTempoFech2"));
        if (A.Confere(QStringLiteral("Tempo fech.2"), t, 0, 9900, false))
            porteiro.fwTempoFech2 = quint16(t.toInt());

        static const char* const NomesDesvioWeb[] = {"Desativado", "Sempre", "Se ocupado", "Externo"};
        static const quint8 ModosDesvioWeb[] = {0xF0, 0x00, 0x10, 0x30};
        // Text matching no name selects index 0, which turns the forward off.
        r.fbTipoDesvio = ModosDesvioWeb[itemWeb(NomesDesvioWeb, A.Valor(QStringLiteral("cmbDesvio")), 0)];
        t = A.Valor(QStringLiteral("eDesvio"));
        // An empty destination turns the forward off whatever mode was chosen.
        if (t.isEmpty()) {
            r.fbTipoDesvio = 0xF0;
            r.fwRamal = Pabx::Nenhum;
        } else if (r.fbTipoDesvio == 0x30) {
            if (A.Confere(QStringLiteral("Desvio"), t, 5, 3, false))
                r.fsDesvioExterno = t;
        } else if (A.Confere(QStringLiteral("Ramal desvio"), t, 4, 0, true)) {
            const quint16 x = A.Num().RamalFisico(t);
            // Forwarding to itself is refused, and the forward is also switched off.
            if (x == i) {
                A.Motivo(QStringLiteral("O Ramal desvio deve ser diferente do atual"));
                r.fbTipoDesvio = 0xF0;
                r.fwRamal = Pabx::Nenhum;
            } else {
                r.fwRamal = x;
            }
        }

        const int despertador = itemWeb(NomesDespertadorWeb, A.Valor(QStringLiteral("cmbDespertador")), 0);
        // With the alarm off, hour and minute are both reset to 255.
        if (despertador == 0) {
            r.fbTipoDespertador = IndiceParaTipoDespertador(0);
            r.fbHora = r.fbMin = 255;
        } else {
            t = A.Valor(QStringLiteral("meDespertador"));
            if (A.Confere(QStringLiteral("Horas depertador"), t, 2, 0, true)) {
                // An empty time passes the check but holds no hour: the
                // conversion fails the request before any of it is stored.
                const int hora = InteiroWeb(t.mid(0, 2));
                const int minuto = InteiroWeb(t.mid(3, 2));
                r.fbTipoDespertador = IndiceParaTipoDespertador(quint8(despertador));
                r.fbHora = quint8(hora);
                r.fbMin = quint8(minuto);
            }
        }
        r.fbTipoToque = quint8(itemWeb(NomesToquesWeb, A.Valor(QStringLiteral("cmbToques")), 0));
        r.fbNoturno = A.Marcado(QStringLiteral("ckbNoturno"));
        r.fbCadeado = A.Marcado(QStringLiteral("ckbCadeado"));
        r.fbNaoPerturbe = A.Marcado(QStringLiteral("ckbPerturbe"));
        t = A.Valor(QStringLiteral("lbeSenha"));
        // When SegredoMantido reports the posted value as unchanged, the stored password is kept
        // without any check.
        if (!A.SegredoMantido(t) && A.Confere(QStringLiteral("Senha"), t, 6, 0, false))
            r.fwSenha = quint16(t.toInt());
        A.FalhaSeMotivos();
    });
    A.Linhas.clear();
    atualizaPortRamais(A);
    // Added after the repaint's lines.
    A.Linhas << QStringLiteral("alert('Operação Concluída!');");
}

// Queues the commands for the door phone and the extension on the two pages that the save used.
void TAbasRamaisWeb::constroiPortRamais(TAbaProgramacoesWeb& A)
{
    TContextoComandos& C = A.C;
    const auto p = quint8(A.Indice(QStringLiteral("PAGINA_PORT"), 0, Pabx::PorteirosUsados - 1));
    const auto i = quint16(indiceRamalWeb(A, QStringLiteral("PAGINA_RML"), A.Ed()));
    EfeProgPorteiroBloco(C, p, 1);
    EfeProgPorteiroModoFechadura2(C, p, 1);
    EfeProgPorteiroModoFechadura1(C, p, 1);
    EfeProgPorteiroModoBotoeira(C, p, 1);
    EfeProgPorteiroTempoFechadura1(C, p, 1);
    EfeProgPorteiroTempoFechadura2(C, p, 1);
    EfeProgRamalDesvio(C, i, 1);
    EfeProgRamalDespertador(C, i, 1);
    EfeProgRamalTipoToque(C, i, 1);
    EfeProgRamalNoturno(C, i, 1);
    EfeProgRamalCadeado(C, i, 1);
    EfeProgRamalNaoPerturbe(C, i, 1);
    EfeProgRamalSenha(C, i, 1);
}

// Fills one page of the numbering plan with rack/board position, physical number, logical number
// and user name.
void TAbasRamaisWeb::atualizaPlano(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações gerais.\r\nErro: "), [&] {
        const TRProgramacoes& e = A.Ed();
        const TPaginaListaWeb pagina =
            PaginaListaWeb(A, QStringLiteral("NUM_LINHAS"), QStringLiteral("PAGINA"), Pabx::Ramais);
        const TNumeracao n = A.Num();
        const int ramais = ramaisEdicaoWeb(e);
        A.Form();
        A.V(QStringLiteral("NUM_RAMAIS"), QString::number(e.fwNumRamais));
        // Every row is cleared first, so rows past the last extension, or rows of extensions that
        // are not valid, show empty.
        for (int k = 0; k < pagina.Linhas; ++k)
            for (const char* c : {"eBastidorPlaca", "eFixo", "eLogico", "eNome"})
                A.V(QString::fromLatin1(c) + QString::number(k), QString());
        // With Inicio 16, 8 lines and 20 extensions, rows 0 to 3 are filled.
        for (int k = 0; k < pagina.Linhas && pagina.Inicio + k < ramais; ++k) {
            const auto i = quint16(pagina.Inicio + k);
            if (!n.RamalValido(i))
                continue;
            const QString s = QString::number(k);
            // The rack/board position comes from DefineBastidorPlaca.
            A.V(QStringLiteral("eBastidorPlaca") + s, DefineBastidorPlaca(A.Pabx(), e, i));
            A.V(QStringLiteral("eFixo") + s, QString::number(i + A.Pabx().fwNumeracaoIni));
            A.V(QStringLiteral("eLogico") + s, n.RamalFlexivel(i));
            A.V(QStringLiteral("eNome") + s, e.Ramais[i].fsNomeUsuario);
        }
    });
}

// Checks the whole page before writing any of it. Nothing is stored when a number is empty or
// repeated.
void TAbasRamaisWeb::salvaPlano(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações gerais.\r\nMotivo(s):"), [&] {
        TRProgramacoes& e = A.Ed();
        const TPaginaListaWeb pagina =
            PaginaListaWeb(A, QStringLiteral("NUM_LINHAS"), QStringLiteral("PAGINA"), Pabx::Ramais);
        const TNumeracao n = A.Num();
        const int ramais = ramaisEdicaoWeb(e);
        // The rows that show an extension (the others were sent empty).
        QList<int> linhas;
        for (int k = 0; k < pagina.Linhas && pagina.Inicio + k < ramais; ++k)
            if (n.RamalValido(quint16(pagina.Inicio + k)))
                linhas << k;
        const auto logico = [&](int k) { return A.Valor(QStringLiteral("eLogico%1").arg(k)); };
        for (const int k : linhas) {
            const QString v = logico(k);
            // A blank logical number stops the checks at that row.
            if (v.isEmpty()) {
                A.Motivos += QStringLiteral("Dados incompletos, ramal ") + A.Valor(QStringLiteral("eFixo%1").arg(k));
                break;
            }
            // The number is compared with every other shown row of the page.
            for (const int o : linhas)
                if (o != k && logico(o) == v)
                    A.Motivo(QStringLiteral("Ramais iguais (") + v + QStringLiteral(" - ") + logico(o)
                             + QStringLiteral(")"));
            // The number is also compared with the stored numbers of valid extensions outside this
            // page. The loop stops at the first clash found.
            for (int i = 0; i < ramais && A.Motivos.isEmpty(); ++i)
                if ((i < pagina.Inicio || i >= pagina.Inicio + pagina.Linhas) && n.RamalValido(quint16(i))
                    && e.fsNumeracao[size_t(i)] == v)
                    A.Motivo(QStringLiteral("Ramais iguais (") + v + QStringLiteral(" - ")
                             + e.fsNumeracao[size_t(i)].texto() + QStringLiteral(")"));
            if (!A.Motivos.isEmpty())
                break;
        }
        A.FalhaSeMotivos();
        // Reached only when no reason was recorded, since FalhaSeMotivos is called just before.
        // Each shown row then gets its logical number and name.
        for (const int k : linhas) {
            const auto i = size_t(pagina.Inicio + k);
            e.fsNumeracao[i] = logico(k);
            e.Ramais[i].fsNomeUsuario = A.Valor(QStringLiteral("eNome%1").arg(k));
        }
    });
    A.Linhas.clear();
    atualizaPlano(A);
}

// A single command covers the whole numbering plan, whatever page was edited.
void TAbasRamaisWeb::constroiPlano(TAbaProgramacoesWeb& A)
{
    EfeProgNumeracaoLogica(A.C, 1);
}
