/*
 * Checks the reader of old binary PBX files, LeArquivoPabxBinario, against buffers built byte by
 * byte. ArquivoAntigo writes little-endian numbers and length-prefixed texts at fixed offsets.
 * cabecalho fills the fields that sit at the same place in both layouts, and each layout test adds
 * its own fields before reading into a record that registroAnterior has filled with other values.
 * The buffer's size alone, TamanhoS or TamanhoL, selects the layout. Other sizes and unreadable
 * dates must be refused without touching the record, and oversized counts must be clamped to the
 * tables.
 */
#include "platform/VekError.h"
#include "pbx/ArquivoPabxBinario.h"
#include "pbx/DataHora.h"
#include "pbx/ModeloPabx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// An old binary file written field by field at the documented offsets.
class ArquivoAntigo {
public:
    // Zero-filled, so every byte a test does not write reads as zero; offsets given to the writers
    // below are absolute positions in this buffer.
    explicit ArquivoAntigo(qint64 tamanho) : dados(tamanho, '\0') {}

    void b(int o, int v) { dados[o] = static_cast<char>(v); }
    // Low byte first; values above 65535 or below zero are cut by the cast to 16 bits.
    void w(int o, int v) { qToLittleEndian<quint16>(static_cast<quint16>(v), dados.data() + o); }
    void i(int o, qint32 v) { qToLittleEndian<qint32>(v, dados.data() + o); }
    // The double's IEEE bit pattern, taken through memcpy, is stored little-endian, the form the
    // date fields are read in.
    void d(int o, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint64>(bits, dados.data() + o);
    }
    // A length byte at o, then the text's bytes from o + 1. A given comprimento replaces only the
    // length byte, not the bytes copied, so a length larger than the field's room can be written.
    void t(int o, const QByteArray& texto, int comprimento = -1)
    {
        b(o, comprimento < 0 ? static_cast<int>(texto.size()) : comprimento);
        std::memcpy(dados.data() + o + 1, texto.constData(), texto.size());
    }

    QByteArray dados;
};

// A starting record whose values differ from any default: set up as model 0x16, then descriptions,
// sub-routes, special numbers, a door phone and a tag are changed. A field that still holds one of
// these after a read was never replaced.
std::unique_ptr<TRPabx> registroAnterior()
{
    // A programming opened before, with values everywhere.
    auto pabx = std::make_unique<TRPabx>();
    IniciaProgramacao(*pabx, 0x16);
    for (int x = 0; x < Pabx::Ramais; ++x) {
        pabx->Programacoes.Ramais[x].fsDescricao = QStringLiteral("antigo");
        pabx->Programacoes.Ramais[x].fbSubRotas[0] = 9;
    }
    for (int e = 0; e < Pabx::Tabela; ++e)
        pabx->Programacoes.fsNumerosEspeciais[e] = QStringLiteral("999");
    pabx->Programacoes.Porteiros[5].fbBloco = 77;
    pabx->Programacoes.Tags[3].Nome = QStringLiteral("antiga");
    return pabx;
}

// Fields shared by layouts S and L, with model byte 0x23 at 1564. The tests rely on these values,
// e.g. fwNumMaxRamais 312 at 406 and fwNumRamais 24 at 1568.
ArquivoAntigo cabecalho(qint64 tamanho)
{
    ArquivoAntigo a(tamanho);
    a.t(0, "Centra\xE7\xE3o");
    a.b(40, 4);
    a.i(44, -7);
    a.b(405, 16);
    a.w(406, 312);
    a.b(408, 8);
    a.w(412, 200);
    a.b(415, 5);
    a.b(419, 9);
    a.t(420, "V3.05");
    a.i(436, 70000);
    a.i(440, -2);
    // Hardware version texts are 13-byte slots (length byte plus 12 characters) from 444, so 483
    // is slot 3, and the length byte 200 reads back as a 12-character text.
    a.t(444 + 13 * 3, "HW", 200);   // a length byte beyond its room is cut
    a.b(503, 1);
    a.t(504, "coment");
    // fdDatas are 8-byte doubles from 624; 624 + 8 is fdDatas[1].
    a.d(624 + 8, DataHora::DeDataHora(QDate(2010, 5, 6), QTime(12, 0)));
    a.i(656, 42);
    a.b(660, 3);
    a.t(661, "Dono");
    a.t(656 + 276, "obs do dono");
    // Twelve-byte phone slots from 1108 + 176; slot 3 is the seller's fsFone[3].
    a.t(1108 + 176 + 12 * 3, "5555");
    // Model byte, read into Programacoes.fbTipo; 1565 holds the trunk count the clamping test
    // overwrites.
    a.b(1564, 0x23);
    a.b(1560, 2);
    a.w(1562, 9);
    a.b(1565, 4);
    a.w(1568, 24);
    return a;
}

