/*
 * Checks ValidaCampo. It takes a field name, a message, a value, a type code, a limit and an
 * empty-allowed flag, and either accepts the value, possibly rewriting it, or refuses it with a
 * message. A table of Caso rows drives one parameterised test. SetUp pins the clock to a fixed
 * moment and installs an extension converter that knows two numbers and throws on "abc". TearDown
 * clears both so that no other test inherits them. Separate tests cover ValidaCampoMsg, which
 * shows the refusal as an error message, and FloatParaSQL under a comma-decimal locale.
 */
#include "core/db/ConverteSQL.h"
#include "core/db/ValidaCampo.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <clocale>
#include <limits>
#include <string>

namespace {

// One row: type code, limit, whether empty is allowed, the input, the expected verdict, and either
// the expected reason or the rewritten value.
struct Caso {
    int tipo;
    int limite;
    bool permiteVazio;
    const char* valor;
    bool aceito;
    const char* motivoOuValor; // refused: the reason after the name; accepted: Valor afterwards
};

// gtest uses this overload to print the row in a failure report instead of its raw bytes.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << "Tipo " << c.tipo << ", Limite " << c.limite << ", PermiteVazio " << c.permiteVazio << ", \"" << c.valor << "\"";
}

class ValidaCampoTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        Clock::setSource([] { return QDateTime(QDate(2025, 6, 15), QTime(12, 0)); });
        // Returns 3 for 200 and 61 and -1 for any other number, and throws for "abc", so each
        // type-4 row reaches a different branch.
        DefineConversorRamal([](const QString& numero) {
            if (numero == u"abc")
                throw VekError(QStringLiteral("não é número"));
            return numero == u"200" || numero == u"61" ? 3 : -1;
        });
    }
    void TearDown() override
    {
        // Empty functions remove both overrides, so later tests use no pinned clock or converter.
        Clock::setSource({});
        DefineConversorRamal({});
    }
};

TEST_P(ValidaCampoTest, Regra)
{
    const Caso c = GetParam();
    QString valor = QString::fromUtf8(c.valor);
    // A sentinel text; if it is still there after an acceptance, ValidaCampo did not touch the
    // message.
    QString mensagem = QStringLiteral("intocada");
    const bool r = ValidaCampo(QStringLiteral("Desvio"), mensagem, valor, c.tipo, c.limite, c.permiteVazio);
    EXPECT_EQ(r, c.aceito);
    if (c.aceito) {
        EXPECT_EQ(mensagem, QStringLiteral("intocada"));
        EXPECT_EQ(valor, QString::fromUtf8(c.motivoOuValor));
    } else {
        // A refusal builds the message as this prefix plus the reason, and leaves the value as it
        // was given.
        EXPECT_EQ(mensagem, QStringLiteral("O valor do campo Desvio") + QString::fromUtf8(c.motivoOuValor));
        EXPECT_EQ(valor, QString::fromUtf8(c.valor));
    }
}

