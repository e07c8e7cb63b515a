/*
 * Builds one programming packet for each setting of an extension and queues it, along with a
 * readable description. Each public builder passes two lambdas to ConstroiRamal. The first reads
 * the extension's record from the working copy and fills a Comando. The second copies the fields
 * that were sent into the live record, and it runs only when the web flag is set. Families of
 * settings that differ only in a field, a code or a digit go through shared helpers that take a
 * pointer to a TRRamal member. The member-pointer tables tie each category or phone-type flag to
 * its position.
 */
#include "programming/extcommands/ProgsRamal.h"

#include "pbx/Pacote.h"
#include "platform/VekError.h"
#include "pbx/ModeloPabx.h"

#include <array>

namespace {

// Zero-pads a value to four digits, so 42 becomes "0042". A value above 9999 keeps all of its
// digits.
QString D4(int v) { return QString::asprintf("%04d", v); }

using CampoRamal = quint8 TRRamal::*;
// The position of each flag is the digit sent after the fixed number in the category command.
// Position 7 gets the extra hot-line handling in EfeProgRamalCategoria. The same list is used to
// copy the day flags into the live record.
constexpr std::array<CampoRamal, 9> CategoriasDia = {
    &TRRamal::fbBloqueado, &TRRamal::fbInterna, &TRRamal::fbRecebeExterna, &TRRamal::fbEmergencia, &TRRamal::fbLocal,
    &TRRamal::fbDdd,       &TRRamal::fbDdi,     &TRRamal::fbPorteiro,      &TRRamal::fbPorteiroII};
// The night counterparts, in the same order as CategoriasDia, so one index selects the same
// category in either period.
constexpr std::array<CampoRamal, 9> CategoriasNoite = {
    &TRRamal::fbBloqueadoN, &TRRamal::fbInternaN, &TRRamal::fbRecebeExternaN, &TRRamal::fbEmergenciaN,
    &TRRamal::fbLocalN,     &TRRamal::fbDddN,     &TRRamal::fbDdiN,           &TRRamal::fbPorteiroN,
    &TRRamal::fbPorteiroIIN};
// The flags that make up the phone type. These are used only for copying into the live record. The
// digit that is sent comes from the if-chain in EfeProgRamalTipoTelefone, not from this order.
constexpr std::array<CampoRamal, 8> TiposTelefone = {&TRRamal::fbFax,       &TRRamal::fbBina,    &TRRamal::fbInternet,
                                                     &TRRamal::fbModem,     &TRRamal::fbBinaZumo, &TRRamal::foAlarme,
                                                     &TRRamal::fbSensorNF,  &TRRamal::fbSensorNA};

// Text appended to a category description, indexed like CategoriasDia and CategoriasNoite.
const char* const NomesCategoria[9] = {" - Internas (Bloqueio)", " - Somente Internas", " - Recebe Externas",
                                       " - Lig Emergência",     " - Ligações Locais",  " - Ligações DDD",
                                       " - Qualquer Ligação",   " - Porteiro Zet5,Zet3...", " - Porteiro Zet7"};

// F gives the number that Numeracao reports as the fixed number of an index and goes into packet
// parameters. L gives the flexible number and goes into descriptions.
QString F(const TContextoComandos& C, quint16 Indice) { return C.Numeracao().RamalFixo(Indice); }
QString L(const TContextoComandos& C, quint16 Indice) { return C.Numeracao().RamalFlexivel(Indice); }

// One packet before it is framed by MontaProgramacao. If Enviar is false, ConstroiRamal queues
// nothing, copies nothing and returns false.
struct Comando {
    quint8 Codigo = 0;
    QString Parametro;
    QString Descricao;
    bool Enviar = true;
};

// One extension builder: the packet, its queueing and, with the web flag,
// the copy of what it sent. A failure is shown with the builder's own text.
template <class Gera, class Copia>
bool ConstroiRamal(TContextoComandos& C, quint16 Indice, quint8 Web, const QString& NomeErro, Gera&& gera, Copia&& copia)
{
    // Stays false when the index is rejected, the generator declines, or queueing throws. Callers
    // use this to decide on extra copying.
    bool enviou = false;
    Comandos::Efetua(QStringLiteral("Erro ao efetuar programação ramal %1.\r\nErro: ").arg(NomeErro), [&] {
        // Checked before either record array is touched. The thrown text is appended to the Efetua
        // prefix above.
        if (Indice >= Pabx::Ramais)
            throw VekError(QStringLiteral("Ramal inválido: %1.").arg(Indice));
        // The generator always reads the working copy, never the live record.
        const Comando c = gera(C.Edicao.Ramais[Indice]);
        if (!c.Enviar)
            return;
        // Extension commands carry the index in their extended form.
        const bool comandoRamal = Pacote::ComandoRamal(c.Codigo);
        // Non-extension commands get Pabx::Nenhum instead of an index. The extended flag is true
        // only for an extension command while the terminal state reports installed.
        C.ArmazenaPacote(c.Codigo,
                         MontaProgramacao(c.Parametro, c.Codigo, comandoRamal ? Indice : Pabx::Nenhum,
                                          comandoRamal && C.Pabx.EstadoTerminal.Instalado != 0),
                         c.Descricao, Web);
        // Set only after ArmazenaPacote returns, so a throw while queueing leaves the result false
        // and skips the copy.
        enviou = true;
        // The copy goes from C.Edicao to C.Vivo() for the same index, so the live record reflects
        // what was just queued.
        if (Web)
            copia(C.Vivo().Ramais[Indice], C.Edicao.Ramais[Indice]);
    });
    return enviou;
}

} // namespace

