/*
 * Reads and writes a PBX programming as ".pax" text: "[SECTION]" headers and "key=value" lines
 * ending in CR LF, in a single-byte encoding. One Percurso walk over TRPabx drives both
 * directions. Writing appends keys and values to texto_. Reading ignores the keys and takes each
 * value from the next line after a header it finds, so the order of the walk, not the key names,
 * ties a line to its field. Reading splits the text into views held in Linhas over textoLido_,
 * indexes the headers in secoes_ and takes the version from the line after [PABX]. It then walks
 * into a fresh record and copies it to the caller only when no section was missing. The version
 * number decides which later fields and sections the walk includes.
 */
#include "pbx/ArquivoPabx.h"

#include "platform/VekError.h"
#include "pbx/Codificacao.h"
#include "pbx/DataHora.h"
#include "pbx/GravacaoArquivo.h"
#include "pbx/ModeloPabx.h"

#include <QFile>
#include <charconv>
#include <memory>
#include <utility>

// Texto passes this through VersaoArquivo, so it decides which version-gated fields and sections
// the writer emits; it is also the written Versao_VEK value.
const QString TArquivoPabx::VersaoVek = QStringLiteral("4.3.1-Beta");

namespace {

// Larger than any programming file; a bigger one is not read into memory.
constexpr qint64 kTamanhoMaximo = 64 * 1024 * 1024;

// Every repeated section and array is written whole, whatever the model.
constexpr int kFilaTronco = Pabx::Transbordos;

// Whether a line "[PABX]" (any case) can be there at all: anything else is
// no ".pax" text and is not turned into lines.
bool temSecaoPabx(QByteArrayView conteudo)
{
    // The match need not start a line: any '[' followed by these six characters, in any case,
    // counts.
    static const QByteArray secao("[pabx]");
    // The loop stops once fewer than six bytes follow a '[', so qstrnicmp never reads past the
    // end.
    for (qsizetype i = conteudo.indexOf('['); i >= 0 && i + secao.size() <= conteudo.size();
         i = conteudo.indexOf('[', i + 1)) {
        if (qstrnicmp(conteudo.data() + i, secao.constData(), secao.size()) == 0)
            return true;
    }
    return false;
}

// The lines refer to the text's characters, not copies of them: the text
// must live as long as they do.
QStringList separaLinhas(const QString& texto)
{
    // As a string list loads a file: CR LF, CR or LF end a line; a last line
    // without an end still counts.
    QStringList linhas;
    // A ".pax" is some ninety thousand lines: the list grows once.
    linhas.reserve(texto.count(QLatin1Char('\n')) + 1);
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A view into texto, with no copy of the characters.
            linhas.append(QString::fromRawData(texto.constData() + inicio, i - inicio));
            // CR LF counts as one line end, so "a\r\nb" gives "a" and "b", not "a", "" and "b".
            if (c == QLatin1Char('\r') && i + 1 < n && texto[i + 1] == QLatin1Char('\n'))
                ++i;
            inicio = i + 1;
        }
    }
    // A text that ends in a line end adds no empty last line: "a\r\n" gives one line.
    if (inicio < n)
        linhas.append(QString::fromRawData(texto.constData() + inicio, n - inicio));
    return linhas;
}

double leData(const QString& valor)
{
    // The file's dates are day first; the time may be missing (midnight).
    const QString texto = valor.trimmed();
    const qsizetype espaco = texto.indexOf(QLatin1Char(' '));
    const QString parteData = espaco < 0 ? texto : texto.left(espaco);
    const QString parteHora = espaco < 0 ? QString() : texto.mid(espaco + 1).trimmed();
    // One- or two-digit day and month both parse with this format.
    const QDate data = QDate::fromString(parteData, QStringLiteral("d/M/yyyy"));
    if (!data.isValid())
        return 0.0;
    QTime hora(0, 0);
    if (!parteHora.isEmpty()) {
        // Seconds are optional: "H:m:s" is tried first, then "H:m".
        hora = QTime::fromString(parteHora, QStringLiteral("H:m:s"));
        if (!hora.isValid())
            hora = QTime::fromString(parteHora, QStringLiteral("H:m"));
        if (!hora.isValid())
            return 0.0;
    }
    // The same double form that GravaDataHora takes apart with DataHora::Data and DataHora::Hora.
    return DataHora::DeDataHora(data, hora);
}

}

// ------------------------------------------------------------- the order

// One walk over the record in file order, writing or reading; the writer and
// the reader can therefore never disagree on the order.
class TArquivoPabx::Percurso {
public:
    // leitura picks the direction; versao gates the fields added in later file formats.
    Percurso(TArquivoPabx& arquivo, bool leitura, int versao)
        : a_(arquivo), leitura_(leitura), v_(versao)
    {
    }

    // Set when a required header is missing on read. percorre returns there, so the fields after
    // that point keep the fresh record's defaults.
    bool danificado() const { return danificado_; }
    int v() const { return v_; }
    // The model code as the file wrote it, before it is cut to a byte.
    int modeloLido() const { return modeloLido_; }

