/*
 * Checks the group and overflow (transbordo) builders. A local helper fills one group of the
 * working record with a type and a member list. Table cases then compare the delete-then-create
 * packets, and the queue overflow packets for the general queue, each trunk's queue and the
 * doorman queue. One extra test checks what a web send of a type-0 group does to the working and
 * live records.
 */
#include "CenarioComandos.h"
#include "programming/commands/ComandosGrupo.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

// Every member slot is first reset to Pabx::Nenhum, so members left from the default record never
// leak in. fbTamanho is the count of the list given, even when it contains Nenhum, and the list
// must fit in fwRamal.
void Grupo(E& e, int g, quint8 tipo, std::initializer_list<quint16> membros)
{
    e.Grupos[g].fbTipo = tipo;
    e.Grupos[g].fwRamal.fill(Pabx::Nenhum);
    int k = 0;
    for (quint16 m : membros)
        e.Grupos[g].fwRamal[k++] = m;
    e.Grupos[g].fbTamanho = static_cast<quint8>(membros.size());
}

TEST(ComandosGrupo, PacotesEDescricoes)
{
    ConfereCasos({
        {"grupo 61 sequencial", [](E& e) { Grupo(e, 0, 1, {1, 2}); }, [](Ctx& C) { EfeProgGrupo(C, 0, 0); },
         {"5061CFFF", "51611201202CFF"}, {"Grupo (61) foi Apagado", "Grupo (61) foi criado: Sequencial - 201,202,"}},
        {"grupo 64 toque geral", [](E& e) { Grupo(e, 3, 4, {7}); }, [](Ctx& C) { EfeProgGrupo(C, 3, 0); },
         {"5064CFFF", "51644207CFFF"}, {"Grupo (64) foi Apagado", "Grupo (64) foi criado: Toque Geral - 207,"}},
        {"inexistente com membros: só apaga", [](E& e) { Grupo(e, 1, 0, {1, 2}); }, [](Ctx& C) { EfeProgGrupo(C, 1, 0); },
         {"5062CFFF"}, {"Grupo (62) foi Apagado"}},
        {"grupo esvaziado pelo usuário é apagado no PABX", [](E& e) { Grupo(e, 2, 2, {}); },
         [](Ctx& C) { EfeProgGrupo(C, 2, 0, 2); }, {"5063CFFF"}, {"Grupo (63) foi Apagado"}},
        {"grupo que já estava vazio nada envia", [](E& e) { Grupo(e, 2, 2, {}); },
         [](Ctx& C) {
             EfeProgGrupo(C, 2, 0);
             EfeProgGrupo(C, 2, 1);
         },
         {}, {}},
        {"membros param no primeiro vazio", [](E& e) { Grupo(e, 0, 3, {1, Pabx::Nenhum, 2}); },
         [](Ctx& C) { EfeProgGrupo(C, 0, 0); }, {"5061CFFF", "51613201CFFF"},
         {"Grupo (61) foi Apagado", "Grupo (61) foi criado: Aleatório - 201,"}},
    });
}

TEST(ComandosGrupo, InexistenteEsvaziaMembrosEWebCopiaOGrupo)
{
    TCenario c;
    // A type-0 group with two members and a description, sent with web 1.
    Grupo(c.E(), 1, 0, {1, 2});
    c.E().Grupos[1].fsDescricao = "Portaria";
    EfeProgGrupo(c.C, 1, 1);
    // Sending a non-existent group clears its member slots in the working record but leaves
    // fbTamanho at 2.
    EXPECT_EQ(c.E().Grupos[1].fwRamal[0], Pabx::Nenhum);
    EXPECT_EQ(c.E().Grupos[1].fbTamanho, 2);
    // The live copy must equal the working group in full, description included.
    EXPECT_TRUE(c.V().Grupos[1] == c.E().Grupos[1]);
    EXPECT_TRUE(c.Fila.Entradas[0].Web);
}

TEST(ComandosGrupo, Transbordos)
{
    ConfereCasos({
        {"sem troncos: geral e troncos nada enviam", nullptr,
         [](Ctx& C) {
             // 255 as the trunk index means every trunk. With fbNumTroncos at its default, as
             // these expectations show, the general and per-trunk queues send nothing and only the
             // doorman queue sends its cancel.
             EfeProgTransbordoFila(C, FilaTransbordo::Geral, 255, 0);
             EfeProgTransbordoFila(C, FilaTransbordo::Troncos, 255, 0);
             EfeProgTransbordoFila(C, FilaTransbordo::PorteiroInterface, 255, 0);
         },
         {"66CFFF"}, {"Transbordo (Fila Porteiro/Interface) foi Cancelado"}},
        {"fila geral",
         [](E& e) {
             // Two trunks enable the general queue; member 1 is shown as 201 and 4096 as group 61,
             // after a cancel packet.
             e.fbNumTroncos = 2;
             e.fwFila[0] = 1;
             e.fwFila[1] = 4096;
         },
         [](Ctx& C) { EfeProgTransbordoFila(C, FilaTransbordo::Geral, 255, 0); }, {"60CFFF", "6120161CFF"},
         {"Transbordo Fila Geral foi Cancelado", "Transbordo (Fila Geral) foi alterado para: 201,61,"}},
        {"filas de todos os troncos",
         [](E& e) {
             // For each trunk a cancel is sent, followed by a list packet only when that trunk's
             // queue has members, so trunk 02 gets just its cancel.
             e.fbNumTroncos = 2;
             e.Troncos[0].fwFila[0] = 1;
         },
         [](Ctx& C) { EfeProgTransbordoFila(C, FilaTransbordo::Troncos, 255, 0); },
         {"6301CFFF", "6401201CFF", "6302CFFF"},
         {"Transbordo (Fila Troncos-01) foi Cancelado", "Transbordo (Fila Troncos-01) foi alterado para: 201,",
          "Transbordo (Fila Troncos-02) foi Cancelado"}},
        {"fila de um tronco", [](E& e) { e.fbNumTroncos = 4; },
         [](Ctx& C) { EfeProgTransbordoFila(C, FilaTransbordo::Troncos, 2, 0); }, {"6303CFFF"},
         {"Transbordo (Fila Troncos-03) foi Cancelado"}},
        {"porteiro com a fila geral", [](E& e) { e.fwFila[0] = 3; },
         [](Ctx& C) { EfeProgTransbordoFila(C, FilaTransbordo::PorteiroInterface, 255, 0); },
         {"66CFFF", "67203CFF"},
         {"Transbordo (Fila Porteiro/Interface) foi Cancelado",
          "Transbordo (Fila Porteiro/Interface) foi alterado para: 203,"}},
        {"toques", [](E& e) { e.fbToques = 3; }, [](Ctx& C) { EfeProgTransbordoToques(C, 0); }, {"623CFF"},
         {"Número de Toques de Transbordo foi alterado para: 3"}},
        {"bip", [](E& e) { e.fbTipoTransbordo = 1; }, [](Ctx& C) { EfeProgTransbordoBip(C, 0); }, {"691CFF"},
         {"Bip Transbordo foi: Ativado"}},
    });
}
}
