/*
 * These tests check the per-extension packet builders. Each builder reads one extension from the
 * editor record, queues one packet whose description names the extension by its logical number,
 * and copies only the fields it sent into the live record when the web flag is 1. A parameterized
 * table fixes the hex and text for each builder and value, and the fixture sets logical numbers
 * that differ from the fixed ones so the text shows which is used. Separate tests cover the web
 * copy, missing trunks, out-of-range indexes, and the firmware and sensor-delay rules.
 */
#include "programming/extcommands/ProgsRamal.h"
#include "tests/programming/commands/CenarioComandos.h"

#include <gtest/gtest.h>
#include <functional>

// Named: its helpers share a compilation unit with other tests.
namespace progs_ramal {

// Extension 5 has the fixed number 205 on model 0x23; its logical number is
// made different so that descriptions show which one they use.
constexpr quint16 R = 5;

// One row of the table: a setup that edits the extension and may change the whole editor record, a
// builder call, the expected hex and text, and whether the terminal is installed.
struct Caso {
    const char* nome;
    std::function<void(TRRamal&, TRProgramacoes&)> prepara;
    std::function<void(TContextoComandos&)> constroi;
    const char* hex;
    const char* descricao;
    // True switches the scenario to an installed terminal, for which some builders send a longer
    // packet.
    bool instalado = false;
};

// Clears every day-category flag, so a case sees only the flags it sets itself.
void LimpaDia(TRRamal& r)
{
    r.fbBloqueado = r.fbInterna = r.fbRecebeExterna = r.fbEmergencia = r.fbLocal = r.fbDdd = r.fbDdi =
        r.fbPorteiro = r.fbPorteiroII = 0;
}

// Each case changes one field of extension 5. Descriptions show its logical number 3005 rather
// than fixed 205, and extension 7 appears as 3007. With Internas and DDD both set, the packet
// carries one category code while the text lists both. Trunk flags past fbNumTroncos are skipped,
// so the tenth trunk stays out of the sub-routes. Passwords print as ****. Chief/secretary 0xFFFF
// reads Cancelado, user 254 MultiUsuário, and 255 means no user or no camera. An unknown
// forwarding mode sends a bare packet with an empty text tail.
const Caso Casos[] = {
    {"BloqueioCelularLigado", [](TRRamal& r, auto&) { r.fbCelular = 0; },
     [](auto& C) { EfeProgRamalBloqueioCelular(C, R, 0); }, "342051CFFF", "Bloqueio Celular Ramal(3005) foi: Ativado"},
    {"BloqueioCobrarDesligado", [](TRRamal& r, auto&) { r.fbCobrar = 1; },
     [](auto& C) { EfeProgRamalBloqueioCobrar(C, R, 0); }, "342054CFFF", "Bloqueio Cobrar Ramal(3005) foi: Desativado"},
    {"BloqueioPrefixoPadrao", [](TRRamal& r, auto&) { r.fbBloqueioPrefixoPadrao = 0; },
     [](auto& C) { EfeProgRamalBloqueioPrefixosPadrao(C, R, 0); }, "342055CFFF",
     "Bloqueio Prefixo Padrão Ramal(3005) foi: Ativado"},
    {"BloqueioPrefixoProg", [](TRRamal& r, auto&) { r.fbBloqueioPrefixoProg = 1; },
     [](auto& C) { EfeProgRamalBloqueioPrefixosProg(C, R, 0); }, "342058CFFF",
     "Bloqueio Prefixo Prog Ramal(3005) foi: Desativado"},
    {"BloqueioFechadura", [](TRRamal& r, auto&) { r.fbBloqueioFechaduras = 1; },
     [](auto& C) { EfeProgRamalBloqueioFechadura(C, R, 0); }, "3420591CFF",
     "Bloqueio Fechaduras Ramal(3005) foi: Ativado"},
    {"CategoriaGeralEnviaSoAMaior",
     [](TRRamal& r, auto&) { LimpaDia(r); r.fbInterna = 1; r.fbDdd = 1; },
     [](auto& C) { EfeProgRamalCategoria(C, R, 0, 0); }, "302055CFFF",
     "Categoria Geral do Ramal(3005) foi alterado para:  - Somente Internas - Ligações DDD"},
    {"CategoriaDiurnaPorteiroComHotLineParaRamal",
     [](TRRamal& r, auto&) { LimpaDia(r); r.fbPorteiro = 1; r.fbTipoHotLine = 2; r.fwDestinoHotLine = 7; },
     [](auto& C) { EfeProgRamalCategoria(C, R, 1, 0); }, "312057207CFF",
     "Categoria Diurna do Ramal(3005) foi alterado para:  - Porteiro Zet5,Zet3..."},
    {"CategoriaPorteiroComHotLineAtendedor",
     [](TRRamal& r, auto&) { LimpaDia(r); r.fbPorteiro = 1; r.fbTipoHotLine = 1; },
     [](auto& C) { EfeProgRamalCategoria(C, R, 0, 0); }, "3020579CFF",
     "Categoria Geral do Ramal(3005) foi alterado para:  - Porteiro Zet5,Zet3..."},
    {"CategoriaNoturnaNenhuma",
     [](TRRamal& r, auto&) { r.fbDdiN = 0; },
     [](auto& C) { EfeProgRamalCategoria(C, R, 2, 0); }, "32CFFF", "Categoria Noturna do Ramal(3005) foi alterado para: "},
    {"SubRotas",
     [](TRRamal& r, TRProgramacoes& e) { e.fbNumTroncos = 8; r.fbTroncos.fill(0); r.fbTroncos[0] = r.fbTroncos[1] = r.fbTroncos[4] = 1; r.fbTroncos[9] = 1; },
     [](auto& C) { EfeProgRamalSubRotas(C, R, 0); }, "3320500102 05CFFF", "Sub-rotas Ramal(3005) foi alterado para: 01,02,05,"},
    {"RotaExecutiva", [](TRRamal& r, auto&) { r.fbRotaExecutiva = 1; },
     [](auto& C) { EfeProgRamalRotaExecutiva(C, R, 0); }, "332051CFFF", "Rota Executiva Ramal(3005) foi:Ativada"},
    {"ChefeSecretaria", [](TRRamal& r, auto&) { r.fwChefeSecretaria = 7; },
     [](auto& C) { EfeProgRamalChefeSecretaria(C, R, 0); }, "352051207CFF",
     "Chefe/Secretaria  Ramal(3005) foi alterado para: 3007"},
    {"ChefeSecretariaCancelado", [](TRRamal& r, auto&) { r.fwChefeSecretaria = 0xFFFF; },
     [](auto& C) { EfeProgRamalChefeSecretaria(C, R, 0); }, "352050CFFF",
     "Chefe/Secretaria  Ramal(3005) foi alterado para: Cancelado"},
    {"HotLineTroncoEspecial", [](TRRamal& r, auto&) { r.fbTipoHotLine = 5; r.fwDestinoHotLine = 3; },
     [](auto& C) { EfeProgRamalHotLine(C, R, 0); }, "36205503CFFF", "HotLine Ramal(3005) foi alterado para: p/ Tronco Esp. - 03"},
    {"HotLineGrupo", [](TRRamal& r, auto&) { r.fbTipoHotLine = 3; r.fwDestinoHotLine = 4096; },
     [](auto& C) { EfeProgRamalHotLine(C, R, 0); }, "36205361CFFF", "HotLine Ramal(3005) foi alterado para: p/ Grupo - 61"},
    {"HotLineRamalTemporizado", [](TRRamal& r, auto&) { r.fbTipoHotLine = 7; r.fwDestinoHotLine = 7; },
     [](auto& C) { EfeProgRamalHotLine(C, R, 0); }, "362057207CFF",
     "HotLine Ramal(3005) foi alterado para: p/ Ramal Temporizado - 3007"},
    {"HotLineNumeroExternoENenhum", [](TRRamal& r, auto&) { r.fbTipoHotLine = 8; },
     [](auto& C) { EfeProgRamalHotLine(C, R, 0); }, "362058CFFF", "HotLine Ramal(3005) foi alterado para: Nenhum"},
    {"NumeroFlexivel", [](TRRamal&, auto&) {},
     [](auto& C) { EfeProgRamalNumeroFlexivel(C, R, 0); }, "372053005CFF",
     "Numeração Flexível Ramal(3005) foi alterado para: 3005"},
    {"SensorNFComRetardo", [](TRRamal& r, auto&) { r.fbSensorNF = 1; r.fwTempoFlash = 15; },
     [](auto& C) { EfeProgRamalTipoTelefone(C, R, 0); }, "382058015CFF",
     "Tipo de Telefone do Ramal(3005) foi alterado para:Sensor de Porta(NF) com Retardo"},
    {"SensorNASemRetardo", [](TRRamal& r, auto&) { r.fbSensorNA = 1; r.fwTempoFlash = 330; },
     [](auto& C) { EfeProgRamalTipoTelefone(C, R, 0); }, "38205810CFFF",
     "Tipo de Telefone do Ramal(3005) foi alterado para:Sensor de Porta(NA)"},
    {"TipoInternetVenceFax", [](TRRamal& r, auto&) { r.fbFax = 1; r.fbInternet = 1; },
     [](auto& C) { EfeProgRamalTipoTelefone(C, R, 0); }, "382053CFFF",
     "Tipo de Telefone do Ramal(3005) foi alterado para:Internet"},
    {"TempoFlash", [](TRRamal& r, auto&) { r.fwTempoFlash = 100; },
     [](auto& C) { EfeProgRamalTempoFlash(C, R, 0); }, "39205100CFFF", "Tempo Flash Ramal(3005) foi alterado para: 100"},
    {"Usuario", [](TRRamal& r, auto&) { r.fbCodUsuario = 7; },
     [](auto& C) { EfeProgRamalUsuario(C, R, 0); }, "40205107CFFF", "Usuário do Ramal(3005) foi alterado p/: 07"},
    {"MultiUsuario", [](TRRamal& r, auto&) { r.fbCodUsuario = 254; },
     [](auto& C) { EfeProgRamalMultiUsuario(C, R, 0); }, "402052CFFF", "Usuário do Ramal(3005) foi alterado p/: MultiUsuário"},
    {"NenhumUsuario", [](TRRamal& r, auto&) { r.fbCodUsuario = 255; },
     [](auto& C) { EfeProgRamalUsuario(C, R, 0); }, "402050CFFF", "Usuário do Ramal(3005) foi alterado p/: Nenhum Usuário"},
    {"Camera", [](TRRamal& r, auto&) { r.fbCamera = 2; },
     [](auto& C) { EfeProgRamalCamera(C, R, 0); }, "4120503CFF", "Camera do Ramal(3005) foi alterada p/: 03"},
    {"SemCamera", [](TRRamal& r, auto&) { r.fbCamera = 255; },
     [](auto& C) { EfeProgRamalCamera(C, R, 0); }, "412050CFFF", "Camera do Ramal(3005) foi alterada p/: Nenhuma Camera"},
    {"PermissaoCaptura", [](TRRamal& r, auto&) { r.foCaptura = 0; },
     [](auto& C) { EfeProgRamalPermissaoCaptura(C, R, 0); }, "4220510CFF",
     "Ramal(3005) teve Permissão: Captura Desativada"},
    {"PermissaoVideo", [](TRRamal& r, auto&) { r.foVideo = 1; },
     [](auto& C) { EfeProgRamalPermissaoVideo(C, R, 0); }, "4220521CFF",
     "Ramal(3005) teve Permissão: Video Ativada"},
    {"PermissaoDifusao", [](TRRamal& r, auto&) { r.foDifusao = 0; },
     [](auto& C) { EfeProgRamalPermissaoDifusao(C, R, 0); }, "4220530CFF",
     "Ramal(3005) teve Permissão: Difusao Desativada"},
    {"PermissaoRecebeDifusao", [](TRRamal& r, auto&) { r.foRecebeDifusao = 1; },
     [](auto& C) { EfeProgRamalPermissaoRecebeDifusao(C, R, 0); }, "4220561CFF",
     "Ramal(3005) teve Permissão: Recebe Difusao Ativada"},
    {"PermissaoVoiceMail", [](TRRamal& r, auto&) { r.foVoiceMail = 1; },
     [](auto& C) { EfeProgRamalPermissaoVoiceMail(C, R, 0); }, "4220541CFF",
     "Ramal(3005) teve Permissão: Voice Mail/Secretária Eletrônica Ativada"},
    {"PermissaoIntercalacao", [](TRRamal& r, auto&) { r.foIntercalacao = 1; },
     [](auto& C) { EfeProgRamalPermissaoIntercalacao(C, R, 0); }, "4220551CFF",
     "Ramal(3005) teve Permissão: Intercalação Ativada"},
    {"PermissaoCaixaPostal", [](TRRamal& r, auto&) { r.foCaixaPostal = 1; },
     [](auto& C) { EfeProgRamalPermissaoCaixaPostal(C, R, 0); }, "4220571CFF",
     "Ramal(3005) teve Permissão: Caixa Postal Ativada"},
    {"TipoToqueSemInstalacao", [](TRRamal& r, auto&) { r.fbTipoToque = 3; },
     [](auto& C) { EfeProgRamalTipoToque(C, R, 0); }, "A03CFF", "Tipo de toque do ramal(3005) foi alterado para: Curto"},
    {"TipoToqueInstalado", [](TRRamal& r, auto&) { r.fbTipoToque = 10; },
     [](auto& C) { EfeProgRamalTipoToque(C, R, 0); }, "A00005010CFF",
     "Tipo de toque do ramal(3005) foi alterado para: Interfone", true},
    {"SenhaMascarada", [](TRRamal& r, auto&) { r.fwSenha = 1234; },
     [](auto& C) { EfeProgRamalSenha(C, R, 0); }, "A112341234CFFF", "Senha do ramal(3005)foi alterada para: ****"},
    {"SenhaInstalado", [](TRRamal& r, auto&) { r.fwSenha = 1234; },
     [](auto& C) { EfeProgRamalSenha(C, R, 0); }, "A10005112341234CFF", "Senha do ramal(3005)foi alterada para: ****", true},
    {"Cadeado", [](TRRamal& r, auto&) { r.fbCadeado = 1; },
     [](auto& C) { EfeProgRamalCadeado(C, R, 0); }, "A21CFF", "Cadeado do Ramal(3005) foi Ativado"},
    {"Noturno", [](TRRamal& r, auto&) { r.fbNoturno = 0; },
     [](auto& C) { EfeProgRamalNoturno(C, R, 0); }, "A30CFF", "Noturno do Ramal(3005) foi Desativado"},
    {"NaoPerturbeInstalado", [](TRRamal& r, auto&) { r.fbNaoPerturbe = 1; },
     [](auto& C) { EfeProgRamalNaoPerturbe(C, R, 0); }, "A4000541CFFF", "Não Perturbe do Ramal(3005) foi Ativado", true},
    {"DesvioSempre", [](TRRamal& r, auto&) { r.fbTipoDesvio = 0x00; r.fwRamal = 7; },
     [](auto& C) { EfeProgRamalDesvio(C, R, 0); }, "A51207CFFF",
     "Desvio do ramal(3005) foi alterado para: Sempre para ramal - 3007"},
    {"DesvioSeOcupado", [](TRRamal& r, auto&) { r.fbTipoDesvio = 0x10; r.fwRamal = 7; },
     [](auto& C) { EfeProgRamalDesvio(C, R, 0); }, "A52207CFFF",
     "Desvio do ramal(3005) foi alterado para: Se ocupado para ramal - 3007"},
    {"DesvioExterno", [](TRRamal& r, auto&) { r.fbTipoDesvio = 0x30; r.fsDesvioExterno = "33334444"; },
     [](auto& C) { EfeProgRamalDesvio(C, R, 0); }, "A5433334444CFF",
     "Desvio do ramal(3005) foi alterado para: Externo para número - 33334444"},
    {"DesvioDesativado", [](TRRamal& r, auto&) { r.fbTipoDesvio = 0xF0; },
     [](auto& C) { EfeProgRamalDesvio(C, R, 0); }, "A50CFF", "Desvio do ramal(3005) foi alterado para: Desativado"},
    {"DesvioModoDesconhecido", [](TRRamal& r, auto&) { r.fbTipoDesvio = 0x20; },
     [](auto& C) { EfeProgRamalDesvio(C, R, 0); }, "A5CFFF", "Desvio do ramal(3005) foi alterado para: "},
    {"DespertadorNoMesmoDia", [](TRRamal& r, auto&) { r.fbTipoDespertador = 0; r.fbHora = 7; r.fbMin = 5; },
     [](auto& C) { EfeProgRamalDespertador(C, R, 0); }, "A710705CFF",
     "Despertador do ramal(3005) foi alterado para: No mesmo dia"},
    {"DespertadorDesativado", [](TRRamal& r, auto&) { r.fbTipoDespertador = 255; r.fbHora = 7; },
     [](auto& C) { EfeProgRamalDespertador(C, R, 0); }, "A70CFF", "Despertador do ramal(3005) foi alterado para: Desativado"},
    {"DespertadorTodosOsDiasUteis", [](TRRamal& r, auto&) { r.fbTipoDespertador = 2; r.fbHora = 23; r.fbMin = 59; },
     [](auto& C) { EfeProgRamalDespertador(C, R, 0); }, "A732359CFF",
     "Despertador do ramal(3005) foi alterado para: Todos os dias utéis"},
    {"SenhaFech1", [](TRRamal& r, auto&) { r.fwSenhaFech1 = 42; },
     [](auto& C) { EfeProgRamalSenhaFech1(C, R, 0); }, "A80042CFFF", "Senha Fech1 do ramal(3005)foi alterada para: ****"},
    {"SenhaFech2", [](TRRamal& r, auto&) { r.fwSenhaFech2 = 9999; },
     [](auto& C) { EfeProgRamalSenhaFech2(C, R, 0); }, "A99999CFFF", "Senha Fech2 do ramal(3005)foi alterada para: ****"},
};

// Test names and failures show the case by its name.
void PrintTo(const Caso& k, std::ostream* os) { *os << k.nome; }

// Each case gets a fresh scenario through this fixture.
class ProgsRamal : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        c.E().fsNumeracao[R] = "3005";
        c.E().fsNumeracao[7] = "3007";
        // The live record gets the same logical numbers as the editor. Otherwise the check that
        // the live record stays unchanged would depend on numbers the cases never set.
        c.V().fsNumeracao = c.E().fsNumeracao;
    }
    TCenario c;
};