// Maps ring types 0 to 10 to their names.
QString NomeTipoToque(quint8 Tipo)
{
    static const char* const nomes[] = {"Padrão",      "Longo",       "Médio",  "Curto",  "Duplo Longo", "Duplo Médio",
                                        "Duplo Curto", "Triplo",      "Alerta", "Crescente", "Interfone"};
    // Types 11 and above return an empty string instead of reading past the 11 names.
    return Tipo < 11 ? QString::fromUtf8(nomes[Tipo]) : QString();
}

QString NomeDespertador(int IndiceCombo)
{
    static const char* const nomes[] = {"Desativado", "No mesmo dia", "No dia seguinte", "Todos os dias utéis",
                                        "Todos os dias"};
    // Negative values and values of 5 or more give an empty string.
    return IndiceCombo >= 0 && IndiceCombo < 5 ? QString::fromUtf8(nomes[IndiceCombo]) : QString();
}


// Periodo 1 sends code 49 with the day flags. Periodo 2 sends code 50 with the night flags. Any
// other value sends code 48, still reading the day flags.
void EfeProgRamalCategoria(TContextoComandos& C, quint16 Indice, quint8 Periodo, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("categoria"),
        [&](const TRRamal& r) {
            const auto& flags = Periodo == 2 ? CategoriasNoite : CategoriasDia;
            Comando c;
            c.Codigo = Periodo == 1 ? 49 : Periodo == 2 ? 50 : 48;
            const QString f = F(C, Indice);
            QString valores;
            // Each set flag overwrites Parametro, so only the highest set position is sent, while
            // valores lists every set one. With flags 2 and 4 set and a fixed number 2010, the
            // result is "20104" with both names listed. With no flag set, the parameter is empty
            // and the packet is still queued.
            for (int k = 0; k < 9; ++k) {
                if (!(r.*flags[k]))
                    continue;
                c.Parametro = f + QString::number(k);
                // Position 7 depends on the hot-line type. Type 1 sends "79". Type 2 sends "7"
                // followed by the destination's fixed number, so 2010 with destination 2015 gives
                // "201072015". Any other type sends a plain "7".
                if (k == 7) {
                    if (r.fbTipoHotLine == 1)
                        c.Parametro = f + QStringLiteral("79");
                    else if (r.fbTipoHotLine == 2)
                        c.Parametro = f + QStringLiteral("7") + F(C, r.fwDestinoHotLine);
                }
                valores += QString::fromUtf8(NomesCategoria[k]);
            }
            const char* titulo = Periodo == 1   ? "Categoria Diurna do Ramal("
                                 : Periodo == 2 ? "Categoria Noturna do Ramal("
                                                : "Categoria Geral do Ramal(";
            c.Descricao = QString::fromUtf8(titulo) + L(C, Indice) + QStringLiteral(") foi alterado para: ") + valores;
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) {
            // Both periods are always copied, whichever one was sent.
            for (auto campo : CategoriasDia)
                viva.*campo = ed.*campo;
            for (auto campo : CategoriasNoite)
                viva.*campo = ed.*campo;
        });
}