// Layout S: trunks are 166-byte records from 1578, and extensions are 220-byte records from 4236
// with index 495 the last. The numbering table holds 9-byte texts from 114270. The stored terminal
// states are followed by two bytes at 164056 and 164057.
TEST(ArquivoPabxBinario, LayoutS)
{
    ArquivoAntigo a = cabecalho(ArquivoBinario::TamanhoS);
    a.b(1574, 3);
    a.b(1575, 200);
    // Trunk 2.
    const int t2 = 1578 + 2 * 166;
    a.t(t2, "Linha");
    a.b(t2 + 87, 1);
    a.b(t2 + 95, 5);
    a.b(t2 + 103, 1);
    a.w(t2 + 114, 1500);
    a.w(t2 + 132 + 14, 0xF000);
    a.b(t2 + 164, 3);
    // Extension 495, the last of the layout.
    const int x = 4236 + 495 * 220;
    a.t(x, "Ultimo");
    a.b(x + 40, 1);     // fbPorteiro
    a.b(x + 58, 1);     // fbPorteiroIIN
    a.b(x + 73, 1);     // fbBloqueioFechaduras
    a.b(x + 85, 1);     // fbSensorNA
    a.b(x + 88, 3);
    a.w(x + 94, 0x123);
    a.w(x + 100, 4321);
    a.t(x + 102, "0800");
    a.b(x + 141, 1);    // fbTroncos[15]
    a.w(x + 152, 0xF0FF);
    a.b(x + 169, 7);    // fbSubRotas[15]
    a.w(x + 174, 330);
    a.t(x + 177, "Usu\xE1rio");
    a.b(x + 205, 1);    // foCaixaPostal
    a.w(113356, 5);
    a.b(113366, 1);
    a.w(113372, 1500);
    a.w(113372 + 2 + 14, 77);
    a.b(113372 + 51, 1);
    // Groups are 94-byte records from 113424. Within group 7, fwRamal words start at +66, putting
    // fwRamal[11] at +88, and fbTamanho is at +91.
    a.t(113424 + 94 * 7, "Grupo 8");
    a.w(113424 + 94 * 7 + 66 + 22, 33);
    a.b(113424 + 94 * 7 + 91, 2);
    // Entry 495 is the last numbering text layout S holds; entries from 496 on take the model's
    // default, checked below with entry 600.
    a.t(114270 + 9 * 495, "2495");
    a.w(118734, 1234);
    a.b(118738 + 59, 0x21);
    // Special numbers are 23-byte texts from 118798, and entry 59 is the last layout S carries,
    // which is why entry 60 reads empty below.
    a.t(118798 + 23 * 59, "190");
    a.t(120178, "0900");
    a.w(121582 + 2 * 99, 8);
    a.t(121789, "0119876");
    a.w(121818, 1500);
    a.t(121820 + 27 * 59, "fim");
    a.b(123651, 0x21);
    a.b(125368 + 4, 21);
    a.b(125374 + 2, 4);
    a.w(125374 + 8, 33);
    a.t(125374 + 10 + 41 * 40, "Cam 41");
    a.b(125374 + 1691 + 40, 1);
    a.b(127111, 30);
    a.w(127114 + 54 * 99, 4321);
    a.t(127114 + 54 * 99 + 3, "Codigo 99");
    a.t(132568, "190");
    a.w(132596, 300);
    a.b(132598 + 12 * 39, 9);
    a.w(132598 + 12 * 39 + 10, 3000);
    a.w(133104, 0xBEEF);
    // The terminal states of the day the file was written.
    std::memset(a.dados.data() + 133108, 0x05, 164056 - 133108);
    a.b(164056, 1);
    a.b(164057, 250);

    // Set so the last check also shows that states held before the read are cleared, not kept.
    auto pabx = registroAnterior();
    pabx->EstadoTerminal.Ramais[7].Estado = 9;
    // The byte-array overload chooses layout S from the buffer's size.
    LeArquivoPabxBinario(a.dados, *pabx);
    const TRProgramacoes& p = pabx->Programacoes;
    EXPECT_EQ(pabx->fsDescricao.texto(), QStringLiteral("Centração"));
    EXPECT_EQ(pabx->fbTroncos, 4);
    EXPECT_EQ(pabx->fiRamais, -7);
    EXPECT_EQ(pabx->fwNumMaxRamais, 312);
    EXPECT_EQ(pabx->fbVersao_software[3], 9);
    EXPECT_EQ(pabx->fsVersaoSoftware.texto(), QStringLiteral("V3.05"));
    EXPECT_EQ(pabx->fiVersaoProgramacoes, 70000);
    EXPECT_EQ(pabx->fiBuildSoftware, -2);
    EXPECT_EQ(pabx->fsVersaoHardware[3].size(), 12);
    EXPECT_EQ(pabx->fbAcessorios[7], 1);
    EXPECT_EQ(pabx->fdDatas[1], DataHora::DeDataHora(QDate(2010, 5, 6), QTime(12, 0)));
    EXPECT_EQ(pabx->Cliente.fiCodigo, 42);
    EXPECT_EQ(pabx->Cliente.fbTipo, 3);
    EXPECT_EQ(pabx->Cliente.fsNome.texto(), QStringLiteral("Dono"));
    EXPECT_EQ(pabx->Cliente.fsObservacoes.texto(), QStringLiteral("obs do dono"));
    EXPECT_EQ(pabx->Vendedor.fsFone[3].texto(), QStringLiteral("5555"));
    EXPECT_EQ(p.fbPerfil, 2);
    EXPECT_EQ(p.fwVersao, 9);
    EXPECT_EQ(p.fbTipo, 0x23);
    EXPECT_EQ(p.fwNumRamais, 24);
    EXPECT_EQ(p.fbNumCentral, 3);
    EXPECT_EQ(p.fbNRamaisIntalados, 200);
    EXPECT_EQ(p.Troncos[2].fsDescricao.texto(), QStringLiteral("Linha"));
    EXPECT_EQ(p.Troncos[2].fbSainte, 1);
    EXPECT_EQ(p.Troncos[2].fbTipoToque, 5);
    EXPECT_EQ(p.Troncos[2].foSecretariaElet, 1);
    EXPECT_EQ(p.Troncos[2].fwTempoTronco, 1500);
    EXPECT_EQ(p.Troncos[2].fwFila[7], 0xF000);
    EXPECT_EQ(p.Troncos[2].fbTempoTronco, 3);
    const TRRamal& r = p.Ramais[495];
    EXPECT_EQ(r.fsDescricao.texto(), QStringLiteral("Ultimo"));
    EXPECT_EQ(r.fbPorteiro, 1);
    EXPECT_EQ(r.fbPorteiroIIN, 1);
    EXPECT_EQ(r.fbBloqueioFechaduras, 1);
    EXPECT_EQ(r.fbSensorNA, 1);
    EXPECT_EQ(r.fbTipoDespertador, 3);
    EXPECT_EQ(r.fwRamal, 0x123);
    EXPECT_EQ(r.fwSenhaFech2, 4321);
    EXPECT_EQ(r.fsDesvioExterno.texto(), QStringLiteral("0800"));
    EXPECT_EQ(r.fbTroncos[15], 1);
    EXPECT_EQ(r.fwHotLine, 0xF0FF);
    EXPECT_EQ(r.fbSubRotas[15], 7);
    EXPECT_EQ(r.fwTempoFlash, 330);
    EXPECT_EQ(r.fsNomeUsuario.texto(), QStringLiteral("Usuário"));
    EXPECT_EQ(r.foCaixaPostal, 1);
    EXPECT_EQ(p.fwAtendedor, 5);
    EXPECT_EQ(p.foEspeciais, 1);
    EXPECT_EQ(p.fwTempo, 1500);
    EXPECT_EQ(p.fwRamal[7], 77);
    EXPECT_EQ(p.foGeral, 1);
    EXPECT_EQ(p.Grupos[7].fsDescricao.texto(), QStringLiteral("Grupo 8"));
    EXPECT_EQ(p.Grupos[7].fwRamal[11], 33);
    EXPECT_EQ(p.Grupos[7].fbTamanho, 2);
    EXPECT_EQ(p.fsNumeracao[495].texto(), QStringLiteral("2495"));
    EXPECT_EQ(p.fwSenha, 1234);
    EXPECT_EQ(p.fbOperadoraBloqueada[59], 0x21);
    EXPECT_EQ(p.fsNumerosEspeciais[59].texto(), QStringLiteral("190"));
    EXPECT_EQ(p.fsPrefixos[0].texto(), QStringLiteral("0900"));
    EXPECT_EQ(p.fwQor[99], 8);
    EXPECT_EQ(p.fsSigameExterno.texto(), QStringLiteral("0119876"));
    EXPECT_EQ(p.fwTempoInterface, 1500);
    EXPECT_EQ(p.fsEncANumero[59].texto(), QStringLiteral("fim"));
    EXPECT_EQ(p.fbCallOperadora[0], 0x21);
    EXPECT_EQ(p.fbOperChamadas[4], 21);
    EXPECT_EQ(p.fbNumCameras, 4);
    EXPECT_EQ(p.fbTempoMinimo, 33);
    EXPECT_EQ(p.fsDescricaoCamera[40].texto(), QStringLiteral("Cam 41"));
    EXPECT_EQ(p.foCameraAtiva[40], 1);
    EXPECT_EQ(p.fbMinFinal, 30);
    EXPECT_EQ(p.Usuarios[99].fwSenha, 4321);
    EXPECT_EQ(p.Usuarios[99].fsNome.texto(), QStringLiteral("Codigo 99"));
    EXPECT_EQ(p.fsAlertaSilencioso.texto(), QStringLiteral("190"));
    EXPECT_EQ(p.fwFlashExterno, 300);
    EXPECT_EQ(p.Porteiros[39].fbBloco, 9);
    EXPECT_EQ(p.Porteiros[39].fwTempoFech2, 3000);
    EXPECT_EQ(p.fwChecksum, 0xBEEF);
    EXPECT_EQ(pabx->foCom8Digitos, 1);
    EXPECT_EQ(pabx->fbNumMaxNumEsp, 250);

    // What the layout does not carry is the file's model default, not what
    // was open before.
    auto padrao = std::make_unique<TRPabx>();
    // Defaults come from the file's model byte 0x23, not from model 0x16 of registroAnterior, so
    // resetting to the record's own model would fail these checks.
    IniciaProgramacao(*padrao, 0x23);
    EXPECT_TRUE(p.Ramais[496] == padrao->Programacoes.Ramais[496]);
    EXPECT_TRUE(p.Ramais[743] == padrao->Programacoes.Ramais[743]);
    EXPECT_EQ(p.fsNumeracao[600].texto(), QStringLiteral("800"));
    // registroAnterior set every special number to "999"; empty here means the whole table was
    // reset before the file's entries were read.
    EXPECT_TRUE(p.fsNumerosEspeciais[60].isEmpty());
    EXPECT_TRUE(p.fsNumerosEspeciais[249].isEmpty());
    // Door phones are 12-byte records from 132598, so door phone 5 is inside the file. Its zero
    // bytes replace the 77 that registroAnterior wrote.
    EXPECT_EQ(p.Porteiros[5].fbBloco, 0);
    EXPECT_TRUE(p.Tags[3].Nome.isEmpty());
    EXPECT_EQ(p.Ramais[0].fbSubRotas[0], 0);   // layout S carries the sub-routes: zero here
    // Neither the stored terminal states nor those shown before are taken as live.
    EXPECT_TRUE(pabx->EstadoTerminal == padrao->EstadoTerminal);
}