TEST_P(ProgsRamal, PacoteEDescricao)
{
    const Caso& k = GetParam();
    // Set before the builder runs, because builders choose their packet layout from the installed
    // state.
    c.Pabx->EstadoTerminal.Instalado = k.instalado ? 1 : 0;
    k.prepara(c.E().Ramais[R], c.E());
    // Snapshot of the live record, taken after setup and before the builder, so any write by the
    // builder is caught.
    const TRProgramacoes antes = c.V();
    k.constroi(c.C);
    ASSERT_EQ(c.Fila.Entradas.size(), 1) << c.Mensagens.texts().join("\n").toStdString();
    // Spaces in the expected hex only split fields for reading.
    EXPECT_EQ(c.Fila.Hex().first(), QString::fromLatin1(k.hex).remove(' '));
    EXPECT_EQ(c.Fila.Descricoes().first(), QString::fromUtf8(k.descricao));
    EXPECT_FALSE(c.Fila.Entradas.first().Web);
    EXPECT_TRUE(c.V() == antes) << "the editor's road leaves the live record alone";
}

INSTANTIATE_TEST_SUITE_P(Construtores, ProgsRamal, ::testing::ValuesIn(Casos),
                         [](const auto& i) { return std::string(i.param.nome); });

// With web flag 1, the blocked-cell command copies fbCelular but leaves fbCobrar at its live
// value. The forwarding command copies its type together with the external number. The
// flexible-number command copies the logical number.
TEST(ProgsRamalWeb, CopiaSoOsCamposEnviados)
{
    TCenario c;
    c.E().Ramais[R].fbCelular = 0;
    c.E().Ramais[R].fbCobrar = 0;
    EfeProgRamalBloqueioCelular(c.C, R, 1);
    ASSERT_EQ(c.Fila.Entradas.size(), 1);
    EXPECT_TRUE(c.Fila.Entradas[0].Web);
    EXPECT_EQ(c.V().Ramais[R].fbCelular, 0);
    // The collect-call block was edited to 0 but not sent, so the live record keeps 1.
    EXPECT_EQ(c.V().Ramais[R].fbCobrar, 1);

    c.E().Ramais[R].fbTipoDesvio = 0x30;
    c.E().Ramais[R].fsDesvioExterno = "5551234";
    EfeProgRamalDesvio(c.C, R, 1);
    EXPECT_EQ(c.V().Ramais[R].fbTipoDesvio, 0x30);
    EXPECT_EQ(c.V().Ramais[R].fsDesvioExterno, QString("5551234"));

    c.E().fsNumeracao[R] = "777";
    EfeProgRamalNumeroFlexivel(c.C, R, 1);
    EXPECT_EQ(c.V().fsNumeracao[R], QString("777"));
}