    // False when the reader does not find the section: the file is damaged
    // and nothing more is read.
    bool secao(QLatin1StringView nome)
    {
        // The writer writes the header as given, e.g. "[PABX]".
        if (!leitura_) {
            a_.gravaLinha(nome);
            return true;
        }
        // The reader puts LinhaAtual on the header. Every value read first advances LinhaAtual, so
        // the first value comes from the line after the header.
        const int linha = a_.procuraLinha(QString(nome));
        if (linha < 0) {
            danificado_ = true;
            return false;
        }
        // Sections are found by name, so their order in a file being read does not matter; the
        // fields inside a section are found by position only.
        a_.LinhaAtual = linha;
        return true;
    }
    // Element i of a repeated section: the reader finds the first header and
    // then steps over each next header without checking it.
    bool elemento(QLatin1StringView nome, int i)
    {
        if (!leitura_) {
            // With nome "TRONCO" and i 3 this writes "[TRONCO3]".
            a_.texto_.append('[').append(nome.data(), nome.size());
            a_.gravaNumero(i);
            a_.texto_.append("]\r\n");
            return true;
        }
        // Only the "...0]" header is searched. Each later header must come right after the
        // previous element's last value line, with each element holding exactly the lines the walk
        // expects; one extra or missing line shifts every value after it.
        if (i == 0) {
            const QByteArray cabecalho = '[' + QByteArrayView(nome.data(), nome.size()).toByteArray() + "0]";
            return secao(QLatin1StringView(cabecalho));
        }
        // This lands on the next header line, which the following value read steps past with its
        // own increment.
        ++a_.LinhaAtual;
        return true;
    }

    // Past the last line every value reads as missing, and the record being
    // read starts empty: the line is only counted.
    bool alemDoFim()
    {
        // Never true for the writer. For the reader it is true once no line follows the current
        // one; counting the line keeps LinhaAtual moving in step, and the field keeps its default.
        if (!leitura_ || a_.LinhaAtual + 1 < a_.Linhas.size())
            return false;
        ++a_.LinhaAtual;
        return true;
    }

    template <int N>
    void T(const Chave& chave, ShortString<N>& campo)
    {
        if (alemDoFim())
            return;
        if (leitura_)
            campo = a_.LeTexto({});
        else
            a_.GravaTexto(chave, campo.texto());
    }
    void T(const Chave& chave, QString& campo, int maximo = -1)
    {
        if (alemDoFim())
            return;
        if (leitura_)
            campo = maximo < 0 ? a_.LeTexto({}) : a_.LeTexto({}).left(maximo);
        else
            a_.GravaTexto(chave, campo);
    }
    template <class C>
    void I(const Chave& chave, C& campo)
    {
        if (alemDoFim())
            return;
        if (leitura_)
            campo = static_cast<C>(a_.LeInteiro({}));
        else
            a_.GravaInteiro(chave, campo);
    }
    void B(const Chave& chave, quint8& campo)
    {
        if (alemDoFim())
            return;
        if (leitura_)
            campo = a_.LeBooleano({}) ? 1 : 0;
        else
            a_.GravaBooleano(chave, campo != 0);
    }
    void D(const Chave& chave, double& campo)
    {
        if (alemDoFim())
            return;
        if (leitura_)
            campo = a_.LeDataHora({});
        else
            a_.GravaDataHora(chave, campo);
    }
    // The key of an array element: the name followed by the index.
    static Chave chave(QLatin1StringView nome, int i, QLatin1StringView sufixo = {}) { return {nome, i, sufixo}; }
    // The bounds are inclusive: de 0 and ate 3 walk four elements, keyed like "fsFone0" to
    // "fsFone3".
    template <class A>
    void TN(QLatin1StringView nome, A& campos, int de, int ate)
    {
        for (int i = de; i <= ate; ++i)
            T(chave(nome, i), campos[i]);
    }
    template <class A>
    void IN(QLatin1StringView nome, A& campos, int de, int ate)
    {
        for (int i = de; i <= ate; ++i)
            I(chave(nome, i), campos[i]);
    }
    template <class A>
    void BN(QLatin1StringView nome, A& campos, int de, int ate)
    {
        for (int i = de; i <= ate; ++i)
            B(chave(nome, i), campos[i]);
    }

    void percorre(TRPabx& p);

private:
    void cliente(TRCliente& c);
    void progs(TRProgramacoes& p);
    void tronco(TRTronco& t);
    void ramal(TRRamal& r);

    // The file whose output buffer (writing) or line cursor (reading) the walk uses.
    TArquivoPabx& a_;
    bool leitura_;
    int v_;
    bool danificado_ = false;
    // -1 until progs has read the model.
    int modeloLido_ = -1;
};

// Every key in the walk is a Latin-1 literal wrapped in a view, with no copy.
#define K(nome) QLatin1StringView(nome)