// Sends code 51 with the fixed number, a '0', then the 1-based two-digit number of each ticked
// trunk. With trunks 0 and 2 ticked, the parameter ends in "00103" and the list reads "01,03,".
void EfeProgRamalSubRotas(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("sub-rotas"),
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 51;
            // Without trunks there is nothing the PBX could take.
            c.Enviar = C.Edicao.fbNumTroncos > 0;
            QString numeros, lista;
            // Capping at Pabx::Troncos keeps the loop inside fbTroncos, even if fbNumTroncos is
            // larger.
            for (int t = 0; t < std::min<int>(C.Edicao.fbNumTroncos, Pabx::Troncos); ++t)
                if (r.fbTroncos[t]) {
                    numeros += Comandos::D2(t + 1);
                    lista += Comandos::D2(t + 1) + QLatin1Char(',');
                }
            c.Parametro = F(C, Indice) + QLatin1Char('0') + numeros;
            c.Descricao = QStringLiteral("Sub-rotas Ramal(") + L(C, Indice) + QStringLiteral(") foi alterado para: ") + lista;
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) { viva.fbTroncos = ed.fbTroncos; });
}

// Shares code 51 with the sub-routes. The digit after the fixed number is 1 for on and 2 for off,
// where the sub-routes use 0.
void EfeProgRamalRotaExecutiva(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("rota executiva"),
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 51;
            c.Parametro = F(C, Indice) + (r.fbRotaExecutiva ? QStringLiteral("1") : QStringLiteral("2"));
            c.Descricao = QStringLiteral("Rota Executiva Ramal(") + L(C, Indice) + QStringLiteral(") foi:") +
                          (r.fbRotaExecutiva ? QStringLiteral("Ativada") : QStringLiteral("Desativada"));
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) { viva.fbRotaExecutiva = ed.fbRotaExecutiva; });
}

// Sends code 52 with the caller's on or off digits. The permission fields of the first four
// callers read inverted: fbCelular 0 means blocked and sends "1". The lock field is a plain block,
// so 1 sends "91".
static void Bloqueio(TContextoComandos& C, quint16 Indice, quint8 Web, quint8 TRRamal::*Campo, const QString& Ligado,
                           const QString& Desligado, bool EhPermissao, const QString& Titulo, const QString& NomeErro)
{
    ConstroiRamal(
        C, Indice, Web, NomeErro,
        [&](const TRRamal& r) {
            // Permissions hold 1 for allowed, so the block is on at 0.
            const bool bloqueado = EhPermissao ? r.*Campo == 0 : r.*Campo == 1;
            Comando c;
            c.Codigo = 52;
            c.Parametro = F(C, Indice) + (bloqueado ? Ligado : Desligado);
            c.Descricao = Titulo + L(C, Indice) + QStringLiteral(") foi: ") + Comandos::Ativado(bloqueado);
            return c;
        },
        [Campo](TRRamal& viva, const TRRamal& ed) { viva.*Campo = ed.*Campo; });
}

void EfeProgRamalBloqueioCelular(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Bloqueio(C, Indice, Web, &TRRamal::fbCelular, "1", "2", true, QStringLiteral("Bloqueio Celular Ramal("),
                    QStringLiteral("bloqueio celular"));
}