// The phone type copies its flags only; the delay is the flash-time command's.
TEST(ProgsRamalWeb, TipoTelefoneCopiaSoAsMarcasDeTipo)
{
    TCenario c;
    const quint16 flashVivo = c.V().Ramais[R].fwTempoFlash;
    c.E().Ramais[R].fbSensorNA = 1;
    c.E().Ramais[R].fwTempoFlash = quint16(flashVivo + 20);
    EfeProgRamalTipoTelefone(c.C, R, 1);
    EXPECT_EQ(c.V().Ramais[R].fbSensorNA, 1);
    // The delay edited together with the sensor is not copied by the phone-type command. Only the
    // flash-time command below copies it.
    EXPECT_EQ(c.V().Ramais[R].fwTempoFlash, flashVivo);
    EfeProgRamalTempoFlash(c.C, R, 1);
    EXPECT_EQ(c.V().Ramais[R].fwTempoFlash, flashVivo + 20);
}

// With no trunks, the sub-route builder has nothing to list and queues no packet.
TEST(ProgsRamalFalhas, SemTroncosNadaEEnfileirado)
{
    TCenario c;
    c.E().fbNumTroncos = 0;
    EfeProgRamalSubRotas(c.C, R, 0);
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
}

// Index 744 and 0xFFFF are outside the extension table. Each call shows its own error, titled by
// its command, and neither queues a packet, whatever web flag is passed.
TEST(ProgsRamalFalhas, IndiceForaDaTabelaMostraOErroENaoEnfileira)
{
    TCenario c;
    EfeProgRamalDesvio(c.C, 744, 1);
    EfeProgRamalBloqueioCelular(c.C, 0xFFFF, 0);
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    ASSERT_EQ(c.Mensagens.texts().size(), 2);
    EXPECT_TRUE(c.Mensagens.texts()[0].startsWith("Erro ao efetuar programação ramal desvio.\r\nErro: "));
    EXPECT_TRUE(c.Mensagens.texts()[1].startsWith("Erro ao efetuar programação ramal bloqueio celular.\r\nErro: "));
}

// Door sensors are accepted on the V3 line from 3.14 and on the V5 line from 5.15. 5.01, 5.10 and
// 5.14 are refused.
TEST(ProgsRamalRegras, FirmwareDosSensoresDePorta)
{
    EXPECT_FALSE(FirmwareAceitaSensorPorta("V3.13"));
    EXPECT_TRUE(FirmwareAceitaSensorPorta("V3.14"));
    EXPECT_FALSE(FirmwareAceitaSensorPorta("V5.01"));
    EXPECT_FALSE(FirmwareAceitaSensorPorta("V5.10"));
    EXPECT_FALSE(FirmwareAceitaSensorPorta("V5.14"));
    EXPECT_TRUE(FirmwareAceitaSensorPorta("V5.15"));
    // A delay of 330 is shown as "0", which matches the no-delay sensor case in the table. 255 is
    // shown as given.
    EXPECT_EQ(RetardoSensor(330), "0");
    EXPECT_EQ(RetardoSensor(255), "255");
}

}