void TArquivoPabx::Percurso::percorre(TRPabx& p)
{
    TRProgramacoes& g = p.Programacoes;

    // Without a [PABX] header nothing at all is read.
    if (!secao(K("[PABX]")))
        return;
    // The writer always writes VersaoVek here, whatever the record holds. The reader reads into
    // this local and drops it, because LeConteudo took the version from this same line before the
    // walk began.
    QString versao = TArquivoPabx::VersaoVek;
    T(K("Versao_VEK"), versao);
    T(K("fsDescricao"), p.fsDescricao);
    I(K("fbTroncos"), p.fbTroncos);
    I(K("fiRamais"), p.fiRamais);
    I(K("fbNumMaxTroncos"), p.fbNumMaxTroncos);
    I(K("fwNumMaxRamais"), p.fwNumMaxRamais);
    I(K("fbNumMaxGrupos"), p.fbNumMaxGrupos);
    I(K("fbNumMaxRamaisGrupos"), p.fbNumMaxRamaisGrupos);
    I(K("fbNumMaxTransbordos"), p.fbNumMaxTransbordos);
    I(K("fwNumeracaoIni"), p.fwNumeracaoIni);
    I(K("fbNumMaxRetencoes"), p.fbNumMaxRetencoes);
    I(K("fbNumMaxDigitos"), p.fbNumMaxDigitos);
    I(K("fbNumMaxNumEsp"), p.fbNumMaxNumEsp);
    I(K("fbVidaUtilE2prom"), p.fbVidaUtilE2prom);
    I(K("fbUtilProgEspeciais"), p.fbUtilProgEspeciais);
    I(K("fbUtilMemCompartilhada"), p.fbUtilMemCompartilhada);
    T(K("fsVersaoSoftware"), p.fsVersaoSoftware);
    I(K("fiVersaoProgramacoes"), p.fiVersaoProgramacoes);
    I(K("fiBuildSoftware"), p.fiBuildSoftware);
    T(K("fsComentario"), p.fsComentario);
    IN(K("fbVersao_software"), p.fbVersao_software, 0, 3);
    TN(K("fsVersaoHardware"), p.fsVersaoHardware, 0, 3);
    BN(K("fbAcessorios"), p.fbAcessorios, 0, 7);
    // The four dates, keyed "fdDatas0" to "fdDatas3".
    for (int i = 0; i <= 3; ++i)
        D(chave(K("fdDatas"), i), p.fdDatas[i]);
    // Only files of version 390 and later have this line; in an older file the read would take the
    // next line's value instead.
    if (v_ >= 390)
        B(K("foCom8Digitos"), p.foCom8Digitos);

    if (!secao(K("[PABX-Cliente]")))
        return;
    // The customer and the seller share one layout, written through cliente().
    cliente(p.Cliente);
    if (!secao(K("[PABX-Vendedor]")))
        return;
    cliente(p.Vendedor);

    if (!secao(K("[PROGS]")))
        return;
    progs(g);

    // Every trunk element is walked. A missing "[TRONCO0]" marks the file damaged, but the later
    // headers are not checked.
    for (int t = 0; t < Pabx::Troncos; ++t) {
        if (!elemento(K("TRONCO"), t))
            return;
        tronco(g.Troncos[t]);
    }
    for (int x = 0; x < Pabx::Ramais; ++x) {
        if (!elemento(K("RAMAL"), x))
            return;
        ramal(g.Ramais[x]);
    }
    // The used groups are walked whatever the model, as kFilaTronco's comment says for every
    // repeated section.
    for (int n = 0; n < Pabx::GruposUsados; ++n) {
        if (!elemento(K("GRUPO"), n))
            return;
        TRGrupo& grupo = g.Grupos[n];
        T(K("fsDescricao"), grupo.fsDescricao);
        I(K("fbTipo"), grupo.fbTipo);
        I(K("fbTamanho"), grupo.fbTamanho);
        I(K("fbContador"), grupo.fbContador);
        IN(K("fwRamal"), grupo.fwRamal, 0, Pabx::MembrosGrupo - 1);
    }
    for (int n = 0; n < Pabx::Acionamentos; ++n) {
        if (!elemento(K("ACIONAMENTO"), n))
            return;
        TRAcionamento& ac = g.Acionamentos[n];
        I(K("fbTipo"), ac.fbTipo);
        I(K("fbHora"), ac.fbHora);
        I(K("fbMinuto"), ac.fbMinuto);
        I(K("fbTempo"), ac.fbTempo);
    }

    if (!secao(K("[ROTAS_INTELIGENTES]")))
        return;
    B(K("foAtiva"), g.foAtiva);
    I(K("fbOpPadrao"), g.fbOpPadrao);
    I(K("fbOpDDD"), g.fbOpDDD);
    I(K("fbOpDDDReduzido"), g.fbOpDDDReduzido);
    I(K("fbOpVC23"), g.fbOpVC23);
    I(K("fbOpDDI"), g.fbOpDDI);
    I(K("fbCdDDD"), g.fbCdDDD);

    if (!secao(K("[ALARME]")))
        return;
    TRAlarme& al = g.Alarme;
    B(K("foAtiva"), al.foAtiva);
    I(K("fwSenha"), al.fwSenha);
    B(K("foSilencioso"), al.foSilencioso);
    B(K("foGeral"), al.foGeral);
    B(K("foExterno"), al.foExterno);
    B(K("foAtendedor"), al.foAtendedor);
    B(K("foAltaVoz"), al.foAltaVoz);
    T(K("fsNumero"), al.fsNumero);
    I(K("fwTempoRetardo"), al.fwTempoRetardo);
    I(K("fwTempoDisparo"), al.fwTempoDisparo);
    I(K("fbSensibilidade"), al.fbSensibilidade);
    B(K("foSensorNivelAlto"), al.foSensorNivelAlto);

    if (!secao(K("[INTERFONE]")))
        return;
    I(K("fbVolumeToque"), g.fbVolumeToque);
    I(K("fbAcionamento"), g.fbAcionamento);
    // No header per schedule: the five values of each one follow each other inside [INTERFONE].
    for (TRHorario& h : g.Horarios) {
        I(K("fbTipo"), h.fbTipo);
        I(K("fbInicialHora"), h.fbInicialHora);
        I(K("fbInicialMin"), h.fbInicialMin);
        I(K("fbFinalHora"), h.fbFinalHora);
        I(K("fbFinalMin"), h.fbFinalMin);
    }

    for (int u = 0; u < Pabx::UsuariosUsados; ++u) {
        if (!elemento(K("USUARIO"), u))
            return;
        TRUsuarioPabx& us = g.Usuarios[u];
        I(K("fwSenha"), us.fwSenha);
        I(K("fbCodigo"), us.fbCodigo);
        T(K("fsNome"), us.fsNome);
    }

    for (int d = 0; d < Pabx::PorteirosUsados; ++d) {
        if (!elemento(K("PORTEIRO"), d))
            return;
        TRPorteiro& po = g.Porteiros[d];
        I(K("fbBloco"), po.fbBloco);
        I(K("fwRamal"), po.fwRamal);
        I(K("fbFech1"), po.fbFech1);
        I(K("fbFech2"), po.fbFech2);
        I(K("fbBotoeira"), po.fbBotoeira);
        I(K("fwTempoFech1"), po.fwTempoFech1);
        I(K("fwTempoFech2"), po.fwTempoFech2);
        // The display texts exist only from version 340; in older files each porter ends at
        // fwTempoFech2.
        if (v_ >= 340) {
            T(K("fsDisplayLinha1"), po.Display.fsDisplayLinha1);
            T(K("fsDisplayLinha2"), po.Display.fsDisplayLinha2);
            for (int i = 0; i < Pabx::DisplayTextosUsados; ++i) {
                T(chave(K("fsDisplayNumeros"), i), po.Display.fsDisplayNumeros[i]);
                T(chave(K("fsDisplayNomes"), i), po.Display.fsDisplayNomes[i]);
            }
        }
    }

    if (!secao(K("[BILHETAGEM]")))
        return;
    B(K("foEfetuadas"), g.foEfetuadas);
    B(K("foRecebidas"), g.foRecebidas);
    B(K("foInternas"), g.foInternas);
    B(K("foEspeciais"), g.foEspeciais);

    if (!secao(K("[VIDEO]")))
        return;
    I(K("fbNumPlacas"), g.fbNumPlacas);
    I(K("fbNumSaidas"), g.fbNumSaidas);
    I(K("fbNumCameras"), g.fbNumCameras);
    I(K("fbTempoChaveamento"), g.fbTempoChaveamento);
    I(K("fbTempoAmostragem"), g.fbTempoAmostragem);
    I(K("fbTempoMinimo"), g.fbTempoMinimo);
    TN(K("fsDescricaoCamera"), g.fsDescricaoCamera, 0, Pabx::CamerasUsadas - 1);
    BN(K("foCameraAtiva"), g.foCameraAtiva, 0, Pabx::CamerasUsadas - 1);

    if (!secao(K("[TRANSBORDO]")))
        return;
    I(K("fwTempo"), g.fwTempo);
    I(K("fbToques"), g.fbToques);
    B(K("foGeral"), g.foGeral);
    IN(K("fwRamal"), g.fwRamal, 0, Pabx::Transbordos - 1);
    IN(K("fwFila"), g.fwFila, 0, Pabx::Transbordos - 1);
    IN(K("fbTroncos"), g.fbTroncos, 0, Pabx::Troncos - 1);

    if (!secao(K("[NOTURNO]")))
        return;
    B(K("foNoturno"), g.foNoturno);
    I(K("fbTipoNoturno"), g.fbTipoNoturno);
    I(K("fbHoraInicial"), g.fbHoraInicial);
    I(K("fbMinInicial"), g.fbMinInicial);
    I(K("fbHoraFinal"), g.fbHoraFinal);
    I(K("fbMinFinal"), g.fbMinFinal);

    // [SDCARD] exists only from version 336. In an older file these fields keep their defaults and
    // the header is not searched, so its absence does not mark the file damaged.
    if (v_ >= 336) {
        if (!secao(K("[SDCARD]")))
            return;
        I(K("fbSecretariaEletronica"), g.fbSecretariaEletronica);
        I(K("fbNumToquesSecretaria"), g.fbNumToquesSecretaria);
        I(K("fbCaixaPostal"), g.fbCaixaPostal);
        I(K("fbNumToquesCaixaPostal"), g.fbNumToquesCaixaPostal);
        B(K("foUnificarSecretariaCaixa"), g.foUnificarSecretariaCaixa);
        if (v_ >= 337)
            B(K("foAltaVozSecretaria"), g.foAltaVozSecretaria);
    }

    if (v_ >= 352) {
        if (!secao(K("[REDE]")))
            return;
        TRRede& r = g.Rede;
        I(K("fbRedeAtiva"), r.fbRedeAtiva);
        I(K("fbRedeDHCP"), r.fbRedeDHCP);
        IN(K("fbIPRede"), r.fbIPRede, 0, 3);
        IN(K("fbGateWay"), r.fbGateWay, 0, 3);
        IN(K("fbNetMask"), r.fbNetMask, 0, 3);
        IN(K("fbLogServer"), r.fbLogServer, 0, 3);
        I(K("fwPortaUDP"), r.fwPortaUDP);
        I(K("fwPortaTCP"), r.fwPortaTCP);
        I(K("fwPortaHTTP"), r.fwPortaHTTP);
    }

    if (v_ >= 337) {
        if (!secao(K("[PROG_ESPECIAIS]")))
            return;
        // From version 352 this walks entries 0-99; from 337 to 351, entries 0-96. Older files
        // kept these flags at the end of [PROGS] instead; see progs.
        BN(K("foProgsEspeciais"), g.foProgsEspeciais, 0, v_ >= 352 ? 99 : 96);
    }
    if (v_ >= 352) {
        if (!secao(K("[PROG_VALORES]")))
            return;
        IN(K("fwProgsEspeciais98"), g.fwProgsEspeciais98, 0, Pabx::ProgsEspeciais98 - 1);
    }

    // These three sections exist only from version 408.
    if (v_ >= 408) {
        if (!secao(K("[TAGS_RFID]")))
            return;
        for (int i = 0; i < Pabx::Tags; ++i) {
            TRProgsTagRFID& tag = g.Tags[i];
            // The keys carry the index between the name and the suffix, e.g. "TagRFID0Nome".
            T(chave(K("TagRFID"), i, K("Nome")), tag.Nome);
            I(chave(K("TagRFID"), i, K("Apto")), tag.Apto);
            I(chave(K("TagRFID"), i, K("Tag")), tag.Tag);
            B(chave(K("TagRFID"), i, K("Ativa")), tag.Ativa);
            I(chave(K("TagRFID"), i, K("Senha")), tag.Senha);
            I(chave(K("TagRFID"), i, K("Permissao")), tag.Permissao);
        }
        if (!secao(K("[CHAVES_IOT]")))
            return;
        // The API key is cut to 16 characters on reading.
        T(K("ChaveIoTAPI"), g.Rede.ChaveIoTAPI, 16);
        B(K("ContaIoTPaga"), g.Rede.ContaIoTPaga);
        if (!secao(K("[SEVENTH_SITUATOR]")))
            return;
        T(K("TokenSituator"), g.Rede.TokenSituator);
        T(K("ContaSituator"), g.Rede.ContaSituator);
        T(K("ZonaSituator"), g.Rede.ZonaSituator);
        IN(K("fbIPSituator"), g.Rede.fbIPSituator, 0, 3);
        I(K("fwPortaSituator"), g.Rede.fwPortaSituator);
    }
}

