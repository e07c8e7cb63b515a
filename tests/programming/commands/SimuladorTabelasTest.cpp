/*
 * Checks a simulated PBX against the programming-command builders. Each case writes values into a
 * scenario's working copy and runs builders that queue packets. Those packets are replayed through
 * TProgramacaoSimulada::AplicaPacote, and the simulated PBX record is then compared with the
 * working copy. TSimulacao pairs the scenario with the simulator and gives both the same extension
 * and trunk counts. A case's Antes hook can seed the simulated PBX with differing values, so the
 * case shows packets overwrite old state rather than merely match defaults. Further tests feed
 * malformed packets that must be refused without any change, and check how LeNumerosFixos splits
 * digit strings into extension and group numbers.
 */
#include "CenarioComandos.h"
#include "programming/commands/ComandosAcessorios.h"
#include "programming/commands/ComandosAlarme.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/commands/ComandosTabelas.h"
#include "programming/commands/ComandosVideo.h"
#include "programming/commands/ProgramacoesEspeciais.h"
#include "programming/extcommands/CodigoParticular.h"
#include "programming/extcommands/ProgsRamal.h"
#include "programming/extcommands/ProgsRede.h"
#include "pbx/Pacote.h"
#include "tools/pbxsim/modelo/AplicaTabelas.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

// Named: its helpers share a compilation unit with other tests.
namespace simulador_tabelas {

constexpr quint8 Maior = 0x16;   // 744 extensions
// Group numbers are this base plus an offset; case 116 expects Grupo + 2 to print back as 4098.
constexpr quint16 Grupo = Pabx::BaseGrupo;

using Fila = std::array<quint16, Pabx::Transbordos>;

// Builds a full queue: members go to the front in the order given, and every remaining slot holds
// Pabx::FimFila. For example, FilaDe({5, 6}) gives 5, 6, then FimFila to the end, and FilaDe({})
// is all FimFila, the form of an emptied queue. The caller must pass no more than
// Pabx::Transbordos members, since the copy writes straight into the fixed array.
Fila FilaDe(std::initializer_list<quint16> Membros)
{
    Fila f;
    f.fill(Pabx::FimFila);
    std::copy(Membros.begin(), Membros.end(), f.begin());
    return f;
}

// The largest PBX with 400 extensions and 16 trunks installed, the station
// installed (extension commands carry the index), and the working copy
// equal to it.
struct TSimulacao {
    TCenario c{Maior};
    std::unique_ptr<TProgramacaoSimulada> sim = std::make_unique<TProgramacaoSimulada>(Maior);

    TSimulacao()
    {
        // The scenario's records reached through E() and V() and the simulated PBX record all get
        // the same sizes. Builders and simulator therefore judge extension and trunk numbers
        // against the same limits; extensions beyond 400 still exist in the 744-extension model.
        for (TRProgramacoes* p : {&c.E(), &c.V(), &sim->Pabx.Programacoes}) {
            p->fwNumRamais = 400;
            p->fbNumTroncos = 16;
        }
        c.Pabx->EstadoTerminal.Instalado = 1;
    }
    // The simulated PBX's record, the side every check reads as the result.
    TRProgramacoes& S() { return sim->Pabx.Programacoes; }