void EfeProgRamalBloqueioCobrar(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Bloqueio(C, Indice, Web, &TRRamal::fbCobrar, "3", "4", true, QStringLiteral("Bloqueio Cobrar Ramal("),
                    QStringLiteral("bloqueio ligações a cobrar"));
}

void EfeProgRamalBloqueioPrefixosPadrao(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Bloqueio(C, Indice, Web, &TRRamal::fbBloqueioPrefixoPadrao, "5", "6", true,
                    QStringLiteral("Bloqueio Prefixo Padrão Ramal("), QStringLiteral("bloqueio de prefixos padrões"));
}

void EfeProgRamalBloqueioPrefixosProg(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Bloqueio(C, Indice, Web, &TRRamal::fbBloqueioPrefixoProg, "7", "8", true,
                    QStringLiteral("Bloqueio Prefixo Prog Ramal("), QStringLiteral("bloqueio de prefixos programaveis"));
}

void EfeProgRamalBloqueioFechadura(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Bloqueio(C, Indice, Web, &TRRamal::fbBloqueioFechaduras, "91", "90", false,
                    QStringLiteral("Bloqueio Fechaduras Ramal("), QStringLiteral("bloqueio de fechadura"));
}

// Sends code 53. Pabx::Nenhum sends "0" and reads "Cancelado". Otherwise it sends "1" plus the
// fixed number of the boss or secretary extension.
void EfeProgRamalChefeSecretaria(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("chefe secretária"),
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 53;
            const bool nenhum = r.fwChefeSecretaria == Pabx::Nenhum;
            c.Parametro = F(C, Indice) + (nenhum ? QStringLiteral("0") : QStringLiteral("1") + F(C, r.fwChefeSecretaria));
            c.Descricao = QStringLiteral("Chefe/Secretaria  Ramal(") + L(C, Indice) +
                          QStringLiteral(") foi alterado para: ") +
                          (nenhum ? QStringLiteral("Cancelado") : L(C, r.fwChefeSecretaria));
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) { viva.fwChefeSecretaria = ed.fwChefeSecretaria; });
}

// Sends code 54: the fixed number, the type digit, then a destination whose form depends on the
// type. Types 2 and 7 use a fixed number, type 3 a flexible group number, type 5 two digits, type
// 6 a bare number, and types 1 and 4 nothing. Type 5 with destination 3 gives "503". An unknown
// type still sends its digit, with the text "Nenhum".
void EfeProgRamalHotLine(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("hot line"),
        [&](const TRRamal& r) {
            const quint16 d = r.fwDestinoHotLine;
            QString destino, texto;
            switch (r.fbTipoHotLine) {
            case 1: texto = QStringLiteral("p/ Atendedor"); break;
            case 2: destino = F(C, d); texto = QStringLiteral("p/ Ramal - ") + L(C, d); break;
            case 3: destino = L(C, d); texto = QStringLiteral("p/ Grupo - ") + destino; break;
            case 4: texto = QStringLiteral("p/ Tronco"); break;
            case 5: destino = Comandos::D2(d); texto = QStringLiteral("p/ Tronco Esp. - ") + destino; break;
            case 6: destino = QString::number(d); texto = QStringLiteral("p/ Tronco Temporizado - ") + destino; break;
            case 7: destino = F(C, d); texto = QStringLiteral("p/ Ramal Temporizado - ") + L(C, d); break;
            default: texto = QStringLiteral("Nenhum"); break;
            }
            Comando c;
            c.Codigo = 54;
            c.Parametro = F(C, Indice) + QString::number(r.fbTipoHotLine) + destino;
            c.Descricao = QStringLiteral("HotLine Ramal(") + L(C, Indice) + QStringLiteral(") foi alterado para: ") + texto;
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) {
            // fwHotLine is not read by the generator but is copied with the type and destination.
            viva.fbTipoHotLine = ed.fbTipoHotLine;
            viva.fwDestinoHotLine = ed.fwDestinoHotLine;
            viva.fwHotLine = ed.fwHotLine;
        });
}