void TArquivoPabx::Percurso::cliente(TRCliente& c)
{
    I(K("fiCodigo"), c.fiCodigo);
    I(K("fbTipo"), c.fbTipo);
    T(K("fsNome"), c.fsNome);
    T(K("fsEndereco"), c.fsEndereco);
    T(K("fsCidade"), c.fsCidade);
    T(K("fsCep"), c.fsCep);
    T(K("fsCPF_CGC"), c.fsCPF_CGC);
    T(K("fsRg"), c.fsRg);
    T(K("fsEmail"), c.fsEmail);
    T(K("fsObservacoes"), c.fsObservacoes);
    TN(K("fsFone"), c.fsFone, 0, 3);
}

void TArquivoPabx::Percurso::progs(TRProgramacoes& g)
{
    I(K("fbPerfil"), g.fbPerfil);
    I(K("fwVersao"), g.fwVersao);
    if (leitura_) {
        // The model is read into an int, so the whole written value reaches modeloLido_ before the
        // cut to a byte: a written 300 is kept as 300 there but stored as 44.
        int modelo = g.fbTipo;
        I(K("fbTipo"), modelo);
        modeloLido_ = modelo;
        g.fbTipo = static_cast<quint8>(modelo);
    } else {
        // The writer writes the byte itself.
        I(K("fbTipo"), g.fbTipo);
    }
    I(K("fbNumTroncos"), g.fbNumTroncos);
    I(K("fwNumRamais"), g.fwNumRamais);
    I(K("fbNumPlacaTcoNormal"), g.fbNumPlacaTcoNormal);
    I(K("fbNumPlacaTcoIdent"), g.fbNumPlacaTcoIdent);
    I(K("fbNumPlacaServicos"), g.fbNumPlacaServicos);
    I(K("fwNumPlacaRal08"), g.fwNumPlacaRal08);
    I(K("fwNumPlacaRal16"), g.fwNumPlacaRal16);
    I(K("fwNumPlacaInterfone"), g.fwNumPlacaInterfone);
    I(K("fbNumPlacaInversao"), g.fbNumPlacaInversao);
    I(K("fbNumPlacaVoz"), g.fbNumPlacaVoz);
    I(K("fbNumPlacaExtEnlaces"), g.fbNumPlacaExtEnlaces);
    I(K("fbNumCentral"), g.fbNumCentral);
    I(K("fwAtendedor"), g.fwAtendedor);
    I(K("fwAtendedorNoturno"), g.fwAtendedorNoturno);
    I(K("fwProgramador"), g.fwProgramador);
    I(K("fbBilhetagem"), g.fbBilhetagem);
    I(K("fbMusica"), g.fbMusica);
    I(K("fwTempoLoop"), g.fwTempoLoop);
    I(K("fbTipoTransbordo"), g.fbTipoTransbordo);
    I(K("fwSenha"), g.fwSenha);
    I(K("fwSenhaTco"), g.fwSenhaTco);
    I(K("fwTempoLigacaoRemota"), g.fwTempoLigacaoRemota);
    I(K("fwTempoInterface"), g.fwTempoInterface);
    I(K("fbInicioFaixaTco"), g.fbInicioFaixaTco);
    I(K("fbFimFaixaTco"), g.fbFimFaixaTco);
    I(K("fwInicioFaixaRal"), g.fwInicioFaixaRal);
    I(K("fwFimFaixaRal"), g.fwFimFaixaRal);
    B(K("foProgramandoFaixa"), g.foProgramandoFaixa);
    B(K("foMostrandoFaixa"), g.foMostrandoFaixa);
    I(K("fwRamalSindico"), g.fwRamalSindico);
    T(K("fsAlertaSilencioso"), g.fsAlertaSilencioso);
    I(K("fbEnlacesExterno"), g.fbEnlacesExterno);
    I(K("fwFlashExterno"), g.fwFlashExterno);
    T(K("fsSigameExterno"), g.fsSigameExterno);
    I(K("fwChecksum"), g.fwChecksum);
    // A plain key whose trailing 0 is part of the name; no index is added.
    I(K("fbNRamaisIntalados0"), g.fbNRamaisIntalados);
    TN(K("fsNumeracao"), g.fsNumeracao, 0, Pabx::Ramais - 1);
    IN(K("fbOperadoraBloqueada"), g.fbOperadoraBloqueada, 0, Pabx::Tabela - 1);
    TN(K("fsNumerosEspeciais"), g.fsNumerosEspeciais, 0, Pabx::Tabela - 1);
    TN(K("fsPrefixos"), g.fsPrefixos, 0, Pabx::Tabela - 1);
    IN(K("fwQor"), g.fwQor, 0, Pabx::Qor - 1);
    IN(K("fbOperChamadas"), g.fbOperChamadas, 0, Pabx::OperChamadas - 1);
    TN(K("fsEncANumero"), g.fsEncANumero, 0, Pabx::Tabela - 1);
    IN(K("fwEncARamal"), g.fwEncARamal, 0, Pabx::Tabela - 1);
    IN(K("fbCallTipo"), g.fbCallTipo, 0, Pabx::Tabela - 1);
    IN(K("fbCallOperadora"), g.fbCallOperadora, 0, Pabx::Tabela - 1);
    TN(K("fsCallNumero"), g.fsCallNumero, 0, Pabx::Tabela - 1);
    // Before their own section, the special programmings closed this one.
    int antigos = 0;
    // The version decides how many special flags ended this section: 336 gives 85 (entries 0-84),
    // 333-335 give 80, and 310-332 give 68. Any other version leaves antigos at 0, so ate is -1
    // and BN walks nothing.
    if (v_ == 336)
        antigos = 85;
    else if (v_ >= 333 && v_ <= 335)
        antigos = 80;
    else if (v_ >= 310 && v_ <= 332)
        antigos = 68;
    BN(K("foProgsEspeciais"), g.foProgsEspeciais, 0, antigos - 1);
}

