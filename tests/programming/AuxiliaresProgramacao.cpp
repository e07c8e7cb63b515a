/*
 * Helpers for the programming tests: they build PBX frames, feed dump blocks to
 * TDecodificadorDump, fill a TRPabx with random values in the ranges the dump and the file carry,
 * and compare two records. AlteraCamposDoDump fills what a dump carries. AlteraCamposDoArquivo
 * fills the file's header, client and seller, calls AlteraCamposDoDump midway, and then fills what
 * only the file keeps. Diferencas compares the file texts and the fields that
 * CopiaCamposForaDoArquivo carries. Every draw comes from one std::mt19937, so a seed and the call
 * order fix the record.
 */
#include "AuxiliaresProgramacao.h"

#include "pbx/ArquivoPabx.h"
#include "pbx/Codificacao.h"
#include "pbx/DataHora.h"
#include "pbx/DecodificadorDump.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace Teste {

// The frame is 0xFA, a length byte equal to payload plus 5, the opcode, the payload and two zero
// bytes. A 3-byte payload gives length 8, the whole frame's size. The length fits one byte only
// while the payload is at most 250 bytes.
QByteArray QuadroCurto(quint8 opcode, const QByteArray& payload)
{
    QByteArray quadro;
    quadro.append(static_cast<char>(0xFA));
    quadro.append(static_cast<char>(payload.size() + 5));
    quadro.append(static_cast<char>(opcode));
    quadro.append(payload);
    quadro.append(2, '\0');
    return quadro;
}

// Each block goes to the decoder as an opcode 0x91 frame. Errors ("code text") and trace lines end
// up in one list, so an empty result means the decoder reported nothing.
QStringList RecebeDump(const QList<QByteArray>& Blocos, TRPabx& pabx, TRProgramacoes& edicao,
                       TProgressoRecebimento& progresso)
{
    QStringList problemas;
    TDecodificadorDump::Ganchos ganchos;
    ganchos.erro = [&](int c, const QString& d) { problemas << QString::number(c) + QLatin1Char(' ') + d; };
    ganchos.rastro = [&](const QString& m) { problemas << m; };
    TDecodificadorDump decodificador(pabx, edicao, progresso, ganchos);
    for (const QByteArray& bloco : Blocos)
        decodificador.RecebeProgramacoes(QuadroCurto(0x91, bloco));
    return problemas;
}

QByteArray Quadro(quint8 opcode, const char* payloadHex)
{
    return QuadroCurto(opcode, QByteArray::fromHex(payloadHex));
}

