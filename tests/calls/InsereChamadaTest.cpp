/*
 * Tests how a call is stored, read back, changed and deleted. InsereChamada writes the row and
 * gives the code through its out parameter and the call itself. SalvaChamada runs the
 * classification, tariff and recording services around the insert and reports failures as
 * messages. Further tests check column limits, codes that are never reused, a closed database, and
 * deletion that also removes the VOZ row and the recording file.
 */
#include "ChamadasTeste.h"
#include "calls/Chamadas.h"
#include "calls/ServicosChamada.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include <QDir>
#include <QFile>

namespace {

class InsereChamada_ : public ChamadasParam {};

// Reads one row by code. When no row has that code, it returns a default-built TChamada.
TChamada lida(qint32 codigo)
{
    TXQuery q(QStringLiteral("SELECT * FROM CHAMADAS WHERE CODIGO = :c"));
    q.bind(QStringLiteral("c"), codigo);
    q.open();
    TChamada c;
    if (!q.eof())
        c.CarregaDaConsulta(q);
    return c;
}

TEST_P(InsereChamada_, GravaEReleTodasAsColunas)
{
    // The start has milliseconds and lies on the leap day, to test storing time parts and date
    // arithmetic.
    TChamada c = chamada(TipoEfetuada, QStringLiteral("0154133334444"),
                         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 750)), 3725, 743);
    c.NumeroDiscado = QStringLiteral("04133334444");
    c.Categoria = CategoriaDDD;
    c.Operadora = 15;
    c.DDD = 41;
    c.Tronco = 7;
    // The values 0xFFFF and 255 check that the extension and password columns keep their largest
    // values intact.
    c.RamalA = 0xFFFF;
    c.Senha = 255;
    // This destination is longer than 36 characters; it is read back cut to its first 36.
    c.Destino = QStringLiteral("Curitiba - PR, um destino com mais de trinta e seis letras");
    c.Tarifa = 12;
    c.Custo = 1.23456;
    c.SubSistema = 2;
    // A nine-digit logical number is read back as its first eight digits.
    c.RamalLog = QStringLiteral("123456789");
    c.RamalALog = QStringLiteral("d'Ávila");
    qint32 codigo = -1;
    // False means the call is not forced, so it must pass the storing rules; the code goes both to
    // codigo and to c.Codigo.
    ASSERT_TRUE(InsereChamada(codigo, c, false));
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(c.Codigo, 1);

    const TChamada r = lida(1);
    EXPECT_EQ(r.Codigo, 1);
    EXPECT_EQ(r.Tipo, TipoEfetuada);
    EXPECT_EQ(r.Descricao, QStringLiteral("Efetuada"));
    // The stored number is the dialled one, not the number rewritten with the carrier.
    EXPECT_EQ(r.Numero, QStringLiteral("04133334444")); // what was dialled
    EXPECT_EQ(r.Categoria, CategoriaDDD);
    EXPECT_EQ(r.Operadora, 15);
    EXPECT_EQ(r.DDD, 41);
    EXPECT_EQ(r.Tronco, 7);
    EXPECT_EQ(r.Ramal, 743);
    EXPECT_EQ(r.RamalA, 0xFFFF);
    EXPECT_EQ(r.Senha, 255u);
    EXPECT_EQ(r.Destino, c.Destino.left(36));
    EXPECT_EQ(r.Data, QDate(2024, 2, 29));
    // The milliseconds are dropped: 23:59:58.750 is stored as 23:59:58.
    EXPECT_EQ(r.Hora, QTime(23, 59, 58));
    EXPECT_EQ(r.Duracao, 3725);
    // 23:59:58 plus 3725 s (1 h 2 min 5 s) ends at 01:02:03 on the next day, which in 2024 is 1
    // March.
    EXPECT_EQ(r.Fim(), QDateTime(QDate(2024, 3, 1), QTime(1, 2, 3)));
    EXPECT_EQ(r.Tarifa, 12);
    EXPECT_DOUBLE_EQ(r.Custo, 1.23456);
    EXPECT_EQ(r.SubSistema, 2);
    EXPECT_EQ(r.RamalLog, QStringLiteral("12345678"));
    EXPECT_EQ(r.RamalALog, QStringLiteral("d'Ávila"));
    EXPECT_TRUE(r.Finalizada);

    TXQuery voz(QStringLiteral("SELECT TEM_VOZ FROM CHAMADAS WHERE CODIGO = 1"));
    voz.open();
    EXPECT_FALSE(voz.field(0).asBoolean());
}