void TArquivoPabx::Percurso::tronco(TRTronco& t)
{
    T(K("fsDescricao"), t.fsDescricao);
    T(K("fsNumeroLinha"), t.fsNumeroLinha);
    B(K("fbBloqueado"), t.fbBloqueado);
    B(K("fbSainte"), t.fbSainte);
    B(K("fbEntrante"), t.fbEntrante);
    B(K("fbRotaExecutiva"), t.fbRotaExecutiva);
    B(K("fbMultifrequencial"), t.fbMultifrequencial);
    B(K("fbBloqueioCobrar"), t.fbBloqueioCobrar);
    B(K("fbIdentificadorChamada"), t.fbIdentificadorChamada);
    B(K("fbAtendimentoAutomatico"), t.fbAtendimentoAutomatico);
    B(K("fbSensorInversao"), t.fbSensorInversao);
    B(K("foIdentificadorFSK"), t.foIdentificadorFSK);
    B(K("foEmergia"), t.foEmergia);
    B(K("foLocal"), t.foLocal);
    B(K("foVC1"), t.foVC1);
    B(K("foVC23"), t.foVC23);
    B(K("foDDD"), t.foDDD);
    B(K("foDDI"), t.foDDI);
    I(K("fbTipoToque"), t.fbTipoToque);
    // Always kFilaTronco entries, keyed "fwFila0" onward.
    IN(K("fwFila"), t.fwFila, 0, kFilaTronco - 1);
    if (v_ >= 337)
        B(K("foSecretariaElet"), t.foSecretariaElet);
}

