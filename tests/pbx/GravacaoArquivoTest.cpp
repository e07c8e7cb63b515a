// A ".pax" save killed part-way: the previous file stays and nothing is left
// beside it, now or at the next save.
#include "pbx/ArquivoPabx.h"
#include "pbx/GravacaoArquivo.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Pabx.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::unique_ptr<TRPabx> programacao(const QString& Descricao)
{
    auto p = std::make_unique<TRPabx>();
    IniciaProgramacao(*p, 0x23);
    p->fsDescricao = Descricao;
    return p;
}

class GravacaoInterrompida : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        caminho = pasta.filePath(QStringLiteral("prog.pax"));
        TArquivoPabx().SalvaArquivo(caminho, *programacao(QStringLiteral("anterior")));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        anterior = f.readAll();
        ASSERT_GT(anterior.size(), 100000);
    }
    QByteArray atual() const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden); }
    // Runs Acao in a child process and answers how it ended (waitpid's status).
    template <typename F>
    static int noFilho(F Acao)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Acao();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    QTemporaryDir pasta;
    QString caminho;
    QByteArray anterior;
};

// The process dies in the middle of writing the new file (the disk's limit
// for it kills it, as a kill would).
TEST_F(GravacaoInterrompida, MorteNoMeioDaGravacaoNaoDeixaTemporario)
{
    const int status = noFilho([this] {
        rlimit semCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &semCore);
        rlimit limite{};
        ::getrlimit(RLIMIT_FSIZE, &limite);
        limite.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limite);
        std::signal(SIGXFSZ, SIG_DFL);
        TArquivoPabx().SalvaArquivo(caminho, *programacao(QStringLiteral("nova")));
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(atual(), anterior);
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("prog.pax")});

    // The next save goes through as always.
    TArquivoPabx().SalvaArquivo(caminho, *programacao(QStringLiteral("nova")));
    auto lido = std::make_unique<TRPabx>();
    ASSERT_TRUE(TArquivoPabx().LeArquivo(caminho, *lido));
    EXPECT_EQ(lido->fsDescricao.texto(), QStringLiteral("nova"));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("prog.pax")});
}

// Where the temporary had to be named (a folder that holds no unnamed file)
// and the process died before putting it in place, the next save or read
// removes it; a save still running here, one of another computer sharing
// the folder and other files are left alone.
TEST_F(GravacaoInterrompida, TemporarioDeGravacaoMortaSaiNaProximaGravacaoOuLeitura)
{
    auto cria = [this](const QString& Nome, const QDateTime& Data = {}) {
        QFile f(Nome.contains(QLatin1Char('/')) ? Nome : pasta.filePath(Nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior.left(4096));
        f.flush();
        if (Data.isValid())
            ASSERT_TRUE(f.setFileTime(Data, QFileDevice::FileModificationTime));
    };
    // What a save that named its temporary leaves when killed before the end.
    ASSERT_TRUE(WIFEXITED(noFilho([&] {
        QFile f(TGravacaoArquivo::NomeTemporario(caminho, 0));
        if (f.open(QIODevice::WriteOnly))
            f.write(anterior.left(4096));
    })));
    const QString vivo = TGravacaoArquivo::NomeTemporario(caminho, 7);
    cria(vivo);
    const QString outroComputador = QStringLiteral("prog.pax.gravando.outro_host.12.0");
    cria(outroComputador);
    cria(QStringLiteral("prog.pax.gravando.outro_host.13.0"), QDateTime::currentDateTime().addDays(-2));
    cria(QStringLiteral("prog.pax.bak"));
    cria(QStringLiteral("outro.pax.gravando.x.1.0"), QDateTime::currentDateTime().addDays(-2));
    const QStringList antes = arquivos();
    ASSERT_EQ(antes.size(), 7) << antes.join(QLatin1Char(' ')).toStdString();

    const QStringList esperados{QStringLiteral("outro.pax.gravando.x.1.0"), QStringLiteral("prog.pax"),
                                QStringLiteral("prog.pax.bak"), outroComputador, QFileInfo(vivo).fileName()};
    auto ordenados = [](QStringList l) {
        l.sort();
        return l.join(QLatin1Char(' ')).toStdString();
    };
    auto lido = std::make_unique<TRPabx>();
    ASSERT_TRUE(TArquivoPabx().LeArquivo(caminho, *lido));
    EXPECT_EQ(ordenados(arquivos()), ordenados(esperados));

    // Again, for the save.
    ASSERT_TRUE(WIFEXITED(noFilho([&] {
        QFile f(TGravacaoArquivo::NomeTemporario(caminho, 1));
        if (f.open(QIODevice::WriteOnly))
            f.write("[PABX]");
    })));
    ASSERT_EQ(arquivos().size(), 6);
    TArquivoPabx().SalvaArquivo(caminho, *programacao(QStringLiteral("nova")));
    EXPECT_EQ(ordenados(arquivos()), ordenados(esperados));
    EXPECT_GT(QFileInfo(caminho).size(), 100000);
}

// A link to the file keeps being a link; the file it names is replaced.
TEST_F(GravacaoInterrompida, LinkContinuaLink)
{
    const QString link = pasta.filePath(QStringLiteral("atalho.pax"));
    ASSERT_TRUE(QFile::link(caminho, link));
    TArquivoPabx().SalvaArquivo(link, *programacao(QStringLiteral("pelo atalho")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    auto lido = std::make_unique<TRPabx>();
    ASSERT_TRUE(TArquivoPabx().LeArquivo(caminho, *lido));
    EXPECT_EQ(lido->fsDescricao.texto(), QStringLiteral("pelo atalho"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}
