/*
 * Turns a table of model rows into a record's capacities and builds a factory-default record for a
 * model. IniciaProgramacao clears the record, sets the model code, calls ConfiguraModelo for the
 * capacities and then fills each table with its default or "none" markers. ConfiguraModelo reads
 * fsVersaoSoftware through VersaoParaInteiro to decide the eight-digit gate. The remaining
 * functions are small helpers: version parsing, display of "none" markers, a check digit built on
 * NibbleDigito and extension and trunk counts derived from installed boards.
 */
#include "pbx/ModeloPabx.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "pbx/Codificacao.h"
#include "pbx/DataHora.h"
#include "pbx/Pacote.h"

#include <algorithm>

namespace {

// One model's capacities: trunks, extensions, first fixed number, digit count and largest number.
struct LinhaModelo {
    quint8 codigo;
    const char* nome;
    quint8 troncos;
    quint16 ramais;
    quint16 numeracaoIni;
    quint8 digitos;
    qint32 numeracaoMax;
};

// Every row also has 8 groups of 12, overflow queues of 8, 8 hold positions
// and 250 special numbers.
constexpr LinhaModelo kModelos[] = {
    {0x10, "Norlit Brota", 4, 13, 20, 5, 9999},
    {0x11, "Norlit Rio", 16, 80, 200, 5, 65530},
    {0x12, "Norlit Mata", 16, 128, 200, 5, 65530},
    {0x13, "Norlit Praia", 16, 256, 200, 5, 65530},
    {0x14, "Norlit Duna", 16, 364, 200, 5, 65530},
    {0x15, "Norlit Baia", 16, 496, 200, 5, 65530},
    {0x16, "Norlit Monte", 16, 744, 200, 5, 65530},
    {0x20, "Tavoro Uno", 4, 13, 20, 5, 9999},
    {0x21, "Norlit Serra", 16, 72, 200, 5, 65530},
    {0x22, "Norlit Vale", 16, 152, 200, 5, 65530},
    {0x23, "Norlit Cume", 16, 312, 200, 5, 65530},
    {0x24, "Norlit Ponte", 0, 33, 200, 5, 65530},
    {0x25, "Tavoro Duo", 2, 9, 20, 5, 9999},
    {0x26, "Norlit Lago", 0, 48, 200, 8, 99999999},
};
// Row for any code not in kModelos: the largest capacities with an empty name, so NomeModelo gives
// an empty text while ConfiguraModelo still sets usable limits.
constexpr LinhaModelo kOutroModelo = {0, "", 16, 744, 200, 5, 65530};

// Throws VekError with the code in its message; control never returns to the caller.
[[noreturn]] void modeloDesconhecido(int modelo)
{
    throw VekError(QStringLiteral("O arquivo é de um modelo de PABX desconhecido (código %1).").arg(modelo));
}

// Linear search by code where the first match wins; an unknown code gets kOutroModelo rather than
// an error.
const LinhaModelo& linhaDe(quint8 modelo)
{
    for (const LinhaModelo& linha : kModelos)
        if (linha.codigo == modelo)
            return linha;
    return kOutroModelo;
}

// Trunk defaults: outgoing, incoming, multifrequency and answering machine on, time 1500 with
// fbTempoTronco 3 (1500 div 500), queue filled with FimFila and reserved words with 0xFFFF.
void iniciaTronco(TRTronco& t)
{
    // Clearing first leaves every field not set below at zero or empty.
    t = TRTronco{};
    t.fbSainte = 1;
    t.fbEntrante = 1;
    t.fbMultifrequencial = 1;
    t.foSecretariaElet = 1;
    t.fwTempoTronco = 1500;
    t.fbTempoTronco = 3;
    t.fwFila.fill(Pabx::FimFila);
    t.fwReservado.fill(0xFFFF);
}

// The logical number is index plus the model's first number, e.g. index 5 with first number 200
// gives "205".
void iniciaRamal(TRRamal& r, int indice, quint16 numeracaoIni, ShortString<8>& numeracao)
{
    r = TRRamal{};
    r.fbDdi = 1;
    r.fbDdiN = 1;
    r.fbCobrar = 1;
    r.fbCelular = 1;
    r.fbBloqueioPrefixoPadrao = 1;
    r.fbBloqueioPrefixoProg = 1;
    r.fbTipoDesvio = 0xF0;
    r.fwRamal = Pabx::Nenhum;
    r.fbTipoDespertador = 255;
    r.fwSenha = 9587;
    numeracao = QString::number(indice + numeracaoIni);
    r.fwHotLine = 0xF0FF;
    r.fwTempoFlash = 330;
    r.fwChefeSecretaria = Pabx::Nenhum;
    r.fwDestinoHotLine = Pabx::Nenhum;
    r.fbCodUsuario = 255;
    r.fbCamera = 255;
    r.foCaptura = 1;
    r.foCaixaPostal = 1;
    // Every trunk is allowed, and sub-route k maps to k + 1, so the routes run 1-16.
    r.fbTroncos.fill(1);
    for (int k = 0; k < Pabx::Troncos; ++k)
        r.fbSubRotas[k] = static_cast<quint8>(k + 1);
}

}