void TArquivoPabx::Percurso::ramal(TRRamal& r)
{
    T(K("fsDescricao"), r.fsDescricao);
    I(K("fbTipoCatRamal"), r.fbTipoCatRamal);
    I(K("fwChefeSecretaria"), r.fwChefeSecretaria);
    I(K("fwHotLine"), r.fwHotLine);
    I(K("fwDestinoHotLine"), r.fwDestinoHotLine);
    I(K("fbTipoHotLine"), r.fbTipoHotLine);
    I(K("fwTempoFlash"), r.fwTempoFlash);
    I(K("fbCodUsuario"), r.fbCodUsuario);
    T(K("fsNomeUsuario"), r.fsNomeUsuario);
    I(K("fbCamera"), r.fbCamera);
    BN(K("fbTroncos"), r.fbTroncos, 0, Pabx::Troncos - 1);
    BN(K("fbGrupos"), r.fbGrupos, 0, Pabx::GruposUsados - 1);
    IN(K("fbSubRotas"), r.fbSubRotas, 0, Pabx::Troncos - 1);
    B(K("fbBloqueado"), r.fbBloqueado);
    B(K("fbInterna"), r.fbInterna);
    B(K("fbRecebeExterna"), r.fbRecebeExterna);
    B(K("fbEmergencia"), r.fbEmergencia);
    B(K("fbLocal"), r.fbLocal);
    B(K("fbDdd"), r.fbDdd);
    B(K("fbDdi"), r.fbDdi);
    B(K("fbPorteiro"), r.fbPorteiro);
    B(K("fbPorteiroII"), r.fbPorteiroII);
    B(K("fbBloqueadoN"), r.fbBloqueadoN);
    B(K("fbInternaN"), r.fbInternaN);
    B(K("fbRecebeExternaN"), r.fbRecebeExternaN);
    B(K("fbEmergenciaN"), r.fbEmergenciaN);
    B(K("fbLocalN"), r.fbLocalN);
    B(K("fbDddN"), r.fbDddN);
    B(K("fbDdiN"), r.fbDdiN);
    B(K("fbPorteiroN"), r.fbPorteiroN);
    B(K("fbPorteiroIIN"), r.fbPorteiroIIN);
    B(K("fbCobrar"), r.fbCobrar);
    B(K("fbCelular"), r.fbCelular);
    B(K("fbRotaExecutiva"), r.fbRotaExecutiva);
    B(K("fbBloqueioPrefixoPadrao"), r.fbBloqueioPrefixoPadrao);
    B(K("fbBloqueioPrefixoProg"), r.fbBloqueioPrefixoProg);
    B(K("fbFax"), r.fbFax);
    B(K("fbModem"), r.fbModem);
    B(K("fbProtecaoDados"), r.fbProtecaoDados);
    B(K("fbNoturno"), r.fbNoturno);
    B(K("fbNaoPerturbe"), r.fbNaoPerturbe);
    B(K("fbCadeado"), r.fbCadeado);
    B(K("fbQor"), r.fbQor);
    B(K("fbInternet"), r.fbInternet);
    B(K("fbBina"), r.fbBina);
    B(K("fbBinaZumo"), r.fbBinaZumo);
    B(K("foAlarme"), r.foAlarme);
    I(K("fbTipoToque"), r.fbTipoToque);
    I(K("fwSenha"), r.fwSenha);
    T(K("fsDesvioExterno"), r.fsDesvioExterno);
    // "fbTipo" appears twice in a trunk line's branch element, once for the alarm clock and once
    // for the call forwarding. Reading is by position, so the two do not collide, but any lookup
    // by key name would.
    I(K("fbTipo"), r.fbTipoDespertador);
    I(K("fbHora"), r.fbHora);
    I(K("fbMin"), r.fbMin);
    I(K("fbTipo"), r.fbTipoDesvio);
    I(K("fwRamal"), r.fwRamal);
    I(K("fwSenhaFech1"), r.fwSenhaFech1);
    I(K("fwSenhaFech2"), r.fwSenhaFech2);
    B(K("foCaptura"), r.foCaptura);
    B(K("foVideo"), r.foVideo);
    B(K("foDifusao"), r.foDifusao);
    B(K("foVoiceMail"), r.foVoiceMail);
    B(K("foIntercalacao"), r.foIntercalacao);
    // Present only from version 336.
    if (v_ >= 336) {
        B(K("foRecebeDifusao"), r.foRecebeDifusao);
        B(K("foCaixaPostal"), r.foCaixaPostal);
    }
    // Present only from version 408.
    if (v_ >= 408) {
        B(K("fbBloqueioFechaduras"), r.fbBloqueioFechaduras);
        B(K("fbSensorNF"), r.fbSensorNF);
        B(K("fbSensorNA"), r.fbSensorNA);
    }
}

