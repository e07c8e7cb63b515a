/*
 * Tests the import of a carrier tariff file into the database, once per parameter of the
 * BancoParam fixture. Each test builds its file from the Base lines, changing or cutting some,
 * writes it through Arquivo and runs ImportaTarifacao or ImportaTarifacaoComAviso.
 * ScriptedMessages records the messages shown and supplies the answer to the question asked when
 * the tariffs are already up to date. Conta and Atualizacao read single values back, and Estado
 * snapshots the update date, carriers, tariffs and holidays so that a failed import can be shown
 * to change none of them.
 */
#include "BancoTeste.h"
#include "billing/ImportaTarifacao.h"
#include "billing/Tarifacao.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Indexes matter: a bad-file case replaces one line by its index and expects the error to name
// index + 1, so index 5, the "Local dia" tariff, is reported as "Linha 6". Values come with a
// decimal comma or point, and the first two tariffs leave both dates empty.
const QStringList Base = {
    "Arquivo de tarifas da operadora",
    "[ATUALIZACAO]",
    "Data:15/03/2025",
    "[OPERADORAS]",
    "OPERADORA:21;Operadora Vinte e Um;SP",
    "Local dia;1;0;2;3;;;;08:00;17:59;TRUE;FALSE;FALSE;0,10",
    "Local noite;1;0;2;3;;;;18:00;07:59;TRUE;FALSE;FALSE;0,05",
    "DDD;1;1;5;3;0;01/01/2025;31/12/2025;;;TRUE;TRUE;TRUE;0.45",
    "[FIM_TRF]",
    "[FIM_OPE]",
    "[FERIADOS]",
    "21/04/2025;Tiradentes",
    "01/05/2025;Dia do Trabalho",
};

class ImportaTarifacaoTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // A skipped or failed base setup leaves no database to fill, so no tables are created.
        if (IsSkipped() || HasFatalFailure())
            return;
        AtualizaTabelasBanco();
        AtualizaTabelasTarifacao();
        // One active settings row with area code 11; no update date is set here, and the first
        // import asks nothing.
        TXQuery(QStringLiteral("INSERT INTO TARIFACAO (DDD, ATIVADA) VALUES ('11', TRUE)")).exec();
        // A carrier already there keeps its name.
        TXQuery(QStringLiteral("INSERT INTO OPERADORAS (CODIGO, NOME, COD_OPE, ESTADO) VALUES (1, 'Quinze', 15, 'SP')"))
            .exec();
    }

    QString Arquivo(const QStringList& linhas)
    {
        // A new name on each call (tarifas1.txt, tarifas2.txt, ...), so a test's files never
        // overwrite one another.
        const QString caminho = dir.filePath(QStringLiteral("tarifas%1.txt").arg(++arquivos));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QStringEncoder cp(QStringConverter::Latin1);
        // Latin-1, with CRLF after every line, the last one included.
        f.write(cp(linhas.join("\r\n") + "\r\n"));
        return caminho;
    }
    static int Conta(const char* sql)
    {
        TXQuery q(QString::fromLatin1(sql));
        q.open();
        // The first column of the first row, as an integer.
        return q.field(0).asInteger();
    }
    static QDate Atualizacao()
    {
        TXQuery q(QStringLiteral("SELECT ATUALIZACAO FROM TARIFACAO"));
        q.open();
        return q.field(0).asDate();
    }
    // Everything the import may touch, to show that a failure touched nothing.
    static QString Estado()
    {
        // A null date gives an empty string, which is the state before any import.
        QString s = Atualizacao().toString(Qt::ISODate);
        for (const char* sql : {"SELECT CODIGO, NOME, COD_OPE FROM OPERADORAS ORDER BY CODIGO",
                                "SELECT CODIGO, DESCRICAO, VALOR FROM TARIFASOPE ORDER BY CODIGO",
                                "SELECT DATA, DESCRICAO FROM FERIADOS ORDER BY DATA"}) {
            TXQuery q(QString::fromLatin1(sql));
            for (q.open(); !q.eof(); q.next())
                for (int i = 0; i < q.fieldCount(); ++i)
                    s += "|" + q.field(i).asString();
        }
        return s;
    }

    QTemporaryDir dir;
    int arquivos = 0;
};
VEK_NOS_DOIS_MOTORES(ImportaTarifacaoTest);

} // namespace