namespace {

// Draws from the caller's generator by reference, so that generator must outlive it and several
// Sorteio objects share one sequence.
class Sorteio {
public:
    explicit Sorteio(std::mt19937& a) : a_(a) {}
    // Both ends are included: entre(0, 3) yields 0, 1, 2 or 3.
    int entre(int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(a_); }
    quint8 byte() { return static_cast<quint8>(entre(0, 255)); }
    quint16 palavra() { return static_cast<quint16>(entre(0, 0xFFFF)); }
    quint8 flag() { return static_cast<quint8>(entre(0, 1)); }
    // Raw 32-bit output reinterpreted as signed, so negative values occur.
    qint32 inteiro() { return static_cast<qint32>(a_()); }
    QString digitos(int maximo)
    {
        // Twelve dial characters; entre(0, 11) picks among them and never reaches the terminator.
        static const char kDial[] = "0123456789*#";
        QString t;
        // The length can be 0, so empty strings are drawn too.
        const int n = entre(0, maximo);
        for (int i = 0; i < n; ++i)
            t.append(QLatin1Char(kDial[entre(0, 11)]));
        return t;
    }
    QString texto(int maximo)
    {
        // Windows-1252 text, '=' and brackets included; never a line break.
        static const QString kLetras = QStringLiteral("abcXYZ 019=[]-_.áçÃõÉ€ªº");
        QString t;
        const int n = entre(0, maximo);
        for (int i = 0; i < n; ++i)
            t.append(kLetras[entre(0, static_cast<int>(kLetras.size()) - 1)]);
        return t;
    }
    template <class A>
    void flags(A& a)
    {
        for (auto& v : a)
            v = flag();
    }
    // A queue: some entries, then the end-of-list value.
    template <class A>
    void fila(A& a)
    {
        // The first n slots get values up to 0xEFFF and the rest get FimFila; when n equals the
        // size, no end marker is written.
        const int n = entre(0, static_cast<int>(a.size()));
        for (int i = 0; i < static_cast<int>(a.size()); ++i)
            a[i] = i < n ? static_cast<quint16>(entre(0, 0xEFFF)) : Pabx::FimFila;
    }

private:
    std::mt19937& a_;
};

// False for models 0x10 to 0x17, 0x20 and 0x24 to 0x26; only the other models get random board
// counts.
bool modeloDePlacas(quint8 modelo)
{
    return !((modelo >= 0x10 && modelo <= 0x17) || modelo == 0x20 || modelo == 0x24 || modelo == 0x25
             || modelo == 0x26);
}

// Randomizes one extension's dump fields within the encodings the PBX uses, keeping fields that
// depend on each other consistent.
void alteraRamalDoDump(TRRamal& r, const TRPabx& pabx, Sorteio& s)
{
    // Only these four forwarding kinds are drawn.
    const int desvios[] = {0x00, 0x10, 0x30, 0xF0};
    r.fbTipoDesvio = static_cast<quint8>(desvios[s.entre(0, 3)]);
    r.fwRamal = static_cast<quint16>(s.entre(0, 0x0FFF));
    quint8* bits[] = {&r.fbBloqueado, &r.fbPorteiro, &r.fbInterna, &r.fbRecebeExterna, &r.fbEmergencia,
                      &r.fbLocal, &r.fbDdd, &r.fbDdi, &r.fbBloqueadoN, &r.fbPorteiroN, &r.fbInternaN,
                      &r.fbRecebeExternaN, &r.fbEmergenciaN, &r.fbLocalN, &r.fbDddN, &r.fbDdiN, &r.fbCobrar,
                      &r.fbCelular, &r.fbRotaExecutiva, &r.fbBloqueioPrefixoPadrao, &r.fbBloqueioPrefixoProg,
                      &r.fbFax, &r.fbModem, &r.fbProtecaoDados, &r.fbNoturno, &r.fbNaoPerturbe, &r.fbCadeado,
                      &r.foAlarme, &r.fbInternet, &r.fbBina, &r.fbBinaZumo, &r.foCaptura, &r.foVideo,
                      &r.foDifusao, &r.foVoiceMail, &r.foIntercalacao, &r.foRecebeDifusao, &r.foCaixaPostal,
                      &r.fbBloqueioFechaduras};
    for (quint8* b : bits)
        *b = s.flag();
    // 0 means no sensor, 1 NF and 2 NA, so the two flags are never both set.
    const int sensor = s.entre(0, 2);
    r.fbSensorNF = sensor == 1;
    r.fbSensorNA = sensor == 2;
    // Trunk and group flags are drawn only up to the model's maximum counts.
    for (int n = 0; n < pabx.fbNumMaxTroncos; ++n)
        r.fbTroncos[n] = s.flag();
    for (int n = 0; n < pabx.fbNumMaxGrupos; ++n)
        r.fbGrupos[n] = s.flag();
    r.fwChefeSecretaria = s.palavra();

    // Hot line as the PBX codes it: kind in the high nibble.
    const int nibbles[] = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0xF0};
    const int tipos[] = {2, 1, 3, 4, 5, 6, 7, 8, 9, 0};
    const int k = s.entre(0, 9);
    const int destino = s.entre(0, 0x0FFF);
    r.fwHotLine = static_cast<quint16>(nibbles[k] << 8 | destino);
    r.fbTipoHotLine = static_cast<quint8>(tipos[k]);
    r.fwDestinoHotLine = static_cast<quint16>(destino);
    if (nibbles[k] == 0x20)
        r.fwDestinoHotLine = static_cast<quint16>((destino & 0xFF) + 61);
    else if (nibbles[k] == 0x40)
        r.fwDestinoHotLine = static_cast<quint16>(destino + 1);
    else if (nibbles[k] == 0xF0)
        r.fwDestinoHotLine = 0xFFFF;
    // The second doorman flags are set only for a doorman with hot line kind 0.
    r.fbPorteiroII = r.fbPorteiro && r.fbTipoHotLine == 0;
    r.fbPorteiroIIN = r.fbPorteiroN && r.fbTipoHotLine == 0;

