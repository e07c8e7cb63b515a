/*
 * Tests Registry, which maps a backslash key path plus a value name onto one INI key in a
 * QSettings-format file. Paths and names match regardless of case and keep the spelling they were
 * first stored with. Values keep their type, so reading one as another type throws VekError, and a
 * date-time is stored as 8 bytes holding a Delphi TDateTime. sync throws when the file cannot be
 * written but keeps every value for the next try. A path that is not a regular file is never
 * opened, and unreadable() says why.
 */
#include "platform/Registry.h"
#include "platform/VekError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Each test gets a fresh temporary folder; the Norlit subfolder is not made here, and the last
// test shows sync creates it.
class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath("Norlit/Vek.ini"); }
};
} // namespace

TEST_F(RegistryTest, KeyPathAndValueNameMapToOneIniKey)
{
    // The leading backslash is dropped, backslashes become slashes and the value name is appended.
    EXPECT_EQ(Registry::mapKey("\\SOFTWARE\\Norlit\\Vek\\Parametros", "Conectar"),
              "SOFTWARE/Norlit/Vek/Parametros/Conectar");
    {
        Registry r(file());
        r.writeInteger("\\SOFTWARE\\Norlit\\Vek\\Parametros", "Conectar", 1);
        // Flushed so a second, raw QSettings reading the file sees the value.
        r.sync();
    }
    QSettings raw(file(), QSettings::IniFormat);
    EXPECT_TRUE(raw.contains("SOFTWARE/Norlit/Vek/Parametros/Conectar"));
}

TEST_F(RegistryTest, PathsAndNamesAreCaseInsensitiveAndKeepTheStoredSpelling)
{
    Registry r(file());
    r.writeString("\\SOFTWARE\\Norlit\\Vek\\KIV", "Nome", "a");
    // Differs only in case, so it overwrites "a"; the stored key keeps the first spelling,
    // KIV/Nome, as the raw keys below show.
    r.writeString("\\SOFTWARE\\Norlit\\VEK\\kiv", "NOME", "b");
    r.writeInteger("\\software\\norlit\\vek\\Outra", "X", 3);
    EXPECT_EQ(r.readString("\\SOFTWARE\\NORLIT\\VEK\\KIV", "nome"), "b");
    EXPECT_TRUE(r.keyExists("\\software\\norlit\\vek\\kiv"));
    EXPECT_EQ(r.valueNames("\\SOFTWARE\\Norlit\\Vek\\KIV"), QStringList{"Nome"});
    // KIV and Outra: Outra, written under a lowercase path, joined the same Vek key.
    EXPECT_EQ(r.subKeys("\\SOFTWARE\\Norlit\\Vek").size(), 2);
    r.sync();
    QSettings raw(file(), QSettings::IniFormat);
    EXPECT_EQ(raw.allKeys(), (QStringList{"SOFTWARE/Norlit/Vek/KIV/Nome", "SOFTWARE/Norlit/Vek/Outra/X"}));
}

TEST_F(RegistryTest, ValuesKeepTheirTypes)
{
    Registry r(file());
    const QString k = "\\SOFTWARE\\Norlit\\Vek";
    r.writeInteger(k, "Port", 2);
    EXPECT_THROW(r.readString(k, "Port"), VekError);  // an integer is not text
    EXPECT_EQ(r.readInteger(k, "Port"), 2);
    r.writeString(k, "Port", "COM3");
    EXPECT_EQ(r.readString(k, "Port"), "COM3");
    EXPECT_THROW(r.readInteger(k, "Port"), VekError);
    EXPECT_THROW(r.readInteger(k, "Falta"), VekError);

    // Texts that look like lists, type prefixes, an '@' form or a CRLF must come back unchanged.
    struct Text { const char* value; } texts[] = {{""}, {"a,b,c"}, {"dword:5"}, {"text:x"}, {"@coisa"}, {"ção\r\nlinha"}};
    for (const auto& t : texts) {
        r.writeString(k, "T", QString::fromUtf8(t.value));
        EXPECT_EQ(r.readString(k, "T"), QString::fromUtf8(t.value)) << t.value;
    }
    // A bool is stored as integer 1. readBool is true for 7 but false for -1, so it is not a plain
    // nonzero test.
    r.writeBool(k, "Flag", true);
    EXPECT_EQ(r.readInteger(k, "Flag"), 1);
    r.writeInteger(k, "Flag", 7);
    EXPECT_TRUE(r.readBool(k, "Flag"));
    r.writeInteger(k, "Neg", -1);
    EXPECT_FALSE(r.readBool(k, "Neg"));
    EXPECT_EQ(r.readInteger(k, "Neg"), -1);
    r.sync();
    Registry again(file());
    EXPECT_EQ(again.readInteger(k, "Neg"), -1);
    EXPECT_EQ(again.readString(k, "T"), QString::fromUtf8("ção\r\nlinha"));
}