// The number shown is the new text in fsNumeracao, not the extension's record.
QString DescricaoNumeroFlexivel(const TContextoComandos& C, quint16 Indice)
{
    return QStringLiteral("Numeração Flexível Ramal(") + L(C, Indice) + QStringLiteral(") foi alterado para: ") +
           C.Edicao.fsNumeracao[Indice].texto();
}

// The number lives in fsNumeracao, not in TRRamal, so the copy lambda does nothing. The live copy
// is made below, once the packet has been queued.
void EfeProgRamalNumeroFlexivel(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    const bool enviou = ConstroiRamal(
        C, Indice, Web, QStringLiteral("número flexível"),
        [&](const TRRamal&) {
            const QString numero = C.Edicao.fsNumeracao[Indice];
            Comando c;
            c.Codigo = 55;
            c.Parametro = F(C, Indice) + numero;
            c.Descricao = DescricaoNumeroFlexivel(C, Indice);
            return c;
        },
        [](TRRamal&, const TRRamal&) {});
    // Copied only when the packet was queued for the web. On a failure the live number keeps its
    // old value.
    if (enviou && Web)
        C.Vivo().fsNumeracao[Indice] = C.Edicao.fsNumeracao[Indice];

}

// Sends code 56. The first set flag wins, in the order Internet, Modem, Fax, standard identifier,
// special identifier, alarm, NF sensor, NA sensor. With none set it sends "0" for Normal.
void EfeProgRamalTipoTelefone(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("tipo telefone"),
        [&](const TRRamal& r) {
            QString digitos, texto;
            // The sensor delay comes from fwTempoFlash. An NF sensor with 500 sends "80500" and
            // reads " com Retardo". With 330 it sends "800" and has no suffix.
            const QString retardo = RetardoSensor(r.fwTempoFlash);
            const QString comRetardo = retardo != QLatin1String("0") ? QStringLiteral(" com Retardo") : QString();
            if (r.fbInternet) { digitos = "3"; texto = "Internet"; }
            else if (r.fbModem) { digitos = "2"; texto = "Modem"; }
            else if (r.fbFax) { digitos = "1"; texto = "Fax"; }
            else if (r.fbBina) { digitos = "4"; texto = QStringLiteral("Identificador Padrão"); }
            else if (r.fbBinaZumo) { digitos = "5"; texto = "Identificador Especial"; }
            else if (r.foAlarme) { digitos = "6"; texto = "Alarme/Alerta"; }
            else if (r.fbSensorNF) { digitos = "80" + retardo; texto = "Sensor de Porta(NF)" + comRetardo; }
            else if (r.fbSensorNA) { digitos = "81" + retardo; texto = "Sensor de Porta(NA)" + comRetardo; }
            else { digitos = "0"; texto = "Normal"; }
            Comando c;
            c.Codigo = 56;
            c.Parametro = F(C, Indice) + digitos;
            c.Descricao = QStringLiteral("Tipo de Telefone do Ramal(") + L(C, Indice) + QStringLiteral(") foi alterado para:") + texto;
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) {
            // Only the eight type flags are copied. fwTempoFlash, which supplies the sensor delay,
            // reaches the live record through EfeProgRamalTempoFlash.
            for (auto campo : TiposTelefone)
                viva.*campo = ed.*campo;
        });
}

void EfeProgRamalTempoFlash(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("tempo de flash"),
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 57;
            // The time is sent as an unpadded decimal after the fixed number.
            c.Parametro = F(C, Indice) + QString::number(r.fwTempoFlash);
            c.Descricao = QStringLiteral("Tempo Flash Ramal(") + L(C, Indice) + QStringLiteral(") foi alterado para: ") +
                          QString::number(r.fwTempoFlash);
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) { viva.fwTempoFlash = ed.fwTempoFlash; });
}

