/*
 * Reads a fixed-size binary PBX programming file into a TRPabx. The file's size alone picks one of
 * two layouts, S or L, each a table of offsets for the programming block; the header, client and
 * seller records sit at the same offsets in both. The path entry opens the file, checks its size
 * and reads it whole, then hands the bytes to the in-memory entry. That entry checks the size and
 * the four stored dates, fills a fresh TRPabx field by field through Bytes, and only at the end
 * assigns it to the caller's object, so a throw leaves Pabx as it was.
 */
#include "pbx/ArquivoPabxBinario.h"

#include "platform/VekError.h"
#include "pbx/Codificacao.h"
#include "pbx/ModeloPabx.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Offsets of the programmings in the two layouts.
struct Layout {
    int ramais;            // extensions read
    int numCentral, nRamaisInstalados;
    int troncos, tamanhoTronco;
    int ramaisInicio, tamanhoRamal;
    int atendedor;         // then the night attendant and the programmer, a word each
    int bilhetagem;        // four flags
    int musica, tempoLoop, tipoTransbordo, transbordo, grupos, numeracao;
    int senha, operadoras, numerosEspeciais, prefixos, qor;
    int placaVoz, placaInversao, sigameExterno, tempoLigacaoRemota, encANumero, encARamal;
    int callTipo, callOperadora, callNumero, faixaTco, faixaRal, faixaFlags, operChamadas;
    int video;
    int noturno, ramalSindico, usuarios, alertaSilencioso, enlacesExterno, flashExterno;
    int porteiros;         // -1: not in the layout
    // checksum is the offset of the stored word; com8Digitos is the offset of two bytes, the
    // 8-digit flag and then the maximum of special numbers.
    int checksum, com8Digitos;
};

// Aggregate initialisation follows declaration order, so each value pairs with the Layout field in
// the same position; adding or reordering a field in Layout shifts every later value in both
// tables.
constexpr Layout kS = {
    496, 1574, 1575, 1578, 166, 4236, 220, 113356, 113363,
    113367, 113368, 113370, 113372, 113424, 114270,
    118734, 118738, 118798, 120178, 121582,
    121784, 121787, 121789, 121816, 121820, 123468,
    123590, 123651, 123712, 125359, 125362, 125366, 125368,
    125374,
    127106, 127112, 127114, 132568, 132594, 132596,
    132598,
    133104, 164056,
};

// Layout L reads 744 extension records of 212 bytes and 156-byte trunks, against 496 records of
// 220 bytes and 166-byte trunks in S, and has no door-entry block (porteiros is -1).
constexpr Layout kL = {
    744, 1578, 1579, 1582, 156, 4080, 212, 214384, 214391,
    214395, 214396, 214398, 214400, 214452, 215298,
    224226, 224230, 224290, 225670, 227074,
    227276, 227279, 227281, 227308, 227312, 228960,
    229082, 229143, 229204, 230851, 230854, 230858, 230860,
    230866,
    232594, 232600, 232602, 238056, 238082, 238084,
    -1,
    238352, 293112,
};

// Shared length of the parallel tables read together in one loop in leProgramacoes.
constexpr int kEntradasTabela = 60;

// Little-endian reads from the whole file; every offset used lies inside
// both sizes, so the reads are bounded by the size check.
class Bytes {
public:
    // Keeps a pointer into dados, so the QByteArray must outlive this object; here it is the
    // caller's Conteudo.
    explicit Bytes(const QByteArray& dados) : d_(reinterpret_cast<const uchar*>(dados.constData())), n_(dados.size()) {}

    // Reads past the end give 0 instead of failing: u16 at n_-1 gives 0 because o+2 exceeds n_.
    quint8 u8(qsizetype o) const { return o < n_ ? d_[o] : 0; }
    quint16 u16(qsizetype o) const { return o + 2 <= n_ ? qFromLittleEndian<quint16>(d_ + o) : 0; }
    qint32 i32(qsizetype o) const { return o + 4 <= n_ ? qFromLittleEndian<qint32>(d_ + o) : 0; }
    double f64(qsizetype o) const
    {
        if (o + 8 > n_)
            return 0;
        const quint64 bits = qFromLittleEndian<quint64>(d_ + o);
        double valor;
        // Copying the bits rather than casting the pointer reinterprets the eight bytes as a
        // double without aliasing or alignment problems.
        std::memcpy(&valor, &bits, sizeof valor);
        return valor;
    }
    // A length byte and the characters, never beyond the field's room.
    QString texto(qsizetype o, int sala) const
    {
        // The field's room includes its length byte, so at most sala-1 characters are taken: with
        // sala 13 and a length byte of 200, twelve characters are read. A zero length, or one
        // running past the data, gives an empty string.
        const int n = std::min<int>(u8(o), sala - 1);
        if (n <= 0 || o + 1 + n > n_)
            return {};
        return DeWindows1252(reinterpret_cast<const char*>(d_ + o + 1), n);
    }

private:
    const uchar* d_;
    qsizetype n_;
};

