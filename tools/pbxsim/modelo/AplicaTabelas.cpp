/*
 * Applies the table and settings packets to a TRPabx model: AplicaPacoteTabelas sends each code to
 * the handler for its group, which parses the text parameter and writes fields of Px.Programacoes,
 * returning false on text it does not accept. Numbers go through Numero, which takes only whole
 * decimal texts within a limit, so a sign, space or letter refuses the packet. Extension and group
 * lists go through Leituras, which gives every way a fixed number can start a text, and LeLista,
 * which backtracks over those readings until the whole text is used. Handlers check the whole
 * parameter before writing any field.
 */
#include "pbx/Codificacao.h"
#include "tools/pbxsim/modelo/AplicaTabelas.h"

#include "core/util/Util.h"

#include <algorithm>
#include <array>

namespace {

// What a PBX at its factory programming holds in a free forwarding entry.
constexpr quint16 EncaminhamentoLivre = 0xFF00;
// The PBX keeps 12 bits of an extension's forwarding target.
constexpr quint16 MascaraDesvio = 0x0FFF;

// The whole text as a decimal number of at most Maximo; -1 when it is not.
int Numero(QStringView Texto, int Maximo)
{
    // Nine digits at most, so valor stays within int (999999999 fits).
    if (Texto.isEmpty() || Texto.size() > 9)
        return -1;
    int valor = 0;
    for (QChar c : Texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        valor = valor * 10 + (c.unicode() - '0');
    }
    // Leading zeros pass: Numero("042", 99) gives 42; only the limit is checked.
    return valor <= Maximo ? valor : -1;
}

// "0" or "1" as a flag; -1 otherwise.
int Flag(QStringView Texto)
{
    // The length check keeps "00" and "01" from reading as flags.
    return Texto.size() == 1 ? Numero(Texto, 1) : -1;
}

int RamaisDoModelo(const TRPabx& Px)
{
    // Capped by the array size as well as the model, so indices stay inside the arrays.
    return std::min<int>(Px.fwNumMaxRamais, Pabx::Ramais);
}

int TroncosDoModelo(const TRPabx& Px)
{
    return std::min<int>(Px.fbNumMaxTroncos, Pabx::Troncos);
}

// One way of reading a fixed number at the start of a text.
struct Leitura {
    quint16 Indice;
    int Tamanho;
};

// The readings of a fixed number at the start of Texto, the likeliest
// first: an extension the PBX has installed, a group, then any other
// extension of the model. The builders put extension numbers and group
// numbers (61...) side by side, so a text may read more than one way.
QList<Leitura> Leituras(const TRPabx& Px, QStringView Texto)
{
    const int modelo = RamaisDoModelo(Px);
    const int instalados = std::min<int>(Px.Programacoes.fwNumRamais, modelo);
    const int grupos = std::min<int>(Px.fbNumMaxGrupos, Pabx::GruposUsados);
    QList<Leitura> niveis[3];
    // No fixed number starts with 0.
    if (Texto.startsWith(QLatin1Char('0')))
        return {};
    // Prefixes of 1 to 8 characters; a non-digit ends the scan because every longer prefix would
    // hold it too.
    for (int d = 1; d <= std::min<qsizetype>(Texto.size(), 8); ++d) {
        const int n = Numero(Texto.left(d), 99999999);
        if (n < 0)
            break;
        // The index is the fixed number minus the model's first number.
        const int x = n - Px.fwNumeracaoIni;
        // Numbering from 200 with 30 installed, "2051" reads "205" as index 5 at this level; "2"
        // and "20" give negative indices and 2051 is past the installed ones.
        if (x >= 0 && x < instalados)
            niveis[0].append({static_cast<quint16>(x), d});
        else if (d == 2 && n >= 61 && n < 61 + grupos)
            niveis[1].append({static_cast<quint16>(Pabx::BaseGrupo + n - 61), d});
        else if (x >= 0 && x < modelo)
            niveis[2].append({static_cast<quint16>(x), d});
    }
    // Within each level shorter readings come first, as d grows.
    return niveis[0] + niveis[1] + niveis[2];
}

bool LeLista(const TRPabx& Px, QStringView Texto, int Maximo, QList<quint16>& Indices)
{
    // An empty remainder means the whole text was read.
    if (Texto.isEmpty())
        return true;
    // Reading one more would exceed Maximo members.
    if (Indices.size() >= Maximo)
        return false;
    for (const Leitura& l : Leituras(Px, Texto)) {
        Indices.append(l.Indice);
        if (LeLista(Px, Texto.mid(l.Tamanho), Maximo, Indices))
            return true;
        // Undoes this reading and tries the next, so a reading that leaves an unreadable remainder
        // (such as a lone "2") gives way to a longer one.
        Indices.removeLast();
    }
    return false;
}

// The extension whose fixed number is the whole text; -1 when none.
int RamalDoNumero(const TRPabx& Px, QStringView Texto)
{
    // Only an extension reading that spans the whole text counts; group readings are passed over.
    for (const Leitura& l : Leituras(Px, Texto))
        if (l.Tamanho == Texto.size() && l.Indice < Pabx::BaseGrupo)
            return l.Indice;
    return -1;
}

using Fila = std::array<quint16, Pabx::Transbordos>;

// A whole overflow queue: the members in order, the end mark after them.
bool LeFila(const TRPabx& Px, const QString& Texto, Fila& Destino)
{
    QList<quint16> membros;
    // The model's overflow count, never more than a Fila holds.
    const int maximo = std::min<int>(Px.fbNumMaxTransbordos, Pabx::Transbordos);
    if (Texto.isEmpty() || !LeNumerosFixos(Px, Texto, maximo, membros))
        return false;
    // Members fill the front and the rest keeps FimFila, the end mark.
    Destino.fill(Pabx::FimFila);
    std::copy(membros.cbegin(), membros.cend(), Destino.begin());
    return true;
}

// Trunk "01".. of the model at the start of the text; -1 when none.
int Tronco(const TRPabx& Px, const QString& Texto)
{
    // Reads only the first two characters, leaving the rest to the caller: "01" is index 0, while
    // "00" and trunks past the model give -1.
    const int n = Texto.size() >= 2 ? Numero(QStringView(Texto).left(2), 99) : -1;
    return n >= 1 && n <= TroncosDoModelo(Px) ? n - 1 : -1;
}

bool Transbordo(TRPabx& Px, quint8 Codigo, const QString& t)
{
    TRProgramacoes& p = Px.Programacoes;
    switch (Codigo) {
    case 96:
    case 97: {
        // The general queue is every trunk's queue.
        Fila fila;
        fila.fill(Pabx::FimFila);
        // Code 96 takes no text and leaves the queue empty (all FimFila); 97 needs a readable
        // member list.
        if (Codigo == 96 ? !t.isEmpty() : !LeFila(Px, t, fila))
            return false;
        p.fwFila = fila;
        for (int k = 0; k < TroncosDoModelo(Px); ++k)
            p.Troncos[k].fwFila = fila;
        return true;
    }
    case 98: {
        const int toques = Numero(t, 99);
        if (toques < 0)
            return false;
        p.fbToques = static_cast<quint8>(toques);
        // The PBX keeps the overflow time; its dump gives the ring count back.
        p.fwTempo = static_cast<quint16>(toques * 500);
        return true;
    }
    case 99:
    case 100: {
        const int k = Tronco(Px, t);
        // Code 99 takes only the trunk and clears its queue; 100 takes the trunk and then the
        // members, as in "03" and a list for index 2.
        if (k < 0 || (Codigo == 99 && t.size() != 2))
            return false;
        Fila fila;
        fila.fill(Pabx::FimFila);
        if (Codigo == 100 && !LeFila(Px, t.mid(2), fila))
            return false;
        p.Troncos[k].fwFila = fila;
        return true;
    }
    case 102:
    case 103: {
        // The door-phone and interface queue is kept in the general queue.
        Fila fila;
        fila.fill(Pabx::FimFila);
        if (Codigo == 102 ? !t.isEmpty() : !LeFila(Px, t, fila))
            return false;
        // Unlike 97, the trunks' own queues are left as they are.
        p.fwFila = fila;
        return true;
    }
    case 105: {
        const int bip = Flag(t);
        if (bip < 0)
            return false;
        p.fbTipoTransbordo = static_cast<quint8>(bip);
        return true;
    }
    default:
        return false;
    }
}

// The tables sent whole: "2" clears, "1" and an entry adds it.
bool Tabela(TRPabx& Px, quint8 Codigo, const QString& t)
{
    TRProgramacoes& p = Px.Programacoes;
    // Only exactly "2" clears; anything else must start with "1", and the rest is the entry.
    const bool apaga = t == QLatin1String("2");
    if (!apaga && !t.startsWith(QLatin1Char('1')))
        return false;
    const QString entrada = t.mid(1);
    switch (Codigo) {
    case 115: {
        if (apaga) {
            for (int u = 0; u < Pabx::UsuariosUsados; ++u) {
                // Each used user goes back to password 0xFFFF and a code equal to its slot.
                p.Usuarios[u].fwSenha = 0xFFFF;
                p.Usuarios[u].fbCodigo = static_cast<quint8>(u);
            }
            return true;
        }
        // Code in two digits, the password in at least four.
        const int codigo = entrada.size() >= 6 ? Numero(QStringView(entrada).left(2), Pabx::UsuariosUsados - 1) : -1;
        const int senha = Numero(QStringView(entrada).mid(2), 0xFFFE);
        if (codigo < 0 || senha < 0)
            return false;
        p.Usuarios[codigo].fwSenha = static_cast<quint16>(senha);
        p.Usuarios[codigo].fbCodigo = static_cast<quint8>(codigo);
        return true;
    }
    case 116: {
        if (apaga) {
            p.fwEncARamal.fill(EncaminhamentoLivre);
            for (auto& numero : p.fsEncANumero)
                numero.clear();
            return true;
        }
        // A slot is free when it has no number or its target is at or past FimFila; the first free
        // one takes the entry, and a full table refuses it.
        const auto livre = [&](int k) { return p.fsEncANumero[k].isEmpty() || p.fwEncARamal[k] >= Pabx::FimFila; };
        int k = 0;
        while (k < Pabx::Tabela && !livre(k))
            ++k;
        if (k == Pabx::Tabela)
            return false;
        // The extension or group, then the outside number.
        for (const Leitura& l : Leituras(Px, entrada)) {
            const QString numero = entrada.mid(l.Tamanho);
            if (numero.isEmpty() || numero.size() > ShortString<26>::Capacidade)
                continue;
            p.fwEncARamal[k] = l.Indice;
            p.fsEncANumero[k] = numero;
            return true;
        }
        return false;
    }
    case 117: {
        if (apaga) {
            p.fbCallTipo.fill(255);
            p.fbCallOperadora.fill(255);
            for (auto& numero : p.fsCallNumero)
                numero.clear();
            return true;
        }
        // Type in one digit, carrier in two, then the number.
        const int tipo = entrada.size() >= 4 ? Numero(QStringView(entrada).left(1), 9) : -1;
        const int operadora = Numero(QStringView(entrada).mid(1, 2), 99);
        const QString numero = entrada.mid(3);
        if (tipo < 0 || operadora < 0 || numero.size() > ShortString<26>::Capacidade)
            return false;
        int k = 0;
        // A slot counts as taken only when all three fields are set; the first one with any unset
        // field takes the entry.
        while (k < Pabx::Tabela && p.fbCallTipo[k] != 255 && p.fbCallOperadora[k] != 255 && !p.fsCallNumero[k].isEmpty())
            ++k;
        if (k == Pabx::Tabela)
            return false;
        p.fbCallTipo[k] = static_cast<quint8>(tipo);
        p.fbCallOperadora[k] = IntParaBcd(operadora);
        p.fsCallNumero[k] = numero;
        return true;
    }
    default:
        return false;
    }
}

// Actuations: "**3" frees the schedule; an entry is its number 01-20, the
// time, the mode and, for mode 2, the seconds.
bool Acionamento(TRPabx& Px, const QString& t)
{
    TRProgramacoes& p = Px.Programacoes;
    if (t == QLatin1String("**3")) {
        for (TRAcionamento& a : p.Acionamentos) {
            a.fbTipo = 255;
            a.fbHora = 255;
            a.fbMinuto = 255;
            a.fbTempo = 255;
        }
        return true;
    }
    const QStringView v(t);
    // The mode is the seventh character: entry, hour, minute and mode make 7 characters, and mode
    // 2 adds two digits of seconds, as in "050830245" (entry 05, 08:30, mode 2, 45 s).
    const int tipo = t.size() >= 7 ? Numero(v.mid(6, 1), 2) : -1;
    if (tipo < 0 || t.size() != (tipo == 2 ? 9 : 7))
        return false;
    const int entrada = Numero(v.left(2), Pabx::Acionamentos);
    const int hora = Numero(v.mid(2, 2), 23);
    const int minuto = Numero(v.mid(4, 2), 59);
    const int tempo = tipo == 2 ? Numero(v.mid(7, 2), 59) : 0;
    if (entrada < 1 || hora < 0 || minuto < 0 || tempo < 0)
        return false;
    // Entries are numbered from 1 in the text; 00 is refused above.
    TRAcionamento& a = p.Acionamentos[entrada - 1];
    a.fbTipo = static_cast<quint8>(tipo);
    a.fbHora = static_cast<quint8>(hora);
    a.fbMinuto = static_cast<quint8>(minuto);
    a.fbTempo = static_cast<quint8>(tempo);
    return true;
}

// Accessory boards and video.
bool Placas(TRPabx& Px, quint8 Codigo, const QString& t)
{
    TRProgramacoes& p = Px.Programacoes;
    switch (Codigo) {
    case 128:
    case 131:
    case 132: {
        const int instalada = Flag(t);
        if (instalada < 0)
            return false;
        if (Codigo == 128)
            p.fbNumPlacaVoz = instalada ? 2 : 0;   // 1 is the PBX's own chip, never sent
        else
            (Codigo == 131 ? p.fbNumPlacaExtEnlaces : p.fbNumPlacaInversao) = static_cast<quint8>(instalada);
        return true;
    }
    case 133: {
        // Four cameras a board.
        const int placas = Numero(t, Pabx::CamerasUsadas / 4);
        if (placas < 0)
            return false;
        p.fbNumPlacas = static_cast<quint8>(placas);
        p.fbNumCameras = static_cast<quint8>(4 * placas);
        return true;
    }
    case 134: {
        const int saidas = Numero(t, 255);
        if (saidas < 0)
            return false;
        p.fbNumSaidas = static_cast<quint8>(saidas);
        return true;
    }
    case 135:
    case 136: {
        // The dump carries the times in hundredths in a word.
        const int tempo = Numero(t, 0xFFFF / 100);
        if (tempo < 0)
            return false;
        (Codigo == 135 ? p.fbTempoChaveamento : p.fbTempoAmostragem) = static_cast<quint16>(tempo);
        return true;
    }
    case 137: {
        // Exactly three characters: camera 01 to CamerasUsadas, then a flag; camera 00 is refused.
        const int camera = t.size() == 3 ? Numero(QStringView(t).left(2), Pabx::CamerasUsadas) : -1;
        const int ativa = Flag(QStringView(t).mid(2));
        if (camera < 1 || ativa < 0)
            return false;
        p.foCameraAtiva[camera - 1] = static_cast<quint8>(ativa);
        return true;
    }
    default:
        return false;
    }
}

// Smart routes: item 00-04 or 06 and the value in two digits.
bool RotaInteligente(TRPabx& Px, const QString& t)
{
    TRProgramacoes& p = Px.Programacoes;
    // Exactly four digits, item then value: "0115" puts 15 as BCD into item 01's field.
    const int valor = t.size() == 4 ? Numero(QStringView(t).mid(2), 99) : -1;
    if (valor < 0)
        return false;
    quint8* campo = nullptr;
    switch (Numero(QStringView(t).left(2), 99)) {
    case 0: campo = &p.fbOpPadrao; break;
    case 1: campo = &p.fbOpDDD; break;
    case 2: campo = &p.fbOpDDDReduzido; break;
    case 3: campo = &p.fbOpVC23; break;
    case 4: campo = &p.fbOpDDI; break;
    case 6: campo = &p.fbCdDDD; break;
    // Item 05, and any item beyond 06, refuses.
    default: return false;
    }
    *campo = IntParaBcd(valor);
    return true;
}

// Interphones: 1 ring volume, 2 actuation, 3-5 the lock and password
// windows (a mode, and for modes 2 and 3 the start and end times).
bool Interfone(TRPabx& Px, const QString& t)
{
    TRProgramacoes& p = Px.Programacoes;
    const QStringView v(t);
    const int item = Numero(v.left(1), 9);
    if (item == 1 || item == 2) {
        // Items 1 and 2 take 0 to 255 after the item digit.
        const int valor = Numero(v.mid(1), 255);
        if (valor < 0)
            return false;
        (item == 1 ? p.fbVolumeToque : p.fbAcionamento) = static_cast<quint8>(valor);
        return true;
    }
    if (item < 3 || item > 5)
        return false;
    const int tipo = Numero(v.mid(1, 1), 3);
    const bool janela = tipo == 2 || tipo == 3;
    // Modes 0 and 1 make two characters; modes 2 and 3 add start and end as HHMMHHMM, ten in all,
    // as in "4208001800".
    if (tipo < 0 || t.size() != (janela ? 10 : 2))
        return false;
    // Items 3 to 5 are windows 0 to 2; modes 0 and 1 keep the times already stored.
    TRHorario h = p.Horarios[item - 3];
    h.fbTipo = static_cast<quint8>(tipo);
    if (janela) {
        const int valores[] = {Numero(v.mid(2, 2), 23), Numero(v.mid(4, 2), 59), Numero(v.mid(6, 2), 23),
                               Numero(v.mid(8, 2), 59)};
        if (std::any_of(std::begin(valores), std::end(valores), [](int x) { return x < 0; }))
            return false;
        h.fbInicialHora = static_cast<quint8>(valores[0]);
        h.fbInicialMin = static_cast<quint8>(valores[1]);
        h.fbFinalHora = static_cast<quint8>(valores[2]);
        h.fbFinalMin = static_cast<quint8>(valores[3]);
    }
    p.Horarios[item - 3] = h;
    return true;
}

// SD card: item 1-6 and its value.
bool CartaoSD(TRPabx& Px, const QString& t)
{
    TRProgramacoes& p = Px.Programacoes;
    const QStringView valor = QStringView(t).mid(1);
    quint8* campo = nullptr;
    int v = -1;
    // Items 1 to 4 take 0 to 255 and items 5 and 6 a flag, all from the text after the item digit.
    switch (Numero(QStringView(t).left(1), 9)) {
    case 1: campo = &p.fbSecretariaEletronica; v = Numero(valor, 255); break;
    case 2: campo = &p.fbNumToquesSecretaria; v = Numero(valor, 255); break;
    case 3: campo = &p.fbCaixaPostal; v = Numero(valor, 255); break;
    case 4: campo = &p.fbNumToquesCaixaPostal; v = Numero(valor, 255); break;
    case 5: campo = &p.foUnificarSecretariaCaixa; v = Flag(valor); break;
    case 6: campo = &p.foAltaVozSecretaria; v = Flag(valor); break;
    default: return false;
    }
    if (v < 0)
        return false;
    *campo = static_cast<quint8>(v);
    return true;
}

// Network: item 01-09 and its value; addresses as four octets of three digits.
bool Rede(TRPabx& Px, const QString& t)
{
    TRRede& r = Px.Programacoes.Rede;
    const QStringView valor = QStringView(t).mid(2);
    // A two-digit item with at least one value character after it.
    const int item = t.size() >= 3 ? Numero(QStringView(t).left(2), 99) : -1;
    const auto endereco = [&](std::array<quint8, 4>& campo) {
        std::array<quint8, 4> octetos{};
        // Twelve digits, three to an octet: "192168000010" gives 192.168.0.10.
        if (valor.size() != 12)
            return false;
        for (int i = 0; i < 4; ++i) {
            const int o = Numero(valor.mid(3 * i, 3), 255);
            if (o < 0)
                return false;
            octetos[i] = static_cast<quint8>(o);
        }
        campo = octetos;
        return true;
    };
    const auto porta = [&](quint16& campo) {
        const int n = Numero(valor, 0xFFFF);
        if (n < 0)
            return false;
        campo = static_cast<quint16>(n);
        return true;
    };
    const auto flag = [&](quint8& campo) {
        const int n = Flag(valor);
        if (n < 0)
            return false;
        campo = static_cast<quint8>(n);
        return true;
    };
    switch (item) {
    case 1: return flag(r.fbRedeAtiva);
    case 2: return flag(r.fbRedeDHCP);
    case 3: return endereco(r.fbIPRede);
    case 4: return endereco(r.fbNetMask);
    case 5: return endereco(r.fbGateWay);
    case 6: return porta(r.fwPortaUDP);
    case 7: return porta(r.fwPortaTCP);
    case 8: return porta(r.fwPortaHTTP);
    case 9: return endereco(r.fbLogServer);
    default: return false;
    }
}

// Special programmings: 152 sets value 00-29, 153 switches item 00-99.
bool Especial(TRPabx& Px, quint8 Codigo, const QString& t)
{
    TRProgramacoes& p = Px.Programacoes;
    const QStringView v(t);
    if (Codigo == 152) {
        // Code 152: an item from 00 to ProgsEspeciais98 - 1, then a value up to 0xFFFF in any
        // number of digits.
        const int item = t.size() >= 3 ? Numero(v.left(2), Pabx::ProgsEspeciais98 - 1) : -1;
        const int valor = Numero(v.mid(2), 0xFFFF);
        if (item < 0 || valor < 0)
            return false;
        p.fwProgsEspeciais98[item] = static_cast<quint16>(valor);
        return true;
    }
    // Code 153: exactly three characters, the item and a flag.
    const int item = t.size() == 3 ? Numero(v.left(2), Pabx::ProgsEspeciais - 1) : -1;
    const int ligado = Flag(v.mid(2));
    if (item < 0 || ligado < 0)
        return false;
    p.foProgsEspeciais[item] = static_cast<quint8>(ligado);
    // Item 30 is the smart routes' switch.
    if (item == 30)
        p.foAtiva = static_cast<quint8>(ligado);
    return true;
}

// Extension features that travel with the extension index.
bool RecursoRamal(TRPabx& Px, quint8 Codigo, int Indice, const QString& t)
{
    // The index must lie within the model, so a negative one refuses the packet.
    if (Indice < 0 || Indice >= RamaisDoModelo(Px))
        return false;
    TRRamal& r = Px.Programacoes.Ramais[Indice];
    switch (Codigo) {
    case 165: {
        // Forwarding: 0 off, 1 always and 2 if busy to an extension, 4 to an
        // outside number.
        const QString destino = t.mid(1);
        if (t == QLatin1String("0")) {
            // Off: kind 0xF0, the target Nenhum cut to its 12 bits, and the outside number
            // cleared.
            r.fbTipoDesvio = 0xF0;
            r.fwRamal = Pabx::Nenhum & MascaraDesvio;
            r.fsDesvioExterno.clear();
            return true;
        }
        if (t.startsWith(QLatin1Char('1')) || t.startsWith(QLatin1Char('2'))) {
            // Modes 1 and 2 need the rest to be one extension's whole fixed number; a group is
            // refused.
            const int x = RamalDoNumero(Px, destino);
            if (x < 0)
                return false;
            // 0x00 for always, 0x10 for busy; the outside number is left as it was.
            r.fbTipoDesvio = t.startsWith(QLatin1Char('1')) ? 0x00 : 0x10;
            r.fwRamal = static_cast<quint16>(x) & MascaraDesvio;
            return true;
        }
        if (t.startsWith(QLatin1Char('4')) && !destino.isEmpty() && destino.size() <= ShortString<22>::Capacidade) {
            r.fbTipoDesvio = 0x30;
            r.fsDesvioExterno = destino;
            return true;
        }
        return false;
    }
    case 168:
    case 169: {
        // Door-lock passwords travel in four digits at least.
        const int senha = t.size() >= 4 ? Numero(t, 0xFFFF) : -1;
        if (senha < 0)
            return false;
        (Codigo == 168 ? r.fwSenhaFech1 : r.fwSenhaFech2) = static_cast<quint16>(senha);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Indices is cleared on entry and again on failure, so a caller never sees a partial list.
bool LeNumerosFixos(const TRPabx& Pabx, const QString& Texto, int Maximo, QList<quint16>& Indices)
{
    Indices.clear();
    if (LeLista(Pabx, Texto, Maximo, Indices))
        return true;
    Indices.clear();
    return false;
}

bool AplicaPacoteTabelas(TRPabx& Pabx, quint8 Codigo, int Ramal, const QString& Parametro, const QByteArray& Dados)
{
    Q_UNUSED(Dados);
    // A code outside these groups returns false, as does each handler on text it refuses.
    switch (Codigo) {
    case 96:
    case 97:
    case 98:
    case 99:
    case 100:
    case 102:
    case 103:
    case 105:
        return Transbordo(Pabx, Codigo, Parametro);
    case 115:
    case 116:
    case 117:
        return Tabela(Pabx, Codigo, Parametro);
    case 118:
        return Acionamento(Pabx, Parametro);
    case 128:
    case 131:
    case 132:
    case 133:
    case 134:
    case 135:
    case 136:
    case 137:
        return Placas(Pabx, Codigo, Parametro);
    case 144:
        return RotaInteligente(Pabx, Parametro);
    case 146:
        return Interfone(Pabx, Parametro);
    case 147:
        return CartaoSD(Pabx, Parametro);
    case 148:
        return Rede(Pabx, Parametro);
    case 152:
    case 153:
        return Especial(Pabx, Codigo, Parametro);
    case 165:
    case 168:
    case 169:
        return RecursoRamal(Pabx, Codigo, Ramal, Parametro);
    default:
        return false;
    }
}
