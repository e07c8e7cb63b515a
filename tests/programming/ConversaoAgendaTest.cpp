// The old phone book into the contacts table, on both database engines.
#include "BancoTeste.h"

#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "programming/ConversaoAgenda.h"
#include "pbx/Codificacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

namespace {

// The contacts table's text columns, in table order; SetUp creates each one as VARCHAR(320) after
// the integer CODIGO key.
const char* const kColunas[] = {"NOME", "EMPRESA", "CARGO", "ENDERECO", "CIDADE", "CEP", "PAIS",
                                "OPE_PRINCIPAL", "DDD_PRINCIPAL", "TEL_PRINCIPAL", "OPE_COMERCIAL",
                                "DDD_COMERCIAL", "TEL_COMERCIAL", "OPE_FAX", "DDD_FAX", "TEL_FAX", "OPE_CELULAR",
                                "DDD_CELULAR", "TEL_CELULAR", "OPE_RESIDENCIAL", "DDD_RESIDENCIAL",
                                "TEL_RESIDENCIAL", "EMAIL", "PAG_WEB"};

// One 818-byte record with a few texts set.
QByteArray registro(quint16 codigo, const QString& nome, const QString& telefone, const QString& pagina)
{
    // The record layout built here: each text is one length byte followed by its bytes, starting
    // at offset 0 for the name, 316 for the phone and 500 for the web page. The two-byte code sits
    // at offset 816. A 250-character page therefore fills bytes 500 to 750.
    QByteArray r(818, '\0');
    auto texto = [&r](int offset, const QString& t) {
        // The length byte counts Windows-1252 bytes, not QChars, so an accented letter such as "á"
        // takes one byte.
        const QByteArray b = ParaWindows1252(t);
        r[offset] = static_cast<char>(b.size());
        std::memcpy(r.data() + offset + 1, b.constData(), b.size());
    };
    texto(0, nome);
    texto(316, telefone);
    texto(500, pagina);
    qToLittleEndian<quint16>(codigo, r.data() + 816);
    return r;
}

class ConversaoAgendaTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // With no active database there is no table to create, so SetUp stops before the temporary
        // folder is checked.
        if (!banco || !banco->ativo())
            return;
        QString sql = QStringLiteral("CREATE TABLE CONTATOS (CODIGO INTEGER PRIMARY KEY");
        for (const char* c : kColunas)
            sql += QStringLiteral(", %1 VARCHAR(320)").arg(QLatin1String(c));
        // CODIGO is the primary key, so a repeated code makes its insert fail;
        // RegistroQueFalhaNaoParaOsOutros relies on this.
        TXQuery(sql + QLatin1Char(')')).exec();
        ASSERT_TRUE(pasta.isValid());
        // The trailing slash lets file names be appended straight to base.
        base = pasta.path() + QLatin1Char('/');
    }
    void escreveAgenda(const QByteArray& conteudo)
    {
        QFile f(base + QStringLiteral("Agenda.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    int contatos()
    {
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CONTATOS"));
        q.open();
        return q.field(0).asInteger();
    }

    QTemporaryDir pasta;
    QString base;
    // Records each message box the conversion shows, so the tests can expect none or exactly one.
    ScriptedMessages mensagens;
};

TEST_P(ConversaoAgendaTest, ImportaCadaRegistroERenomeia)
{
    // Two records back to back make a 1636-byte file. The quote, ampersand and accents in the
    // first name must come back unchanged from the table.
    escreveAgenda(registro(1, QStringLiteral("D'Ávila & Cia"), QStringLiteral("5555-1234"), QString(250, QLatin1Char('w')))
                  + registro(2, QStringLiteral("Zé"), QString(), QString()));
    EXPECT_TRUE(ConverteBase(QStringLiteral("Beta - Sem Banco de Dados"), base));
    EXPECT_EQ(contatos(), 2);
    TXQuery q(QStringLiteral("SELECT NOME, TEL_PRINCIPAL, PAG_WEB FROM CONTATOS WHERE CODIGO = 1"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("NOME")).asString(), QStringLiteral("D'Ávila & Cia"));
    EXPECT_EQ(q.field(QStringLiteral("TEL_PRINCIPAL")).asString(), QStringLiteral("5555-1234"));
    EXPECT_EQ(q.field(QStringLiteral("PAG_WEB")).asString().size(), 250);
    // A successful conversion renames Agenda.dat to Agenda.bak rather than deleting it.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("Agenda.dat")));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral("Agenda.bak")));
    EXPECT_TRUE(mensagens.shown().empty());
}

TEST_P(ConversaoAgendaTest, RegistroQueFalhaNaoParaOsOutros)
{
    // Code 1 twice: the second insert fails, the third record still goes in.
    escreveAgenda(registro(1, QStringLiteral("A"), QString(), QString()) + registro(1, QStringLiteral("B"), QString(), QString())
                  + registro(3, QStringLiteral("C"), QString(), QString()));
    EXPECT_TRUE(ConverteBase(QStringLiteral("Beta - Sem Banco de Dados"), base));
    EXPECT_EQ(contatos(), 2);
    ASSERT_EQ(mensagens.shown().size(), 1u);
    // Only the duplicate's insert is reported, with the database's error text after the fixed
    // prefix.
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Erro ao inserir contato no Banco de Dados.\r\nErro: ")));
}

TEST_P(ConversaoAgendaTest, SemRegistrosOuOutraVersaoNadaAcontece)
{
    // At 500 bytes the file is shorter than one 818-byte record, so nothing is imported and the
    // file is not renamed.
    escreveAgenda(QByteArray(500, '\0'));   // less than one record
    EXPECT_TRUE(ConverteBase(QStringLiteral("Beta - Sem Banco de Dados"), base));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral("Agenda.dat")));
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("Agenda.bak")));

    escreveAgenda(registro(1, QStringLiteral("A"), QString(), QString()));
    // Another version, or the same version text in lower case, imports nothing, so the version
    // match is exact and case-sensitive.
    EXPECT_TRUE(ConverteBase(QStringLiteral("4.3.1-Beta"), base));
    EXPECT_TRUE(ConverteBase(QStringLiteral("beta - sem banco de dados"), base));
    EXPECT_EQ(contatos(), 0);
    EXPECT_TRUE(QFile::exists(base + QStringLiteral("Agenda.dat")));
}

VEK_NOS_DOIS_MOTORES(ConversaoAgendaTest);

}
