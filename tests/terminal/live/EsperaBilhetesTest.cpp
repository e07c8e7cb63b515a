#include "calls/Chamada.h"
#include "platform/Clock.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/EsperaBilhetes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The file of the rows that wait for their tickets, read by the next start
// as a new run would (an object of its own), on a clock the test moves.
class EsperaBilhetes_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        Clock::setSource([this] { return agora; });
        DefineNotificadorTerminal([this](const QString& t) { avisos << t; });
    }
    void TearDown() override
    {
        DefineNotificadorTerminal({});
        Clock::setSource({});
    }
    // A row stored live: code, extension, trunk and start.
    TChamada linha(qint32 codigo, quint16 ramal, quint8 tronco, const QDateTime& inicio)
    {
        TChamada c(inicio);
        c.Codigo = codigo;
        c.DefineTipo(TipoEfetuada);
        c.Ramal = ramal;
        c.Tronco = tronco;
        c.Data = inicio.date();
        c.Hora = inicio.time().addMSecs(437);   // the row keeps whole seconds
        c.Duracao = 5;
        return c;
    }
    TChamada comoGuardada(TChamada c)
    {
        c.Hora = QTime(c.Hora.hour(), c.Hora.minute(), c.Hora.second());
        return c;
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("EsperaBilhetes-teste.dat")); }

    QTemporaryDir pasta;
    QDateTime agora{QDate(2024, 5, 3), QTime(17, 59, 0)};
    QStringList avisos;
};

// A mark stands, run after run, until a ticket meets its row or until the
// readings of HorasMaximas would have brought its ticket; a row of the same
// code that is another call (the code freed by a deletion) is not it. The
// offsets go with the marks; with nothing left to wait for, the file goes.
TEST_F(EsperaBilhetes_, MarcasAtravessamReiniciosAteOBilheteOuOPrazo)
{
    const TChamada a = linha(7, 5, 1, agora);
    const TChamada b = linha(8, 3, 0, agora.addSecs(20));
    {
        TEsperaBilhetes e;
        EXPECT_TRUE(e.Define(arquivo()).isEmpty());
        e.Marca(a);
        e.Marca(b);
        e.Grava({0});
        e.Desmarca(7);
        e.Grava({-2400, 0});
    }
    agora = agora.addSecs(14 * 3600);   // the next morning
    {
        TEsperaBilhetes e;
        EXPECT_EQ(e.Define(arquivo()), (QList<qint64>{-2400, 0}));
        EXPECT_FALSE(e.Contem(comoGuardada(a)));
        EXPECT_TRUE(e.Contem(comoGuardada(b)));
        EXPECT_EQ(e.Primeira(), 8);
        // Code 8 deleted and given to another call.
        EXPECT_FALSE(e.Contem(linha(8, 3, 0, agora)));
        TChamada outroTipo = comoGuardada(b);
        outroTipo.DefineTipo(TipoRecebida);
        EXPECT_FALSE(e.Contem(outroTipo));
    }
    agora = agora.addSecs((TEsperaBilhetes::HorasMaximas - 14) * 3600 + 60);
    {
        TEsperaBilhetes e;
        EXPECT_EQ(e.Define(arquivo()), (QList<qint64>{-2400, 0}));
        EXPECT_TRUE(e.Vazia());
        e.Grava({0});
    }
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// A program killed in the middle of an append leaves a record cut short: the
// marks before it stand. A file that is no such file at all is kept aside and
// said, and the program goes on without marks.
TEST_F(EsperaBilhetes_, RegistroCortadoEArquivoDanificado)
{
    const TChamada a = linha(11, 5, 1, agora);
    {
        TEsperaBilhetes e;
        e.Define(arquivo());
        e.Marca(a);
        e.Grava({0});
        e.Marca(linha(12, 6, 1, agora));
        e.Grava({0});
    }
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() - 3));
    }
    {
        TEsperaBilhetes e;
        e.Define(arquivo());
        EXPECT_TRUE(e.Contem(comoGuardada(a)));
        EXPECT_EQ(e.Quantidade(), 1);
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é um arquivo de marcas");
    }
    TEsperaBilhetes e;
    EXPECT_TRUE(e.Define(arquivo()).isEmpty());
    EXPECT_TRUE(e.Vazia());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("está danificado e foi guardado como"))) << avisos[0].toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("EsperaBilhetes-teste.dat.danificado-*")}).size(), 1);
    // Marked again from here on.
    e.Marca(a);
    e.Grava({0});
    TEsperaBilhetes depois;
    depois.Define(arquivo());
    EXPECT_TRUE(depois.Contem(comoGuardada(a)));
}

// A long run where each row meets its ticket soon: the file holds what waits,
// not every mark ever made.
TEST_F(EsperaBilhetes_, ArquivoNaoCresceComAsMarcasJaDesfeitas)
{
    TEsperaBilhetes e;
    e.Define(arquivo());
    e.Marca(linha(1, 5, 1, agora));
    for (qint32 i = 2; i < 1500; ++i) {
        agora = agora.addSecs(30);
        e.Marca(linha(i, 5, 1, agora));
        e.Grava({0});
        e.Desmarca(i);
        e.Grava({0});
    }
    EXPECT_LT(QFileInfo(arquivo()).size(), 32 * 1024);
    TEsperaBilhetes depois;
    depois.Define(arquivo());
    EXPECT_EQ(depois.Quantidade(), 1);
}

} // namespace
