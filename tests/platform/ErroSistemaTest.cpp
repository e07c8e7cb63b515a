/*
 * Checks that DesisteGravacao, given a QSaveFile whose flush failed under a 64-byte file-size
 * limit, returns the error text that write left rather than the text a cancelled save reports. It
 * also checks that the target file keeps what it held before. The file is first written with
 * "anterior", the cancel text is taken from a separate QSaveFile, and then 100 bytes are pushed
 * past the limit.
 */
#include "platform/ErroSistema.h"
#include "LimiteDeArquivo.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file still fails the
// comparison with "anterior".
QByteArray conteudo(const QString& Arquivo)
{
    QFile f(Arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A save the disk cuts short says what its write left (not the cancel's own
// words) and leaves the file as it was.
TEST(DesisteGravacao, SaysWhatTheWriteLeftAndKeepsTheFile)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("diario.dat"));
    {
        QFile antes(arquivo);
        ASSERT_TRUE(antes.open(QIODevice::WriteOnly));
        antes.write("anterior");
    }
    QString cancelada;
    {
        // A separate QSaveFile on another name yields the text cancelWriting leaves, so the check
        // below can show DesisteGravacao does not just report that.
        QSaveFile outra(pasta.filePath(QStringLiteral("outra.dat")));
        ASSERT_TRUE(outra.open(QIODevice::WriteOnly));
        outra.cancelWriting();
        cancelada = outra.errorString();
    }
    QString deixada, motivo;
    {
        const LimiteDeArquivo limite(64);
        ASSERT_TRUE(limite.Ativo());
        QSaveFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 100 bytes against a 64-byte limit: the write is buffered, and the flush is where the
        // disk refuses.
        ASSERT_EQ(f.write(QByteArray(100, 'x')), 100);
        ASSERT_FALSE(f.flush());
        // Read before DesisteGravacao runs, so the expectation holds the write's own error and not
        // whatever the call leaves on the file afterwards.
        deixada = f.errorString();
        motivo = DesisteGravacao(f);
    }
    EXPECT_NE(motivo, cancelada);
    EXPECT_EQ(motivo, deixada);
    EXPECT_EQ(conteudo(arquivo), QByteArray("anterior"));
}

} // namespace
