/*
 * Checks TArquivoPabx, which turns a TRPabx record into ".pax" text and back. Texto builds
 * Windows-1252 bytes with CRLF lines under bracketed section headers, SalvaArquivo writes them to
 * disk, and LeTextoArquivo or LeArquivo parse them into a record. The readers return false, or
 * throw for an impossible model code, and leave the record untouched. Round trips compare whole
 * records after copying the fields the file does not hold, a SHA-256 pins the written bytes, and
 * fixture files pin what each file version yields. The value readers, date format, version
 * numbering and code-page conversion are also checked on their own.
 */
#include "tests/programming/AuxiliaresProgramacao.h"

#include "platform/Clock.h"
#include "platform/VekError.h"
#include "pbx/ArquivoPabx.h"
#include "pbx/Codificacao.h"
#include "pbx/DataHora.h"
#include "pbx/ModeloPabx.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <csignal>
#include <ostream>
#include <sys/resource.h>

namespace {

// A fresh record set up by IniciaProgramacao, so its defaults are those of the given model.
std::unique_ptr<TRPabx> reiniciado(quint8 modelo)
{
    auto pabx = std::make_unique<TRPabx>();
    IniciaProgramacao(*pabx, modelo);
    return pabx;
}

// Writes and reads back; the fields the file does not hold come from the source.
std::unique_ptr<TRPabx> idaEVolta(const TRPabx& origem)
{
    // The text is read into a new record, not the source, so a field the reader skips stays at its
    // constructor value and shows up in the comparison. CopiaCamposForaDoArquivo then fills only
    // the fields the file never carries.
    TArquivoPabx arquivo;
    const QByteArray texto = arquivo.Texto(origem);
    auto lido = std::make_unique<TRPabx>();
    TArquivoPabx leitor;
    // EXPECT rather than ASSERT, because gtest's ASSERT needs a void function. A failed parse
    // still returns the record, and the caller's comparison reports the differences.
    EXPECT_TRUE(leitor.LeTextoArquivo(texto, *lido));
    Teste::CopiaCamposForaDoArquivo(origem, *lido);
    return lido;
}

// The parameter is a model code; each code round-trips its reset record.
class PaxIdaEVolta : public ::testing::TestWithParam<int> {};

TEST_P(PaxIdaEVolta, ReiniciadoVoltaIgual)
{
    auto pabx = reiniciado(static_cast<quint8>(GetParam()));
    auto lido = idaEVolta(*pabx);
    // Diferencas lists the differing fields, so a failure names them instead of only reporting
    // inequality.
    EXPECT_TRUE(*lido == *pabx) << Teste::Diferencas(*lido, *pabx).toStdString();
}

// Every field the file holds, changed: the largest, the eight-digit and the
// smallest model.
TEST(PaxIdaEVoltaAlterado, TodoCampoDoArquivoVoltaIgual)
{
    // The seed comes from the model (0x16 gives 154), so each model gets its own repeatable set of
    // changed values.
    for (quint8 modelo : {quint8(0x16), quint8(0x26), quint8(0x20)}) {
        auto pabx = reiniciado(modelo);
        std::mt19937 aleatorio(modelo * 7);
        Teste::AlteraCamposDoArquivo(*pabx, aleatorio);
        auto lido = idaEVolta(*pabx);
        EXPECT_TRUE(*lido == *pabx) << int(modelo) << Teste::Diferencas(*lido, *pabx).toStdString();
    }
}

// Every model code from 0x10 to 0x16 and from 0x20 to 0x26.
INSTANTIATE_TEST_SUITE_P(Modelos, PaxIdaEVolta,
                         ::testing::Values(0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x20, 0x21, 0x22, 0x23, 0x24,
                                           0x25, 0x26));

// Each test gets its own temporary directory, removed with the fixture. SetUp stops the test if
// the directory could not be made.
class PaxArquivo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        caminho = pasta.filePath(QStringLiteral("pabx.pax"));
    }
    // Returns an empty array when the file cannot be opened, so a missing file compares unequal to
    // any written content.
    QByteArray le(const QString& arquivo) const
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
    QString caminho;
};

TEST_F(PaxArquivo, FormaDoArquivoEscrito)
{
    auto pabx = reiniciado(0x26);
    // Characters that Windows-1252 holds in single bytes; the first expectation checks their
    // encoded form.
    pabx->fsDescricao = QStringLiteral("Ação €");
    TArquivoPabx arquivo;
    arquivo.SalvaArquivo(caminho, *pabx);
    const QByteArray bytes = le(caminho);
    EXPECT_TRUE(bytes.startsWith("[PABX]\r\nVersao_VEK=4.3.1-Beta\r\nfsDescricao=A\xE7\xE3o \x80\r\n"));
    EXPECT_TRUE(bytes.endsWith("fwPortaSituator=0\r\n"));
    EXPECT_FALSE(bytes.contains("\r\r"));
    const QString texto = DeWindows1252(bytes);
    // For model 0x26 the last index of each table is present (trunk 15, extension 743, group 7 and
    // so on) and the index one past it is absent. fsNumeracao743=943 is that model's default
    // numbering. A zero date is still written as a full date and time.
    for (const char* presente : {"\r\n[TRONCO15]\r\n", "\r\n[RAMAL743]\r\n", "\r\n[GRUPO7]\r\n", "\r\n[ACIONAMENTO19]\r\n",
                                 "\r\n[USUARIO99]\r\n", "\r\n[PORTEIRO39]\r\n", "\r\nTagRFID1000Permissao=0\r\n",
                                 "\r\nfsNumeracao743=943\r\n", "\r\nfbNRamaisIntalados0=0\r\n", "\r\nfoCom8Digitos=0\r\n",
                                 "\r\nfdDatas0=30/12/1899 00:00:00\r\n"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(presente))) << presente;
    // Keys the writer does not produce, such as fiNumeracaoMax or fdDataPabx, must not appear
    // anywhere in the text.
    for (const char* ausente : {"[TRONCO16]", "[RAMAL744]", "[GRUPO8]", "[USUARIO100]", "[PORTEIRO40]",
                                "TagRFID1001", "fiNumeracaoMax", "fsNumeracaoEscravos", "fdDataPabx"})
        EXPECT_FALSE(texto.contains(QString::fromLatin1(ausente))) << ausente;
    // The file holds the PBX's passwords: its owner only.
    EXPECT_EQ(QFile::permissions(caminho) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                              | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Nothing is left beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);

    auto lido = std::make_unique<TRPabx>();
    // Reading back through the same object restores the description's non-ASCII characters.
    EXPECT_TRUE(arquivo.LeArquivo(caminho, *lido));
    EXPECT_EQ(lido->fsDescricao.texto(), QStringLiteral("Ação €"));
}