QString NomeModelo(quint8 Modelo)
{
    return QString::fromUtf8(linhaDe(Modelo).nome);
}

// Only a range check: any value 0-255 passes even when it is not in kModelos, and such codes later
// get kOutroModelo.
void VerificaCodigoModelo(int Modelo)
{
    if (Modelo < 0 || Modelo > 0xFF)
        modeloDesconhecido(Modelo);
}

void ConfiguraModelo(quint8 Modelo, TRPabx& Pabx)
{
    const LinhaModelo& linha = linhaDe(Modelo);
    Pabx.fbNumMaxTroncos = linha.troncos;
    Pabx.fwNumMaxRamais = linha.ramais;
    // Group, group member, overflow, hold and special-number limits are the same for every row.
    Pabx.fbNumMaxGrupos = Pabx::GruposUsados;
    Pabx.fbNumMaxRamaisGrupos = Pabx::MembrosGrupo;
    Pabx.fbNumMaxTransbordos = Pabx::Transbordos;
    Pabx.fwNumeracaoIni = linha.numeracaoIni;
    Pabx.fbNumMaxRetencoes = 8;
    Pabx.fbNumMaxDigitos = linha.digitos;
    Pabx.fiNumeracaoMax = linha.numeracaoMax;
    Pabx.fbNumMaxNumEsp = Pabx::Tabela;

    // Eight-digit extension numbers come with firmware 3.90, except on the
    // two smallest models.
    if (VersaoParaInteiro(Pabx.fsVersaoSoftware) >= 390 && Modelo != CodigoModelo::TavoroUno
        && Modelo != CodigoModelo::TavoroDuo) {
        // E.g. "V3.90" on 0x21 gives 390, so the digit count becomes 8 and the largest number
        // 99999999, overriding the row's 5 and 65530.
        Pabx.foCom8Digitos = 1;
        Pabx.fbNumMaxDigitos = 8;
        Pabx.fiNumeracaoMax = 99999999;
    } else {
        Pabx.foCom8Digitos = 0;
    }
}