    // With a sensor, this is a delay of 0 to 255; without one, it is a flash of 10*(2..255)-20, so
    // 0 to 2530 in steps of 10, and a draw of 2 gives 0.
    r.fwTempoFlash = static_cast<quint16>(sensor ? s.entre(0, 255) : 10 * s.entre(2, 255) - 20);
    r.fwSenha = s.palavra();
    r.fbCodUsuario = s.byte();
    r.fbCamera = s.byte();
    r.fbTipoToque = static_cast<quint8>(s.entre(0, 10));
    r.fbTipoDespertador = s.byte();
    r.fbHora = s.byte();
    r.fbMin = s.byte();
    r.fsDesvioExterno = s.digitos(20);
    r.fwSenhaFech1 = static_cast<quint16>(s.entre(0, 9999));
    r.fwSenhaFech2 = static_cast<quint16>(s.entre(0, 9999));
}

}

// Fills the fields a dump carries. Extensions are filled only below the drawn fwNumRamais, and
// board counts only for board models.
void AlteraCamposDoDump(TRPabx& pabx, std::mt19937& aleatorio)
{
    Sorteio s(aleatorio);
    TRProgramacoes& p = pabx.Programacoes;
    p.fbPerfil = static_cast<quint8>(s.entre(0, 3));
    pabx.fiVersaoProgramacoes = s.byte();
    pabx.fbVidaUtilE2prom = s.byte();
    pabx.fbUtilProgEspeciais = s.byte();
    pabx.fbUtilMemCompartilhada = s.byte();

    // General settings.
    p.fbNumTroncos = static_cast<quint8>(s.entre(0, Pabx::Troncos));
    // At least one extension, up to the model's maximum.
    p.fwNumRamais = static_cast<quint16>(s.entre(1, pabx.fwNumMaxRamais));
    if (modeloDePlacas(p.fbTipo)) {
        p.fbNumPlacaTcoNormal = static_cast<quint8>(s.entre(0, 3));
        p.fbNumPlacaTcoIdent = static_cast<quint8>(s.entre(0, 3));
        p.fbNumPlacaServicos = static_cast<quint8>(s.entre(0, 2));
        p.fwNumPlacaRal08 = static_cast<quint16>(s.entre(1, 8));
        p.fwNumPlacaRal16 = static_cast<quint16>(s.entre(0, 8));
        p.fwNumPlacaInterfone = static_cast<quint16>(s.entre(0, 2));
    }
    p.fwSenha = s.palavra();
    p.fwAtendedor = s.palavra();
    p.fwAtendedorNoturno = s.palavra();
    p.fwProgramador = s.palavra();
    p.foEfetuadas = s.flag();
    p.foRecebidas = s.flag();
    p.foInternas = s.flag();
    p.foEspeciais = s.flag();
    p.fbMusica = s.byte();
    p.fwTempoLoop = s.palavra();
    p.fwSenhaTco = s.palavra();
    // This is drawn from 0 to 655, and the interface time is a multiple of 10 up to 65530.
    p.fwTempoLigacaoRemota = static_cast<quint16>(s.entre(0, 655));
    p.fbTipoTransbordo = s.byte();
    p.fwTempoInterface = static_cast<quint16>(10 * s.entre(0, 6553));
    p.fwRamalSindico = s.palavra();
    p.fbHoraInicial = s.byte();
    p.fbMinInicial = s.byte();
    p.fbHoraFinal = s.byte();
    p.fbMinFinal = s.byte();
    p.fwFlashExterno = s.palavra();
    p.fbEnlacesExterno = s.byte();

    // IoT and integration.
    p.Rede.ChaveIoTAPI = s.texto(16).remove(QLatin1Char('\0'));
    p.Rede.ContaIoTPaga = s.flag();
    p.Rede.fiErrosIoT = s.byte();
    p.Rede.TokenSituator = s.texto(80);
    p.Rede.ContaSituator = s.texto(16);
    p.Rede.ZonaSituator = s.texto(16);
    for (auto& b : p.Rede.fbIPSituator)
        b = s.byte();
    p.Rede.fwPortaSituator = s.palavra();

    p.fsSigameExterno = s.digitos(26);

    TRAlarme& a = p.Alarme;
    a.foAtiva = s.flag();
    a.fwSenha = s.palavra();
    a.fwTempoRetardo = static_cast<quint16>(s.entre(0, 6553));
    a.fsNumero = s.digitos(20);
    a.foSilencioso = s.flag();
    a.foGeral = s.flag();
    a.foExterno = s.flag();
    a.foAtendedor = s.flag();
    a.foAltaVoz = s.flag();
    a.fwTempoDisparo = s.byte();
    a.foSensorNivelAlto = s.flag();
    a.fbSensibilidade = static_cast<quint8>(s.entre(0, 9));

    // For each trunk, fbTempoTronco is fwTempoTronco / 500, so 1750 gives 3.
    for (TRTronco& t : p.Troncos) {
        quint8* bits[] = {&t.fbBloqueado, &t.fbSainte, &t.fbEntrante, &t.fbMultifrequencial, &t.fbBloqueioCobrar,
                          &t.fbRotaExecutiva, &t.fbIdentificadorChamada, &t.fbAtendimentoAutomatico,
                          &t.fbSensorInversao, &t.foIdentificadorFSK, &t.foEmergia, &t.foLocal, &t.foVC1,
                          &t.foVC23, &t.foDDD, &t.foDDI, &t.foSecretariaElet};
        for (quint8* b : bits)
            *b = s.flag();
        t.fwTempoTronco = s.palavra();
        t.fbTempoTronco = static_cast<quint8>(t.fwTempoTronco / 500);
        s.fila(t.fwFila);
        t.fbTipoToque = static_cast<quint8>(s.entre(0, 10));
    }

    // Numbers go up to 99999999 on 8-digit models and 65535 otherwise. They are drawn straight
    // from the generator, so they take their place in the same sequence.
    const qint64 maiorNumero = pabx.foCom8Digitos ? 99999999 : 65535;
    for (int x = 0; x < p.fwNumRamais; ++x) {
        p.fsNumeracao[x] = QString::number(std::uniform_int_distribution<qint64>(0, maiorNumero)(aleatorio));
        alteraRamalDoDump(p.Ramais[x], pabx, s);
    }

    // Lock times are multiples of 100 up to 25500.
    for (int d = 0; d < Pabx::PorteirosUsados; ++d) {
        TRPorteiro& po = p.Porteiros[d];
        po.fwRamal = s.palavra();
        po.fbFech1 = s.byte();
        po.fbFech2 = s.byte();
        po.fwTempoFech1 = static_cast<quint16>(100 * s.entre(0, 255));
        po.fwTempoFech2 = static_cast<quint16>(100 * s.entre(0, 255));
        po.fbBotoeira = s.byte();
        po.fbBloco = s.byte();
    }

    // Up to five slave numbers of the form digit, dash, number, such as "3-4521".
    p.fwNumRamaisEscravos = static_cast<quint16>(s.entre(0, 5));
    for (int x = 0; x < p.fwNumRamaisEscravos; ++x)
        p.fsNumeracaoEscravos[x]
            = QString::number(s.entre(1, 9)) + QLatin1Char('-') + QString::number(s.entre(0, 99999));

    // Members are drawn only for a group of nonzero type and below its size; every other slot is
    // Pabx::Nenhum.
    for (int g = 0; g < pabx.fbNumMaxGrupos; ++g) {
        TRGrupo& grupo = p.Grupos[g];
        grupo.fbTipo = static_cast<quint8>(s.entre(0, 4));
        grupo.fbTamanho = static_cast<quint8>(s.entre(0, Pabx::MembrosGrupo));
        grupo.fbContador = s.byte();
        for (int l = 0; l < Pabx::MembrosGrupo; ++l)
            grupo.fwRamal[l] = grupo.fbTipo != 0 && l < grupo.fbTamanho ? s.palavra() : Pabx::Nenhum;
    }

    p.fwTempo = s.palavra();
    // This follows fwTempo in steps of 500: 1200 gives 2.
    p.fbToques = static_cast<quint8>(p.fwTempo / 500);
    s.fila(p.fwFila);

    for (int i = 0; i < Pabx::Tabela; ++i) {
        p.fsPrefixos[i] = s.digitos(22);
        p.fsNumerosEspeciais[i] = s.digitos(22);
        p.fwEncARamal[i] = s.palavra();
        p.fsEncANumero[i] = s.digitos(26);
        p.fbCallTipo[i] = s.byte();
        p.fbCallOperadora[i] = s.byte();
        p.fsCallNumero[i] = s.digitos(26);
    }
    // The loop stops one short of Pabx::Tabela; AlteraCamposDoArquivo sets index 249 on its own.
    for (int i = 0; i < Pabx::Tabela - 1; ++i)
        p.fbOperadoraBloqueada[i] = s.byte();
    for (int u = 0; u < Pabx::UsuariosUsados; ++u)
        p.Usuarios[u].fwSenha = s.palavra();
    for (TRAcionamento& ac : p.Acionamentos) {
        ac.fbTipo = s.byte();
        ac.fbHora = s.byte();
        ac.fbMinuto = s.byte();
        ac.fbTempo = s.byte();
    }

    p.fbNumPlacaVoz = s.byte();
    p.fbNumPlacaInversao = s.byte();
    p.fbNumPlacas = static_cast<quint8>(s.entre(0, 10));
    // Four cameras per board, capped at CamerasUsadas, so 3 boards give 12.
    p.fbNumCameras = static_cast<quint8>(std::min(4 * p.fbNumPlacas, Pabx::CamerasUsadas));
    p.fbNumSaidas = s.byte();
    p.fbTempoChaveamento = static_cast<quint16>(s.entre(0, 655));
    p.fbTempoAmostragem = static_cast<quint16>(s.entre(0, 655));
    p.fbTempoMinimo = static_cast<quint16>(s.entre(0, 655));
    // This covers indices 0 to 20, 21 entries in all.
    for (int c = 0; c <= 20; ++c)
        p.foCameraAtiva[c] = s.flag();
    p.fbNumPlacaExtEnlaces = s.byte();

    p.fbOpPadrao = s.byte();
    p.fbOpDDD = s.byte();
    p.fbOpDDDReduzido = s.byte();
    p.fbOpVC23 = s.byte();
    p.fbOpDDI = s.byte();
    p.fbCdDDD = s.byte();

    p.fbVolumeToque = s.byte();
    p.fbAcionamento = s.byte();
    for (TRHorario& h : p.Horarios) {
        h.fbTipo = s.byte();
        h.fbInicialHora = s.byte();
        h.fbInicialMin = s.byte();
        h.fbFinalHora = s.byte();
        h.fbFinalMin = s.byte();
    }

    p.fbSecretariaEletronica = s.byte();
    p.fbNumToquesSecretaria = s.byte();
    p.fbCaixaPostal = s.byte();
    p.fbNumToquesCaixaPostal = s.byte();
    p.foUnificarSecretariaCaixa = s.flag();
    p.foAltaVozSecretaria = s.flag();

    TRRede& r = p.Rede;
    r.fbRedeAtiva = s.byte();
    r.fbRedeDHCP = s.byte();
    r.fwPortaUDP = s.palavra();
    r.fwPortaTCP = s.palavra();
    r.fwPortaHTTP = s.palavra();
    for (auto* ip : {&r.fbIPRede, &r.fbNetMask, &r.fbGateWay, &r.fbIPDHCP, &r.fbLogServer})
        for (auto& b : *ip)
            b = s.byte();
    for (auto& b : r.fbMACAddress)
        b = s.byte();

    for (auto& v : p.fwProgsEspeciais98)
        v = s.byte();
    s.flags(p.foProgsEspeciais);
    // foAtiva mirrors entry 30 of the special programmings.
    p.foAtiva = p.foProgsEspeciais[30];
}