// Layout L: trunks are 156-byte records from 1582, and extensions are 212-byte records from 4080
// up to index 743. fbNumCentral moves to 1578.
TEST(ArquivoPabxBinario, LayoutL)
{
    ArquivoAntigo a = cabecalho(ArquivoBinario::TamanhoL);
    a.b(1578, 5);
    const int t15 = 1582 + 15 * 156;
    a.b(t15 + 94, 1);           // fbSensorInversao
    a.w(t15 + 104, 2000);
    a.w(t15 + 122, 4);
    a.b(t15 + 154, 4);
    // 4080 + 743 * 212 = 161596, the last extension record.
    const int x = 4080 + 743 * 212;
    a.t(x, "Ramal 744");
    a.b(x + 82, 1);     // fbBinaZumo
    a.b(x + 83, 1);     // foAlarme
    a.b(x + 85, 6);
    a.b(x + 88, 45);
    a.b(x + 90, 0x10);
    a.w(x + 92, 0x200);
    a.w(x + 94, 1111);
    a.t(x + 96, "0300");
    a.w(x + 164, 62);
    a.b(x + 166, 3);
    a.w(x + 168, 100);
    a.t(x + 171, "Nome");
    a.b(x + 192, 2);
    a.b(x + 197, 1);    // foIntercalacao
    a.t(215298 + 9 * 743, "9743");
    a.w(224228, 777);
    a.b(230866 + 3, 4);
    a.b(230866 + 5, 9);
    a.b(232599, 45);
    a.t(238056, "112");
    a.w(238352, 0x1234);
    // foCom8Digitos and fbNumMaxNumEsp, the two bytes layout S keeps at 164056 and 164057.
    a.b(293112, 0);
    a.b(293113, 250);

    auto pabx = registroAnterior();
    LeArquivoPabxBinario(a.dados, *pabx);
    const TRProgramacoes& p = pabx->Programacoes;
    EXPECT_EQ(p.fbNumCentral, 5);
    EXPECT_EQ(p.Troncos[15].fbSensorInversao, 1);
    EXPECT_EQ(p.Troncos[15].fwTempoTronco, 2000);
    EXPECT_EQ(p.Troncos[15].fwFila[0], 4);
    EXPECT_EQ(p.Troncos[15].fbTempoTronco, 4);
    const TRRamal& r = p.Ramais[743];
    EXPECT_EQ(r.fsDescricao.texto(), QStringLiteral("Ramal 744"));
    EXPECT_EQ(r.fbBinaZumo, 1);
    EXPECT_EQ(r.foAlarme, 1);
    EXPECT_EQ(r.fbTipoToque, 6);
    EXPECT_EQ(r.fbMin, 45);
    EXPECT_EQ(r.fbTipoDesvio, 0x10);
    EXPECT_EQ(r.fwRamal, 0x200);
    EXPECT_EQ(r.fwSenha, 1111);
    EXPECT_EQ(r.fsDesvioExterno.texto(), QStringLiteral("0300"));
    EXPECT_EQ(r.fwDestinoHotLine, 62);
    EXPECT_EQ(r.fbTipoHotLine, 3);
    EXPECT_EQ(r.fwTempoFlash, 100);
    EXPECT_EQ(r.fsNomeUsuario.texto(), QStringLiteral("Nome"));
    EXPECT_EQ(r.fbCamera, 2);
    EXPECT_EQ(r.foIntercalacao, 1);
    EXPECT_EQ(p.fsNumeracao[743].texto(), QStringLiteral("9743"));
    EXPECT_EQ(p.fwSenhaTco, 777);
    EXPECT_EQ(p.fbTempoChaveamento, 4);
    EXPECT_EQ(p.fbTempoMinimo, 9);
    EXPECT_EQ(p.fbMinFinal, 45);
    EXPECT_EQ(p.fsAlertaSilencioso.texto(), QStringLiteral("112"));
    EXPECT_EQ(p.fwChecksum, 0x1234);

    // Layout L carries neither the trunks' ring types nor the extensions'
    // trunks, sub-routes and lock passwords, nor the door phones: the model's
    // defaults stand.
    auto padrao = std::make_unique<TRPabx>();
    IniciaProgramacao(*padrao, 0x23);
    // Model 0x23 sets foSecretariaElet and foCaixaPostal to 1. The file's zero bytes did not
    // override them, so layout L has no place for these fields.
    EXPECT_EQ(p.Troncos[15].foSecretariaElet, 1);
    EXPECT_EQ(r.fbTroncos, padrao->Programacoes.Ramais[743].fbTroncos);
    EXPECT_EQ(r.fbSubRotas, padrao->Programacoes.Ramais[743].fbSubRotas);
    EXPECT_EQ(r.foCaixaPostal, 1);
    EXPECT_TRUE(p.Porteiros == padrao->Programacoes.Porteiros);
}