// Sends code 64 for both the user and multi-user pages. User 254 sends '2' (multi-user), 255 sends
// '0' (no user), and any other code sends '1' followed by the FormataNenhum text, which is also
// shown.
static void Usuario(TContextoComandos& C, quint16 Indice, quint8 Web, const QString& NomeErro)
{
    ConstroiRamal(
        C, Indice, Web, NomeErro,
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 64;
            QString valor;
            if (r.fbCodUsuario == 254) {
                c.Parametro = F(C, Indice) + QLatin1Char('2');
                valor = QStringLiteral("MultiUsuário");
            } else if (r.fbCodUsuario == 255) {
                c.Parametro = F(C, Indice) + QLatin1Char('0');
                valor = QStringLiteral("Nenhum Usuário");
            } else {
                valor = FormataNenhum(r.fbCodUsuario, true);
                c.Parametro = F(C, Indice) + QLatin1Char('1') + valor;
            }
            c.Descricao = QStringLiteral("Usuário do Ramal(") + L(C, Indice) + QStringLiteral(") foi alterado p/: ") + valor;
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) { viva.fbCodUsuario = ed.fbCodUsuario; });
}

// Differs from EfeProgRamalMultiUsuario only in the error name. Both send the same packet from
// fbCodUsuario.
void EfeProgRamalUsuario(TContextoComandos& C, quint16 Indice, quint8 Web) { Usuario(C, Indice, Web, QStringLiteral("usuário")); }

void EfeProgRamalMultiUsuario(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Usuario(C, Indice, Web, QStringLiteral("multi usuário"));
}

// Sends code 65. The value 255 sends "0". Any other value is stored 0-based and sent 1-based,
// padded to two digits below 100, so 4 sends "05" and 99 sends "100".
void EfeProgRamalCamera(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("camera"),
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 65;
            QString valor;
            if (r.fbCamera == 255) {
                c.Parametro = F(C, Indice) + QLatin1Char('0');
                valor = QStringLiteral("Nenhuma Camera");
            } else {
                const int numero = r.fbCamera + 1;
                valor = numero < 100 ? Comandos::D2(numero) : QString::number(numero);
                c.Parametro = F(C, Indice) + valor;
            }
            c.Descricao = QStringLiteral("Camera do Ramal(") + L(C, Indice) + QStringLiteral(") foi alterada p/: ") + valor;
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) { viva.fbCamera = ed.fbCamera; });
}

// Sends code 66: the fixed number, the permission digit 1 to 7, then '1' if the field is nonzero,
// otherwise '0'. Capture on, with a fixed number of 2010, gives "201011".
static void Permissao(TContextoComandos& C, quint16 Indice, quint8 Web, int Digito, quint8 TRRamal::*Campo, const QString& Nome,
                            const QString& NomeErro)
{
    ConstroiRamal(
        C, Indice, Web, NomeErro,
        [&](const TRRamal& r) {
            const bool ligado = r.*Campo != 0;
            Comando c;
            c.Codigo = 66;
            c.Parametro = F(C, Indice) + QString::number(Digito) + (ligado ? QLatin1Char('1') : QLatin1Char('0'));
            c.Descricao = QStringLiteral("Ramal(") + L(C, Indice) + QStringLiteral(") teve Permissão: ") + Nome +
                          (ligado ? QStringLiteral(" Ativada") : QStringLiteral(" Desativada"));
            return c;
        },
        [Campo](TRRamal& viva, const TRRamal& ed) { viva.*Campo = ed.*Campo; });
}