TEST_P(InsereChamada_, CodigosSeguemOMaiorJaDadoMesmoDepoisDeApagar)
{
    const QDateTime inicio(QDate(2024, 3, 31), QTime(10, 0));
    // Codes 1 to 7 are given in order; after 1 to 6 are deleted, the next insert gets 8, not 1.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(grava(chamada(TipoRecebida, QStringLiteral("33334444"), inicio.addSecs(i * 60))), i);
    TXQuery(QStringLiteral("DELETE FROM CHAMADAS WHERE CODIGO <= 6")).exec();
    EXPECT_EQ(grava(chamada(TipoRecebida, QStringLiteral("33334444"), inicio)), 8);
    // Nor does a code come back when the newest row goes.
    ASSERT_TRUE(ApagaChamada(8));
    EXPECT_EQ(grava(chamada(TipoRecebida, QStringLiteral("33334444"), inicio)), 9);
    EXPECT_EQ(codigos(), (QList<int>{7, 9}));
}

TEST_P(InsereChamada_, ChamadaForaDasRegrasNaoGravaENaoGanhaCodigo)
{
    qint32 codigo = -1;
    // A call with no number breaks the storing rules, so no row is written and both codes stay -1.
    TChamada c = chamada(TipoEfetuada, QString(), agora);
    EXPECT_FALSE(InsereChamada(codigo, c, false));
    EXPECT_EQ(codigo, -1);
    EXPECT_EQ(c.Codigo, -1);
    EXPECT_EQ(conta(QStringLiteral("CHAMADAS")), 0);
    // Forced (a voice-mail recording looking for its row), it is stored.
    EXPECT_TRUE(InsereChamada(codigo, c, true));
    EXPECT_EQ(codigo, 1);
}

TEST_P(InsereChamada_, ClassificaETarifaAntesDeGravar)
{
    TServicosChamada s;
    // Both services are replaced while escopo lives, and their results show up in the stored row.
    s.AtualizaDadosChamada = [](TChamada& c) { c.Categoria = CategoriaLocal; c.Destino = QStringLiteral("Joinville - SC"); };
    s.TarifaLigacao = [](TChamada& c) { c.Tarifa = 3; c.Custo = 0.45; return 3; };
    ServicosChamadaScope escopo(s);
    grava(chamada(TipoEfetuada, QStringLiteral("33334444"), agora));
    const TChamada r = lida(1);
    EXPECT_EQ(r.Categoria, CategoriaLocal);
    EXPECT_EQ(r.Destino, QStringLiteral("Joinville - SC"));
    EXPECT_EQ(r.Tarifa, 3);
    EXPECT_DOUBLE_EQ(r.Custo, 0.45);
    EXPECT_TRUE(mensagens->texts().isEmpty());
}

TEST_P(InsereChamada_, FalhaNaTarifacaoGravaSemTarifaEAvisa)
{
    TServicosChamada s;
    // Values set before the throw are not kept; the row is stored with Tarifa -1 and Custo 0, and
    // exactly one error message is shown.
    s.TarifaLigacao = [](TChamada& c) -> qint32 {
        c.Tarifa = 5;
        c.Custo = 9.99;
        throw VekError(QStringLiteral("Erro ao tarifar a ligação.\r\nErro: tabela corrompida"));
    };
    ServicosChamadaScope escopo(s);
    TChamada c = chamada(TipoEfetuada, QStringLiteral("33334444"), agora);
    EXPECT_TRUE(SalvaChamada(c));
    ASSERT_EQ(codigos(), QList<int>{1});
    const TChamada r = lida(1);
    EXPECT_EQ(r.Tarifa, -1);
    EXPECT_EQ(r.Custo, 0.0);
    ASSERT_EQ(mensagens->shown().size(), 1u);
    EXPECT_EQ(mensagens->shown()[0].kind, MsgKind::Error);
    EXPECT_TRUE(mensagens->last().contains(QStringLiteral("tabela corrompida")));
}

