// Before the PBX's programming is received, the trunks and extensions are
// those of the model the PBX named when the link connected: a frame that
// names more (noise that passed the checksum) makes no call, and a trunk-state
// frame longer than the model's trunks adds none, now or at the next start.
#include "TerminalAoVivoTeste.h"
#include "calls/ListaChamadas.h"
#include "core/db/XQuery.h"
#include "core/link/RespostaConexao.h"
#include "platform/Registry.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "QuadrosTerminal.h"

#include <functional>

namespace {

class QuadrosSemProgramacao : public TerminalAoVivoParam {
protected:
    void SetUp() override
    {
        TerminalAoVivoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Vek->Pabx.Programacoes.fbNumTroncos = 0;
        Vek->Pabx.Programacoes.fwNumRamais = 8;
    }
    // The PBX names its model in its connection answer.
    void conecta(quint8 modelo)
    {
        TRespostaConexao r;
        r.Modelo = modelo;
        r.VersaoMaior = 5;
        r.VersaoMenor = 15;
        r.Instalado = 1;
        AplicaConexao(r);
        IniciaTerminal();
        AtualizaTerminal();
    }
    // Every trunk in one state, or one ringing: frames as long as the largest PBX's.
    void dezesseisTroncos(quint8 estado, int tocando = -1)
    {
        QByteArray d(16, char(estado));
        if (tocando >= 0)
            d[tocando] = char(7);
        RecebeEstadoTroncos(Quadro(0x95, d));
    }
    // An incoming call rings at an extension on a line and is given up.
    void naoAtendida(quint16 ramal, quint8 linha)
    {
        bina(linha, QStringLiteral("33445566"));
        estado(ramal, 9, 0, linha);
        dezesseisTroncos(0, linha);
        avanca(6);
        estado(ramal, 0, 255);
        dezesseisTroncos(0);
    }
    // An outgoing call on a line, 30 s.
    void sainte(quint16 ramal, quint8 linha)
    {
        estado(ramal, 3, 0, linha);
        bina(linha, QStringLiteral("1133334444"));
        avanca(30);
        estado(ramal, 0, 255);
    }
    QList<Linha> armazenadas()
    {
        ChamadasPendentes().TentaNovamente();
        return chamadas();
    }
};

// Model 0x20 has 4 trunks (0-3) and 13 extensions (0-12); 0x23 16 and 312;
// 0x24 no trunk at all.
TEST_P(QuadrosSemProgramacao, QuadrosAlemDoModeloNaoFazemChamada)
{
    struct Caso {
        const char* nome;
        quint8 modelo;
        std::function<void()> quadros;
        int chamadas;      // rows stored
        int tronco;        // the row's trunk when one is stored
    };
    const Caso casos[] = {
        {"toca na linha 9 de um PABX de 4 troncos", 0x20, [&] { naoAtendida(2, 9); }, 0, 0},
        {"sainte na linha 4 de um PABX de 4 troncos", 0x20, [&] { sainte(2, 4); }, 0, 0},
        {"ramal 13 de um PABX de 13 ramais", 0x20, [&] { sainte(13, 1); }, 0, 0},
        {"linha 0 de um PABX sem troncos", 0x24, [&] { naoAtendida(2, 0); }, 0, 0},
        {"linha 3 e ramal 12: ainda no PABX", 0x20, [&] { naoAtendida(12, 3); }, 1, 3},
        {"a linha 9 existe num PABX de 16 troncos", 0x23, [&] { sainte(200, 9); }, 1, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TXQuery(QStringLiteral("DELETE FROM CHAMADAS")).exec();
        conecta(c.modelo);
        // A frame carrying 16 trunk states before the call: it adds no trunk.
        dezesseisTroncos(0);
        c.quadros();
        const auto r = armazenadas();
        EXPECT_EQ(ListaChamadas->Count(), 0);
        ASSERT_EQ(r.size(), c.chamadas);
        if (c.chamadas)
            EXPECT_EQ(r[0].tronco, c.tronco);
    }
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

// The count is the model's, whatever the frames carry: a longer frame raises
// nothing (its extra states are not kept), a shorter one lowers nothing, and
// a new mirror (the next start, a reconnection) starts from the model again,
// not from a count an earlier version kept in the settings.
TEST_P(QuadrosSemProgramacao, ContagemDeTroncosVemDoModelo)
{
    conecta(0x20);
    EXPECT_EQ(Qor->NumTroncos, 4);
    dezesseisTroncos(7);
    EXPECT_EQ(Qor->NumTroncos, 4);
    EXPECT_EQ(Qor->EstadoTroncos[3], 7);
    EXPECT_EQ(Qor->EstadoTroncos[4], 0);
    EXPECT_FALSE(TroncoValido(4));
    troncos({0, 0});
    EXPECT_EQ(Qor->NumTroncos, 4);
    EXPECT_EQ(Qor->EstadoTroncos[1], 0);
    EXPECT_EQ(Qor->EstadoTroncos[2], 7);

    {
        Registry r(Vek->ArquivoConfiguracoes());
        r.writeInteger(Vek->ChaveRegistro() + QStringLiteral("\\Qor"), QStringLiteral("TroncosRelatados"), 16);
        r.sync();
    }
    conecta(0x25);
    EXPECT_EQ(Qor->NumTroncos, 2);
    EXPECT_FALSE(TroncoExiste(2));

    // The programming, once received, rules.
    Vek->Pabx.Programacoes.fbNumTroncos = 6;
    Vek->Pabx.Programacoes.fwNumRamais = 40;
    AtualizaTerminal();
    EXPECT_EQ(Qor->NumTroncos, 6);
    EXPECT_TRUE(TroncoExiste(5));
    EXPECT_TRUE(RamalExiste(39));
    EXPECT_FALSE(RamalExiste(40));
}

VEK_NOS_DOIS_MOTORES(QuadrosSemProgramacao);

} // namespace