void EfeProgRamalPermissaoCaptura(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Permissao(C, Indice, Web, 1, &TRRamal::foCaptura, "Captura", QStringLiteral("permissão captura"));
}
void EfeProgRamalPermissaoVideo(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Permissao(C, Indice, Web, 2, &TRRamal::foVideo, "Video", QStringLiteral("permissão video"));
}
void EfeProgRamalPermissaoDifusao(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Permissao(C, Indice, Web, 3, &TRRamal::foDifusao, "Difusao", QStringLiteral("permissão difusão"));
}
void EfeProgRamalPermissaoVoiceMail(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Permissao(C, Indice, Web, 4, &TRRamal::foVoiceMail, QStringLiteral("Voice Mail/Secretária Eletrônica"),
                     QStringLiteral("permissão voice mail"));
}
void EfeProgRamalPermissaoIntercalacao(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Permissao(C, Indice, Web, 5, &TRRamal::foIntercalacao, QStringLiteral("Intercalação"),
                     QStringLiteral("permissão intercalação"));
}
void EfeProgRamalPermissaoRecebeDifusao(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Permissao(C, Indice, Web, 6, &TRRamal::foRecebeDifusao, "Recebe Difusao", QStringLiteral("permissão difusão"));
}
void EfeProgRamalPermissaoCaixaPostal(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Permissao(C, Indice, Web, 7, &TRRamal::foCaixaPostal, "Caixa Postal", QStringLiteral("permissão caixa postal"));
}

// Sends code 160 with only the ring number. The extension is identified through the index that
// ConstroiRamal passes for extension commands.
void EfeProgRamalTipoToque(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("tipo de toque"),
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 160;
            c.Parametro = QString::number(r.fbTipoToque);
            c.Descricao = QStringLiteral("Tipo de toque do ramal(") + L(C, Indice) + QStringLiteral(") foi alterado para: ") +
                          NomeTipoToque(r.fbTipoToque);
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) { viva.fbTipoToque = ed.fbTipoToque; });
}

// Sends code 161 with the password written twice in four digits, so 42 gives "00420042". The
// description hides the value.
void EfeProgRamalSenha(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("senha1"),
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 161;
            c.Parametro = D4(r.fwSenha) + D4(r.fwSenha);
            c.Descricao = QStringLiteral("Senha do ramal(") + L(C, Indice) + QStringLiteral(")foi alterada para: ") +
                          Comandos::Oculto();
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) { viva.fwSenha = ed.fwSenha; });
}

// Sends codes 162 to 164 as "1" for any nonzero field and "0" for zero. There is no fixed number,
// as with the other extension commands.
static void Liga(TContextoComandos& C, quint16 Indice, quint8 Web, quint8 Codigo, quint8 TRRamal::*Campo, const QString& Titulo,
                       const QString& NomeErro)
{
    ConstroiRamal(
        C, Indice, Web, NomeErro,
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = Codigo;
            c.Parametro = r.*Campo ? QStringLiteral("1") : QStringLiteral("0");
            c.Descricao = Titulo + L(C, Indice) + QStringLiteral(") foi ") + Comandos::Ativado(r.*Campo);
            return c;
        },
        [Campo](TRRamal& viva, const TRRamal& ed) { viva.*Campo = ed.*Campo; });
}

void EfeProgRamalCadeado(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Liga(C, Indice, Web, 162, &TRRamal::fbCadeado, QStringLiteral("Cadeado do Ramal("), QStringLiteral("cadeado"));
}
void EfeProgRamalNoturno(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Liga(C, Indice, Web, 163, &TRRamal::fbNoturno, QStringLiteral("Noturno do Ramal("), QStringLiteral("noturno"));
}
void EfeProgRamalNaoPerturbe(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    Liga(C, Indice, Web, 164, &TRRamal::fbNaoPerturbe, QStringLiteral("Não Perturbe do Ramal("),
                QStringLiteral("perturbe"));
}