// Fills a whole record as a file would hold it. Because the dump step runs in the middle and
// shares the generator, moving any draw changes every value after it for a given seed.
void AlteraCamposDoArquivo(TRPabx& pabx, std::mt19937& aleatorio)
{
    Sorteio s(aleatorio);
    // Dates fall within 15000 days after 1995-01-01, with a time of day between 0 and 86399
    // seconds.
    auto data = [&] {
        const QDate d = QDate(1995, 1, 1).addDays(s.entre(0, 15000));
        return DataHora::DeDataHora(d, QTime(0, 0).addSecs(s.entre(0, 86399)));
    };
    pabx.fsDescricao = s.texto(39);
    pabx.fbTroncos = s.byte();
    pabx.fiRamais = s.inteiro();
    pabx.fbNumMaxRamaisGrupos = static_cast<quint8>(s.entre(0, 12));
    pabx.fbVidaUtilE2prom = s.byte();
    pabx.fbUtilProgEspeciais = s.byte();
    pabx.fbUtilMemCompartilhada = s.byte();
    pabx.fiVersaoProgramacoes = s.inteiro();
    pabx.fiBuildSoftware = s.inteiro();
    pabx.fsComentario = s.texto(114);
    for (auto& b : pabx.fbVersao_software)
        b = s.byte();
    for (auto& t : pabx.fsVersaoHardware)
        t = s.texto(12);
    s.flags(pabx.fbAcessorios);
    for (double& d : pabx.fdDatas)
        d = data();
    for (TRCliente* c : {&pabx.Cliente, &pabx.Vendedor}) {
        c->fiCodigo = s.inteiro();
        c->fbTipo = s.byte();
        c->fsNome = s.texto(44);
        c->fsEndereco = s.texto(62);
        c->fsCidade = s.texto(29);
        c->fsCep = s.texto(8);
        c->fsCPF_CGC = s.texto(12);
        c->fsRg = s.texto(10);
        for (auto& f : c->fsFone)
            f = s.texto(11);
        c->fsEmail = s.texto(51);
        c->fsObservacoes = s.texto(175);
    }

    // The programmings: the dump's fields, then what only the file keeps.
    AlteraCamposDoDump(pabx, aleatorio);
    TRProgramacoes& p = pabx.Programacoes;
    p.fwVersao = s.palavra();
    p.fbNumCentral = s.byte();
    p.fbNRamaisIntalados = s.palavra();
    p.fbBilhetagem = s.byte();
    p.fbInicioFaixaTco = s.byte();
    p.fbFimFaixaTco = s.byte();
    p.fwInicioFaixaRal = s.palavra();
    p.fwFimFaixaRal = s.palavra();
    p.foProgramandoFaixa = s.flag();
    p.foMostrandoFaixa = s.flag();
    p.fsAlertaSilencioso = s.texto(25);
    p.fwChecksum = s.palavra();
    for (auto& v : p.fwQor)
        v = s.palavra();
    for (auto& v : p.fbOperChamadas)
        v = s.byte();
    // This entry is left out of the dump loop, which stops one short of the table.
    p.fbOperadoraBloqueada[249] = s.byte();
    for (int t = 0; t < Pabx::Troncos; ++t) {
        p.Troncos[t].fsDescricao = s.texto(64);
        p.Troncos[t].fsNumeroLinha = s.texto(20);
    }
    // Extensions from fwNumRamais upward get their dump fields here, since the dump step skipped
    // them. For every extension, fwRamal, the trunk and group flags and the numbering are then
    // drawn again, over the dump values; the numbering becomes text of up to 8 characters.
    for (int x = 0; x < Pabx::Ramais; ++x) {
        TRRamal& r = p.Ramais[x];
        if (x >= p.fwNumRamais)
            alteraRamalDoDump(r, pabx, s);
        r.fsDescricao = s.texto(32);
        r.fsNomeUsuario = s.texto(20);
        r.fbTipoCatRamal = s.byte();
        r.fbQor = s.flag();
        r.fwRamal = s.palavra();
        for (auto& v : r.fbSubRotas)
            v = s.byte();
        s.flags(r.fbTroncos);
        s.flags(r.fbGrupos);
        p.fsNumeracao[x] = s.texto(8);
    }
    for (int g = 0; g < Pabx::GruposUsados; ++g)
        p.Grupos[g].fsDescricao = s.texto(64);
    for (auto& v : p.fwRamal)
        v = s.palavra();
    for (auto& v : p.fbTroncos)
        v = s.byte();
    p.foGeral = s.flag();
    for (int c = 0; c < Pabx::CamerasUsadas; ++c) {
        p.fsDescricaoCamera[c] = s.texto(40);
        p.foCameraAtiva[c] = s.flag();
    }
    // This draw replaces the camera count capped in the dump step.
    p.fbNumCameras = static_cast<quint8>(s.entre(0, 40));
    p.foNoturno = s.flag();
    p.fbTipoNoturno = s.byte();
    for (int u = 0; u < Pabx::UsuariosUsados; ++u) {
        p.Usuarios[u].fbCodigo = s.byte();
        p.Usuarios[u].fsNome = s.texto(50);
    }
    for (int d = 0; d < Pabx::PorteirosUsados; ++d) {
        TRDisplayLCD& lcd = p.Porteiros[d].Display;
        lcd.fsDisplayLinha1 = s.texto(30);
        lcd.fsDisplayLinha2 = s.texto(30);
        for (int i = 0; i < Pabx::DisplayTextosUsados; ++i) {
            lcd.fsDisplayNumeros[i] = s.texto(10);
            lcd.fsDisplayNomes[i] = s.texto(20);
        }
    }
    for (auto& h : p.Horarios)
        h.fbTipo = s.byte();
    for (TRProgsTagRFID& tag : p.Tags) {
        tag.Nome = s.texto(32);
        tag.Apto = s.inteiro();
        tag.Senha = s.inteiro();
        tag.Tag = s.inteiro();
        tag.Permissao = s.inteiro();
        tag.Ativa = s.flag();
    }
}

