/*
 * Checks the capacity rules for installing boards and the builders that queue the model/profile
 * and rack-configuration packets. Each test builds a TCenario, whose working copy starts at a
 * model's factory programming. It edits counts through E(), calls the code under test, then reads
 * back the scripted message texts, the packets queued in Fila and the resulting counts.
 * RegrasDasPlacas pairs a rack and a board type with the refusal code MotivoCapacidade must give.
 * The later tests cover automatic correction of the rack, the trunk warning, recounting from
 * boards and changing model.
 */
#include "CenarioComandos.h"
#include "programming/commands/Capacidade.h"

namespace {

// One row of the rule table: the model code, the board counts that Monta writes, the board type
// being installed, the expected refusal code and the label shown in the trace.
struct Rack {
    quint8 modelo;
    int t1, t2, t3, t4, t5, t6, inv, voz, vid, enl;
    quint8 tipo;
    int motivo;   // 0 fits, 1-5 message, -1 silent
    const char* nome;
};

// Only the row's counts and fbTipo are written; every other field keeps the factory programming of
// the scenario's default model, and the rules read the row's model instead of the scenario's.
void Monta(TRProgramacoes& e, const Rack& r)
{
    e.fbTipo = r.modelo;
    e.fbNumPlacaTcoNormal = r.t1;
    e.fbNumPlacaTcoIdent = r.t2;
    e.fbNumPlacaServicos = r.t3;
    e.fwNumPlacaRal08 = r.t4;
    e.fwNumPlacaRal16 = r.t5;
    e.fwNumPlacaInterfone = r.t6;
    e.fbNumPlacaInversao = r.inv;
    e.fbNumPlacaVoz = r.voz;
    e.fbNumPlacas = r.vid;
    e.fbNumPlacaExtEnlaces = r.enl;
}

TEST(Capacidade, RegrasDasPlacas)
{
    // Each row asks whether board type tipo fits. For example, the first row has model 0x21 with
    // fwNumPlacaRal08 at 5 and asks for type 7, expecting code 3. The rows for models 0x20 and
    // 0x26 expect -1, a refusal that shows no message.
    const Rack casos[] = {
        {0x21, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 7, 3, "Serra cheia recusa a inversora"},
        {0x21, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, "tronco depois de ramal: ordem"},
        {0x23, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, "terceira placa de 8 troncos"},
        {0x23, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, "uma placa identificada depois de 8 troncos"},
        {0x23, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, "a segunda identificada ainda cabe"},
        {0x23, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 5, "16 troncos"},
        {0x23, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 2, "segunda placa de serviços"},
        {0x23, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4, 0, "segunda de 8 ramais"},
        {0x23, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 4, 1, "8 ramais depois de 16"},
        {0x23, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 5, 1, "16 ramais depois de interfone"},
        {0x23, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 7, 2, "segunda inversora"},
        {0x23, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 8, 2, "segunda placa de voz"},
        {0x23, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 8, 0, "chip de voz não conta como placa"},
        {0x23, 0, 0, 0, 1, 0, 0, 0, 0, 11, 0, 9, 2, "mais de 10 placas de vídeo"},
        {0x21, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 9, 0, "vídeo já contado no limite"},
        {0x21, 0, 0, 0, 4, 0, 0, 0, 0, 2, 0, 9, 3, "vídeo além do limite"},
        {0x23, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 14, 2, "segunda extensora"},
        {0x23, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 10, 4, "tipo desconhecido"},
        {0x21, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 6, 0, "quatro de 16 ramais ainda cabem"},
        {0x21, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 7, 3, "cinco placas na Serra"},
        {0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, -1, "Plug & Play recusa calado"},
        {0x26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -1, "Lago recusa calado"},
        {0x16, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 7, 0, "modelo antigo sem limite de bastidor"},
        {0x16, 0, 0, 0, 9, 0, 0, 1, 0, 0, 0, 7, 2, "modelo antigo: uma inversora só"},
    };
    // A fresh scenario per row keeps the messages and edits of one case out of the next.
    for (const Rack& r : casos) {
        SCOPED_TRACE(r.nome);
        TCenario c;
        Monta(c.E(), r);
        // ValidaCapacidade must agree with MotivoCapacidade: it is true only for code 0 and false
        // for both messaged and silent refusals.
        EXPECT_EQ(MotivoCapacidade(c.E(), r.tipo), r.motivo);
        EXPECT_EQ(ValidaCapacidade(c.E(), r.tipo), r.motivo == 0);
        // A positive code must leave its MensagemCapacidade text as the last message shown; codes
        // 0 and -1 must show nothing at all.
        if (r.motivo > 0)
            EXPECT_EQ(c.Mensagens.last(), MensagemCapacidade(r.motivo));
        else
            EXPECT_TRUE(c.Mensagens.texts().isEmpty());
    }
    // Pins the text of code 3 literally; the accessory-board tests expect the same text when the
    // rack is full.
    EXPECT_EQ(MensagemCapacidade(3),
              QStringLiteral("A placa não pode ser instalada, capacidade excedida\r\nAtingido número máximo de placas da central."));
}

TEST(Capacidade, PerfilECapacidade)
{
    using E = TRProgramacoes;
    using Ctx = TContextoComandos;
    // Each row runs on a fresh scenario of model 0x23, and the model rows overwrite fbTipo so the
    // packet and description follow the row's model. The last row passes typed text, which is
    // queued as given instead of being built from the counts.
    ConfereCasos({
        {"Vale hotel",
         [](E& e) {
             e.fbTipo = 0x22;
             e.fbPerfil = 1;
         },
         [](Ctx& C) { EfeProgGeralPerfilCentral(C, 0); }, {"0132CFFF"},
         {"Tipo/Perfil central foi alterado para: Norlit Vale Hotel"}},
        {"Lago residencial",
         [](E& e) {
             e.fbTipo = 0x26;
             e.fbPerfil = 3;
         },
         [](Ctx& C) { EfeProgGeralPerfilCentral(C, 0); }, {"0174CFFF"},
         {"Tipo/Perfil central foi alterado para: Norlit Lago Residencial"}},
        {"modelo antigo sem dígito",
         [](E& e) {
             // For model 0x16 the expected packet is one byte shorter than for the newer models.
             e.fbTipo = 0x16;
             e.fbPerfil = 0;
         },
         [](Ctx& C) { EfeProgGeralPerfilCentral(C, 0); }, {"011CFF"},
         {"Tipo/Perfil central foi alterado para: Norlit Monte Condomínio"}},
        {"capacidade das contagens",
         [](E& e) {
             // All six counts are set so that the expected description does not depend on the
             // factory values.
             e.fbNumPlacaTcoNormal = 1;
             e.fbNumPlacaTcoIdent = 2;
             e.fbNumPlacaServicos = 1;
             e.fwNumPlacaRal08 = 2;
             e.fwNumPlacaRal16 = 0;
             e.fwNumPlacaInterfone = 1;
         },
         [](Ctx& C) { EfeProgGeralCapacidade(C, {}); }, {"0212234B026B01CFFF"},
         {"Configuração foi alterado para: 12234*026*01"}},
        {"texto digitado", nullptr, [](Ctx& C) { EfeProgGeralCapacidade(C, QStringLiteral("144")); }, {"02144CFF"},
         {"Configuração foi alterado para: 144"}},
    });
}

// The capacity packet always goes to the desktop list, even from the web.
TEST(Capacidade, ProgramarBastidorVazioInstalaPlaca08)
{
    // Starts with no fwNumPlacaRal08 board and an older code-2 entry already queued. Empty text
    // makes ProgramaCapacidade add the board itself and build the packet from the counts.
    TCenario c(0x21);
    c.E().fwNumPlacaRal08 = 0;
    c.Fila.ArmazenaProgramacao(2, QByteArray::fromHex("0211FF"), QStringLiteral("antigo"), false);
    ProgramaCapacidade(c.C, QString());
    EXPECT_EQ(c.Mensagens.texts(),
              (QStringList{QStringLiteral("A central deve possuir ao menos uma placa de 8 ramais ou uma placa de "
                                          "serviços.\r\nA configuração será realiza automaticamente"),
                           QStringLiteral("Placa ramal (08) configurada automaticamente")}));
    EXPECT_EQ(c.Fila.Hex(), QStringList{"024B01CFFF"});   // the old capacity entry is gone
    // The rebuilt entry is queued as a desktop entry.
    EXPECT_FALSE(c.Fila.Entradas[0].Web);
    // The one board added gives 8 extensions.
    EXPECT_EQ(c.E().fwNumRamais, 8);
}

TEST(Capacidade, ProgramarSubstituiPlacaEEnviaOQueFicou)
{
    // Model 0x23 with two fwNumPlacaRal16 boards and no fwNumPlacaRal08 board: one board is
    // swapped, leaving one of each, and the typed "55" gives way to the corrected rack.
    TCenario c(0x23);
    c.E().fwNumPlacaRal08 = 0;
    c.E().fwNumPlacaRal16 = 2;
    ProgramaCapacidade(c.C, QStringLiteral("55"));
    EXPECT_TRUE(c.Mensagens.texts().contains(
        QStringLiteral("Uma placa ramal (16) foi substituida por uma placa ramal (08) automaticamente")));
    EXPECT_EQ(c.E().fwNumPlacaRal08, 1);
    EXPECT_EQ(c.E().fwNumPlacaRal16, 1);
    // The typed rack no longer matches: the corrected one is sent.
    EXPECT_EQ(c.Fila.Descricoes(), QStringList{QStringLiteral("Configuração foi alterado para: 4*015*01")});
    // 8 + 16 = 24 extensions from the one board of each kind that is left.
    EXPECT_EQ(c.E().fwNumRamais, 24);
}

TEST(Capacidade, AvisoDeTroncos)
{
    // Trunks count as 8 * t1 + 4 * t2. {2,0} gives 16 and {1,1} gives 12, and both are warned;
    // {1,0} gives 8 and shows no warning. fbNumTroncos gets the same total in every case.
    struct {
        int t1, t2;
        bool aviso;
    } casos[] = {{2, 0, true}, {1, 1, true}, {1, 0, false}};
    for (const auto& k : casos) {
        TCenario c(0x23);
        c.E().fbNumPlacaTcoNormal = k.t1;
        c.E().fbNumPlacaTcoIdent = k.t2;
        ProgramaCapacidade(c.C, QStringLiteral("1"));
        const int troncos = 8 * k.t1 + 4 * k.t2;
        EXPECT_EQ(c.Mensagens.texts().contains(
                      QStringLiteral("A Central possui ") + QString::number(troncos) +
                      QStringLiteral(" troncos programadas.A NORLIT recomenda a instalação de 10 linhas no máximo,\r\n"
                                     "para evitar problemas de congestionamento de tráfego na Central (falta de enlaces).")),
                  k.aviso);
        EXPECT_EQ(c.E().fbNumTroncos, troncos);
    }
}

TEST(Capacidade, ContagensPelasPlacas)
{
    // On model 0x22 with fwNumPlacaRal08 at 0, ContagensPorPlacas adds one such board and sets 8
    // extensions.
    TCenario c(0x22);
    c.E().fwNumPlacaRal08 = 0;
    ContagensPorPlacas(0x22, c.E());
    EXPECT_EQ(c.E().fwNumRamais, 8);
    EXPECT_EQ(c.E().fwNumPlacaRal08, 1);
    c.E().fbNumPlacaServicos = 1;
    c.E().fbNumPlacaTcoNormal = 1;
    c.E().fwNumPlacaInterfone = 1;
    // After adding one services, one normal-trunk and one fwNumPlacaInterfone board, the recount
    // gives 28 extensions and 10 trunks.
    ContagensPorPlacas(0x22, c.E());
    EXPECT_EQ(c.E().fwNumRamais, 8 + 16 + 4);
    EXPECT_EQ(c.E().fbNumTroncos, 10);
    // Plug & Play and older models keep their counts.
    TRProgramacoes antes = c.E();
    // Models 0x24 and 0x13 leave every field unchanged, checked against a full copy taken before
    // the calls.
    ContagensPorPlacas(0x24, c.E());
    ContagensPorPlacas(0x13, c.E());
    EXPECT_TRUE(antes == c.E());
}

TEST(Capacidade, TrocaDeModelo)
{
    {
        // A rack model to "Tavoro Uno": reset without a question.
        TCenario c(0x21);
        c.E().fwSenha = 1111;
        // Index 0 from model 0x21 resets at once: no message, fbTipo 0x20 in both copies, fwSenha
        // going from 1111 to 9587, and one model packet queued.
        EXPECT_TRUE(TrocaModelo(c.C, 0));
        EXPECT_TRUE(c.Mensagens.texts().isEmpty());
        EXPECT_EQ(c.E().fbTipo, 0x20);
        EXPECT_EQ(c.E().fwSenha, 9587);
        EXPECT_EQ(c.V().fbTipo, 0x20);
        EXPECT_EQ(c.Fila.Hex(), QStringList{"0114CFFF"});   // Tavoro Uno, residential
    }
    {
        // Serra to Vale asks; No keeps the programming, only the model changes.
        TCenario c(0x21);
        c.E().fwSenha = 1111;
        // Answering No makes TrocaModelo return false, yet it still sets the working model to 0x22
        // and queues that packet. fwSenha and the saved copy keep their values.
        c.Mensagens.answer(MsgButton::No);
        EXPECT_FALSE(TrocaModelo(c.C, 2));
        EXPECT_EQ(c.Mensagens.texts(), QStringList{QStringLiteral("Deseja reiniciar todas as programações?")});
        EXPECT_EQ(c.Mensagens.shown().back().defaultButton, MsgButton::No);   // Enter resets nothing
        EXPECT_EQ(c.E().fbTipo, 0x22);
        EXPECT_EQ(c.E().fwSenha, 1111);
        EXPECT_EQ(c.V().fbTipo, 0x21);
        EXPECT_EQ(c.Fila.Hex(), QStringList{"0131CFFF"});
    }
    // ReiniciaSemPergunta decides whether a model change resets without asking. It is true for
    // 0x24 with index 3, and false for index 0 of the same model and for 0x16 with index 2.
    EXPECT_TRUE(ReiniciaSemPergunta(0x24, 3));
    EXPECT_FALSE(ReiniciaSemPergunta(0x24, 0));
    EXPECT_FALSE(ReiniciaSemPergunta(0x16, 2));
}
}