// The file's dates must be dates the program can hold (or empty).
bool datasValidas(const Bytes& b)
{
    // The four doubles at 624, 632, 640 and 648 are the ones later stored in fdDatas; NaN,
    // infinity or an out-of-range value rejects the whole file before any field is read.
    for (int i = 0; i < 4; ++i) {
        const double d = b.f64(624 + 8 * i);
        // From the year 1 to the year 9999.
        if (!std::isfinite(d) || d < -693593.0 || d > 2958466.0)
            return false;
    }
    return true;
}

// Each text field's room counts its length byte, so the next field starts at offset plus room:
// name at 5 with room 45 ends at 50, where the address begins. The record spans 452 bytes, which
// is why the seller at 1108 follows the client at 656.
void leCliente(const Bytes& b, int o, TRCliente& c)
{
    c.fiCodigo = b.i32(o);
    c.fbTipo = b.u8(o + 4);
    c.fsNome = b.texto(o + 5, 45);
    c.fsEndereco = b.texto(o + 50, 63);
    c.fsCidade = b.texto(o + 113, 30);
    c.fsCep = b.texto(o + 143, 9);
    c.fsCPF_CGC = b.texto(o + 152, 13);
    c.fsRg = b.texto(o + 165, 11);
    for (int i = 0; i < 4; ++i)
        c.fsFone[i] = b.texto(o + 176 + 12 * i, 12);
    c.fsEmail = b.texto(o + 224, 52);
    c.fsObservacoes = b.texto(o + 276, 176);
}

void leTronco(const Bytes& b, int o, bool layoutS, TRTronco& t)
{
    t.fsDescricao = b.texto(o, 65);
    t.fsNumeroLinha = b.texto(o + 65, 21);
    quint8* flags[] = {&t.fbBloqueado, &t.fbSainte, &t.fbEntrante, &t.fbRotaExecutiva, &t.fbMultifrequencial,
                       &t.fbBloqueioCobrar, &t.fbIdentificadorChamada, &t.fbAtendimentoAutomatico,
                       &t.fbSensorInversao};
    // Each pointer array maps consecutive bytes to fields in array order, so the array order is
    // the file order.
    for (int i = 0; i < 9; ++i)
        *flags[i] = b.u8(o + 86 + i);
    // Only layout S has the ring type and the eight extra flags at 95 to 103; in L those fields
    // keep what the fresh TRPabx got from IniciaProgramacao.
    if (layoutS) {
        t.fbTipoToque = b.u8(o + 95);
        quint8* mais[] = {&t.foIdentificadorFSK, &t.foEmergia, &t.foLocal, &t.foVC1, &t.foVC23, &t.foDDD,
                          &t.foDDI, &t.foSecretariaElet};
        for (int i = 0; i < 8; ++i)
            *mais[i] = b.u8(o + 96 + i);
    }
    // Layout L holds at 104 what layout S holds at 114.
    const int base = o + (layoutS ? 114 : 104);
    t.fwTempoTronco = b.u16(base);
    for (int i = 0; i < Pabx::Transbordos; ++i)
        t.fwFila[i] = b.u16(base + 18 + 2 * i);
    t.fbTempoTronco = b.u8(base + 50);
}