// Both records are rendered as file text, decoded from Windows-1252 and compared line by line up
// to the shorter length. Each differing line is prefixed with the last section header seen in a,
// and the report stops at 20 lines. Then the fields outside the file are checked. An empty result
// means nothing differing was found.
QString Diferencas(const TRPabx& a, const TRPabx& b)
{
    TArquivoPabx arquivo;
    const QStringList la = DeWindows1252(arquivo.Texto(a)).split(QStringLiteral("\r\n"));
    const QStringList lb = DeWindows1252(arquivo.Texto(b)).split(QStringLiteral("\r\n"));
    QStringList saida;
    QString secao;
    for (qsizetype i = 0; i < std::min(la.size(), lb.size()) && saida.size() < 20; ++i) {
        if (la[i].startsWith(QLatin1Char('[')))
            secao = la[i];
        if (la[i] != lb[i])
            saida << secao + QLatin1Char(' ') + la[i] + QStringLiteral(" | ") + lb[i];
    }
    // b's copy receives a's out-of-file fields; if it then differs from b, those fields differ
    // between a and b.
    auto copia = std::make_unique<TRPabx>(b);
    CopiaCamposForaDoArquivo(a, *copia);
    if (!(*copia == b)) {
        const TRProgramacoes& pa = a.Programacoes;
        const TRProgramacoes& pb = b.Programacoes;
        // Only these groups are named; a difference in the other copied fields, such as tag status
        // or the extra slots, shows in the copy comparison but adds no line.
        if (a.fiNumeracaoMax != b.fiNumeracaoMax) saida << QStringLiteral("fiNumeracaoMax");
        if (!(a.EstadoTerminal == b.EstadoTerminal)) saida << QStringLiteral("EstadoTerminal");
        for (int t = 0; t < Pabx::Troncos; ++t)
            if (pa.Troncos[t].fwTempoTronco != pb.Troncos[t].fwTempoTronco || pa.Troncos[t].fbTempoTronco != pb.Troncos[t].fbTempoTronco
                || pa.Troncos[t].fwReservado != pb.Troncos[t].fwReservado)
                saida << QStringLiteral("tronco %1 tempo/reservado").arg(t);
        if (pa.fwNumRamaisEscravos != pb.fwNumRamaisEscravos) saida << QStringLiteral("fwNumRamaisEscravos");
        if (pa.fsNumeracaoEscravos != pb.fsNumeracaoEscravos) saida << QStringLiteral("fsNumeracaoEscravos");
        if (pa.Rede.fiErrosIoT != pb.Rede.fiErrosIoT || pa.Rede.fbIPDHCP != pb.Rede.fbIPDHCP
            || pa.Rede.fbMACAddress != pb.Rede.fbMACAddress)
            saida << QStringLiteral("rede fora do arquivo");
        if (pa.fdDataPabx != pb.fdDataPabx || pa.fdDiferencaRelogio != pb.fdDiferencaRelogio
            || pa.fdMomentoRelogio != pb.fdMomentoRelogio)
            saida << QStringLiteral("relogio");
    }
    return saida.join(QLatin1Char('\n'));
}