TEST_P(InsereChamada_, FalhaAoGravarEhAvisadaENuncaDadaComoSucesso)
{
    qint32 codigoVoz = 0;
    TServicosChamada s;
    s.SalvaVozChamada = [&](qint32 codigo, TChamada&) { codigoVoz = codigo; };
    ServicosChamadaScope escopo(s);
    // With the table gone the insert fails, which must be reported and return false.
    TXQuery(QStringLiteral("DROP TABLE CHAMADAS")).exec();
    TChamada c = chamada(TipoRecebida, QStringLiteral("33334444"), agora);
    EXPECT_FALSE(SalvaChamada(c));
    ASSERT_FALSE(mensagens->texts().isEmpty());
    EXPECT_TRUE(mensagens->texts().first().startsWith(QStringLiteral("Erro ao salvar a chamada.\r\nErro: ")));
    EXPECT_EQ(codigoVoz, -1); // the recording step still runs, with no code
}

TEST_P(InsereChamada_, BancoFechado)
{
    // On a closed database InsereChamada throws, while SalvaChamada, ContaChamadas,
    // ApagaChamadasExcedentes and PegaDepartamentoRamal each return their failure value.
    FechaBanco();
    TChamada c = chamada(TipoRecebida, QStringLiteral("33334444"), agora);
    qint32 codigo = -1;
    EXPECT_THROW(InsereChamada(codigo, c, true), VekError);
    EXPECT_FALSE(SalvaChamada(c));
    EXPECT_EQ(mensagens->last(), MsgBancoFechado);
    EXPECT_FALSE(ContaChamadas());
    EXPECT_EQ(ApagaChamadasExcedentes(), 0);
    EXPECT_EQ(PegaDepartamentoRamal(10), -1);
}

TEST_P(InsereChamada_, SalvaTarifacaoEDestinoDeUmaChamadaGravada)
{
    // Reading the stored row back gives c its Codigo, which the save methods need to find the row.
    TChamada c = lida(grava(chamada(TipoEfetuada, QStringLiteral("33334444"), agora)));
    c.Tarifa = 8;
    c.Custo = 2.5;
    c.Categoria = CategoriaCelular;
    c.SubSistema = 1;
    c.Destino = QStringLiteral("O'Higgins");
    // SalvaTarifacao writes tariff, cost, category, subsystem and destination; SalvaDestino below
    // writes only the destination.
    c.SalvaTarifacao();
    TChamada r = lida(c.Codigo);
    EXPECT_EQ(r.Tarifa, 8);
    EXPECT_DOUBLE_EQ(r.Custo, 2.5);
    EXPECT_EQ(r.Categoria, CategoriaCelular);
    EXPECT_EQ(r.SubSistema, 1);
    EXPECT_EQ(r.Destino, QStringLiteral("O'Higgins"));
    c.Destino = QStringLiteral("Outro");
    c.SalvaDestino();
    EXPECT_EQ(lida(c.Codigo).Destino, QStringLiteral("Outro"));

    // Once the table is dropped, SalvaDestino throws VekError with its own message prefix instead
    // of failing silently.
    TXQuery(QStringLiteral("DROP TABLE CHAMADAS")).exec();
    try {
        c.SalvaDestino();
        FAIL() << "no error";
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro ao salvar Destino da chamada.\r\nErro: ")));
    }
}

TEST_P(InsereChamada_, ApagarLevaAGravacaoJunto)
{
    const qint32 a = grava(chamada(TipoRecebida, QStringLiteral("33334444"), agora));
    const qint32 b = grava(chamada(TipoRecebida, QStringLiteral("33335555"), agora));
    for (qint32 codigo : {a, b}) {
        // Each call gets a VOZ row and a recording file, so deleting one call can be checked
        // against the other.
        TXQuery v(QStringLiteral("INSERT INTO VOZ (CODIGO, TEM_VOZ, PROTECAO, VOZ) VALUES (:c, TRUE, FALSE, :v)"));
        v.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("v"), QByteArray("RIFF"));
        v.exec();
        QFile f(ArquivoVozChamada(codigo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The file name carries the code padded to six digits.
    EXPECT_TRUE(ArquivoVozChamada(a).endsWith(QStringLiteral("/VOZ/TCCHAM000001.DAT")));
    // Deleting call a removes its VOZ row and its file; call b keeps both.
    ASSERT_TRUE(ApagaChamada(a));
    EXPECT_EQ(codigos(), QList<int>{b});
    EXPECT_EQ(conta(QStringLiteral("VOZ")), 1);
    EXPECT_FALSE(QFile::exists(ArquivoVozChamada(a)));
    EXPECT_TRUE(QFile::exists(ArquivoVozChamada(b)));
}

VEK_NOS_DOIS_MOTORES(InsereChamada_);

} // namespace