void IniciaProgramacao(TRPabx& Pabx, quint8 Modelo)
{
    // This clears fsVersaoSoftware too, so the ConfiguraModelo call below sees version 0 and
    // leaves the eight-digit gate off.
    Pabx = TRPabx{};
    TRProgramacoes& p = Pabx.Programacoes;
    p.fbTipo = Modelo;
    // Profile 3 (residential) for the two Tavoro models and 0 (condominium) for all others.
    p.fbPerfil = (Modelo == CodigoModelo::TavoroUno || Modelo == CodigoModelo::TavoroDuo) ? 3 : 0;
    ConfiguraModelo(Modelo, Pabx);

    // Header.
    const double hoje = DataHora::DeData(Clock::today());
    // Two of the four dates get today's day count; the other two stay 0.
    Pabx.fdDatas[1] = hoje;
    Pabx.fdDatas[3] = hoje;
    Pabx.foCom8Digitos = 0;
    Pabx.EstadoTerminal.Enlaces.fill(2);
    Pabx.EstadoTerminal.RamalDifusao = Pabx::Nenhum;

    // Boards.
    p.fwNumPlacaRal08 = 1;
    p.fbNumTroncos = 0;
    // These codes start with all of the model's extensions; the others start from the single
    // 8-extension board set above, e.g. 8 extensions for 0x21, whose row allows 72.
    const bool todosRamais = Modelo == 0x10 || Modelo == 0x20 || Modelo == 0x24 || Modelo == 0x25
        || Modelo == 0x26;
    p.fwNumRamais = todosRamais ? Pabx.fwNumMaxRamais : static_cast<quint16>(p.fwNumPlacaRal08 * 8);

    // General values.
    p.fwSenha = 9587;
    p.fwSenhaTco = 0xFFFF;
    p.fbMusica = 10;
    p.fwTempoLoop = 800;
    p.fwTempoLigacaoRemota = 150;
    p.fwTempoInterface = 1500;
    p.fbEnlacesExterno = 16;
    p.fwFlashExterno = 300;
    p.fbHoraInicial = 18;
    p.fbHoraFinal = 8;

    // Overflow.
    p.fwFila.fill(Pabx::FimFila);
    p.fwTempo = 1500;
    p.fbToques = 3;
    p.foGeral = 1;
    p.fbTipoTransbordo = 255;

    // Tables of 250.
    p.fbOperadoraBloqueada.fill(255);
    p.fwEncARamal.fill(0xFF00);
    p.fbCallTipo.fill(255);
    p.fbCallOperadora.fill(255);

    // Groups.
    for (int g = 0; g < Pabx::GruposUsados; ++g) {
        p.Grupos[g].fbTipo = 0;
        p.Grupos[g].fbTamanho = Pabx::MembrosGrupo;
        p.Grupos[g].fwRamal.fill(Pabx::Nenhum);
    }

    // Actuations: mode 255 ends the schedule.
    for (TRAcionamento& a : p.Acionamentos) {
        a.fbTipo = 255;
        a.fbHora = 255;
        a.fbMinuto = 255;
        a.fbTempo = 255;
    }

    // Alarm.
    p.Alarme.foAtiva = 1;
    p.Alarme.foSilencioso = 1;
    p.Alarme.foGeral = 1;
    p.Alarme.foExterno = 1;
    p.Alarme.foAtendedor = 1;
    p.Alarme.foAltaVoz = 1;
    p.Alarme.fwTempoDisparo = 3;
    p.Alarme.fbSensibilidade = 4;
    p.Alarme.foSensorNivelAlto = 1;

    for (TRTronco& t : p.Troncos)
        iniciaTronco(t);
    // All 744 entries are numbered, not only the model's, so the numbering runs index plus first
    // number across the whole table.
    for (int x = 0; x < Pabx::Ramais; ++x)
        iniciaRamal(p.Ramais[x], x, Pabx.fwNumeracaoIni, p.fsNumeracao[x]);

    // Private codes.
    for (int u = 0; u < Pabx::UsuariosUsados; ++u) {
        p.Usuarios[u].fwSenha = 0xFFFF;
        p.Usuarios[u].fbCodigo = static_cast<quint8>(u);
    }

    // Door phones.
    for (int d = 0; d < Pabx::PorteirosUsados; ++d) {
        TRPorteiro& porteiro = p.Porteiros[d];
        porteiro.fwRamal = Pabx::Nenhum;
        porteiro.fbBotoeira = 3;
        porteiro.fwTempoFech1 = 2500;
        porteiro.fwTempoFech2 = 2500;
    }

    // Interphone.
    p.fbVolumeToque = 2;
    p.fbAcionamento = 3;
    for (TRHorario& h : p.Horarios)
        h.fbTipo = 1;

    p.fwQor.fill(0xFFFF);

    // Video.
    p.fbTempoChaveamento = 4;
    p.fbTempoAmostragem = 6;
    // Cameras 0-39 are switched on; entry 40 stays off.
    for (int c = 0; c < Pabx::CamerasUsadas; ++c)
        p.foCameraAtiva[c] = 1;

    // SD card.
    p.fbNumToquesSecretaria = 5;
    p.fbNumToquesCaixaPostal = 5;
}