void leCategorias(const Bytes& b, int o, TRRamal& r)
{
    // Used by both layouts at the same record offsets: day categories at 33 to 41, night
    // categories at 50 to 58, then the category type at 67 and five blocking flags at 68 to 72.
    quint8* dia[] = {&r.fbBloqueado, &r.fbInterna, &r.fbRecebeExterna, &r.fbEmergencia, &r.fbLocal,
                     &r.fbDdd, &r.fbDdi, &r.fbPorteiro, &r.fbPorteiroII};
    quint8* noite[] = {&r.fbBloqueadoN, &r.fbInternaN, &r.fbRecebeExternaN, &r.fbEmergenciaN, &r.fbLocalN,
                       &r.fbDddN, &r.fbDdiN, &r.fbPorteiroN, &r.fbPorteiroIIN};
    for (int i = 0; i < 9; ++i) {
        *dia[i] = b.u8(o + 33 + i);
        *noite[i] = b.u8(o + 50 + i);
    }
    r.fbTipoCatRamal = b.u8(o + 67);
    quint8* bloqueios[] = {&r.fbCobrar, &r.fbCelular, &r.fbRotaExecutiva, &r.fbBloqueioPrefixoPadrao,
                           &r.fbBloqueioPrefixoProg};
    for (int i = 0; i < 5; ++i)
        *bloqueios[i] = b.u8(o + 68 + i);
}

void leTipos(const Bytes& b, int o, TRRamal& r)
{
    // The ten flags are consecutive bytes from o; S passes o+74 and L passes o+73, because L has
    // no lock-blocking byte at 73.
    quint8* tipos[] = {&r.fbFax, &r.fbModem, &r.fbProtecaoDados, &r.fbNoturno, &r.fbNaoPerturbe,
                       &r.fbCadeado, &r.fbQor, &r.fbInternet, &r.fbBina, &r.fbBinaZumo};
    for (int i = 0; i < 10; ++i)
        *tipos[i] = b.u8(o + i);
}

void leRamalS(const Bytes& b, int o, TRRamal& r)
{
    r.fsDescricao = b.texto(o, 33);
    leCategorias(b, o, r);
    r.fbBloqueioFechaduras = b.u8(o + 73);
    leTipos(b, o + 74, r);
    r.fbSensorNF = b.u8(o + 84);
    r.fbSensorNA = b.u8(o + 85);
    r.foAlarme = b.u8(o + 86);
    r.fbTipoToque = b.u8(o + 87);
    r.fbTipoDespertador = b.u8(o + 88);
    r.fbHora = b.u8(o + 89);
    r.fbMin = b.u8(o + 90);
    // Bytes 91 and 93 of the record are skipped, so every later word starts on an even offset from
    // the record start.
    r.fbTipoDesvio = b.u8(o + 92);
    r.fwRamal = b.u16(o + 94);
    r.fwSenha = b.u16(o + 96);
    r.fwSenhaFech1 = b.u16(o + 98);
    r.fwSenhaFech2 = b.u16(o + 100);
    r.fsDesvioExterno = b.texto(o + 102, 23);
    for (int i = 0; i < Pabx::Troncos; ++i)
        r.fbTroncos[i] = b.u8(o + 126 + i);
    for (int i = 0; i < Pabx::GruposUsados; ++i)
        r.fbGrupos[i] = b.u8(o + 142 + i);
    r.fwChefeSecretaria = b.u16(o + 150);
    r.fwHotLine = b.u16(o + 152);
    for (int i = 0; i < Pabx::Troncos; ++i)
        r.fbSubRotas[i] = b.u8(o + 154 + i);
    r.fwDestinoHotLine = b.u16(o + 170);
    r.fbTipoHotLine = b.u8(o + 172);
    r.fwTempoFlash = b.u16(o + 174);
    r.fbCodUsuario = b.u8(o + 176);
    r.fsNomeUsuario = b.texto(o + 177, 21);
    r.fbCamera = b.u8(o + 198);
    quint8* permissoes[] = {&r.foCaptura, &r.foVideo, &r.foDifusao, &r.foVoiceMail, &r.foIntercalacao,
                            &r.foRecebeDifusao, &r.foCaixaPostal};
    for (int i = 0; i < 7; ++i)
        *permissoes[i] = b.u8(o + 199 + i);
}