// Copies the fields that Diferencas treats as outside the file text, so a record read back from a
// file can be compared whole with its source.
void CopiaCamposForaDoArquivo(const TRPabx& origem, TRPabx& destino)
{
    const TRProgramacoes& o = origem.Programacoes;
    TRProgramacoes& d = destino.Programacoes;
    destino.fiNumeracaoMax = origem.fiNumeracaoMax;
    destino.EstadoTerminal = origem.EstadoTerminal;
    for (int t = 0; t < Pabx::Troncos; ++t) {
        d.Troncos[t].fwTempoTronco = o.Troncos[t].fwTempoTronco;
        d.Troncos[t].fbTempoTronco = o.Troncos[t].fbTempoTronco;
        d.Troncos[t].fwReservado = o.Troncos[t].fwReservado;
    }
    d.fwNumRamaisEscravos = o.fwNumRamaisEscravos;
    d.fsNumeracaoEscravos = o.fsNumeracaoEscravos;
    d.Rede.fiErrosIoT = o.Rede.fiErrosIoT;
    d.Rede.fbIPDHCP = o.Rede.fbIPDHCP;
    d.Rede.fbMACAddress = o.Rede.fbMACAddress;
    d.fdDataPabx = o.fdDataPabx;
    d.fdDiferencaRelogio = o.fdDiferencaRelogio;
    d.fdMomentoRelogio = o.fdMomentoRelogio;
    for (int i = 0; i < Pabx::Tags; ++i)
        d.Tags[i].Status = o.Tags[i].Status;
    // Each of these copies the one element at index GruposUsados, CamerasUsadas, UsuariosUsados or
    // PorteirosUsados, just past the range the randomizers fill.
    d.Grupos[Pabx::GruposUsados] = o.Grupos[Pabx::GruposUsados];
    d.fsDescricaoCamera[Pabx::CamerasUsadas] = o.fsDescricaoCamera[Pabx::CamerasUsadas];
    d.foCameraAtiva[Pabx::CamerasUsadas] = o.foCameraAtiva[Pabx::CamerasUsadas];
    d.Usuarios[Pabx::UsuariosUsados] = o.Usuarios[Pabx::UsuariosUsados];
    d.Porteiros[Pabx::PorteirosUsados] = o.Porteiros[Pabx::PorteirosUsados];
    for (int p = 0; p < Pabx::PorteirosUsados; ++p) {
        // Display text slot 20 of each used doorman is copied the same way.
        d.Porteiros[p].Display.fsDisplayNumeros[20] = o.Porteiros[p].Display.fsDisplayNumeros[20];
        d.Porteiros[p].Display.fsDisplayNomes[20] = o.Porteiros[p].Display.fsDisplayNomes[20];
    }
    for (int a = 0; a < Pabx::Acionamentos; ++a)
        d.Acionamentos[a].fbReservado = o.Acionamentos[a].fbReservado;
}

}