// The bytes of the file as this program has always written it: a faster
// writer must not change one of them (texts with breaks, accents and
// characters the code page lacks, negative numbers, dates).
TEST_F(PaxArquivo, BytesDoArquivoEscritoNaoMudam)
{
    // Each case fixes the model, the seed of changed values and the SHA-256 expected for the
    // resulting text.
    struct Caso {
        quint8 modelo;
        unsigned semente;   // 0: the reset record
        const char* sha256;
    };
    const Caso casos[] = {
        {0x26, 0, "e74ea6c2d5e1e967ae43e75e3d25bfe14d5ea2d73ee53183fb863938764efb66"},
        {0x16, 0, "31b2f4e73582a55a639942fc7d06e9a43ceb8d4a152bfc5eff213dc94ec3bf2b"},
        {0x16, 16, "516988b6f1a35097442f871b999e88805ee7edb0d24ead9b700ed70a7a2860b5"},
        {0x20, 32, "d404236db8df6591cbac9eece579a7f44be5134067d0476f3e818d60f5814e05"},
    };
    // The reset record is dated today: the bytes were recorded on this day.
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
    // The guard restores the default clock source when the test leaves, also after a failed
    // ASSERT, so later tests do not see the fixed time.
    const auto relogioDeVolta = qScopeGuard([] { Clock::setSource({}); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.modelo) << " " << c.semente);
        auto pabx = reiniciado(c.modelo);
        if (c.semente != 0) {
            std::mt19937 aleatorio(c.semente);
            Teste::AlteraCamposDoArquivo(*pabx, aleatorio);
        }
        // CR, LF and CRLF, characters Windows-1252 lacks (including one outside the BMP) and an
        // equals sign. The hash therefore covers line-break replacement, unmappable characters and
        // a value that contains the separator.
        pabx->fsComentario = QStringLiteral("um\r\ndois\rtr\u00EAs\n\u65E5\u672C \U0001F600 \u20AC=");
        pabx->Programacoes.Ramais[7].fsDescricao = QStringLiteral("Ap\u00F3s \u00C9");
        // A negative integer and a date with seconds also run through number and date formatting.
        pabx->fiRamais = -123456;
        pabx->fdDatas[1] = DataHora::DeDataHora(QDate(2024, 2, 29), QTime(23, 59, 58));
        TArquivoPabx arquivo;
        const QByteArray texto = arquivo.Texto(*pabx);
        // The hash is compared as lowercase hex; on failure the text size is printed, which tells
        // a change of length from a change of content.
        EXPECT_EQ(QCryptographicHash::hash(texto, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256)
            << texto.size();
        arquivo.SalvaArquivo(caminho, *pabx);
        // SalvaArquivo must write exactly the bytes Texto returns.
        EXPECT_EQ(le(caminho), texto);
    }
}

TEST_F(PaxArquivo, DatasNumFormatoFixoQualquerQueSejaOIdioma)
{
    // A default-constructed QLocale copies the current default and is kept for restoring.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto pabx = reiniciado(0x23);
    pabx->fdDatas[0] = DataHora::DeDataHora(QDate(2024, 3, 5), QTime(7, 8, 9));
    TArquivoPabx arquivo;
    const QString texto = DeWindows1252(arquivo.Texto(*pabx));
    // Restored before the checks, so a failing expectation does not leave the locale changed for
    // later tests.
    QLocale::setDefault(anterior);
    // Day first, two-digit fields and 24-hour time, despite the US locale.
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nfdDatas0=05/03/2024 07:08:09\r\n")));

    // Dates written elsewhere: day first, the time missing at midnight.
    struct Caso {
        const char* valor;
        QDate data;
        QTime hora;
    };
    for (const Caso& c : {Caso{"15/03/2024", QDate(2024, 3, 15), QTime(0, 0)},
                          Caso{"5/3/2024 7:08:09", QDate(2024, 3, 5), QTime(7, 8, 9)},
                          Caso{"31/12/2023 23:59", QDate(2023, 12, 31), QTime(23, 59)}}) {
        TArquivoPabx leitor;
        // Linhas is filled directly and the key is empty, so the value is taken by position. Day
        // and month may have one digit, and the time may be missing or lack seconds.
        leitor.Linhas = {QStringLiteral("fdDatas0=") + QString::fromLatin1(c.valor)};
        EXPECT_EQ(leitor.LeDataHora(QString()), DataHora::DeDataHora(c.data, c.hora)) << c.valor;
    }
    // An empty value, a year-first date, day 32, hour 25 and a word all read as 0.0 instead of
    // throwing.
    for (const char* invalido : {"", "2024-03-15", "32/01/2024", "15/03/2024 25:00:00", "ontem"}) {
        TArquivoPabx leitor;
        leitor.Linhas = {QStringLiteral("fdDatas0=") + QString::fromLatin1(invalido)};
        EXPECT_EQ(leitor.LeDataHora(QString()), 0.0) << invalido;
    }
}

