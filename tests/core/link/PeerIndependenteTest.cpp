// Vek's serial link against a peer that shares no code with it: a pair of
// pseudo-terminals made by socat, and frames written out by hand from the
// protocol's description.
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"

#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <unistd.h>

namespace {

class PeerIndependente : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        const QString vek = pasta_.filePath(QStringLiteral("vek-tty"));
        const QString pabx = pasta_.filePath(QStringLiteral("pabx-tty"));
        socat_.start(QStringLiteral("socat"),
                     {QStringLiteral("pty,raw,echo=0,link=") + vek, QStringLiteral("pty,raw,echo=0,link=") + pabx});
        ASSERT_TRUE(socat_.waitForStarted(10000)) << "socat is needed (scripts/setup installs it)";
        ASSERT_TRUE(EsperaQue([&] { return QFileInfo::exists(vek) && QFileInfo::exists(pabx); }, 10000));
        fd_ = ::open(pabx.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd_, 0);
        Vek->PabxIP = false;
        Vek->ParSerial.Port = vek;
        Vek->ParSerial.TimeOut = 400;
    }
    void TearDown() override
    {
        form_.reset();
        if (fd_ >= 0)
            ::close(fd_);
        socat_.terminate();
        socat_.waitForFinished(5000);
        FixtureLink::TearDown();
    }

    // Bytes from Vek, read as they come.
    QByteArray Lido()
    {
        char b[1024];
        ssize_t n;
        while ((n = ::read(fd_, b, sizeof b)) > 0)
            lido_.append(b, n);
        return lido_;
    }
    void Escreve(const char* hex)
    {
        const QByteArray b = QByteArray::fromHex(hex);
        ASSERT_EQ(::write(fd_, b.constData(), size_t(b.size())), b.size());
    }

    QProcess socat_;
    int fd_ = -1;
    QByteArray lido_;
};

TEST_F(PeerIndependente, ExactBytesRetriesAndCorruptedFrames)
{
    const QByteArray conexao = QByteArray::fromHex("fa08a8000102f858");
    Conecta();
    ESPERA_QUE(Lido() == conexao, 10000);

    // No answer: the request goes again once its time is up.
    ESPERA_QUE(Lido() == conexao + conexao, 10000);

    // A corrupted answer is traced and counts for nothing.
    Escreve("fa0f8123050f00006400010023f0c4");
    ESPERA_QUE(Lido() == conexao + conexao + conexao, 10000);
    EXPECT_EQ(Linhas(QStringLiteral(": ERRO_CHE -> FA 0F 81 23 05 0F ")).size(), 1);

    // Noise, then the good answer: connected, and the first ticket poll follows.
    Escreve("00ff13fa02");
    Escreve("fa0f8123050f00006400010023f0c3");
    ESPERA_QUE(Lido().endsWith(QByteArray::fromHex("fa06ad00fa56")), 10000);
    EXPECT_EQ(Lido(), conexao + conexao + conexao + QByteArray::fromHex("fa06ad00fa56"));
    EXPECT_EQ(UltimaConexao().VersaoSoftware, QStringLiteral("V5.15"));
    EXPECT_EQ(UltimaConexao().Build, 100);
}

} // namespace
