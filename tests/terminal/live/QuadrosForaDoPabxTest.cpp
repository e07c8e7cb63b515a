// Live frames that name an extension, a trunk or a line the PBX does not have
// (noise that passed the checksum, a PBX out of step with its programming):
// each is logged and dropped, and no call comes of it. A stored ticket is the
// PBX's own record, deleted once handed out: it is stored as it came.
#include "TerminalAoVivoTeste.h"
#include "calls/ListaChamadas.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "tools/pbxsim/SimuladorPabx.h"

#include <QStringList>
#include <functional>

namespace {

QStringList* avisosLog = nullptr;
QtMessageHandler anterior = nullptr;

void guardaAviso(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (avisosLog && tipo == QtWarningMsg && contexto.category && QByteArray(contexto.category) == "vek.terminal")
        avisosLog->append(texto);
    else if (anterior)
        anterior(tipo, contexto, texto);
}

class QuadrosForaDoPabx : public TerminalAoVivoParam {
protected:
    void SetUp() override
    {
        TerminalAoVivoParam::SetUp();
        avisosLog = &avisos;
        anterior = qInstallMessageHandler(guardaAviso);
    }
    void TearDown() override
    {
        qInstallMessageHandler(anterior);
        avisosLog = nullptr;
        TerminalAoVivoParam::TearDown();
    }
    void bilhete(quint8 tipo, quint16 ramal, quint8 tronco, const QString& numero)
    {
        const QByteArray b = TSimuladorPabx::Bilhete(tipo, ramal, tronco, numero, false, agora.addSecs(-600), 40);
        LeituraBilhetes().RecebeBilhete(Quadro(0xA5, QByteArray(1, char(0)) + b));
    }
    QStringList avisos;
};

// The fixture's PBX: 4 trunks (0-3) and 300 extensions (0-299).
TEST_P(QuadrosForaDoPabx, SaoDescartadosSemFazerChamada)
{
    struct Caso {
        const char* nome;
        std::function<void()> quadros;
    };
    const Caso casos[] = {
        {"entrante num ramal alem da contagem", [&] {
             bina(1, QStringLiteral("33445566"));
             estado(300, 3, 252, 1);
             avanca(20);
             estado(300, 0, 255);
         }},
        {"entrante numa linha alem dos troncos", [&] {
             estado(10, 3, 252, 6);
             avanca(20);
             estado(10, 0, 255, 6);
         }},
        {"sainte na linha 10", [&] {
             estado(11, 3, 0, 10);
             avanca(20);
             estado(11, 0, 255);
         }},
        {"chamando um ramal que nao existe, depois livre", [&] {
             estado(12, 5, 0, 255, 400);
             avanca(5);
             estado(12, 0, 255, 6);
         }},
        {"conversa interna com ramal que nao existe", [&] {
             estado(13, 6, 0, 255, 0xFFFF);
             avanca(5);
             estado(13, 0, 255);
         }},
        {"consulta a ramal que nao existe", [&] {
             estado(14, 13, 5, 255, 700);
             avanca(5);
             estado(14, 0, 255);
         }},
        {"tronco alem da contagem toca e fica livre", [&] {
             bina(9, QStringLiteral("33445566"));
             estado(15, 9, 0, 9);
             estado(15, 0, 255, 9);
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        avisos.clear();
        k.quadros();
        ChamadasPendentes().TentaNovamente();
        EXPECT_EQ(ListaChamadas->Count(), 0);
        EXPECT_TRUE(chamadas().isEmpty());
        EXPECT_FALSE(avisos.filter(QStringLiteral("fora do PABX")).isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
    }
    // The trunk's number and progress beyond the count are dropped too.
    avisos.clear();
    bina(5, QStringLiteral("1133334444"));
    progresso(5, 3);
    EXPECT_TRUE(Qor->BinaTroncos[5].isEmpty());
    EXPECT_EQ(avisos.filter(QStringLiteral("fora do PABX")).size(), 2);
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

// Tickets beyond the counts the program knows (a PBX out of step with its
// programming, or beyond any model's tables) are stored with the PBX's
// numbers, and the log says so.
TEST_P(QuadrosForaDoPabx, BilhetesForaDaContagemSaoGuardadosComoVieram)
{
    struct Caso {
        const char* nome;
        quint8 tipo;
        quint16 ramal;
        quint8 tronco;
        QString numero;
        int tipoGuardado;
    };
    const Caso casos[] = {
        {"ramal alem da contagem", 252, 400, 1, QStringLiteral("33445566"), TipoRecebida},
        {"tronco alem da contagem", 0, 10, 7, QStringLiteral("33445567"), TipoEfetuada},
        {"ramal e tronco alem de qualquer modelo", 0, 900, 200, QStringLiteral("33445568"), TipoEfetuada},
        {"ramal nenhum", 252, 0xFFFF, 2, QStringLiteral("33445569"), TipoRecebida},
        {"interna de ramal alem da contagem", 1, 500, 255, QStringLiteral("7"), TipoInterna},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        avisos.clear();
        bilhete(k.tipo, k.ramal, k.tronco, k.numero);
        EXPECT_FALSE(avisos.filter(QStringLiteral("fora do PABX")).isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
    }
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    const auto r = chamadas();
    ASSERT_EQ(r.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].nome);
        EXPECT_EQ(r[int(i)].tipo, casos[i].tipoGuardado);
        EXPECT_EQ(r[int(i)].ramal, casos[i].ramal);
        EXPECT_EQ(r[int(i)].tronco, casos[i].tronco);
        if (casos[i].tipo != 1)
            EXPECT_EQ(r[int(i)].numero, casos[i].numero);
        EXPECT_EQ(r[int(i)].duracao, 40);
    }
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

// Inside the counts the same frames are calls: the edge is the count itself.
TEST_P(QuadrosForaDoPabx, NoLimiteDaContagemSaoChamadas)
{
    bina(3, QStringLiteral("33445566"));
    estado(299, 3, 252, 3);
    avanca(20);
    estado(299, 0, 255);
    estado(298, 6, 0, 255, 297);
    avanca(5);
    estado(298, 0, 255);
    estado(297, 0, 255);
    bilhete(252, 299, 3, QStringLiteral("1133334444"));
    ChamadasPendentes().TentaNovamente();
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].ramal, 299);
    EXPECT_EQ(r[0].tronco, 3);
    EXPECT_EQ(r[0].numero, QStringLiteral("33445566"));
    EXPECT_EQ(r[1].ramal, 298);
    EXPECT_EQ(r[2].numero, QStringLiteral("1133334444"));
    EXPECT_TRUE(avisos.filter(QStringLiteral("fora do PABX")).isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
}

VEK_NOS_DOIS_MOTORES(QuadrosForaDoPabx);

} // namespace