// Compared with leRamalS, L carries no sensors, lock passwords, trunk, group or sub-route arrays
// and only five permissions; the fields it skips keep their initial values.
void leRamalL(const Bytes& b, int o, TRRamal& r)
{
    r.fsDescricao = b.texto(o, 33);
    leCategorias(b, o, r);
    leTipos(b, o + 73, r);
    r.foAlarme = b.u8(o + 83);
    r.fbTipoToque = b.u8(o + 85);
    r.fbTipoDespertador = b.u8(o + 86);
    r.fbHora = b.u8(o + 87);
    r.fbMin = b.u8(o + 88);
    r.fbTipoDesvio = b.u8(o + 90);
    r.fwRamal = b.u16(o + 92);
    r.fwSenha = b.u16(o + 94);
    r.fsDesvioExterno = b.texto(o + 96, 23);
    r.fwChefeSecretaria = b.u16(o + 144);
    r.fwHotLine = b.u16(o + 146);
    r.fwDestinoHotLine = b.u16(o + 164);
    r.fbTipoHotLine = b.u8(o + 166);
    r.fwTempoFlash = b.u16(o + 168);
    r.fbCodUsuario = b.u8(o + 170);
    r.fsNomeUsuario = b.texto(o + 171, 21);
    r.fbCamera = b.u8(o + 192);
    quint8* permissoes[] = {&r.foCaptura, &r.foVideo, &r.foDifusao, &r.foVoiceMail, &r.foIntercalacao};
    for (int i = 0; i < 5; ++i)
        *permissoes[i] = b.u8(o + 193 + i);
}