// Sizes other than TamanhoS and TamanhoL are refused before the record changes: empty, an
// arbitrary 1000 bytes, one byte short of S and one byte past L.
TEST(ArquivoPabxBinario, TamanhoDesconhecidoERecusadoSemMudarORegistro)
{
    auto pabx = registroAnterior();
    const auto antes = std::make_unique<TRPabx>(*pabx);
    for (qint64 tamanho : {qint64(0), qint64(1000), ArquivoBinario::TamanhoS - 1, ArquivoBinario::TamanhoL + 1}) {
        try {
            LeArquivoPabxBinario(QByteArray(tamanho, '\0'), *pabx);
            // Reached only if no exception was thrown; reports the size that was accepted.
            ADD_FAILURE() << tamanho;
        } catch (const VekError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("O Arquivo não é um arquivo de Pabx válido."));
        }
    }
    // One comparison after all four attempts shows that none of them changed a field.
    EXPECT_TRUE(*pabx == *antes);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("velho.pab"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cabecalho(ArquivoBinario::TamanhoS).dados);
    f.close();
    // The path overload goes through the same size check; a zero-filled S-sized file with the
    // common header opens.
    LeArquivoPabxBinario(caminho, *pabx);
    EXPECT_EQ(pabx->Programacoes.fwNumRamais, 24);
    // A path that does not exist throws the same exception type rather than returning.
    EXPECT_THROW(LeArquivoPabxBinario(pasta.filePath(QStringLiteral("nenhum")), *pabx), VekError);
}

