// "Backup" on the options' "Dados" page copies to the folder the page shows,
// saved or not, making it when it is not there; a good copy shows only in the
// date of the last backup, one that failed says so, where and why, and leaves
// nothing that looks like a backup; a good one keeps each file's permissions.
#include "Jornada.h"
#include "LimiteDeArquivo.h"

#include "core/app/ComandosArquivo.h"
#include "core/app/ui/FrmOpcoes.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using Backup = Jornada;

TEST_F(Backup, CopiaParaAPastaDaTelaCriadaSeFaltaOuDizPorQueFalhou)
{
    QTemporaryDir destinos;
    ASSERT_TRUE(destinos.isValid());
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QString salva = Vek->PastaBackup;
    TfrmOpcoes* opcoes = MostraOpcoes();
    ASSERT_NE(opcoes, nullptr);
    opcoes->pgcOpcoes->setCurrentWidget(opcoes->tsDados);
    const auto digita = [&](const QString& pasta) {
        opcoes->eCopia->selectAll();
        QTest::keyClicks(opcoes->eCopia, pasta);
        ASSERT_EQ(opcoes->eCopia->text(), pasta);
    };
    const auto copias = [](const QString& pasta) {
        return QDir(pasta).entryList({QStringLiteral("Backup_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    };

    // Typed, not saved, and not there yet: the folder is made and the copy
    // goes there, with no box.
    const QString tela = destinos.filePath(QStringLiteral("na tela/nova"));
    digita(tela);
    const size_t caixas = Caixas.Mostradas().size();
    QTest::mouseClick(opcoes->bbtnBackup, Qt::LeftButton);
    const QStringList feitas = copias(tela);
    ASSERT_EQ(feitas.size(), 1);
    EXPECT_TRUE(QDir(tela + QLatin1Char('/') + feitas[0]).exists(QStringLiteral("BASEVEK.db")));
    EXPECT_EQ(Caixas.Mostradas().size(), caixas);
    EXPECT_EQ(opcoes->eUltimoBackup->text(), Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(Vek->PastaBackup, salva) << "the folder is saved by OK, not by the copy";

    // The copy's folder cannot be made (a file is in its place): the box
    // says it failed, where and why, and the last backup's date stays.
    const QString ocupada = destinos.filePath(QStringLiteral("ocupada"));
    ASSERT_TRUE(QDir().mkpath(ocupada));
    const QDateTime agora = Clock::now();
    for (int s = 0; s < 60; ++s) {
        const QDateTime t = agora.addSecs(s);
        QFile f(ocupada + t.toString(QStringLiteral("'/Backup_'yyyyMMdd_HHmmss")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QDateTime ultimo = Vek->UltimoBackup;
    digita(ocupada);
    Caixas.Espera(QStringLiteral("A cópia de backup não foi concluída em"));
    QTest::mouseClick(opcoes->bbtnBackup, Qt::LeftButton);
    ASSERT_EQ(Caixas.Vistas(QStringLiteral("A cópia de backup não foi concluída em")), 1);
    const QString falha = Caixas.Mostradas().back().texto;
    EXPECT_TRUE(falha.contains(QDir(ocupada).filePath(QStringLiteral("Backup_")))) << falha.toStdString();
    EXPECT_TRUE(falha.contains(QStringLiteral("Não foi possível criar a pasta."))) << falha.toStdString();
    EXPECT_EQ(Vek->UltimoBackup, ultimo);
    opcoes->close();
}

// The PBX's passwords in Pabx.dat are its owner's in the data folder and in
// the backup; a backup to a disk that fills on the way says it failed and
// leaves no folder a restore could take for the newest backup.
TEST_F(Backup, NumDiscoCheioNaoDeixaPastaEASenhasDoPabxFicamDoDono)
{
    QTemporaryDir destinos;
    ASSERT_TRUE(destinos.isValid());
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // "Salvar como", made the default file: its copy goes to the data folder.
    Caixas.Espera(TComandosArquivo::PerguntaArquivoPadrao, MsgButton::Yes);
    NaJanela<QFileDialog>([&] { Menu(QStringLiteral("menuSalvarComo")); },
                          [&](QFileDialog& d) {
                              EscolheArquivo(d, destinos.filePath(QStringLiteral("central.pax")));
                          });
    const QString pabx = QDir(PastaDados()).filePath(QStringLiteral("Pabx.dat"));
    ESPERA_QUE(QFile::exists(pabx), 10000);
    const auto outros = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    ASSERT_EQ(QFileInfo(pabx).permissions() & outros, QFile::Permissions{});

    TfrmOpcoes* opcoes = MostraOpcoes();
    ASSERT_NE(opcoes, nullptr);
    opcoes->pgcOpcoes->setCurrentWidget(opcoes->tsDados);
    const QString pasta = destinos.filePath(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    opcoes->eCopia->selectAll();
    QTest::keyClicks(opcoes->eCopia, pasta);
    const auto tudo = [&] {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    QTest::mouseClick(opcoes->bbtnBackup, Qt::LeftButton);
    const QStringList feitas = tudo();
    ASSERT_EQ(feitas.size(), 1);
    const QString copia = QDir(pasta).filePath(feitas[0]);
    EXPECT_EQ(QFileInfo(copia + QStringLiteral("/Pabx.dat")).permissions(), QFileInfo(pabx).permissions());
    const QString banco = QDir(PastaDados()).filePath(QStringLiteral("BASEVEK.db"));
    EXPECT_EQ(QFileInfo(copia + QStringLiteral("/BASEVEK.db")).permissions(), QFileInfo(banco).permissions());

    // The disk fills during the next copy, a while later.
    AvancaRelogio(5);
    const QString falhou = QStringLiteral("A cópia de backup não foi concluída em");
    Caixas.Espera(falhou);
    {
        const LimiteDeArquivo cheio(4096);
        ASSERT_TRUE(cheio.Ativo());
        QTest::mouseClick(opcoes->bbtnBackup, Qt::LeftButton);
    }
    ASSERT_EQ(Caixas.Vistas(falhou), 1);
    EXPECT_TRUE(Caixas.Mostradas().back().texto.contains(QStringLiteral("Erro ao copiar ")))
        << Caixas.Mostradas().back().texto.toStdString();
    EXPECT_EQ(tudo(), feitas) << "only the good backup is there";
    opcoes->close();
}

} // namespace