void leProgramacoes(const Bytes& b, const Layout& l, bool layoutS, TRProgramacoes& p)
{
    // These offsets from 1560 to 1569 are the same in both layouts; every other offset comes from
    // l.
    p.fbPerfil = b.u8(1560);
    p.fwVersao = b.u16(1562);
    p.fbTipo = b.u8(1564);
    p.fbNumTroncos = b.u8(1565);
    p.fwNumRamais = b.u16(1568);
    p.fbNumCentral = b.u8(l.numCentral);
    p.fbNRamaisIntalados = b.u8(l.nRamaisInstalados);
    for (int t = 0; t < Pabx::Troncos; ++t)
        leTronco(b, l.troncos + t * l.tamanhoTronco, layoutS, p.Troncos[t]);
    for (int x = 0; x < l.ramais; ++x) {
        // In layout S, extension 2 starts at 4236 + 2 * 220 = 4676.
        const int o = l.ramaisInicio + x * l.tamanhoRamal;
        if (layoutS)
            leRamalS(b, o, p.Ramais[x]);
        else
            leRamalL(b, o, p.Ramais[x]);
    }
    p.fwAtendedor = b.u16(l.atendedor);
    p.fwAtendedorNoturno = b.u16(l.atendedor + 2);
    p.fwProgramador = b.u16(l.atendedor + 4);
    p.foEfetuadas = b.u8(l.bilhetagem);
    p.foRecebidas = b.u8(l.bilhetagem + 1);
    p.foInternas = b.u8(l.bilhetagem + 2);
    p.foEspeciais = b.u8(l.bilhetagem + 3);
    p.fbMusica = b.u8(l.musica);
    p.fwTempoLoop = b.u16(l.tempoLoop);
    p.fbTipoTransbordo = b.u8(l.tipoTransbordo);

    // The overflow block is a time word, the extension words from +2, the queue words from +18,
    // one byte per trunk from +34, then the ring count and the general flag at +50 and +51.
    const int tb = l.transbordo;
    p.fwTempo = b.u16(tb);
    for (int i = 0; i < Pabx::Transbordos; ++i) {
        p.fwRamal[i] = b.u16(tb + 2 + 2 * i);
        p.fwFila[i] = b.u16(tb + 18 + 2 * i);
    }
    for (int i = 0; i < Pabx::Troncos; ++i)
        p.fbTroncos[i] = b.u8(tb + 34 + i);
    p.fbToques = b.u8(tb + 50);
    p.foGeral = b.u8(tb + 51);

    for (int g = 0; g < Pabx::GruposUsados; ++g) {
        // Groups are 94-byte records with the member words starting at +66 and the type, size and
        // counter bytes at +90 to +92.
        const int o = l.grupos + 94 * g;
        TRGrupo& grupo = p.Grupos[g];
        grupo.fsDescricao = b.texto(o, 65);
        for (int m = 0; m < Pabx::MembrosGrupo; ++m)
            grupo.fwRamal[m] = b.u16(o + 66 + 2 * m);
        grupo.fbTipo = b.u8(o + 90);
        grupo.fbTamanho = b.u8(o + 91);
        grupo.fbContador = b.u8(o + 92);
    }

    // One 9-byte numbering entry per extension record read, so the count changes with the layout.
    for (int x = 0; x < l.ramais; ++x)
        p.fsNumeracao[x] = b.texto(l.numeracao + 9 * x, 9);
    p.fwSenha = b.u16(l.senha);
    p.fwSenhaTco = b.u16(l.senha + 2);
    // Each table has its own base and stride (1, 2, 23 or 27 bytes), but all share the index i.
    for (int i = 0; i < kEntradasTabela; ++i) {
        p.fbOperadoraBloqueada[i] = b.u8(l.operadoras + i);
        p.fsNumerosEspeciais[i] = b.texto(l.numerosEspeciais + 23 * i, 23);
        p.fsPrefixos[i] = b.texto(l.prefixos + 23 * i, 23);
        p.fsEncANumero[i] = b.texto(l.encANumero + 27 * i, 27);
        p.fwEncARamal[i] = b.u16(l.encARamal + 2 * i);
        p.fbCallTipo[i] = b.u8(l.callTipo + i);
        p.fbCallOperadora[i] = b.u8(l.callOperadora + i);
        p.fsCallNumero[i] = b.texto(l.callNumero + 27 * i, 27);
    }
    for (int i = 0; i < Pabx::Qor; ++i)
        p.fwQor[i] = b.u16(l.qor + 2 * i);
    p.fbNumPlacaVoz = b.u8(l.placaVoz);
    p.fbNumPlacaInversao = b.u8(l.placaInversao);
    p.fsSigameExterno = b.texto(l.sigameExterno, 27);
    p.fwTempoLigacaoRemota = b.u16(l.tempoLigacaoRemota);
    p.fwTempoInterface = b.u16(l.tempoLigacaoRemota + 2);
    p.fbInicioFaixaTco = b.u8(l.faixaTco);
    p.fbFimFaixaTco = b.u8(l.faixaTco + 1);
    p.fwInicioFaixaRal = b.u16(l.faixaRal);
    p.fwFimFaixaRal = b.u16(l.faixaRal + 2);
    p.foProgramandoFaixa = b.u8(l.faixaFlags);
    p.foMostrandoFaixa = b.u8(l.faixaFlags + 1);
    for (int i = 0; i < Pabx::OperChamadas; ++i)
        p.fbOperChamadas[i] = b.u8(l.operChamadas + i);

    const int v = l.video;
    p.fbNumPlacas = b.u8(v);
    p.fbNumSaidas = b.u8(v + 1);
    p.fbNumCameras = b.u8(v + 2);
    // S stores the three times as words from v+4, plus 41-byte camera descriptions and the active
    // flags from v+1691; L stores the times as single bytes at v+3 to v+5 and has no camera
    // entries.
    if (layoutS) {
        p.fbTempoChaveamento = b.u16(v + 4);
        p.fbTempoAmostragem = b.u16(v + 6);
        p.fbTempoMinimo = b.u16(v + 8);
        for (int c = 0; c < Pabx::Cameras; ++c) {
            p.fsDescricaoCamera[c] = b.texto(v + 10 + 41 * c, 41);
            p.foCameraAtiva[c] = b.u8(v + 1691 + c);
        }
    } else {
        p.fbTempoChaveamento = b.u8(v + 3);
        p.fbTempoAmostragem = b.u8(v + 4);
        p.fbTempoMinimo = b.u8(v + 5);
    }

    p.foNoturno = b.u8(l.noturno);
    p.fbTipoNoturno = b.u8(l.noturno + 1);
    p.fbHoraInicial = b.u8(l.noturno + 2);
    p.fbMinInicial = b.u8(l.noturno + 3);
    p.fbHoraFinal = b.u8(l.noturno + 4);
    p.fbMinFinal = b.u8(l.noturno + 5);
    p.fwRamalSindico = b.u16(l.ramalSindico);
    for (int u = 0; u < Pabx::UsuariosUsados; ++u) {
        // Users are 54-byte records: password word, code byte, then a name with room 51.
        const int o = l.usuarios + 54 * u;
        p.Usuarios[u].fwSenha = b.u16(o);
        p.Usuarios[u].fbCodigo = b.u8(o + 2);
        p.Usuarios[u].fsNome = b.texto(o + 3, 51);
    }
    p.fsAlertaSilencioso = b.texto(l.alertaSilencioso, 26);
    p.fbEnlacesExterno = b.u8(l.enlacesExterno);
    p.fwFlashExterno = b.u16(l.flashExterno);
    // Only layout S has door-entry records, 12 bytes each; with L they keep their initial values.
    if (l.porteiros >= 0) {
        for (int d = 0; d < Pabx::PorteirosUsados; ++d) {
            const int o = l.porteiros + 12 * d;
            TRPorteiro& po = p.Porteiros[d];
            po.fbBloco = b.u8(o);
            po.fwRamal = b.u16(o + 2);
            po.fbFech1 = b.u8(o + 4);
            po.fbFech2 = b.u8(o + 5);
            po.fbBotoeira = b.u8(o + 6);
            po.fwTempoFech1 = b.u16(o + 8);
            po.fwTempoFech2 = b.u16(o + 10);
        }
    }
    // The stored checksum is copied as it is; nothing in this file compares it with the data.
    p.fwChecksum = b.u16(l.checksum);
}

}