// Counts from the file are clamped to the tables: 5000 extensions to 744, 200 trunks to 16, a
// group of 99 members to 12 and a maximum of 1000 extensions to 744. A fresh record is used, so no
// earlier value can explain the results.
TEST(ArquivoPabxBinario, ContagensDoArquivoFicamDentroDasTabelas)
{
    ArquivoAntigo a = cabecalho(ArquivoBinario::TamanhoS);
    a.w(1568, 5000);
    a.b(1565, 200);
    a.b(113424 + 91, 99);
    a.w(406, 1000);
    auto pabx = std::make_unique<TRPabx>();
    LeArquivoPabxBinario(a.dados, *pabx);
    EXPECT_EQ(pabx->Programacoes.fwNumRamais, 744);
    EXPECT_EQ(pabx->Programacoes.fbNumTroncos, 16);
    EXPECT_EQ(pabx->Programacoes.Grupos[0].fbTamanho, 12);
    EXPECT_EQ(pabx->fwNumMaxRamais, 744);
}


// The size makes an old programming file, random bytes too: they open, or are
// refused only for dates the program cannot hold, and never reach past the
// tables.
TEST(ArquivoPabxBinario, BytesAoAcasoDoTamanhoCertoAbremOuSaoRecusadosPelasDatas)
{
    // Counts successful opens, so the final check proves that all 40 buffers (2 sizes × 20 seeds)
    // were read.
    int abertos = 0;
    for (qint64 tamanho : {ArquivoBinario::TamanhoS, ArquivoBinario::TamanhoL}) {
        for (unsigned semente = 1; semente <= 20; ++semente) {
            // A fixed seed gives the same random buffer on every run.
            std::mt19937 aleatorio(semente);
            QByteArray dados(tamanho, '\0');
            for (char& c : dados)
                c = char(aleatorio() & 0xFF);
            // Dates every program holds: the rest stays random.
            for (int i = 0; i < 4; ++i) {
                // The four date doubles at 624, 632, 640 and 648 are overwritten with finite
                // values. Random bits there could form NaN or infinity, which the reader refuses,
                // as the second half shows.
                const double d = 40000.0 + i;
                dados.replace(624 + 8 * i, 8, QByteArray(reinterpret_cast<const char*>(&d), 8));
            }
            auto pabx = registroAnterior();
            ASSERT_NO_THROW(LeArquivoPabxBinario(dados, *pabx)) << tamanho << " " << semente;
            // Whatever random count sits at 1568, the extension count stays within the table.
            EXPECT_LE(pabx->Programacoes.fwNumRamais, Pabx::Ramais);
            ++abertos;
        }
    }
    EXPECT_EQ(abertos, 40);

    // A date that is no date is refused, the record kept; control characters
    // in a name are only text.
    auto pabx = registroAnterior();
    const auto antes = std::make_unique<TRPabx>(*pabx);
    // 624 + 16 is fdDatas[2] and 624 + 24 is fdDatas[3]; each damaged date is tried on its own
    // fresh header.
    const std::pair<int, QByteArray> estragos[] = {
        {624 + 16, QByteArray(8, '\xFF')},                                  // not a number
        {624 + 24, QByteArray("\x00\x00\x00\x00\x00\x00\xF0\x7F", 8)},  // infinity
    };
    for (const auto& [posicao, bytes] : estragos) {
        ArquivoAntigo a = cabecalho(ArquivoBinario::TamanhoS);
        a.dados.replace(posicao, bytes.size(), bytes);
        EXPECT_THROW(LeArquivoPabxBinario(a.dados, *pabx), VekError) << posicao;
    }
    // Both refused reads left every field of the record as it was.
    EXPECT_TRUE(*pabx == *antes);
    ArquivoAntigo a = cabecalho(ArquivoBinario::TamanhoS);
    // Byte 1 is the first character of the description, whose length byte at 0 is 9. With 0x01 in
    // its place, all nine characters are kept and the control character counts as text.
    a.dados.replace(1, 1, QByteArray("\x01"));
    ASSERT_NO_THROW(LeArquivoPabxBinario(a.dados, *pabx));
    EXPECT_EQ(pabx->fsDescricao.texto().size(), 9);
}

