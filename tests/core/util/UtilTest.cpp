/*
 * Unit tests for the shared helpers: BCD dial digits and carrier names, bit and packet readers
 * held to the buffer size, number and taxpayer-id cleaning, time formatting, fixed-width text and
 * case, replacing and splitting, key filters, command-line parameters, the private temporary
 * folder, file copying and the dialog folder memory. Most tests are tables of input and expected
 * output checked in a loop, with the input streamed into the failure message. CopiaArquivosTest
 * gives each copy test a source folder with two .db files that differ in the case of their
 * extension, a .txt file and a folder named like a .db file.
 */
#include "core/util/PastaDialogos.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Lets tables be written as plain numbers; each value is cut to its low 8 bits.
std::vector<quint8> bytes(std::initializer_list<int> v)
{
    std::vector<quint8> b;
    for (int x : v)
        b.push_back(static_cast<quint8>(x));
    return b;
}
} // namespace

TEST(Bcd, CarrierNames)
{
    const struct { int codigo; const char* nome; } casos[] = {
        {0x14, "BrasilTelecom(14)"}, {0x21, "Embratel(21)"}, {0x23, "Intelig(23)"}, {0x25, "GVT(25)"},
        {0x90, "Call Open"},         {0x95, "Call Open"},    {0x98, "Call Open"},   {0x99, "Call Block"},
        {0x41, "Operadora (41)"},    {0x00, "Operadora (00)"}, {0x4A, "Operadora (4:)"}, {0xFF, "Operadora (\?\?)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeOperadora(c.codigo), QString::fromLatin1(c.nome)) << c.codigo;
}

TEST(Bcd, PackedDigitsToDialText)
{
    // Digits come high nibble first: {0x12, 0x3F} gives 1, 2, 3, and the F nibble ends it. A whole
    // byte of 0xF0 or more stops before its low nibble, so 0xF3 drops the 3.
    const struct { std::vector<quint8> dados; const char* texto; } casos[] = {
        {bytes({0x12, 0x3F}), "123"},
        {bytes({0xB1, 0xC2, 0xFF}), "*1#2"},
        {bytes({0x12, 0xF3, 0x45}), "12"},       // a byte of $F0 or more ends it
        {bytes({0x12, 0x34}), "1234"},           // the end of the buffer ends it
        {bytes({0xAD, 0xE0}), ":=>0"},           // other nibbles as the characters after '9'
        {bytes({0xF0}), ""},
        {{}, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(BcdParaTexto(c.dados.data(), qsizetype(c.dados.size())), QString::fromLatin1(c.texto)) << c.texto;

    // At most 41 bytes are read, whatever follows.
    const std::vector<quint8> longo(60, 0x12);
    const QString texto = BcdParaTexto(longo.data(), qsizetype(longo.size()));
    EXPECT_EQ(texto.size(), 82);
    EXPECT_EQ(texto, QString("12").repeated(41));
    // The QByteArray overload stops at the 0xFF byte the same way.
    EXPECT_EQ(BcdParaTexto(QByteArray("\x98\x76\xFF", 3)), "9876");
}

TEST(Bcd, ReadersStopAtTheBufferEnd)
{
    // Exact-size heap buffers: a read past the end is caught by the sanitizer.
    const std::vector<quint8> mapa = bytes({0x80, 0x01});
    // Bits are counted from the top of the first byte: 0x80 sets bit 0 and the 0x01 in the second
    // byte sets bit 15. Bit 16 and above is past the 2 bytes and reads false.
    EXPECT_TRUE(BitLigado(0, mapa.data(), 2));
    EXPECT_FALSE(BitLigado(7, mapa.data(), 2));
    EXPECT_FALSE(BitLigado(8, mapa.data(), 2));
    EXPECT_TRUE(BitLigado(15, mapa.data(), 2));
    EXPECT_FALSE(BitLigado(16, mapa.data(), 2));
    EXPECT_FALSE(BitLigado(255, mapa.data(), 2));
    EXPECT_TRUE(BitLigado(15, QByteArray("\x00\x01", 2)));

    const std::vector<quint8> pacote = bytes({1, 2, 0xFF, 4});
    // Counts the bytes before the first 0xFF: {1, 2, 0xFF, 4} gives 2. With no 0xFF it gives the
    // buffer size, but never more than 1001, and a null buffer gives 0.
    EXPECT_EQ(TamanhoPacote(pacote.data(), 4), 2);
    const std::vector<quint8> semFim(5, 7);
    EXPECT_EQ(TamanhoPacote(semFim.data(), 5), 5);
    const std::vector<quint8> grande(1100, 7);
    EXPECT_EQ(TamanhoPacote(grande.data(), 1100), 1001);
    EXPECT_EQ(TamanhoPacote(QByteArray("\xFF", 1)), 0);
    EXPECT_EQ(TamanhoPacote(nullptr, 10), 0);
}

TEST(Numbers, DialCharactersOfANumber)
{
    // Letters, spaces, brackets and dashes are dropped and '*' and '#' are kept; the rows with a
    // leading '0' or with '=' pin the results as they are.
    const struct { const char* texto; const char* numero; } casos[] = {
        {"0=1234", "234"},  {"(011) 3333-4444", "01133334444"}, {"*#12", "*#12"},
        {"a=b=c", ""},      {"0", ""},                          {"12=", "12"},
        {"00", "0"},        {"==12", "12"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimpaNumero(QString::fromLatin1(c.texto)), QString::fromLatin1(c.numero)) << c.texto;
}

TEST(Numbers, TaxpayerNumbers)
{
    // Mask characters and also '_' and '\' are dropped. A letter, or no digit at all, gives -1.
    const struct { const char* texto; qint64 numero; } casos[] = {
        {"", -1},
        {"   .   .   -", -1},
        {"  .   .   /    -", -1},
        {"123.456.789-09", 12345678909LL},
        {"12.345.678/0001-95", 12345678000195LL},
        {"1_2\\3", 123},
        {"12a", -1},
        {"...", -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CpfCnpjParaNumero(QString::fromLatin1(c.texto)), c.numero) << c.texto;
}

TEST(Numbers, FlagsAndDigits)
{
    // Only 1 converts to true, and only 1 converts back to 1; -1 and 2 do not.
    EXPECT_TRUE(IntParaBool(1));
    EXPECT_FALSE(IntParaBool(0));
    EXPECT_FALSE(IntParaBool(-1));
    EXPECT_EQ(BoolParaInt(1), 1);
    EXPECT_EQ(BoolParaInt(2), 0);
    EXPECT_TRUE(ValorVerdadeiro(257));
    EXPECT_FALSE(ValorVerdadeiro(256));  // only the low byte counts
    EXPECT_TRUE(EhDigito('0'));
    EXPECT_TRUE(EhDigito('9'));
    EXPECT_FALSE(EhDigito('a'));
    EXPECT_FALSE(EhDigito(QChar(0x0663)));  // other scripts' digits are not dial digits
}

TEST(Time, FormatsByMode)
{
    // Modes 0 to 9, from 01:02:03.004: even modes leave the leading field unpadded, the odd ones
    // pad it to two digits. Mode 0 writes the milliseconds with at least two digits, so 4 becomes
    // "04" and 123 stays "123".
    const QTime t(1, 2, 3, 4);
    const char* esperado[] = {"04", "004", "3:004", "03:004", "2:03", "02:03", "1:02", "01:02", "01:02:03",
                              "01:02:03:004"};
    for (int modo = 0; modo < 10; ++modo)
        EXPECT_EQ(FormataTempo(modo, t), QString::fromLatin1(esperado[modo])) << modo;
    // Modes outside 0 to 9 give an empty text.
    EXPECT_EQ(FormataTempo(10, t), "");
    EXPECT_EQ(FormataTempo(-1, t), "");
    EXPECT_EQ(FormataTempo(0, QTime(0, 0, 0, 123)), "123");
    // Wider values keep all their digits; an invalid time reads as zeros.
    EXPECT_EQ(FormataTempo(2, QTime(0, 0, 59, 999)), "59:999");
    EXPECT_EQ(FormataTempo(4, QTime(0, 47, 5)), "47:05");
    EXPECT_EQ(FormataTempo(6, QTime(23, 9, 0)), "23:09");
    EXPECT_EQ(FormataTempo(9, QTime(23, 59, 59, 999)), "23:59:59:999");
    EXPECT_EQ(FormataTempo(9, QTime()), "00:00:00:000");
    // The QDateTime overload uses only the time part.
    EXPECT_EQ(FormataTempo(8, QDateTime(QDate(2020, 1, 2), QTime(13, 14, 15))), "13:14:15");
}

TEST(Time, NowComesFromTheClock)
{
    // The clock source is replaced so the results are fixed, and it is cleared again at the end.
    Clock::setSource([] { return QDateTime(QDate(2019, 5, 22), QTime(9, 30, 5, 7)); });
    EXPECT_EQ(HoraAtualTexto(), "09:30:05:007");
    // yyyyMMdd_hhmmss from the same clock.
    EXPECT_EQ(CarimboDataHora(), "20190522_093005");
    Clock::setSource({});
}

TEST(Time, DifferenceAcrossMidnight)
{
    const qint64 hora = 3600 * 1000;
    // An end earlier than the start is counted into the next day: 23:00 to 01:00 is 2 hours, and
    // 12:00 to 11:59 is 24 hours less one minute.
    EXPECT_EQ(DiferencaHoras(QTime(23, 0), QTime(1, 0)), 2 * hora);
    EXPECT_EQ(DiferencaHoras(QTime(8, 0), QTime(12, 0)), 4 * hora);
    EXPECT_EQ(DiferencaHoras(QTime(8, 0), QTime(8, 0)), 0);
    EXPECT_EQ(DiferencaHoras(QTime(12, 0), QTime(11, 59)), 24 * hora - 60 * 1000);
}

TEST(Text, FixedWidth)
{
    // Pads with spaces or cuts to the width; a width of 0 gives an empty text.
    EXPECT_EQ(FormataTexto(5, "ab"), "ab   ");
    EXPECT_EQ(FormataTexto(2, "abcdef"), "ab");
    EXPECT_EQ(FormataTexto(3, ""), "   ");
    EXPECT_EQ(FormataTexto(0, "x"), "");
}

TEST(Text, LowerAndCapitalised)
{
    // The accented capitals listed and ASCII letters are lowered, and Ý is left as it is.
    EXPECT_EQ(MinusculaTexto("ÁÂÃÀÉÊÍÓÔÕÚÜÛÇÑ ABC xyz 1 Ý"), "áâãàéêíóôõúüûçñ abc xyz 1 Ý");
    const struct { const char* texto; const char* esperado; } casos[] = {
        {"  SÃO PAULO", "São Paulo"},
        {"rua a", "Rua a"},        // the last character stays small
        {"ÁGUA BOA", "água Boa"},  // only a-z are made capital
        {"", ""},
        {"   ", ""},
        {"x", "X"},
        {"JOÃO  DA SILVA", "João  Da Silva"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CapitalizaTexto(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(Text, Replacements)
{
    EXPECT_EQ(TrocaCaractere(",", ".", "1,5,0"), "1.5.0");
    EXPECT_EQ(TrocaCaractere(" ", "0", " 1 2"), "0102");
    EXPECT_EQ(TrocaCaractere(":", "", "12:30:00"), "123000");
    EXPECT_EQ(TrocaCaractere("a", "aX", "banana"), "banana");  // ends although Novo begins with Procurado
    EXPECT_EQ(TrocaCaractere("", "x", "abc"), "abc");
    // The search ignores case, so "abc", "ABC" and "aBc" are all replaced.
    EXPECT_EQ(SubstituiTexto("abc", "X", "xABCyabcZaBc"), "xXyXZX");
    // Each match is replaced once and the inserted text is not searched again: a, bb, bb.
    EXPECT_EQ(SubstituiTexto("b", "bb", "abB"), "abbbb");
    EXPECT_EQ(SubstituiTexto("", "X", "abc"), "abc");
}

TEST(Text, Split)
{
    // The list is cleared first ("velho" goes), a final separator adds no piece, an empty middle
    // piece is kept, only the first "\r\n" is removed before splitting, ";" gives one empty piece
    // and an empty text gives none.
    const struct { const char* texto; QStringList pecas; } casos[] = {
        {"a;b;;c;", {"a", "b", "", "c"}},
        {"a;b", {"a", "b"}},
        {"a;b\r\n", {"a", "b"}},
        {"a\r\nb;c\r\nd", {"ab", "c\r\nd"}},  // only the first line break goes
        {";", {""}},
        {"", {}},
    };
    for (const auto& c : casos) {
        QStringList lista{"velho"};
        SeparaTexto(QString::fromLatin1(c.texto), ';', lista);
        EXPECT_EQ(lista, c.pecas) << c.texto;
    }
}

TEST(Keys, Filters)
{
    // A filter that drops a key returns a null QChar.
    const QChar nada;
    // Besides digits, backspace (8), tab (9), Enter (13) and Escape (27) pass.
    for (QChar c : {QChar('0'), QChar('9'), QChar(8), QChar(9), QChar(13), QChar(27)})
        EXPECT_EQ(FiltraTeclaNumerica(c), c) << int(c.unicode());
    for (QChar c : {QChar('a'), QChar('/'), QChar(' '), QChar(1), QChar(0x00E9)})
        EXPECT_EQ(FiltraTeclaNumerica(c), nada) << int(c.unicode());

    for (QChar c : {QChar(1), QChar(8), QChar(' '), QChar('/')})
        EXPECT_EQ(FiltraTeclaControle(c), c) << int(c.unicode());
    for (QChar c : {QChar(0), QChar('0'), QChar('a'), QChar(0x00E9)})
        EXPECT_EQ(FiltraTeclaControle(c), nada) << int(c.unicode());

    for (QChar c : QStringLiteral("!\"#$%&()*+,-./:;<=>?@[\\]^_`{|}~§¨ª°´º"))
        EXPECT_EQ(FiltraTeclaSimbolos(c), nada) << int(c.unicode());
    for (QChar c : QStringLiteral("'aZ09 çÃé\b\r"))
        EXPECT_EQ(FiltraTeclaSimbolos(c), c) << int(c.unicode());
}

TEST(Environment, ParameterTest)
{
    // The name matches a '/'-prefixed argument, with case counting.
    const QStringList args{"/usr/bin/vek", "/MULTI2", "arquivo.pax"};
    EXPECT_TRUE(TemParametro("MULTI2", args));
    EXPECT_FALSE(TemParametro("multi2", args));  // case counts
    EXPECT_FALSE(TemParametro("MULTI3", args));
    EXPECT_TRUE(TemParametro("MULTI3", {"/opt/MULTI3/vek"}));  // the program's own path counts
    EXPECT_FALSE(TemParametro("", args));
    EXPECT_FALSE(TemParametro("MULTI2", QStringList()));
}

TEST(Environment, TemporaryFolderIsPrivate)
{
    // XDG_RUNTIME_DIR points at a temporary folder only for the call, so the folder made must be
    // inside it, end in '/' and give no group or other permissions.
    QTemporaryDir runtime;
    const QByteArray antes = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString pasta = PastaTemporaria();
    qputenv("XDG_RUNTIME_DIR", antes);

    ASSERT_FALSE(pasta.isEmpty());
    EXPECT_TRUE(pasta.startsWith(runtime.path() + '/'));
    EXPECT_TRUE(pasta.endsWith('/'));
    const QFileInfo info(pasta);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                    | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(PastaPrograma().endsWith('/'));
}

namespace {
class CopiaArquivosTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedMessages mensagens;
    QString origem() const { return dir.filePath("origem"); }
    QString destino() const { return dir.filePath("destino"); }

    void SetUp() override
    {
        // sub.db matches the mask, but it is a folder, so it must not be copied.
        QDir().mkpath(origem() + "/sub.db");
        QDir().mkpath(destino());
        escreve(origem() + "/a.db", "A");
        escreve(origem() + "/b.DB", "B");
        escreve(origem() + "/c.txt", "C");
    }
    static void escreve(const QString& nome, const QByteArray& dados)
    {
        QFile f(nome);
        // A failed ASSERT here returns only from escreve, not from the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    static QByteArray le(const QString& nome)
    {
        QFile f(nome);
        // A missing file reads as "<falta>", so a failed comparison shows that value.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
    }
};
} // namespace

TEST_F(CopiaArquivosTest, MaskCopiesEveryMatchingFileOverwriting)
{
    // The older, longer file must end as just "A", so the copy replaces it whole.
    escreve(destino() + "/a.db", "velho e mais longo");
    EXPECT_TRUE(CopiaArquivos(origem(), destino(), "*.db"));
    EXPECT_EQ(le(destino() + "/a.db"), "A");
    EXPECT_EQ(le(destino() + "/b.DB"), "B");  // masks ignore case
    EXPECT_FALSE(QFileInfo::exists(destino() + "/c.txt"));
    EXPECT_FALSE(QFileInfo::exists(destino() + "/sub.db"));  // folders are not copied
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

TEST_F(CopiaArquivosTest, NothingToCopyIsAFailure)
{
    // No match is a failure, with one message naming the source folder with its mask and the
    // destination.
    EXPECT_FALSE(CopiaArquivos(origem(), destino(), "*.xyz"));
    EXPECT_EQ(mensagens.texts(),
              QStringList{"Erro ao copiar " + origem() + "/*.xyz para " + destino()});
    mensagens.clear();
    // A source folder that does not exist also gives a single message.
    EXPECT_FALSE(CopiaArquivos(dir.filePath("nao-existe"), destino(), "*.*"));
    EXPECT_EQ(mensagens.texts().size(), 1);
}

TEST_F(CopiaArquivosTest, PartialCopyIsAFailureAndTheRestIsCopied)
{
    // The failed target is named file to file in the message, and b.DB is still copied.
    QDir().mkpath(destino() + "/a.db");  // a folder in the way of one target
    EXPECT_FALSE(CopiaArquivos(origem(), destino(), "*.db"));
    EXPECT_EQ(mensagens.texts(),
              QStringList{"Erro ao copiar " + origem() + "/a.db para " + destino() + "/a.db"});
    EXPECT_EQ(le(destino() + "/b.DB"), "B");
}

TEST_F(CopiaArquivosTest, SingleFile)
{
    // The two-argument form copies one file to a full target path.
    EXPECT_TRUE(CopiaArquivos(origem() + "/c.txt", destino() + "/copia.txt"));
    EXPECT_EQ(le(destino() + "/copia.txt"), "C");
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // A missing source fails, shows a message and leaves no target file.
    EXPECT_FALSE(CopiaArquivos(origem() + "/falta.txt", destino() + "/x.txt"));
    EXPECT_EQ(mensagens.last(), "Erro ao copiar " + origem() + "/falta.txt para " + destino() + "/x.txt");
    EXPECT_FALSE(QFileInfo::exists(destino() + "/x.txt"));
}

// The file dialogs open in the data folder, then where the user last chose a
// file; a relative name to save goes there too, never into the folder the
// program was started from.
TEST(PastaDialogos, DataFolderThenTheLastFolderChosen)
{
    QTemporaryDir dados;
    QTemporaryDir outra;
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME points at a temporary folder, and Esquece clears any folder a test before this
    // one remembered.
    qputenv("XDG_DATA_HOME", dados.path().toUtf8());
    PastaDialogos::Esquece();
    // The initial folder is a fixed subfolder of the data home.
    const QString dadosVek = QDir::cleanPath(dados.path() + QStringLiteral("/Norlit/Vek"));
    EXPECT_EQ(PastaDialogos::Inicial(), dadosVek);
    EXPECT_EQ(PastaDialogos::Sugestao(QStringLiteral("pabx.pax")), dadosVek + QStringLiteral("/pabx.pax"));

    PastaDialogos::Lembra(QString());   // cancelled: nothing changes
    EXPECT_EQ(PastaDialogos::Inicial(), dadosVek);
    // Remembering a file keeps its folder; Sugestao puts relative names there but leaves absolute
    // paths as given.
    PastaDialogos::Lembra(outra.filePath(QStringLiteral("central.pax")));
    EXPECT_EQ(PastaDialogos::Inicial(), outra.path());
    EXPECT_EQ(PastaDialogos::Sugestao(QStringLiteral("pabx.pax")), outra.filePath(QStringLiteral("pabx.pax")));
    EXPECT_EQ(PastaDialogos::Sugestao(QStringLiteral("/srv/x.pax")), QStringLiteral("/srv/x.pax"));
    // A folder that went away is not offered.
    const QString foi = outra.path();
    // Once the remembered folder is gone, Inicial falls back to the data folder.
    outra.remove();
    EXPECT_EQ(PastaDialogos::Inicial(), dadosVek);
    EXPECT_NE(PastaDialogos::Inicial(), foi);

    PastaDialogos::Esquece();
    // The variable is unset again if it was unset before, not left set to an empty value.
    if (antes.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", antes);
}