    // Every queued packet, in order, as the sending does.
    void Aplica()
    {
        // Entries are applied in queue order, because a later packet may shrink or clear what an
        // earlier one wrote.
        for (const auto& e : c.Fila.Entradas) {
            // The first byte of each packet decides which opcode frames it. The same test on the
            // command code picks the opcode for the malformed packets further down.
            const quint8 opcode = Pacote::ComandoRamal(quint8(e.Pacote[0])) ? 0x9C : 0x92;
            // A refused packet fails here, naming the builder's description and the packet in hex
            // so the failing command can be found.
            EXPECT_TRUE(sim->AplicaPacote(opcode, e.Pacote))
                << e.Descricao.toStdString() << " " << e.Pacote.toHex().toStdString();
        }
    }
};

// In-use entries as the builders walk them.
QStringList Encaminhamentos(const TRProgramacoes& p)
{
    // Stops at the first entry with an empty number or a FimFila target, so stale entries past the
    // end are not listed. For example, targets 300 and 0 with numbers "3322" and "99887766", then
    // an empty third entry, give "300>3322" and "0>99887766".
    QStringList l;
    for (int k = 0; k < Pabx::Tabela && !p.fsEncANumero[k].isEmpty() && p.fwEncARamal[k] != Pabx::FimFila; ++k)
        l << QStringLiteral("%1>%2").arg(p.fwEncARamal[k]).arg(p.fsEncANumero[k].texto());
    return l;
}

QStringList CallBacks(const TRProgramacoes& p)
{
    // Stops at the first entry with an empty number or with 255 as type or operator, the marks
    // used to end the table. The operator is printed as two hex digits, so type 1, operator 0x21
    // and number "3322" give "1/21/3322".
    QStringList l;
    for (int k = 0; k < Pabx::Tabela && !p.fsCallNumero[k].isEmpty() && p.fbCallOperadora[k] != 255 &&
                    p.fbCallTipo[k] != 255;
         ++k)
        l << QStringLiteral("%1/%2/%3").arg(p.fbCallTipo[k]).arg(p.fbCallOperadora[k], 2, 16).arg(p.fsCallNumero[k].texto());
    return l;
}

QStringList Acionamentos(const TRProgramacoes& p)
{
    // Lists every entry, including unused ones, so comparing two lists compares whole tables. The
    // fifth field of each entry is left out. For example, {2, 7, 30, 15, 0} prints as "2 7:30 15".
    QStringList l;
    for (const TRAcionamento& a : p.Acionamentos)
        l << QStringLiteral("%1 %2:%3 %4").arg(a.fbTipo).arg(a.fbHora).arg(a.fbMinuto).arg(a.fbTempo);
    return l;
}

// One round trip. Antes runs on the simulated PBX first, Programa then fills the working copy and
// queues packets, and Confere runs after the packets are applied.
struct TCasoSimulador {
    const char* Nome;
    // Writes the working copy and runs the builders (several times for a
    // table that shrinks).
    std::function<void(TCenario&)> Programa;
    // The PBX record against the working copy.
    std::function<void(const TRProgramacoes& Pbx, const TRProgramacoes& Edicao)> Confere;
    // What the PBX held before.
    std::function<void(TRProgramacoes&)> Antes = {};
};

const std::vector<TCasoSimulador>& Casos()
{
    // Built once on first call; cases without a fourth initializer leave Antes empty, which the
    // test checks before calling it.
    static const std::vector<TCasoSimulador> casos = {
        {"96/97: a fila geral vale para todos os troncos",
         [](TCenario& c) {
             const Fila f = FilaDe({5, Grupo + 1, 300, 399});
             c.E().fwFila = f;
             for (TRTronco& t : c.E().Troncos)
                 t.fwFila = f;
             // The working copy's trunks hold the same queue as the general one, so the per-trunk
             // check below must hold for every trunk.
             EfeProgTransbordoFila(c.C, FilaTransbordo::Geral, FilaTransbordo::TodosTroncos, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fwFila, e.fwFila);
             for (const TRTronco& t : s.Troncos)
                 EXPECT_EQ(t.fwFila, e.fwFila);
         },
         [](TRProgramacoes& s) { s.Troncos[3].fwFila = FilaDe({7}); }},
        {"96: a fila geral esvaziada",
         [](TCenario& c) {
             c.E().fwFila = FilaDe({5, 6});
             EfeProgTransbordoFila(c.C, FilaTransbordo::Geral, FilaTransbordo::TodosTroncos, 0);
             // Sent once filled and once emptied: the PBX must end with empty queues, so an
             // emptied queue has to be sent and applied, not skipped.
             c.E().fwFila = FilaDe({});
             for (TRTronco& t : c.E().Troncos)
                 t.fwFila = FilaDe({});
             EfeProgTransbordoFila(c.C, FilaTransbordo::Geral, FilaTransbordo::TodosTroncos, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fwFila, FilaDe({}));
             for (const TRTronco& t : s.Troncos)
                 EXPECT_EQ(t.fwFila, FilaDe({}));
         }},
        {"99/100: filas dos troncos, uma esvaziada",
         [](TCenario& c) {
             c.E().Troncos[1].fwFila = FilaDe({10, Grupo});
             c.E().Troncos[15].fwFila = FilaDe({399, 398, 397, 396, 395, 394, 393, Grupo + 7});
             EfeProgTransbordoFila(c.C, FilaTransbordo::Troncos, FilaTransbordo::TodosTroncos, 0);
             c.E().Troncos[15].fwFila = FilaDe({});
             c.E().Troncos[1].fwFila = FilaDe({Grupo + 7});
             // Trunks are sent one at a time after the all-trunks send, in the order 15 then 1.
             EfeProgTransbordoFila(c.C, FilaTransbordo::Troncos, 15, 0);
             EfeProgTransbordoFila(c.C, FilaTransbordo::Troncos, 1, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             for (int t = 0; t < Pabx::Troncos; ++t)
                 EXPECT_EQ(s.Troncos[t].fwFila, e.Troncos[t].fwFila) << t;
             // Trunk 1 shrank from two members to one; this shows the old second member was
             // cleared rather than left after the new first one.
             EXPECT_EQ(s.Troncos[1].fwFila, FilaDe({Grupo + 7}));
         },
         [](TRProgramacoes& s) { s.Troncos[4].fwFila = FilaDe({9}); }},
        {"102/103: a fila porteiro/interface fica na fila geral e não nos troncos",
         [](TCenario& c) {
             c.E().fwFila = FilaDe({8, Grupo + 2});
             EfeProgTransbordoFila(c.C, FilaTransbordo::PorteiroInterface, FilaTransbordo::TodosTroncos, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fwFila, e.fwFila);
             // Trunk 0 keeps the value Antes gave it, showing this queue reaches only the general
             // queue.
             EXPECT_EQ(s.Troncos[0].fwFila, FilaDe({3}));
         },
         [](TRProgramacoes& s) { s.Troncos[0].fwFila = FilaDe({3}); }},
        {"98 e 105: toques e bip de transbordo",
         [](TCenario& c) {
             c.E().fbToques = 7;
             c.E().fbTipoTransbordo = 1;
             EfeProgTransbordoToques(c.C, 0);
             EfeProgTransbordoBip(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fbToques, 7);
             EXPECT_EQ(s.fbTipoTransbordo, 1);
         }},
        {"105: bip desligado",
         [](TCenario& c) {
             c.E().fbTipoTransbordo = 0;
             // Antes leaves the PBX with 1, so a 0 that never arrived would fail this case.
             EfeProgTransbordoBip(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) { EXPECT_EQ(s.fbTipoTransbordo, 0); },
         [](TRProgramacoes& s) { s.fbTipoTransbordo = 1; }},
        {"115: códigos particulares, um removido",
         [](TCenario& c) {
             c.E().Usuarios[0].fwSenha = 1234;
             c.E().Usuarios[7].fwSenha = 42;
             c.E().Usuarios[99].fwSenha = 65000;
             EfeProgCodigoParticular(c.C, 0);
             // 0xFFFF is written as the removed mark; the malformed-packet test shows the same
             // free mark is refused when sent inside a 115 packet.
             c.E().Usuarios[7].fwSenha = 0xFFFF;
             EfeProgCodigoParticular(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             for (int u = 0; u < Pabx::UsuariosUsados; ++u) {
                 EXPECT_EQ(s.Usuarios[u].fwSenha, e.Usuarios[u].fwSenha) << u;
                 EXPECT_EQ(s.Usuarios[u].fbCodigo, e.Usuarios[u].fbCodigo) << u;
             }
             // User 99's password is checked against its literal value as well, so the largest
             // value set here is seen to arrive whole.
             EXPECT_EQ(s.Usuarios[99].fwSenha, 65000);
         },
         [](TRProgramacoes& s) { s.Usuarios[50].fwSenha = 1111; }},
        {"116: encaminhamento automático encurtado",
         [](TCenario& c) {
             TRProgramacoes& e = c.E();
             e.fwEncARamal[0] = 300;
             e.fsEncANumero[0] = "3322";
             e.fwEncARamal[1] = Grupo + 2;
             e.fsEncANumero[1] = "08001234";
             e.fwEncARamal[2] = 0;
             e.fsEncANumero[2] = "99887766";
             EfeProgEncaminhamentoAutomatico(c.C, 0);
             // Shifts entry 2 down into entry 1 and clears entry 2, so the table shrinks from
             // three entries to two.
             e.fwEncARamal[1] = e.fwEncARamal[2];
             e.fsEncANumero[1] = e.fsEncANumero[2];
             e.fwEncARamal[2] = Pabx::FimFila;
             e.fsEncANumero[2] = "";
             EfeProgEncaminhamentoAutomatico(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(Encaminhamentos(s), Encaminhamentos(e));
             EXPECT_EQ(Encaminhamentos(s), QStringList({"300>3322", "0>99887766"}));
             // Every slot from 2 on must be empty on the PBX, so the second send has to clear the
             // old third entry.
             for (int k = 2; k < Pabx::Tabela; ++k)
                 EXPECT_TRUE(s.fsEncANumero[k].isEmpty()) << k;
         }},
        {"116: grupo no encaminhamento",
         [](TCenario& c) {
             c.E().fwEncARamal[0] = Grupo + 2;
             c.E().fsEncANumero[0] = "08001234";
             EfeProgEncaminhamentoAutomatico(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             // A group target is stored as its full number, base plus offset.
             EXPECT_EQ(Encaminhamentos(s), QStringList({"4098>08001234"}));
         }},
        {"117: call back encurtado",
         [](TCenario& c) {
             TRProgramacoes& e = c.E();
             const struct {
                 quint8 tipo, operadora;
                 const char* numero;
             } linhas[] = {{1, 0x21, "3322"}, {0, 0x99, "011987654321"}, {1, 0x10, "5551234"}};
             for (int k = 0; k < 3; ++k) {
                 e.fbCallTipo[k] = linhas[k].tipo;
                 e.fbCallOperadora[k] = linhas[k].operadora;
                 e.fsCallNumero[k] = linhas[k].numero;
             }
             EfeProgCallBack(c.C, 0);
             for (int k = 1; k < 3; ++k) {
                 // Entries 1 and 2 are marked unused with 255 and an empty number, leaving only
                 // entry 0.
                 e.fbCallTipo[k] = 255;
                 e.fbCallOperadora[k] = 255;
                 e.fsCallNumero[k] = "";
             }
             EfeProgCallBack(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(CallBacks(s), CallBacks(e));
             // Only entry 0 lists, because entry 1 now carries the 255 marks that end the walk in
             // CallBacks.
             EXPECT_EQ(CallBacks(s), QStringList({"1/21/3322"}));
             // The whole type and operator arrays must match, so the 255 marks themselves have to
             // reach the PBX.
             EXPECT_EQ(s.fbCallTipo, e.fbCallTipo);
             EXPECT_EQ(s.fbCallOperadora, e.fbCallOperadora);
         }},
        {"118: acionamentos encurtados",
         [](TCenario& c) {
             auto& a = c.E().Acionamentos;
             a[0] = {2, 7, 30, 15, 0};
             a[1] = {0, 23, 59, 0, 0};
             a[2] = {1, 0, 0, 0, 0};
             EfeProgAcionamentos(c.C, 0);
             a[1] = {1, 12, 5, 0, 0};
             // An entry of all 255 in the first four fields marks it unused; the second send must
             // carry it.
             a[2] = {255, 255, 255, 255, 0};
             EfeProgAcionamentos(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(Acionamentos(s), Acionamentos(e));
             // After the second send the first three entries are the unchanged first, the
             // rewritten second and the unused third.
             EXPECT_EQ(Acionamentos(s).mid(0, 3), QStringList({"2 7:30 15", "1 12:5 0", "255 255:255 255"}));
         }},
        {"128/131/132: placas instaladas",
         [](TCenario& c) {
             c.E().fbNumPlacaVoz = 2;
             c.E().fbNumPlacaExtEnlaces = 1;
             c.E().fbNumPlacaInversao = 1;
             EfeProgPlacaVoz(c.C, 0);
             EfeProgPlacaExtensoraEnlaces(c.C, 0);
             EfeProgPlacaInversao(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fbNumPlacaVoz, 2);
             EXPECT_EQ(s.fbNumPlacaExtEnlaces, 1);
             EXPECT_EQ(s.fbNumPlacaInversao, 1);
         }},
        {"128/131/132: placas retiradas",
         [](TCenario& c) {
             // The working copy is left as TSimulacao built it, so these sends must bring back the
             // values that Antes set apart on the PBX.
             EfeProgPlacaVoz(c.C, 0);
             EfeProgPlacaExtensoraEnlaces(c.C, 0);
             EfeProgPlacaInversao(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fbNumPlacaVoz, e.fbNumPlacaVoz);
             EXPECT_EQ(s.fbNumPlacaExtEnlaces, e.fbNumPlacaExtEnlaces);
             EXPECT_EQ(s.fbNumPlacaInversao, e.fbNumPlacaInversao);
         },
         [](TRProgramacoes& s) {
             s.fbNumPlacaVoz = 2;
             s.fbNumPlacaExtEnlaces = 1;
             s.fbNumPlacaInversao = 1;
         }},
        {"133-136: placas de video, saídas e tempos",
         [](TCenario& c) {
             TRProgramacoes& e = c.E();
             e.fbNumPlacas = 3;
             e.fbNumCameras = 12;
             e.fbNumSaidas = 2;
             e.fbTempoChaveamento = 9;
             e.fbTempoAmostragem = 12;
             // No builder here is given the camera count alone, yet the check requires the PBX to
             // hold 12, so the count must travel within these four packets.
             EfeProgVideoNumeroPlacas(c.C, 0);
             EfeProgVideoNumeroSaidas(c.C, 0);
             EfeProgVideoTempoChaveamento(c.C, 0);
             EfeProgVideoTempoAmostragem(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fbNumPlacas, e.fbNumPlacas);
             EXPECT_EQ(s.fbNumCameras, e.fbNumCameras);
             EXPECT_EQ(s.fbNumSaidas, e.fbNumSaidas);
             EXPECT_EQ(s.fbTempoChaveamento, e.fbTempoChaveamento);
             EXPECT_EQ(s.fbTempoAmostragem, e.fbTempoAmostragem);
         }},
        {"137: câmeras ativadas",
         [](TCenario& c) {
             c.E().fbNumCameras = 12;
             c.E().foCameraAtiva[4] = 0;
             c.E().foCameraAtiva[11] = 0;
             // Cameras 4 and 11 are switched off among twelve; Camera::Todas makes one call carry
             // every camera's flag.
             EfeProgVideoCamerasAtivadas(c.C, Camera::Todas, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) { EXPECT_EQ(s.foCameraAtiva, e.foCameraAtiva); }},
        {"144/153: rotas inteligentes",
         [](TCenario& c) {
             TRProgramacoes& e = c.E();
             e.foAtiva = 1;
             e.fbOpPadrao = 0x21;
             e.fbOpDDD = 0x15;
             e.fbOpDDDReduzido = 0x31;
             e.fbOpVC23 = 0x41;
             e.fbOpDDI = 0x23;
             e.fbCdDDD = 0x11;
             EfeProgRotasInteligentes(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.foAtiva, 1);
             // Special item 30 must follow the routes' activation flag; the malformed-packet test
             // shows a 152 packet setting item 30 directly is refused.
             EXPECT_EQ(s.foProgsEspeciais[30], 1);
             EXPECT_EQ(s.fbOpPadrao, e.fbOpPadrao);
             EXPECT_EQ(s.fbOpDDD, e.fbOpDDD);
             EXPECT_EQ(s.fbOpDDDReduzido, e.fbOpDDDReduzido);
             EXPECT_EQ(s.fbOpVC23, e.fbOpVC23);
             EXPECT_EQ(s.fbOpDDI, e.fbOpDDI);
             EXPECT_EQ(s.fbCdDDD, e.fbCdDDD);
         }},
        {"153: rotas inteligentes desativadas",
         [](TCenario& c) { EfeProgAtivacaoRotasInteligentes(c.C, 0); },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.foAtiva, 0);
             EXPECT_EQ(s.foProgsEspeciais[30], 0);
         },
         [](TRProgramacoes& s) {
             // Both flags start on at the PBX, so the packet must turn off the route and special
             // item 30 together.
             s.foAtiva = 1;
             s.foProgsEspeciais[30] = 1;
         }},
        {"146: interfones",
         [](TCenario& c) {
             TRProgramacoes& e = c.E();
             e.fbVolumeToque = 3;
             e.fbAcionamento = 1;
             e.Horarios[0] = {2, 8, 0, 18, 30};
             // The middle window is all zero, so an unused window between used ones must also
             // round-trip.
             e.Horarios[1] = {0, 0, 0, 0, 0};
             e.Horarios[2] = {3, 22, 15, 6, 45};
             EfeProgInterfoneVolume(c.C, 0);
             EfeProgInterfoneAcionamento(c.C, 0);
             EfeProgInterfoneFechadura(c.C, 0);
             EfeProgInterfoneSenha1(c.C, 0);
             EfeProgInterfoneSenha2(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fbVolumeToque, e.fbVolumeToque);
             EXPECT_EQ(s.fbAcionamento, e.fbAcionamento);
             EXPECT_EQ(s.Horarios, e.Horarios);
         }},
        {"147: cartão SD",
         [](TCenario& c) {
             TRProgramacoes& e = c.E();
             e.fbSecretariaEletronica = 2;
             e.fbNumToquesSecretaria = 7;
             e.fbCaixaPostal = 1;
             e.fbNumToquesCaixaPostal = 4;
             e.foUnificarSecretariaCaixa = 1;
             e.foAltaVozSecretaria = 1;
             EfeProgSDCardSecretaria(c.C, 0);
             EfeProgSDCardToquesSecretaria(c.C, 0);
             EfeProgSDCardCaixaPostal(c.C, 0);
             EfeProgSDCardToquesCaixaPostal(c.C, 0);
             EfeProgSDCardUnificar(c.C, 0);
             EfeProgSDCardSecretariaAltaVoz(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.fbSecretariaEletronica, e.fbSecretariaEletronica);
             EXPECT_EQ(s.fbNumToquesSecretaria, e.fbNumToquesSecretaria);
             EXPECT_EQ(s.fbCaixaPostal, e.fbCaixaPostal);
             EXPECT_EQ(s.fbNumToquesCaixaPostal, e.fbNumToquesCaixaPostal);
             EXPECT_EQ(s.foUnificarSecretariaCaixa, e.foUnificarSecretariaCaixa);
             EXPECT_EQ(s.foAltaVozSecretaria, e.foAltaVozSecretaria);
         }},
        {"148: rede",
         [](TCenario& c) {
             TRRede& r = c.E().Rede;
             r.fbRedeAtiva = 1;
             r.fbRedeDHCP = 1;
             r.fbIPRede = {192, 168, 0, 10};
             r.fbNetMask = {255, 255, 255, 0};
             r.fbGateWay = {192, 168, 0, 1};
             r.fbLogServer = {10, 0, 0, 254};
             r.fwPortaUDP = 5000;
             // 65535 is the largest port a 16-bit field holds; the malformed-packet test refuses a
             // port above it.
             r.fwPortaTCP = 65535;
             r.fwPortaHTTP = 80;
             EfeProgRedeAtivacao(c.C, 0);
             EfeProgRedeDHCP(c.C, 0);
             EfeProgRedeIP(c.C, 0);
             EfeProgRedeMascara(c.C, 0);
             EfeProgRedeGateway(c.C, 0);
             EfeProgRedeLogServer(c.C, 0);
             EfeProgRedePortaUDP(c.C, 0);
             EfeProgRedePortaTCP(c.C, 0);
             EfeProgRedePortaHTTP(c.C, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.Rede.fbRedeAtiva, e.Rede.fbRedeAtiva);
             EXPECT_EQ(s.Rede.fbRedeDHCP, e.Rede.fbRedeDHCP);
             EXPECT_EQ(s.Rede.fbIPRede, e.Rede.fbIPRede);
             EXPECT_EQ(s.Rede.fbNetMask, e.Rede.fbNetMask);
             EXPECT_EQ(s.Rede.fbGateWay, e.Rede.fbGateWay);
             EXPECT_EQ(s.Rede.fbLogServer, e.Rede.fbLogServer);
             EXPECT_EQ(s.Rede.fwPortaUDP, e.Rede.fwPortaUDP);
             EXPECT_EQ(s.Rede.fwPortaTCP, e.Rede.fwPortaTCP);
             EXPECT_EQ(s.Rede.fwPortaHTTP, e.Rede.fwPortaHTTP);
         }},
        {"152/153: programações especiais, todas",
         [](TCenario& c) {
             TRProgramacoes& e = c.E();
             e.foProgsEspeciais[0] = 1;
             e.foProgsEspeciais[64] = 1;
             e.foProgsEspeciais[99] = 1;
             e.fwProgsEspeciais98[0] = 250;
             e.fwProgsEspeciais98[29] = 12345;
             // The second argument of 1 is passed to both builders here, and the check then
             // compares every item of both tables.
             EfeProgEspeciais99(c.C, 1, 0);
             EfeProgEspeciais98(c.C, 1, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             EXPECT_EQ(s.foProgsEspeciais, e.foProgsEspeciais);
             EXPECT_EQ(s.fwProgsEspeciais98, e.fwProgsEspeciais98);
         },
         [](TRProgramacoes& s) {
             // Items the working copy does not set start nonzero on the PBX, so the full-table
             // comparison requires the packets to rewrite them.
             s.foProgsEspeciais[97] = 1;
             s.fwProgsEspeciais98[5] = 9;
         }},
        {"165: desvios em ramais acima de 255, um desativado",
         [](TCenario& c) {
             auto& r = c.E().Ramais;
             r[300].fbTipoDesvio = 0x00;
             r[300].fwRamal = 399;
             r[256].fbTipoDesvio = 0x10;
             r[256].fwRamal = 5;
             r[399].fbTipoDesvio = 0x30;
             r[399].fsDesvioExterno = "0800123456";
             r[0].fbTipoDesvio = 0x00;
             r[0].fwRamal = 300;
             // Extensions 256, 300 and 399 lie above 255, and extension 0 forwards to 300, so
             // numbers above 255 appear both as the index and as the target.
             for (quint16 x : {300, 256, 399, 0})
                 EfeProgRamalDesvio(c.C, x, 0);
             // Extension 0 is then switched off with mode 0xF0 and target Pabx::Nenhum, and sent
             // again.
             r[0].fbTipoDesvio = 0xF0;
             r[0].fwRamal = Pabx::Nenhum;
             EfeProgRamalDesvio(c.C, 0, 0);
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             for (int x : {300, 256, 399, 0}) {
                 EXPECT_EQ(s.Ramais[x].fbTipoDesvio, e.Ramais[x].fbTipoDesvio) << x;
                 // Only the low twelve bits of the working copy's target are expected on the PBX,
                 // which covers extension 0's target of Pabx::Nenhum.
                 EXPECT_EQ(s.Ramais[x].fwRamal, e.Ramais[x].fwRamal & 0x0FFF) << x;
                 EXPECT_EQ(s.Ramais[x].fsDesvioExterno, e.Ramais[x].fsDesvioExterno) << x;
             }
             EXPECT_EQ(s.Ramais[300].fwRamal, 399);
             // An extension no packet touched holds 0xF0, the same mode the case writes to switch
             // forwarding off.
             EXPECT_EQ(s.Ramais[299].fbTipoDesvio, 0xF0);
         },
         [](TRProgramacoes& s) { s.Ramais[0].fsDesvioExterno = "3322"; }},
        {"168/169: senhas das fechaduras em ramais acima de 255",
         [](TCenario& c) {
             auto& r = c.E().Ramais;
             r[300].fwSenhaFech1 = 1234;
             r[300].fwSenhaFech2 = 7;
             // 743 is the last index of the 744-extension model, above the 400 installed, and
             // extension packets for it must still apply.
             r[743].fwSenhaFech1 = 9999;
             for (quint16 x : {300, 743}) {
                 EfeProgRamalSenhaFech1(c.C, x, 0);
                 EfeProgRamalSenhaFech2(c.C, x, 0);
             }
         },
         [](const TRProgramacoes& s, const TRProgramacoes& e) {
             for (int x : {300, 743}) {
                 EXPECT_EQ(s.Ramais[x].fwSenhaFech1, e.Ramais[x].fwSenhaFech1) << x;
                 EXPECT_EQ(s.Ramais[x].fwSenhaFech2, e.Ramais[x].fwSenhaFech2) << x;
             }
             // A neighbouring extension that no packet addressed stays at zero.
             EXPECT_EQ(s.Ramais[301].fwSenhaFech1, 0);
         },
         [](TRProgramacoes& s) { s.Ramais[300].fwSenhaFech2 = 55; }},
    };
    return casos;
}

// Every builder's packets, applied by the PBX side, leave the PBX with the
// working copy's values.
TEST(SimuladorTabelas, OsPacotesDosConstrutoresVoltamIguais)
{
    for (const TCasoSimulador& caso : Casos()) {
        SCOPED_TRACE(caso.Nome);
        // A fresh simulation per case, so no case sees another's packets or seeded values.
        TSimulacao t;
        if (caso.Antes)
            caso.Antes(t.S());
        caso.Programa(t.c);
        // Each case must queue at least one packet, or the comparison would only compare starting
        // states.
        ASSERT_FALSE(t.c.Fila.Entradas.isEmpty());
        // The builders must report no messages; on failure the last one is printed.
        EXPECT_TRUE(t.c.Mensagens.texts().isEmpty()) << t.c.Mensagens.last().toStdString();
        t.Aplica();
        // The simulator must record no ignored packet, though each was already required to apply.
        EXPECT_TRUE(t.sim->PacotesIgnorados.isEmpty());
        caso.Confere(t.S(), t.c.E());
    }
}

// Packets that do not read are refused and change nothing.
TEST(SimuladorTabelas, PacotesMalFormadosNaoMudamNada)
{
    const struct {
        quint8 Codigo;
        const char* Parametro;
        int Ramal = -1;
    } casos[] = {
        {96, "1"},
        {97, "999"},                               // no such extension
        {97, "200201202203204205206207208"},       // nine members
        {99, "17"},                                // trunk 17
        {100, "00201"},                            // trunk 0
        {105, "2"},
        {115, "100123"},                           // three password digits
        {115, "1990065535"},                       // the free mark
        {116, "1500"},                             // no outside number
        {116, "3"},
        {117, "1121"},                             // no number
        {118, "2107301"},                          // entry 21
        {118, "0124301"},                          // 24 h
        {118, "0107302"},                          // mode 2 without seconds
        {118, "010730315"},                        // mode 3
        {128, "2"},
        {133, "11"},                               // 44 cameras
        {137, "411"},                              // camera 41
        {137, "002"},
        {144, "0521"},                             // item 05 is not a route
        {144, "00100"},
        {146, "321234"},                           // window without its times
        {146, "36"},
        {147, "52"},
        {147, "7"},
        {148, "03192168000"},                      // eleven digits
        {148, "03256000000001"},                   // octet 256
        {148, "0670000"},                          // port above 65535
        {148, "012"},
        {152, "3010"},                             // item 30
        {153, "1002"},
        {153, "A01"},
        {101, ""},                                 // no builder sends it
        {165, "0", 744},                           // beyond the model
        {165, "3201", 5},                          // unknown mode
        {165, "1999", 5},                          // no such extension
        {165, "162", 5},                           // a group cannot be a forwarding target
        {165, "4", 5},                             // no outside number
        {168, "123", 5},
        {169, "99999", 5},
    };
    TSimulacao t;
    // A snapshot of the whole PBX taken before any packet. Every case below runs on the same
    // simulator, so a partial change left by one case would also fail the comparisons of every
    // later case.
    const auto antes = std::make_unique<TRPabx>(t.sim->Pabx);
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.Codigo) + " " + caso.Parametro);
        const bool ramal = Pacote::ComandoRamal(caso.Codigo);
        // The extension number is used only by extension commands; cases without one pass 0.
        const QByteArray pacote = MontaProgramacao(QString::fromLatin1(caso.Parametro), caso.Codigo,
                                                   quint16(std::max(caso.Ramal, 0)), ramal);
        EXPECT_FALSE(t.sim->AplicaPacote(ramal ? 0x9C : 0x92, pacote));
        EXPECT_TRUE(t.sim->Pabx == *antes);
    }
    // Every refused packet must be recorded as ignored, one per case.
    EXPECT_EQ(t.sim->PacotesIgnorados.size(), int(std::size(casos)));
}

// The builders put extension and group numbers side by side: extensions the
// PBX has installed read first, then groups, then the model's other
// extensions.
TEST(SimuladorTabelas, NumerosFixosLidosComoOPabxOsTem)
{
    TSimulacao t;
    QList<quint16> l;
    // The third argument is 8 here and 1 in the last call.
    ASSERT_TRUE(LeNumerosFixos(t.sim->Pabx, "20562500", 8, l));
    EXPECT_EQ(l, QList<quint16>({5, Grupo + 1, 300}));
    // 626 is not installed (400 extensions): three groups.
    ASSERT_TRUE(LeNumerosFixos(t.sim->Pabx, "626262", 8, l));
    EXPECT_EQ(l, QList<quint16>({Grupo + 1, Grupo + 1, Grupo + 1}));
    t.S().fwNumRamais = 744;
    // Raising the PBX to 744 installed extensions changes the reading of the same digits from
    // three groups to two extensions, 426 and 62.
    ASSERT_TRUE(LeNumerosFixos(t.sim->Pabx, "626262", 8, l));
    EXPECT_EQ(l, QList<quint16>({426, 62}));
    // A reading that leaves digits over is given up for one that does not.
    ASSERT_TRUE(LeNumerosFixos(t.sim->Pabx, "6162", 8, l));
    EXPECT_EQ(l, QList<quint16>({Grupo, Grupo + 1}));
    // A string with no complete reading is refused, and the output list is left empty instead of
    // holding a partial result.
    EXPECT_FALSE(LeNumerosFixos(t.sim->Pabx, "2001", 8, l));
    EXPECT_TRUE(l.isEmpty());
    // The same digits read as two numbers, yet with 1 as the third argument the call fails.
    EXPECT_FALSE(LeNumerosFixos(t.sim->Pabx, "200200", 1, l));
}

}