// The model byte selects nothing: a model the table does not know opens too,
// every field read at its place in the layout of the file's size.
TEST(ArquivoPabxBinario, ModeloQueATabelaNaoConheceAbrePelasPosicoes)
{
    // Several model bytes, some unknown to the model table, in both layouts. The header is read at
    // the same offsets for each, and fbTipo keeps the raw code.
    for (int modelo : {0x00, 0x17, 0x30, 0xFF, 0x26}) {
        for (qint64 tamanho : {ArquivoBinario::TamanhoS, ArquivoBinario::TamanhoL}) {
            SCOPED_TRACE(testing::Message() << modelo << " " << tamanho);
            auto pabx = registroAnterior();
            ArquivoAntigo a = cabecalho(tamanho);
            a.b(1564, modelo);
            ASSERT_NO_THROW(LeArquivoPabxBinario(a.dados, *pabx));
            EXPECT_EQ(pabx->Programacoes.fbTipo, modelo);
            EXPECT_EQ(pabx->fsDescricao.texto(), QStringLiteral("Centração"));
            EXPECT_EQ(pabx->fwNumMaxRamais, 312);
            EXPECT_EQ(pabx->fwNumeracaoIni, 200);
            EXPECT_EQ(pabx->fsVersaoSoftware.texto(), QStringLiteral("V3.05"));
        }
    }
}
}