TEST_F(PaxArquivo, ValoresLidosPelaPosicao)
{
    TArquivoPabx leitor;
    leitor.Linhas = {QStringLiteral("[X]"),         QStringLiteral("a=true"),   QStringLiteral("b=1"),
                     QStringLiteral("c= 12 "),      QStringLiteral("d=1x"),     QStringLiteral("e=x=y"),
                     QStringLiteral("semigual"),    QStringLiteral("f=70000")};
    // From the header line, seven reads take the seven lines below it in order, and the key passed
    // does not pick the line.
    leitor.LinhaAtual = 0;
    EXPECT_FALSE(leitor.LeBooleano(QStringLiteral("qualquer")));   // only "1" counts
    EXPECT_TRUE(leitor.LeBooleano(QString()));
    // " 12 " is trimmed to 12; then "1x" is not a whole number and reads as 0.
    EXPECT_EQ(leitor.LeInteiro(QString()), 12);
    EXPECT_EQ(leitor.LeInteiro(QString()), 0);
    // The value is everything after the first '=', so "x=y" keeps its second '='. The line
    // "semigual" has no '=' and yields an empty text.
    EXPECT_EQ(leitor.LeTexto(QString()), QStringLiteral("x=y"));
    EXPECT_EQ(leitor.LeTexto(QString()), QString());
    EXPECT_EQ(leitor.LeInteiro(QString()), 70000);
    // Beyond the end: missing values.
    EXPECT_EQ(leitor.LeInteiro(QString()), 0);
    EXPECT_EQ(leitor.LeTexto(QString()), QString());
    EXPECT_FALSE(leitor.LeBooleano(QString()));
}

// Within a section, values are taken by position: renaming every key changes nothing, while
// dropping one line shifts the rest of that section.
TEST_F(PaxArquivo, ChavesNaoImportamMasUmaLinhaAMenosDeslocaASecao)
{
    auto pabx = reiniciado(0x23);
    pabx->Programacoes.Alarme.fsNumero = QStringLiteral("190");
    pabx->Programacoes.Alarme.fwTempoDisparo = 7;
    pabx->Programacoes.fbVolumeToque = 3;
    TArquivoPabx escritor;
    const QStringList linhas = DeWindows1252(escritor.Texto(*pabx)).split(QStringLiteral("\r\n"));

    // Every key renamed: nothing changes.
    QStringList renomeadas;
    // Each key line becomes "K" plus its '=' and value; header lines have no '=' and are kept as
    // they are.
    for (const QString& linha : linhas)
        renomeadas << (linha.contains(QLatin1Char('=')) ? QStringLiteral("K") + linha.mid(linha.indexOf(QLatin1Char('=')))
                                                         : linha);
    auto lido = std::make_unique<TRPabx>();
    TArquivoPabx leitor;
    // ParaWindows1252 turns the edited text back into file bytes.
    ASSERT_TRUE(leitor.LeTextoArquivo(ParaWindows1252(renomeadas.join(QStringLiteral("\r\n"))), *lido));
    Teste::CopiaCamposForaDoArquivo(*pabx, *lido);
    EXPECT_TRUE(*lido == *pabx);

    // One line less in "[ALARME]": the later values of that section shift, the
    // next section is found by its header.
    QStringList menos = linhas;
    const qsizetype alarme = menos.indexOf(QStringLiteral("[ALARME]"));
    // With the line two after the header gone, each later value lands one field early. foAltaVoz
    // is a flag, so "190" reads as 0, fsNumero takes the next line's "0", and fwTempoRetardo takes
    // the 7 written for fwTempoDisparo.
    menos.removeAt(alarme + 2);   // fwSenha
    ASSERT_TRUE(leitor.LeTextoArquivo(ParaWindows1252(menos.join(QStringLiteral("\r\n"))), *lido));
    EXPECT_EQ(lido->Programacoes.Alarme.fwSenha, 1);           // foSilencioso's value
    EXPECT_EQ(lido->Programacoes.Alarme.foAltaVoz, 0);         // "190"
    EXPECT_EQ(lido->Programacoes.Alarme.fsNumero, QStringLiteral("0"));
    EXPECT_EQ(lido->Programacoes.Alarme.fwTempoRetardo, 7);
    EXPECT_EQ(lido->Programacoes.Alarme.fwTempoDisparo, 4);
    EXPECT_EQ(lido->Programacoes.fbVolumeToque, 3);
}

// CR, LF and CRLF inside a text are each written as one space, so no value spans two lines and the
// fields after it keep their places.
TEST_F(PaxArquivo, QuebraDeLinhaNumTextoNaoDeslocaOsValores)
{
    auto pabx = reiniciado(0x23);
    pabx->fsDescricao = QStringLiteral("um\r\ndois\nTres");
    pabx->Programacoes.Ramais[0].fsDescricao = QStringLiteral("a\rb");
    pabx->Programacoes.Alarme.fsNumero = QStringLiteral("19\n0");
    pabx->fbTroncos = 9;
    auto lido = idaEVolta(*pabx);
    EXPECT_EQ(lido->fsDescricao.texto(), QStringLiteral("um dois Tres"));
    EXPECT_EQ(lido->Programacoes.Ramais[0].fsDescricao.texto(), QStringLiteral("a b"));
    EXPECT_EQ(lido->Programacoes.Alarme.fsNumero, QStringLiteral("19 0"));
    EXPECT_EQ(lido->fbTroncos, 9);
    // With the original texts put back, every other field matches, so the breaks changed nothing
    // but those texts.
    lido->fsDescricao = pabx->fsDescricao;
    lido->Programacoes.Ramais[0].fsDescricao = pabx->Programacoes.Ramais[0].fsDescricao;
    lido->Programacoes.Alarme.fsNumero = pabx->Programacoes.Alarme.fsNumero;
    EXPECT_TRUE(*lido == *pabx);
}