#undef K

// ------------------------------------------------------------- lines

void TArquivoPabx::gravaLinha(QLatin1StringView Linha)
{
    // Every written line ends in CR LF, as separaLinhas expects.
    texto_.append(Linha.data(), Linha.size()).append("\r\n");
}

void TArquivoPabx::gravaNumero(qint64 Valor)
{
    char digitos[24];
    // Decimal digits with no terminator; 24 characters hold any qint64, whose longest form (sign
    // and 19 digits) is 20.
    const auto fim = std::to_chars(digitos, digitos + sizeof digitos, Valor).ptr;
    texto_.append(digitos, fim - digitos);
}

void TArquivoPabx::gravaChave(const Chave& Campo)
{
    texto_.append(Campo.nome.data(), Campo.nome.size());
    // A negative index means no number: "fsDescricao=" but "fsFone2=".
    if (Campo.indice >= 0)
        gravaNumero(Campo.indice);
    texto_.append(Campo.sufixo.data(), Campo.sufixo.size()).append('=');
}

void TArquivoPabx::GravaTexto(const Chave& Campo, QStringView Valor)
{
    gravaChave(Campo);
    // A line break inside a value would shift every later value.
    if (!Valor.contains(QLatin1Char('\r')) && !Valor.contains(QLatin1Char('\n'))) {
        // Encoded in the same single-byte form that DeWindows1252 decodes on reading.
        AcrescentaWindows1252(texto_, Valor);
    } else {
        QString texto = Valor.toString();
        // CR LF is replaced first, so the pair becomes one space: "a\r\nb" is written as "a b".
        texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
        texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
        AcrescentaWindows1252(texto_, texto);
    }
    texto_.append("\r\n");
}

void TArquivoPabx::GravaInteiro(const Chave& Campo, qint64 Valor)
{
    gravaChave(Campo);
    gravaNumero(Valor);
    texto_.append("\r\n");
}

void TArquivoPabx::GravaBooleano(const Chave& Campo, bool Valor)
{
    gravaChave(Campo);
    // Written as "1" or "0", the only forms LeBooleano reads as true and false.
    texto_.append(Valor ? "1\r\n" : "0\r\n");
}

void TArquivoPabx::GravaDataHora(const Chave& Campo, double Valor)
{
    // One fixed format, whatever the machine's locale: day first, as the
    // files of this program have always been read.
    const QDate data = DataHora::Data(Valor);
    const QTime hora = DataHora::Hora(Valor);
    // An invalid date is written as the fixed text below, which leData reads back as a valid day
    // at midnight.
    const QString texto = data.isValid()
        ? data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + hora.toString(QStringLiteral("HH:mm:ss"))
        : QStringLiteral("30/12/1899 00:00:00");
    gravaChave(Campo);
    AcrescentaWindows1252(texto_, texto);
    texto_.append("\r\n");
}

QStringView TArquivoPabx::valor(int linha) const
{
    // Outside the lines the value is empty, so every read past the end gives an empty text, 0 or
    // false.
    if (linha < 0 || linha >= Linhas.size())
        return {};
    const QString& texto = Linhas[linha];
    // Everything after the first '=': "fsNome=A=B" gives "A=B". A line without '=', such as a
    // header, gives an empty value.
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    return igual < 0 ? QStringView() : QStringView(texto).mid(igual + 1);
}

QString TArquivoPabx::LeTexto(const QString&)
{
    // The key argument is unused: the value is simply the next line's.
    return valor(++LinhaAtual).toString();
}