void LeArquivoPabxBinario(const QByteArray& Conteudo, TRPabx& Pabx)
{
    const qint64 tamanho = Conteudo.size();
    const Bytes b(Conteudo);
    // The size is checked again because this entry can be called directly with bytes; a size other
    // than the two layouts, or bad dates, raises VekError before anything is written to Pabx.
    if ((tamanho != ArquivoBinario::TamanhoS && tamanho != ArquivoBinario::TamanhoL) || !datasValidas(b))
        throw VekError(QStringLiteral("O Arquivo não é um arquivo de Pabx válido."));
    const bool layoutS = tamanho == ArquivoBinario::TamanhoS;
    const Layout& l = layoutS ? kS : kL;

    // The fields the layout does not carry start from the file's model, not
    // from whatever was open before. The terminal states stored in the file
    // are left out too: they were the PBX's when the file was written, and the
    // terminal would show them as live (a ".pax" file starts them afresh).
    auto novo = std::make_unique<TRPabx>();
    // The model byte at 1564 is the same byte read into Programacoes.fbTipo, so the initial values
    // match the model the file names.
    IniciaProgramacao(*novo, b.u8(1564));
    TRPabx& p = *novo;

    p.fsDescricao = b.texto(0, 40);
    p.fbTroncos = b.u8(40);
    p.fiRamais = b.i32(44);
    p.fbNumMaxTroncos = b.u8(405);
    p.fwNumMaxRamais = b.u16(406);
    p.fbNumMaxGrupos = b.u8(408);
    p.fbNumMaxRamaisGrupos = b.u8(409);
    p.fbNumMaxTransbordos = b.u8(410);
    p.fwNumeracaoIni = b.u16(412);
    p.fbNumMaxRetencoes = b.u8(414);
    p.fbNumMaxDigitos = b.u8(415);
    for (int i = 0; i < 4; ++i)
        p.fbVersao_software[i] = b.u8(416 + i);
    p.fsVersaoSoftware = b.texto(420, 13);
    p.fiVersaoProgramacoes = b.i32(436);
    p.fiBuildSoftware = b.i32(440);
    for (int i = 0; i < 4; ++i)
        p.fsVersaoHardware[i] = b.texto(444 + 13 * i, 13);
    for (int i = 0; i < 8; ++i)
        p.fbAcessorios[i] = b.u8(496 + i);
    p.fsComentario = b.texto(504, 115);
    for (int i = 0; i < 4; ++i)
        p.fdDatas[i] = b.f64(624 + 8 * i);
    leCliente(b, 656, p.Cliente);
    leCliente(b, 1108, p.Vendedor);
    leProgramacoes(b, l, layoutS, p.Programacoes);
    p.foCom8Digitos = b.u8(l.com8Digitos);
    p.fbNumMaxNumEsp = b.u8(l.com8Digitos + 1);

    // Runs on the fresh object, before it replaces the caller's.
    p.LimitaContagens();
    // Pabx is only assigned here, so an exception from any earlier step leaves the caller's object
    // untouched.
    Pabx = p;
}

void LeArquivoPabxBinario(const QString& Arquivo, TRPabx& Pabx)
{
    QFile arquivo(Arquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw VekError(arquivo.errorString());
    const qint64 tamanho = arquivo.size();
    // The size is checked before reading, so a file of any other size is rejected without reading
    // its contents.
    if (tamanho != ArquivoBinario::TamanhoS && tamanho != ArquivoBinario::TamanhoL)
        throw VekError(QStringLiteral("O Arquivo não é um arquivo de Pabx válido."));
    const QByteArray conteudo = arquivo.readAll();
    // A read that returns fewer bytes than the file's size raises the device's error text instead
    // of going on with partial data.
    if (conteudo.size() != tamanho)
        throw VekError(arquivo.errorString());
    LeArquivoPabxBinario(conteudo, Pabx);
}