// Sends code 165. Type 0x00 sends "1" plus the target's fixed number, 0x10 sends "2" plus that
// number, 0x30 sends "4" plus the external number, and 0xF0 sends "0". Any other type leaves both
// the parameter and the text empty, and the packet is still queued.
void EfeProgRamalDesvio(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("desvio"),
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = 165;
            QString valor;
            switch (r.fbTipoDesvio) {
            case 0x00: c.Parametro = "1" + F(C, r.fwRamal); valor = "Sempre para ramal - " + L(C, r.fwRamal); break;
            case 0x10: c.Parametro = "2" + F(C, r.fwRamal); valor = "Se ocupado para ramal - " + L(C, r.fwRamal); break;
            case 0x30: c.Parametro = "4" + r.fsDesvioExterno.texto(); valor = "Externo para número - " + r.fsDesvioExterno.texto(); break;
            case 0xF0: c.Parametro = "0"; valor = "Desativado"; break;
            default: break;
            }
            c.Descricao = QStringLiteral("Desvio do ramal(") + L(C, Indice) + QStringLiteral(") foi alterado para: ") + valor;
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) {
            viva.fbTipoDesvio = ed.fbTipoDesvio;
            viva.fwRamal = ed.fwRamal;
            viva.fsDesvioExterno = ed.fsDesvioExterno;
        });
}

// The combo item comes from TipoDespertadorParaIndice. Item 0 sends just "0". Any other item
// appends the hour and minute in two digits each, so item 2 at 7:05 sends "20705".
void EfeProgRamalDespertador(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    ConstroiRamal(
        C, Indice, Web, QStringLiteral("despertador"),
        [&](const TRRamal& r) {
            const int item = TipoDespertadorParaIndice(r.fbTipoDespertador);
            Comando c;
            c.Codigo = 167;
            c.Parametro = QString::number(item);
            if (item != 0)
                c.Parametro += Comandos::D2(r.fbHora) + Comandos::D2(r.fbMin);
            c.Descricao = QStringLiteral("Despertador do ramal(") + L(C, Indice) + QStringLiteral(") foi alterado para: ") +
                          NomeDespertador(item);
            return c;
        },
        [](TRRamal& viva, const TRRamal& ed) {
            viva.fbTipoDespertador = ed.fbTipoDespertador;
            viva.fbHora = ed.fbHora;
            viva.fbMin = ed.fbMin;
        });
}

// Sends codes 168 and 169 with only the four-digit lock password. The description hides the value.
static void SenhaFechadura(TContextoComandos& C, quint16 Indice, quint8 Web, quint8 Codigo, quint16 TRRamal::*Campo,
                                 const QString& Titulo, const QString& NomeErro)
{
    ConstroiRamal(
        C, Indice, Web, NomeErro,
        [&](const TRRamal& r) {
            Comando c;
            c.Codigo = Codigo;
            c.Parametro = D4(r.*Campo);
            c.Descricao = Titulo + L(C, Indice) + QStringLiteral(")foi alterada para: ") + Comandos::Oculto();
            return c;
        },
        [Campo](TRRamal& viva, const TRRamal& ed) { viva.*Campo = ed.*Campo; });
}

void EfeProgRamalSenhaFech1(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    SenhaFechadura(C, Indice, Web, 168, &TRRamal::fwSenhaFech1, QStringLiteral("Senha Fech1 do ramal("),
                          QStringLiteral("senha fech1"));
}

void EfeProgRamalSenhaFech2(TContextoComandos& C, quint16 Indice, quint8 Web)
{
    SenhaFechadura(C, Indice, Web, 169, &TRRamal::fwSenhaFech2, QStringLiteral("Senha Fech2 do ramal("),
                          QStringLiteral("senha fech2"));
}

bool FirmwareAceitaSensorPorta(const QString& VersaoSoftware)
{
    const int v = VersaoParaInteiro(VersaoSoftware);
    // Takes the integer from VersaoParaInteiro. For example, 315 passes, 510 fails because it
    // falls in 501 to 514, and 515 passes again.
    return v >= 314 && !(v >= 501 && v <= 514);
}

QString RetardoSensor(quint16 TempoFlash)
{
    // Any value other than 330 goes out as a plain decimal, so 500 gives "500".
    return TempoFlash == 330 ? QStringLiteral("0") : QString::number(TempoFlash);
}