int TArquivoPabx::LeInteiro(const QString&)
{
    bool ok = false;
    // Surrounding spaces are dropped, so " 12 " gives 12; an empty or non-numeric value gives 0.
    const int n = valor(++LinhaAtual).trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool TArquivoPabx::LeBooleano(const QString&)
{
    // Compared exactly, with no trimming.
    return valor(++LinhaAtual) == QLatin1String("1");
}

double TArquivoPabx::LeDataHora(const QString&)
{
    // A value leData cannot read gives 0.0.
    return leData(valor(++LinhaAtual).toString());
}

int TArquivoPabx::procuraLinha(const QString& Linha) const
{
    // The headers were indexed when the lines were read: a file of ninety
    // thousand lines is not walked once per section.
    const auto achada = secoes_.constFind(Linha.toCaseFolded());
    // An index hit counts only when its line still matches, compared case-insensitively.
    if (achada != secoes_.cend() && Linhas.value(*achada).compare(Linha, Qt::CaseInsensitive) == 0)
        return *achada;
    // Otherwise every line is compared, which finds lines the index does not hold (those not
    // starting with '['); -1 when nothing matches.
    for (int i = 0; i < Linhas.size(); ++i)
        if (Linhas[i].compare(Linha, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TArquivoPabx::VersaoArquivo(const QString& Versao)
{
    const int v = VersaoParaInteiro(Versao);
    // The single value 3310 is taken as 339; every other value passes unchanged.
    return v == 3310 ? 339 : v;
}

// ------------------------------------------------------------- files

QByteArray TArquivoPabx::Texto(const TRPabx& Pabx)
{
    // The largest programming is some 1.5 MB: the text grows once.
    constexpr qsizetype kTamanhoTipico = 1600 * 1024;
    // Any text left over from an earlier write is dropped first.
    texto_ = QByteArray();
    texto_.reserve(kTamanhoTipico);
    // The walk is shared with the reader, which fills the record: the writer
    // reads it only.
    Percurso percurso(*this, false, VersaoArquivo(VersaoVek));
    // The cast is needed only because the walk's signature is shared with the reader; the writer
    // only reads the fields.
    percurso.percorre(const_cast<TRPabx&>(Pabx));
    // The buffer is handed out and texto_ left empty, so the text is not kept between saves.
    return std::exchange(texto_, QByteArray());
}

void TArquivoPabx::SalvaArquivo(const QString& Arquivo, const TRPabx& Pabx)
{
    // Put in place of the old file only when whole (a failed or killed save
    // leaves the previous file and no temporary); readable by its owner
    // only, as it holds the PBX's passwords.
    const QString erro = TGravacaoArquivo::Grava(Arquivo, Texto(Pabx));
    // Grava answers with an error text; an empty one means the file was written.
    if (!erro.isEmpty())
        throw VekError(QStringLiteral("Erro ao salvar arquivo pabx.\r\nErro: ") + erro);
}

bool TArquivoPabx::LeTextoArquivo(const QByteArray& Conteudo, TRPabx& Pabx)
{
    // Checked on the raw bytes, before any decoding work.
    if (!temSecaoPabx(Conteudo))
        return false;   // not a ".pax" text: the old binary form may be
    return LeConteudo(DeWindows1252(Conteudo), Pabx);
}

bool TArquivoPabx::LeConteudo(QString Texto, TRPabx& Pabx)
{
    // Ninety thousand lines are views of the one text, not as many copies.
    Linhas.clear();
    textoLido_ = std::move(Texto);
    Linhas = separaLinhas(textoLido_);
    secoes_.clear();
    for (int i = 0; i < Linhas.size(); ++i) {
        if (!Linhas[i].startsWith(QLatin1Char('[')))
            continue;
        QString chave = Linhas[i].toCaseFolded();
        // A repeated header keeps its first line, the same one the linear scan in procuraLinha
        // would find.
        if (!secoes_.contains(chave))
            secoes_.insert(std::move(chave), i);
    }
    LinhaAtual = procuraLinha(QStringLiteral("[PABX]"));
    if (LinhaAtual < 0)
        return false;
    // The version comes from the first line after [PABX], the Versao_VEK line; a missing line
    // gives an empty text.
    const int versao = VersaoArquivo(valor(LinhaAtual + 1).toString());

    // A fresh record: fields absent from the file take TRPabx's defaults, not the caller's old
    // values, and a damaged file leaves Pabx untouched.
    auto novo = std::make_unique<TRPabx>();
    Percurso percurso(*this, true, versao);
    percurso.percorre(*novo);
    if (percurso.danificado())
        return false;
    // A model the table does not know reads as it was written (and gets the
    // table's row for any other model); a code that is no byte is no model
    // this program wrote, and cut to a byte it would name another.
    VerificaCodigoModelo(percurso.modeloLido());
    novo->LimitaContagens();
    // The caller's record changes only here, after the whole walk succeeded.
    Pabx = *novo;
    return true;
}

bool TArquivoPabx::LeArquivo(const QString& Arquivo, TRPabx& Pabx)
{
    TGravacaoArquivo::LimpaRestos(Arquivo);   // of a save that was killed
    QFile arquivo(Arquivo);
    // An unopenable file, or one over 64 MB, gives false without being read.
    if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() > kTamanhoMaximo)
        return false;
    // The previous file's text goes before this one is read, not after.
    Linhas.clear();
    textoLido_ = QString();
    QString texto;
    {
        // The bytes go once they are text: a large file is never held twice over.
        const QByteArray conteudo = arquivo.readAll();
        // A text without a [PABX] line is refused before it is decoded.
        if (!temSecaoPabx(conteudo))
            return false;
        texto = DeWindows1252(conteudo);
    }
    return LeConteudo(std::move(texto), Pabx);
}