// Keeps at most ten digits and ignores every other character, so "3.9.0" and "390" both give 390;
// a ten-digit value that does not fit an int fails toInt, which shows the error and returns 65535.
int VersaoParaInteiro(const QString& Versao)
{
    QString digitos;
    for (QChar c : Versao) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digitos.size() < 10)
            digitos.append(c);
    }
    if (digitos.isEmpty())
        return 0;
    bool ok = false;
    const int valor = digitos.toInt(&ok);
    if (!ok) {
        Mensagens().error(QStringLiteral("Erro na função converte versão em integer .\r\nErro: ")
                          + QStringLiteral("'%1' não é um valor inteiro válido").arg(digitos));
        return 65535;
    }
    return valor;
}

QString FormataNenhum(int Valor, bool MostrarZero)
{
    // E.g. 7 gives "07", -5 gives "-05" and 150 gives "150".
    if (Valor == 240 || Valor == 254 || Valor == 255 || Valor == 0xFFFF)
        return {};
    if (Valor == 0 && !MostrarZero)
        return {};
    if (Valor >= -99 && Valor <= 99)
        return Valor < 0 ? QStringLiteral("-%1").arg(-Valor, 2, 10, QLatin1Char('0'))
                         : QStringLiteral("%1").arg(Valor, 2, 10, QLatin1Char('0'));
    return QString::number(Valor);
}

// Adds each byte's nibble, or the byte itself when it has none, into an 8-bit sum that wraps at
// 256, then keeps the last decimal digit: "123" gives 6, "#" gives 12 and so 2.
int DigitoVerificador(const QString& Texto)
{
    quint8 soma = 0;
    for (char c : ParaWindows1252(Texto)) {
        const quint8 b = static_cast<quint8>(c);
        const int n = NibbleDigito(b);
        soma = static_cast<quint8>(soma + (n >= 0 ? n : b));
    }
    return soma % 10;
}

bool ModeloPlugAndPlay(quint8 Modelo)
{
    // Models 0x20, 0x24, 0x25 and 0x26.
    return Modelo == 0x20 || (Modelo >= 0x24 && Modelo <= 0x26);
}

// Codes 0x10-0x17 and the Plug & Play models keep their counts. Otherwise, e.g. two 8-boards, one
// 16-board, one normal trunk board and a services board give 8*2+16+4 = 36 extensions and 8+2 = 10
// trunks.
void ContagensPorPlacas(quint8 ModeloVivo, TRProgramacoes& e)
{
    const bool semPlacas = (ModeloVivo >= 0x10 && ModeloVivo <= 0x17) || ModeloPlugAndPlay(ModeloVivo);
    if (semPlacas)
        return;
    int ramais = 8 * e.fwNumPlacaRal08 + 16 * e.fwNumPlacaRal16 + 16 * e.fwNumPlacaInterfone;
    int troncos = 8 * e.fbNumPlacaTcoNormal + 4 * e.fbNumPlacaTcoIdent;
    if (e.fbNumPlacaServicos) {
        ramais += 4;
        troncos += 2;
    }
    // A rack without extension boards has one 8-board recorded, so the counts and the boards
    // agree.
    if (ramais == 0) {
        ramais = 8;
        e.fwNumPlacaRal08 = 1;
    }
    // Counts never pass the record's tables.
    e.fwNumRamais = static_cast<quint16>(std::min(ramais, Pabx::Ramais));
    e.fbNumTroncos = static_cast<quint8>(std::min(troncos, Pabx::Troncos));
}