// A save that fails part-way raises an error and keeps the bytes of the file that was there.
TEST_F(PaxArquivo, SalvarQueFalhaGuardaOArquivoAnterior)
{
    auto pabx = reiniciado(0x23);
    TArquivoPabx arquivo;
    arquivo.SalvaArquivo(caminho, *pabx);
    const QByteArray anterior = le(caminho);
    // The earlier file exceeds 100000 bytes, so rewriting it under a 64 KiB limit must fail
    // part-way.
    ASSERT_GT(anterior.size(), 100000);

    // The disk refuses the new file part-way (a file-size limit binds root too).
    rlimit limite{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit original = limite;
    // Only the soft limit is lowered, which needs no privilege and can be raised back to the saved
    // value.
    limite.rlim_cur = 64 * 1024;
    // Exceeding the size limit raises SIGXFSZ, which would end the process; with the signal
    // ignored, the write fails with an error. The previous handler is kept for restoring.
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    pabx->fsDescricao = QStringLiteral("nova");
    bool falhou = false;
    try {
        arquivo.SalvaArquivo(caminho, *pabx);
    } catch (const VekError& e) {
        falhou = true;
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro ao salvar arquivo pabx.\r\nErro: ")));
    }
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(falhou);
    // With the old content intact and only one file in the folder, the failed save replaced
    // nothing and left no partial file.
    EXPECT_EQ(le(caminho), anterior);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(PaxArquivo, ArquivoQueNaoEPaxOuEstaDanificadoNaoMudaORegistro)
{
    auto pabx = reiniciado(0x23);
    pabx->fsDescricao = QStringLiteral("aberto antes");
    const auto antes = std::make_unique<TRPabx>(*pabx);
    TArquivoPabx arquivo;
    // A near-miss header, 164072 zero bytes and a missing path each return false instead of
    // throwing.
    EXPECT_FALSE(arquivo.LeTextoArquivo(QByteArray("[PABXX]\r\nVersao_VEK=4.3.1\r\n"), *pabx));
    EXPECT_FALSE(arquivo.LeTextoArquivo(QByteArray(164072, '\0'), *pabx));
    EXPECT_FALSE(arquivo.LeArquivo(pasta.filePath(QStringLiteral("nenhum.pax")), *pabx));

    // A header that the version requires is missing.
    TArquivoPabx escritor;
    QString texto = DeWindows1252(escritor.Texto(*reiniciado(0x21)));
    // Renaming "[SDCARD]" removes a header that the version of model 0x21's text requires, so
    // parsing fails.
    texto.replace(QStringLiteral("[SDCARD]"), QStringLiteral("[SD]"));
    EXPECT_FALSE(arquivo.LeTextoArquivo(ParaWindows1252(texto), *pabx));
    // None of the failed reads changed the record.
    EXPECT_TRUE(*pabx == *antes);
}

TEST_F(PaxArquivo, ValoresDeForaFicamDentroDosCampos)
{
    TArquivoPabx escritor;
    QString texto = DeWindows1252(escritor.Texto(*reiniciado(0x23)));
    // Each replace targets a whole CRLF-bounded line of model 0x23's default text and puts a value
    // there that does not fit its field.
    texto.replace(QStringLiteral("\r\nfwNumRamais=8\r\n"), QStringLiteral("\r\nfwNumRamais=9999\r\n"));
    texto.replace(QStringLiteral("\r\nfbNumTroncos=0\r\n"), QStringLiteral("\r\nfbNumTroncos=300\r\n"));
    texto.replace(QStringLiteral("\r\nfbNumMaxGrupos=8\r\n"), QStringLiteral("\r\nfbNumMaxGrupos=200\r\n"));
    texto.replace(QStringLiteral("[GRUPO0]\r\nfsDescricao=\r\nfbTipo=0\r\nfbTamanho=12"),
                  QStringLiteral("[GRUPO0]\r\nfsDescricao=\r\nfbTipo=0\r\nfbTamanho=250"));
    texto.replace(QStringLiteral("[PABX]\r\nVersao_VEK=4.3.1-Beta\r\nfsDescricao="),
                  QStringLiteral("[PABX]\r\nVersao_VEK=4.3.1-Beta\r\nfsDescricao=") + QString(60, QLatin1Char('d')));
    auto lido = std::make_unique<TRPabx>();
    TArquivoPabx leitor;
    ASSERT_TRUE(leitor.LeTextoArquivo(ParaWindows1252(texto), *lido));
    EXPECT_EQ(lido->Programacoes.fwNumRamais, 744);
    EXPECT_EQ(lido->Programacoes.fbNumTroncos, 16);   // 300 into a byte is 44, then the table's 16
    EXPECT_EQ(lido->fbNumMaxGrupos, 8);
    EXPECT_EQ(lido->Programacoes.Grupos[0].fbTamanho, 12);
    // The 60-character description is cut to 39 characters.
    EXPECT_EQ(lido->fsDescricao.size(), 39);
}

// A model the model table does not know (a PBX newer than the table, model
// 0x27) is read as the program wrote it, every field with it. A model code
// that is no byte names no model this program wrote: refused with the code,
// not cut to a byte that would name another, the record left as it was.
TEST_F(PaxArquivo, ModeloQueATabelaNaoConheceVoltaComoFoiGravado)
{
    // Each code, known to the model table or not, goes through a full round trip with changed
    // fields; the seed is the code plus one.
    for (int modelo : {0x27, 0x17, 0x30, 0x00, 0xFF}) {
        SCOPED_TRACE(modelo);
        auto pabx = reiniciado(quint8(modelo));
        std::mt19937 aleatorio(modelo + 1);
        Teste::AlteraCamposDoArquivo(*pabx, aleatorio);
        // The changed fields must leave the model byte alone, or the round trip would test another
        // code.
        ASSERT_EQ(pabx->Programacoes.fbTipo, modelo);
        auto lido = idaEVolta(*pabx);
        EXPECT_TRUE(*lido == *pabx) << Teste::Diferencas(*lido, *pabx).toStdString();
    }

    TArquivoPabx escritor;
    const QString bom = DeWindows1252(escritor.Texto(*reiniciado(0x23)));
    // Captures everything from the fwVersao line up to "fbTipo="; 35 is 0x23 in decimal, the value
    // the default text holds.
    const QRegularExpression tipo(QStringLiteral("(\r\nfwVersao=\\d+\r\nfbTipo=)35\r\n"));
    const QRegularExpressionMatch linha = tipo.match(bom);
    ASSERT_TRUE(linha.hasMatch());
    auto pabx = reiniciado(0x21);
    const auto antes = std::make_unique<TRPabx>(*pabx);
    // As bytes, 256 and 0x23 + 256 = 291 would wrap to 0 and 0x23. The expected message carries
    // the full code, so no wrap happens.
    for (int modelo : {256, 1000, 0x23 + 256, -1}) {
        // Rebuilds the text with only the model value swapped: the part before the match, the
        // captured prefix, the new code, then the rest.
        const QString texto = bom.left(linha.capturedStart(0)) + linha.captured(1) + QString::number(modelo)
            + QStringLiteral("\r\n") + bom.mid(linha.capturedEnd(0));
        TArquivoPabx leitor;
        try {
            leitor.LeTextoArquivo(ParaWindows1252(texto), *pabx);
            // Reached only if LeTextoArquivo returned instead of throwing.
            ADD_FAILURE() << modelo;
        } catch (const VekError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("O arquivo é de um modelo de PABX desconhecido (código %1).").arg(modelo));
        }
    }
    EXPECT_TRUE(*pabx == *antes);
}

// Anything without a "[PABX]" line is no ".pax" text, however large, and is
// left for the old binary reader at once.
TEST_F(PaxArquivo, ArquivoGrandeSemSecaoPabxNaoEPax)
{
    // Eight 1 MiB random blocks with every '[' turned into '(', so no line can open a section. The
    // closing lines "[pabx" and "[PABX ]" differ from the header only in case or a space.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    std::mt19937 aleatorio(8);
    QByteArray bloco(1024 * 1024, '\0');
    for (int i = 0; i < 8; ++i) {
        for (char& c : bloco)
            c = char(aleatorio() & 0xFF);
        bloco.replace("[", "(");
        f.write(bloco);
    }
    f.write("\r\n[pabx\r\n[PABX ]\r\n");
    f.close();
    auto pabx = reiniciado(0x23);
    const auto antes = std::make_unique<TRPabx>(*pabx);
    TArquivoPabx leitor;
    EXPECT_FALSE(leitor.LeArquivo(caminho, *pabx));
    // Linhas is left empty after the refusal.
    EXPECT_TRUE(leitor.Linhas.isEmpty());
    EXPECT_TRUE(*pabx == *antes);
}

// ------------------------------------------------------------- golden files

struct Fixture {
    // File name under the "programming" folder of VEK_TEST_DATA.
    const char* arquivo;
    // The file version as VersaoArquivo numbers it, e.g. 339 for "3.3.10"; the expectations are
    // gated on it.
    int v;
};

// gtest calls this overload to print a parameter, so each instance is shown by its file name.
void PrintTo(const Fixture& f, std::ostream* os)
{
    *os << f.arquivo;
}

class PaxGolden : public ::testing::TestWithParam<Fixture> {};

TEST_P(PaxGolden, LeCadaVersaoDoArquivo)
{
    const Fixture f = GetParam();
    const int v = f.v;
    auto p = std::make_unique<TRPabx>();
    TArquivoPabx arquivo;
    ASSERT_TRUE(arquivo.LeArquivo(QStringLiteral(VEK_TEST_DATA "/programming/") + QString::fromLatin1(f.arquivo), *p));
    const TRProgramacoes& g = p->Programacoes;
    // Turns a version condition into the 0 or 1 the flag fields hold.
    auto flag = [](bool lido) { return lido ? 1 : 0; };

    // [PABX] and the owner and seller.
    EXPECT_EQ(p->fsDescricao.texto(), QStringLiteral("Central do Condomínio"));
    EXPECT_EQ(p->fbTroncos, 8);
    EXPECT_EQ(p->fiRamais, -5);
    EXPECT_EQ(p->fwNumMaxRamais, 312);
    EXPECT_EQ(p->fsVersaoSoftware.texto(), QStringLiteral("V3.05"));
    EXPECT_EQ(p->fiBuildSoftware, 1234);
    EXPECT_EQ(p->fsComentario.texto(), QStringLiteral("Comentário = com igual"));
    EXPECT_EQ(p->fbVersao_software[3], 7);
    EXPECT_EQ(p->fsVersaoHardware[3].texto(), QStringLiteral("HW-3"));
    EXPECT_EQ(p->fbAcessorios[7], 1);
    EXPECT_EQ(p->fdDatas[0], 0.0);
    EXPECT_EQ(p->fdDatas[1], DataHora::DeData(QDate(2024, 3, 15)));
    EXPECT_EQ(p->fdDatas[3], DataHora::DeDataHora(QDate(2023, 2, 1), QTime(13, 45, 10)));
    // Gated fields expect their value only from the version that brought them, and 0 or empty
    // before it.
    EXPECT_EQ(p->foCom8Digitos, flag(v >= 390));
    EXPECT_EQ(p->Cliente.fiCodigo, 42);
    EXPECT_EQ(p->Cliente.fsNome.texto(), QStringLiteral("José da Silva"));
    EXPECT_EQ(p->Cliente.fsFone[3].texto(), QStringLiteral("11 5555-000"));
    EXPECT_EQ(p->Vendedor.fbTipo, 2);
    EXPECT_EQ(p->Vendedor.fsObservacoes.texto(), QStringLiteral("Vendedor €"));

    // [PROGS]
    EXPECT_EQ(g.fbPerfil, 2);
    EXPECT_EQ(g.fwVersao, 3);
    EXPECT_EQ(g.fbTipo, 0x23);
    EXPECT_EQ(g.fwNumRamais, 24);
    EXPECT_EQ(g.fwNumPlacaRal08, 3);
    EXPECT_EQ(g.fwAtendedor, 5);
    EXPECT_EQ(g.fwSenha, 1234);
    EXPECT_EQ(g.fwSenhaTco, 65535);
    EXPECT_EQ(g.fwTempoLoop, 900);
    EXPECT_EQ(g.foProgramandoFaixa, 0);
    EXPECT_EQ(g.foMostrandoFaixa, 1);
    EXPECT_EQ(g.fwRamalSindico, 9);
    EXPECT_EQ(g.fsAlertaSilencioso.texto(), QStringLiteral("190"));
    EXPECT_EQ(g.fwFlashExterno, 300);
    EXPECT_EQ(g.fsSigameExterno.texto(), QStringLiteral("0119876"));
    EXPECT_EQ(g.fwChecksum, 4660);
    EXPECT_EQ(g.fbNRamaisIntalados, 24);
    EXPECT_EQ(g.fsNumeracao[0].texto(), QStringLiteral("2000"));
    // How many foProgsEspeciais entries the older files fill: 85 for 336, 80 for 333 to 335, 68
    // for 310 to 332, none otherwise. For example, 333 gives 80, so entries 80 to 99 must be zero.
    const int antigos = v == 336 ? 85 : (v >= 333 && v <= 335) ? 80 : (v >= 310 && v <= 332) ? 68 : 0;
    if (antigos > 0) {
        EXPECT_EQ(g.fsNumeracao[743].texto(), QStringLiteral("2743"));
        EXPECT_EQ(g.fbOperadoraBloqueada[0], 33);
        EXPECT_EQ(g.fbOperadoraBloqueada[1], 255);
        EXPECT_EQ(g.fsNumerosEspeciais[0].texto(), QStringLiteral("0800"));
        EXPECT_EQ(g.fsPrefixos[249].texto(), QStringLiteral("0900"));
        EXPECT_EQ(g.fwQor[0], 7);
        EXPECT_EQ(g.fbOperChamadas[4], 21);
        EXPECT_EQ(g.fsEncANumero[0].texto(), QStringLiteral("011999"));
        EXPECT_EQ(g.fwEncARamal[249], 3);
        EXPECT_EQ(g.fbCallOperadora[0], 21);
        EXPECT_EQ(g.fsCallNumero[249].texto(), QStringLiteral("12345"));
        EXPECT_EQ(g.foProgsEspeciais[0], 1);
        // The last filled entry is antigos - 1, e.g. 79 for version 333.
        EXPECT_EQ(g.foProgsEspeciais[antigos - 1], 1);
        for (int i = antigos; i < 100; ++i)
            EXPECT_EQ(g.foProgsEspeciais[i], 0) << i;
    }

    // Trunks.
    EXPECT_EQ(g.Troncos[0].fsDescricao.texto(), QStringLiteral("Linha 1"));
    EXPECT_EQ(g.Troncos[0].fbSainte, 1);
    EXPECT_EQ(g.Troncos[0].foDDI, 1);
    EXPECT_EQ(g.Troncos[0].fbTipoToque, 3);
    EXPECT_EQ(g.Troncos[0].fwFila[0], 2);
    EXPECT_EQ(g.Troncos[0].fwFila[7], 61440);
    EXPECT_EQ(g.Troncos[15].fsDescricao.texto(), QStringLiteral("Linha 16"));
    EXPECT_EQ(g.Troncos[15].fsNumeroLinha.texto(), QStringLiteral("3333-4444"));
    EXPECT_EQ(g.Troncos[15].fwFila[7], 5);
    EXPECT_EQ(g.Troncos[15].foSecretariaElet, flag(v >= 337));

    // Extensions 0 and 1.
    const TRRamal& r = g.Ramais[0];
    EXPECT_EQ(r.fsDescricao.texto(), QStringLiteral("Portaria"));
    EXPECT_EQ(r.fbTipoCatRamal, 1);
    EXPECT_EQ(r.fwHotLine, 61695);
    EXPECT_EQ(r.fwTempoFlash, 330);
    EXPECT_EQ(r.fsNomeUsuario.texto(), QStringLiteral("Zé"));
    EXPECT_EQ(r.fbCamera, 255);
    EXPECT_EQ(r.fbTroncos[15], 1);
    EXPECT_EQ(r.fbSubRotas[15], 16);
    EXPECT_EQ(r.fbDdi, 1);
    EXPECT_EQ(r.fbPorteiroIIN, 1);
    EXPECT_EQ(r.foAlarme, 1);
    EXPECT_EQ(r.fbTipoToque, 4);
    EXPECT_EQ(r.fwSenha, 9587);
    EXPECT_EQ(r.fsDesvioExterno.texto(), QStringLiteral("0800"));
    EXPECT_EQ(r.fbTipoDespertador, 2);
    EXPECT_EQ(r.fbHora, 7);
    EXPECT_EQ(r.fbMin, 5);
    EXPECT_EQ(r.fbTipoDesvio, 240);
    EXPECT_EQ(r.fwRamal, 65535);
    EXPECT_EQ(r.fwSenhaFech2, 4321);
    EXPECT_EQ(r.foCaptura, 1);
    EXPECT_EQ(r.foIntercalacao, 1);
    EXPECT_EQ(r.foCaixaPostal, flag(v >= 336));
    EXPECT_EQ(r.fbBloqueioFechaduras, flag(v >= 408));
    EXPECT_EQ(r.fbSensorNA, flag(v >= 408));
    EXPECT_EQ(g.Ramais[1].fsDescricao.texto(), QStringLiteral("Sala 1"));
    EXPECT_EQ(g.Ramais[1].fbTroncos[0], 0);
    EXPECT_EQ(g.Ramais[1].fwSenhaFech2, 4321);
    EXPECT_EQ(g.Ramais[1].foCaixaPostal, flag(v >= 336));

    // Groups, actuations, routes, alarm, interphone.
    EXPECT_EQ(g.Grupos[0].fsDescricao.texto(), QStringLiteral("Vendas"));
    EXPECT_EQ(g.Grupos[0].fbTipo, 2);
    EXPECT_EQ(g.Grupos[0].fbTamanho, 2);
    EXPECT_EQ(g.Grupos[0].fwRamal[1], 1);
    EXPECT_EQ(g.Grupos[0].fwRamal[11], 65535);
    EXPECT_EQ(g.Grupos[1].fbTipo, 1);
    EXPECT_EQ(g.Acionamentos[0].fbTipo, 2);
    EXPECT_EQ(g.Acionamentos[0].fbMinuto, 30);
    EXPECT_EQ(g.Acionamentos[0].fbTempo, 5);
    EXPECT_EQ(g.Acionamentos[1].fbTipo, 255);
    EXPECT_EQ(g.foAtiva, 1);
    EXPECT_EQ(g.fbOpDDI, 21);
    EXPECT_EQ(g.fbCdDDD, 11);
    EXPECT_EQ(g.Alarme.foAtiva, 1);
    EXPECT_EQ(g.Alarme.fwSenha, 1111);
    EXPECT_EQ(g.Alarme.fsNumero, QStringLiteral("0800123"));
    EXPECT_EQ(g.Alarme.fwTempoDisparo, 3);
    EXPECT_EQ(g.Alarme.fbSensibilidade, 4);
    EXPECT_EQ(g.Alarme.foSensorNivelAlto, 1);
    EXPECT_EQ(g.fbVolumeToque, 2);
    EXPECT_EQ(g.fbAcionamento, 3);
    EXPECT_EQ(g.Horarios[2].fbTipo, 1);
    EXPECT_EQ(g.Horarios[2].fbFinalMin, 59);

    // Private codes and door phones.
    EXPECT_EQ(g.Usuarios[0].fwSenha, 1234);
    EXPECT_EQ(g.Usuarios[0].fsNome.texto(), QStringLiteral("Síndico"));
    EXPECT_EQ(g.Usuarios[1].fwSenha, 65535);
    EXPECT_EQ(g.Usuarios[1].fbCodigo, 1);
    EXPECT_EQ(g.Porteiros[0].fbBloco, 1);
    EXPECT_EQ(g.Porteiros[0].fwTempoFech2, 2500);
    EXPECT_EQ(g.Porteiros[0].Display.fsDisplayLinha1, v >= 340 ? QStringLiteral("Bem-vindo") : QString());
    EXPECT_EQ(g.Porteiros[0].Display.fsDisplayNomes[19], v >= 340 ? QStringLiteral("Zelador") : QString());
    EXPECT_EQ(g.Porteiros[1].fbBloco, 2);
    EXPECT_EQ(g.Porteiros[1].fwRamal, 65535);

    // Tickets, video, overflow, night service.
    EXPECT_EQ(g.foEfetuadas, 1);
    EXPECT_EQ(g.foRecebidas, 0);
    EXPECT_EQ(g.foEspeciais, 1);
    EXPECT_EQ(g.fbNumPlacas, 1);
    EXPECT_EQ(g.fbNumCameras, 4);
    EXPECT_EQ(g.fbTempoAmostragem, 6);
    EXPECT_EQ(g.fsDescricaoCamera[0].texto(), QStringLiteral("Entrada"));
    EXPECT_EQ(g.foCameraAtiva[39], 1);
    EXPECT_EQ(g.fwTempo, 1500);
    EXPECT_EQ(g.fbToques, 3);
    EXPECT_EQ(g.foGeral, 1);
    EXPECT_EQ(g.fwFila[7], 61440);
    EXPECT_EQ(g.fbTroncos[15], 1);
    EXPECT_EQ(g.foNoturno, 1);
    EXPECT_EQ(g.fbHoraInicial, 18);
    EXPECT_EQ(g.fbMinFinal, 30);

    // The version-gated sections.
    EXPECT_EQ(g.fbSecretariaEletronica, flag(v >= 336));
    EXPECT_EQ(g.fbNumToquesCaixaPostal, v >= 336 ? 6 : 0);
    EXPECT_EQ(g.foUnificarSecretariaCaixa, flag(v >= 336));
    EXPECT_EQ(g.foAltaVozSecretaria, flag(v >= 337));
    EXPECT_EQ(g.Rede.fbRedeAtiva, flag(v >= 352));
    EXPECT_EQ(g.Rede.fbIPRede[0], v >= 352 ? 192 : 0);
    EXPECT_EQ(g.Rede.fbIPRede[3], v >= 352 ? 10 : 0);
    EXPECT_EQ(g.Rede.fbNetMask[0], v >= 352 ? 255 : 0);
    EXPECT_EQ(g.Rede.fwPortaHTTP, v >= 352 ? 8080 : 0);
    // From 337 on, foProgsEspeciais holds the file's own values, and entry 99 is set only from
    // 352.
    if (v >= 337) {
        EXPECT_EQ(g.foProgsEspeciais[0], 0);
        EXPECT_EQ(g.foProgsEspeciais[30], 1);
        EXPECT_EQ(g.foProgsEspeciais[96], 1);
        EXPECT_EQ(g.foProgsEspeciais[99], flag(v >= 352));
    }
    // Files that fill neither the old entries nor the newer ones leave every entry at zero.
    if (antigos == 0 && v < 337) {
        for (quint8 item : g.foProgsEspeciais)
            EXPECT_EQ(item, 0);
    }
    EXPECT_EQ(g.fwProgsEspeciais98[0], v >= 352 ? 5 : 0);
    EXPECT_EQ(g.fwProgsEspeciais98[29], v >= 352 ? 200 : 0);
    EXPECT_EQ(g.Tags[0].Nome.texto(), v >= 408 ? QStringLiteral("Apto 101") : QString());
    EXPECT_EQ(g.Tags[0].Apto, v >= 408 ? 101 : 0);
    EXPECT_EQ(g.Tags[0].Tag, v >= 408 ? 123456789 : 0);
    EXPECT_EQ(g.Tags[0].Ativa, flag(v >= 408));
    EXPECT_EQ(g.Tags[0].Senha, v >= 408 ? 4321 : 0);
    EXPECT_EQ(g.Tags[0].Permissao, v >= 408 ? 3 : 0);
    EXPECT_EQ(g.Tags[1].Nome.texto(), v >= 408 ? QStringLiteral("Apto 102") : QString());
    EXPECT_EQ(g.Rede.ChaveIoTAPI, v >= 408 ? QStringLiteral("ABCDEFGHIJKLMNOP") : QString());
    EXPECT_EQ(g.Rede.ContaIoTPaga, flag(v >= 408));
    EXPECT_EQ(g.Rede.TokenSituator, v >= 408 ? QStringLiteral("tok") : QString());
    EXPECT_EQ(g.Rede.ZonaSituator, v >= 408 ? QStringLiteral("Z1") : QString());
    EXPECT_EQ(g.Rede.fbIPSituator[3], v >= 408 ? 9 : 0);
    EXPECT_EQ(g.Rede.fwPortaSituator, v >= 408 ? 8000 : 0);
}

// One fixture per file version, each v matching VersaoArquivo's number for that name.
INSTANTIATE_TEST_SUITE_P(Versoes, PaxGolden,
                         ::testing::Values(Fixture{"pax-3.0.0.pax", 300}, Fixture{"pax-3.1.0.pax", 310},
                                           Fixture{"pax-3.3.3.pax", 333}, Fixture{"pax-3.3.6.pax", 336},
                                           Fixture{"pax-3.3.10.pax", 339}, Fixture{"pax-3.4.0.pax", 340},
                                           Fixture{"pax-3.5.2.pax", 352}, Fixture{"pax-3.9.0.pax", 390},
                                           Fixture{"pax-4.3.1.pax", 431}));

TEST(PaxVersao, NumeroDaVersaoDoArquivo)
{
    // The "-Beta" suffix is ignored; "3.3.10" gives 339, not 3310; and an empty text gives 0.
    EXPECT_EQ(TArquivoPabx::VersaoArquivo(QStringLiteral("4.3.1-Beta")), 431);
    EXPECT_EQ(TArquivoPabx::VersaoArquivo(QStringLiteral("3.3.10")), 339);
    EXPECT_EQ(TArquivoPabx::VersaoArquivo(QStringLiteral("3.5.2")), 352);
    EXPECT_EQ(TArquivoPabx::VersaoArquivo(QString()), 0);
}


// Texts of the PBX and of the files convert by a table taken from the named
// converter: every byte and every character must come out as that converter
// gives it, also the bytes Windows-1252 leaves undefined and the characters
// it has no byte for.
TEST(PaxCodificacao, TabelaConverteComoOConversorDoSistema)
{
    // All 256 byte values, including those Windows-1252 leaves undefined, which must decode as the
    // system converter decodes them.
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    QStringDecoder decodificador("windows-1252");
    const QString esperado = decodificador.decode(todos);
    EXPECT_EQ(DeWindows1252(todos), esperado);
    // The pointer-and-length overload on a slice must match the same slice of the full decoding.
    EXPECT_EQ(DeWindows1252(todos.constData() + 100, 50), esperado.mid(100, 50));
    EXPECT_TRUE(DeWindows1252(QByteArray()).isEmpty());

    QStringEncoder codificador("windows-1252");
    // Every BMP code point except surrogates, each followed by "aç", so a character with no byte
    // must not disturb the characters after it.
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        const QString c = QString(QChar(char16_t(u))) + QStringLiteral("a\u00e7");
        const QByteArray bytes = codificador.encode(c);
        ASSERT_EQ(ParaWindows1252(c), bytes) << "U+" << std::hex << unsigned(u);
    }
    // A character outside the BMP, held as a surrogate pair, is checked against the encoder on its
    // own.
    const QString emoji = QStringLiteral("Sal\u00e3o \U0001F600 \u20ac");
    EXPECT_EQ(ParaWindows1252(emoji), QByteArray(codificador.encode(emoji)));
}

}