// Integer limits, as the rows show: 10 accepts 10 and -5 but not 11, 0 refuses negatives, 1
// refuses negatives and zero, and -1 takes negatives. For dates and times, limit 1 refuses the
// zero value (30/12/1899, 0000) as null. Six or eight digits gain slashes, and four or six digits
// become a time with seconds. With empty allowed, type 5 accepts "12" below its minimum of 3, and
// type 6 accepts "12" yet still refuses five digits.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ValidaCampoTest,
    ::testing::Values(
        // Emptiness comes first, for every type.
        Caso{0, 0, false, "", false, " não pode ser vazio."}, Caso{6, 0, true, "", true, ""},
        Caso{1, 1, true, "", true, ""}, Caso{4, 0, true, "", true, ""},
        // 0: integer.
        Caso{0, 10, false, "10", true, "10"}, Caso{0, 10, false, "-5", true, "-5"},
        Caso{0, 10, false, "11", false, " tem que ser menor que 10."},
        Caso{0, 0, false, "-1", false, " não pode ser negativo."}, Caso{0, 0, false, "0", true, "0"},
        Caso{0, 1, false, "-1", false, " não pode ser negativo."}, Caso{0, 1, false, "0", false, " não pode ser nulo."},
        Caso{0, -1, false, "-99999", true, "-99999"}, Caso{0, 0, false, "12a", false, " não é um número inteiro válido"},
        Caso{0, 0, false, "99999999999", false, " não é um número inteiro válido"},
        // 1: date, day first; digits alone get their slashes.
        Caso{1, 0, false, "010224", true, "01/02/24"}, Caso{1, 0, false, "01022024", true, "01/02/2024"},
        Caso{1, 0, false, "1/2/2024", true, "1/2/2024"}, Caso{1, 0, false, "31/02/2024", false, " não é uma data válida."},
        Caso{1, 0, false, "2024-02-01", false, " não é uma data válida."}, Caso{1, 0, false, "0102", false, " não é uma data válida."},
        Caso{1, 1, false, "30/12/1899", false, " não pode ser nulo."}, Caso{1, 0, false, "30/12/1899", true, "30/12/1899"},
        // 2: time; four or six digits get their colons, nothing else does.
        Caso{2, 1, false, "0000", false, " não pode ser nulo."}, Caso{2, 0, false, "0000", true, "00:00:00"},
        Caso{2, 0, false, "1530", true, "15:30:00"}, Caso{2, 0, false, "153045", true, "15:30:45"},
        Caso{2, 0, false, "9:30", false, " não é uma hora válida."}, Caso{2, 0, false, "09:30", true, "09:30"},
        Caso{2, 0, false, "2460", false, " não é uma hora válida."},
        // 3 and 7+: anything.
        Caso{3, 5, false, "qualquer coisa", true, "qualquer coisa"}, Caso{9, 0, false, "x", true, "x"},
        // 4: extension or group.
        Caso{4, 0, false, "200", true, "200"}, Caso{4, 0, false, "201", false, " não é um ramal/grupo válido."},
        Caso{4, 0, false, "abc", false, " não é uma ramal/grupo válido."},
        // 5: digits.
        Caso{5, 3, false, "12", false, " deve ter 3 caracteres ou mais."}, Caso{5, 3, false, "1a2", false, " não é um número válido."},
        Caso{5, 3, true, "12", true, "12"}, Caso{5, 0, false, "0123", true, "0123"},
        Caso{5, 0, false, "١٢", false, " não é um número válido."},
        // 6: four digits.
        Caso{6, 0, false, "123", false, " deve ter 4 caracteres."}, Caso{6, 0, false, "12a4", false, " não é um número válido."},
        Caso{6, 0, false, "1234", true, "1234"}, Caso{6, 0, true, "12", true, "12"},
        Caso{6, 0, true, "99999", false, " deve ter 4 caracteres."}),
    [](const ::testing::TestParamInfo<Caso>& info) {
        // Several rows share a type, so the row index keeps each generated name unique.
        return "Tipo" + std::to_string(info.param.tipo) + "_" + std::to_string(info.index);
    });

TEST(ValidaCampoMsgTest, MostraARecusa)
{
    ScriptedMessages msgs;
    QString valor = QStringLiteral("12");
    // Type 5 with minimum 3 refuses a two-digit value, and the refusal reaches the user as a
    // message.
    EXPECT_FALSE(ValidaCampoMsg(QStringLiteral("Desvio"), valor, 5, 3, false));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("O valor do campo Desvio deve ter 3 caracteres ou mais.")});
    // ScriptedMessages captures each shown message with its kind instead of displaying it.
    EXPECT_EQ(msgs.shown().at(0).kind, MsgKind::Error);

    msgs.clear();
    valor = QStringLiteral("1530");
    // An accepted time shows no message, and the value comes back rewritten with colons and
    // seconds.
    EXPECT_TRUE(ValidaCampoMsg(QStringLiteral("Hora"), valor, 2, 0, false));
    EXPECT_EQ(valor, QStringLiteral("15:30:00"));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST(ValidaCampoMsgTest, SemNumeracaoDeRamaisRecusa)
{
    // With the converter cleared, type 4 refuses even 200, which the converter accepts, and uses
    // the same wording as the throwing case.
    DefineConversorRamal({});
    QString valor = QStringLiteral("200");
    QString mensagem;
    EXPECT_FALSE(ValidaCampo(QStringLiteral("Ramal"), mensagem, valor, 4, 0, false));
    EXPECT_EQ(mensagem, QStringLiteral("O valor do campo Ramal não é uma ramal/grupo válido."));
}

TEST(FloatParaSQLTest, PontoDecimalEmQualquerLocale)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Both Qt's default locale and the C locale are switched to a comma-decimal locale, yet the
    // output keeps a point and five decimals; 1234567.123456 rounds to .12346.
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    EXPECT_EQ(FloatParaSQL(12.5), QStringLiteral("12.50000"));
    EXPECT_EQ(FloatParaSQL(2048.75), QStringLiteral("2048.75000"));
    EXPECT_EQ(FloatParaSQL(1234567.123456), QStringLiteral("1234567.12346"));
    EXPECT_EQ(FloatParaSQL(-0.5), QStringLiteral("-0.50000"));
    EXPECT_EQ(FloatParaSQL(0), QStringLiteral("0.00000"));
    // NaN and infinity produce an empty string rather than a number.
    EXPECT_EQ(FloatParaSQL(std::numeric_limits<double>::quiet_NaN()), QString());
    EXPECT_EQ(FloatParaSQL(std::numeric_limits<double>::infinity()), QString());
    // An EXPECT failure doesn't stop the test, so these restoring lines always run.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(antes);
}

} // namespace