TEST_P(ImportaTarifacaoTest, PrimeiraImportacaoESegundaComPergunta)
{
    ScriptedMessages m;
    // No closing marker: the last holiday is still read.
    const QString arquivo = Arquivo(Base);
    ASSERT_NO_THROW(ImportaTarifacao(arquivo));
    EXPECT_TRUE(m.texts().isEmpty());
    EXPECT_EQ(Atualizacao(), QDate(2025, 3, 15));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM OPERADORAS WHERE COD_OPE = 21 AND NOME = 'Operadora Vinte e Um'"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TARIFASOPE"), 3) << "hours apart are two rows";
    // The import fills tronco 255 and ramal 65535 and leaves the tariff active; all three rows
    // must match.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TARIFASOPE WHERE RAMAL = 65535 AND TRONCO = 255 AND DESATIVADA = FALSE"), 3);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM FERIADOS"), 2);
    {
        TXQuery q(QStringLiteral("SELECT VALOR, HORA_INI, DATA_INI FROM TARIFASOPE WHERE DESCRICAO = 'Local dia'"));
        q.open();
        EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 0.10);
        EXPECT_EQ(q.field(1).asTime(), QTime(8, 0));
        // Empty date fields are stored as null.
        EXPECT_TRUE(q.field(2).isNull());
    }

    // The same file again: asked; "Não" keeps everything as it is and ends
    // the import with the information that it was cancelled.
    const QString antes = Estado();
    m.answer(MsgButton::No);
    // The file's date equals the stored one, so the question is asked; with No the call returns
    // false after showing the question and then the cancellation.
    EXPECT_FALSE(ImportaTarifacaoComAviso(arquivo));
    ASSERT_EQ(m.shown().size(), 2u);
    EXPECT_EQ(m.shown()[0].text, "O sistema de tarifação já está atualizado.\r\nDeseja atualizar mesmo assim?");
    EXPECT_EQ(m.shown()[1].text, "Erro ao importar tarifação.\r\nErro: Operação Cancelada");
    EXPECT_EQ(m.shown()[1].kind, MsgKind::Information);
    EXPECT_EQ(Estado(), antes);

    // "Sim" with new prices: no new rows, descriptions and values rewritten.
    QStringList novo = Base;
    novo[5] = "Local diurno;1;0;2;3;;;;08:00;17:59;TRUE;FALSE;FALSE;0,12";
    // A line after the holidays' end marker must not stop the import.
    novo << "[FIM_FER]" << "depois do fim;1;2;3";
    // Yes lets the import go on when the question comes up again.
    m.answer(MsgButton::Yes);
    ASSERT_NO_THROW(ImportaTarifacao(Arquivo(novo)));
    // Still three rows: the rewritten tariff replaces its row rather than adding one, though its
    // description changed.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TARIFASOPE"), 3);
    // Carrier 21 is not added a second time.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM OPERADORAS"), 2);
    TXQuery q(QStringLiteral("SELECT VALOR FROM TARIFASOPE WHERE DESCRICAO = 'Local diurno'"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 0.12);
}

TEST_P(ImportaTarifacaoTest, ArquivoRuimNaoMudaNada)
{
    ScriptedMessages m;
    const struct {
        const char* nome;
        int linha;
        const char* texto;
        const char* erro;
    } casos[] = {
        {"SQL in an integer field", 5, "x;1 OR 1=1;0;2;3;;;;;;TRUE;FALSE;FALSE;0,10", "Tipo inválido"},
        {"SQL in a logical field", 5, "x;1;0;2;3;;;;;;TRUE) OR (1=1;FALSE;FALSE;0,10", "SEG_SEXTA"},
        {"empty value", 6, "Local noite;1;0;2;3;;;;18:00;07:59;TRUE;FALSE;FALSE;", "13 campos"},
        {"value not a number", 6, "Local noite;1;0;2;3;;;;18:00;07:59;TRUE;FALSE;FALSE;abc", "Valor inválido"},
        {"bad hour", 6, "Local noite;1;0;2;3;;;;25:00;07:59;TRUE;FALSE;FALSE;1", "Hora inicial"},
        {"bad date", 2, "Data:31/02/2025", "Data da atualização"},
        {"carrier code not a number", 4, "OPERADORA:21';SP;x", "Código da operadora"},
        {"bad holiday", 12, "1/5/25;Dia do Trabalho", "Data do feriado"},
    };
    const QString antes = Estado();
    // Each case starts from Base with one line replaced, so only that line can cause the error.
    for (const auto& c : casos) {
        QStringList linhas = Base;
        linhas[c.linha] = QString::fromUtf8(c.texto);
        try {
            ImportaTarifacao(Arquivo(linhas));
            ADD_FAILURE() << c.nome << ": imported";
        } catch (const VekError& e) {
            EXPECT_TRUE(e.message().startsWith("Erro ao importar tarifação.\r\nErro: ")) << c.nome;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.erro))) << c.nome << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Linha %1").arg(c.linha + 1))) << c.nome;
        }
        // Every rejected file, the SQL-shaped values included, must leave the database exactly as
        // it was before the loop.
        EXPECT_EQ(Estado(), antes) << c.nome;
    }
}

TEST_P(ImportaTarifacaoTest, ArquivoIncompletoOuSemAtualizacao)
{
    ScriptedMessages m;
    const QString antes = Estado();
    EXPECT_THROW(ImportaTarifacao(Arquivo(Base.mid(0, 7))), VekError) << "cut inside the tariffs";
    EXPECT_EQ(Estado(), antes);
    // Only the header and [ATUALIZACAO], with no date line after it.
    EXPECT_THROW(ImportaTarifacao(Arquivo(Base.mid(0, 2))), VekError) << "no date line";
    // A file with none of the sections is accepted and changes nothing.
    EXPECT_NO_THROW(ImportaTarifacao(Arquivo({"nada", "aqui"})));
    EXPECT_EQ(Estado(), antes);
    EXPECT_THROW(ImportaTarifacao(dir.filePath("nao-existe.txt")), VekError);

    // The options window's entry shows the failure and answers false.
    EXPECT_FALSE(ImportaTarifacaoComAviso(Arquivo(Base.mid(0, 7))));
    ASSERT_EQ(m.shown().size(), 1u);
    EXPECT_TRUE(m.last().startsWith("Erro ao importar tarifação."));
}

// The simulator's sample tariffs import whole: the carrier's seven tariffs and the holiday.
TEST_P(ImportaTarifacaoTest, TarifasDeExemploDoSimulador)
{
    // The sample file sits outside the test data, reached from VEK_TEST_DATA by a relative path.
    const QString arquivo = QStringLiteral(VEK_TEST_DATA "/../../tools/pbxsim/cadastro-exemplo/tarifas-exemplo.txt");
    ASSERT_NO_THROW(ImportaTarifacao(arquivo));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TARIFASOPE WHERE OPERADORA = 1"), 7);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TARIFASOPE WHERE DEGRAU = 6 AND CATEGORIA = 1 AND SISTEMA = 3"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM FERIADOS"), 1);
}