TEST_F(RegistryTest, DateTimeIsAnEightByteDelphiValue)
{
    // Days since 1899-12-30 plus the fraction of a day: noon on 1900-01-01 is 2 days plus 0.5,
    // giving 2.5.
    struct Case { QDateTime dt; double delphi; } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
        {QDateTime(QDate(2026, 12, 13), QTime(6, 0)), 46369.25},
    };
    Registry r(file());
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Registry::toDelphiDateTime(c.dt), c.delphi);
        r.writeDateTime("\\SOFTWARE\\Norlit\\Vek", "UltimoBackup", c.dt);
        // Eight bytes: the one double.
        EXPECT_EQ(r.readBinary("\\SOFTWARE\\Norlit\\Vek", "UltimoBackup").size(), 8);
        EXPECT_EQ(r.readDateTime("\\SOFTWARE\\Norlit\\Vek", "UltimoBackup"), c.dt);
    }
    r.writeBinary("\\SOFTWARE\\Norlit\\Vek", "Curto", QByteArray(3, 'x'));
    // Three bytes cannot hold the double, so the read throws.
    EXPECT_THROW(r.readDateTime("\\SOFTWARE\\Norlit\\Vek", "Curto"), VekError);
}

TEST_F(RegistryTest, DeleteKeyRemovesItsSubkeys)
{
    Registry r(file());
    r.writeInteger("\\SOFTWARE\\Norlit\\Vek\\Multi1\\Voz", "Duracao", 180);
    r.writeInteger("\\SOFTWARE\\Norlit\\Vek\\Multi1", "Ramal", 200);
    r.writeInteger("\\SOFTWARE\\Norlit\\Vek", "Ramal", 201);
    // A lowercase path still removes Multi1 and its Voz subkey, leaving the parent's own Ramal.
    r.deleteKey("\\software\\norlit\\vek\\multi1");
    EXPECT_FALSE(r.keyExists("\\SOFTWARE\\Norlit\\Vek\\Multi1"));
    EXPECT_EQ(r.readInteger("\\SOFTWARE\\Norlit\\Vek", "Ramal"), 201);
}

TEST_F(RegistryTest, AnUnwritableFileIsReported)
{
    // A file named Norlit stops the folder from being made, so the write must fail.
    QFile blocker(dir.filePath("Norlit"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    Registry r(file());
    r.writeInteger("\\SOFTWARE\\Norlit\\Vek", "Ramal", 1);
    EXPECT_THROW(r.sync(), VekError);

    // Once the folder can be written, the next save succeeds and keeps
    // everything the failed one held.
    ASSERT_TRUE(QFile::remove(dir.filePath("Norlit")));
    // Written after the failure; the reload shows both this value and the one from the failed
    // sync.
    r.writeInteger("\\SOFTWARE\\Norlit\\Vek", "Codigo", 2);
    EXPECT_NO_THROW(r.sync());
    Registry relido(file());
    EXPECT_EQ(relido.readInteger("\\SOFTWARE\\Norlit\\Vek", "Ramal"), 1);
    EXPECT_EQ(relido.readInteger("\\SOFTWARE\\Norlit\\Vek", "Codigo"), 2);
}

// A path that is no file (a folder, a pipe that a read would block on) is
// neither read nor written: the values live in memory, each sync says why it
// wrote nothing, and the path stays as it was.
TEST_F(RegistryTest, APathThatIsNoFileIsNeitherReadNorWritten)
{
    // Name of the case, what to create at the INI path, and the reason text the messages must
    // contain.
    struct Caso {
        const char* nome;
        std::function<bool(const QString&)> cria;
        const char* motivo;
    };
    const Caso casos[] = {
        {"pasta", [](const QString& f) { return QDir().mkpath(f); }, "é uma pasta, não um arquivo"},
        {"fifo", [](const QString& f) { return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0; },
         "não é um arquivo comum"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The previous case left a folder or FIFO at Vek.ini, so the folder is rebuilt.
        QDir(dir.filePath("Norlit")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath("Norlit")));
        ASSERT_TRUE(c.cria(file()));
        const QFileInfo antes(file());
        Registry r(file());
        EXPECT_EQ(r.fileName(), file());
        // The reason and the path are known at construction, before any read or sync.
        EXPECT_TRUE(r.unreadable().contains(QString::fromUtf8(c.motivo))) << r.unreadable().toStdString();
        EXPECT_TRUE(r.unreadable().contains(file()));
        r.writeInteger("\\SOFTWARE\\Norlit\\Vek", "Ramal", 201);
        EXPECT_EQ(r.readInteger("\\SOFTWARE\\Norlit\\Vek", "Ramal"), 201);
        try {
            r.sync();
            ADD_FAILURE() << "sync wrote";
        } catch (const VekError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.motivo))) << e.message().toStdString();
        }
        const QFileInfo depois(file());
        EXPECT_EQ(depois.isDir(), antes.isDir());
        EXPECT_FALSE(depois.isFile());
        // Nothing changed on disk: same kind, same permissions, and no temporary or side file next
        // to it.
        EXPECT_EQ(depois.permissions(), antes.permissions());
        const auto todos = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden;
        EXPECT_EQ(QDir(dir.filePath("Norlit")).entryList(todos), QStringList{"Vek.ini"});
    }
    // A plain file is read and written as ever.
    QDir(dir.filePath("Norlit")).removeRecursively();
    // With Norlit gone altogether, sync makes the folder and a regular file.
    Registry novo(file());
    EXPECT_TRUE(novo.unreadable().isEmpty());
    novo.writeInteger("\\SOFTWARE\\Norlit\\Vek", "Ramal", 7);
    EXPECT_NO_THROW(novo.sync());
    EXPECT_TRUE(QFileInfo(file()).isFile());
}
