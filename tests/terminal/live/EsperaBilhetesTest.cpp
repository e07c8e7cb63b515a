#include "calls/Chamada.h"
#include "platform/Clock.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/CabecalhoDiario.h"
#include "terminal/live/EsperaBilhetes.h"
#include "terminal/live/RegistrosVerificados.h"
#include "RastroLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <vector>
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
    // A run that marks each row in a write of its own: the file's size after each.
    std::vector<qint64> marcaUmaAUma(const std::vector<TChamada>& Linhas, const QList<qint64>& Desvios = {0})
    {
        std::vector<qint64> tamanhos;
        TEsperaBilhetes e;
        e.Define(arquivo());
        for (const TChamada& l : Linhas) {
            e.Marca(l);
            e.Grava({.Desvios = Desvios});
            tamanhos.push_back(QFileInfo(arquivo()).size());
        }
        return tamanhos;
    }
    QByteArray conteudo() const
    {
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool escreve(const QByteArray& Bytes) const
    {
        QFile f(arquivo());
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
    }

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
        EXPECT_TRUE(e.Define(arquivo()).Desvios.isEmpty());
        e.Marca(a);
        e.Marca(b);
        e.Grava({.Desvios = {0}});
        e.Atende(comoGuardada(a));
        e.Grava({.Desvios = {-2400, 0}});
    }
    agora = agora.addSecs(14 * 3600);   // the next morning
    {
        TEsperaBilhetes e;
        EXPECT_EQ(e.Define(arquivo()).Desvios, (QList<qint64>{-2400, 0}));
        EXPECT_FALSE(e.Contem(comoGuardada(a)));
        EXPECT_TRUE(e.Atendida(comoGuardada(a)));
        EXPECT_TRUE(e.Contem(comoGuardada(b)));
        EXPECT_FALSE(e.Atendida(comoGuardada(b)));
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
        EXPECT_EQ(e.Define(arquivo()).Desvios, (QList<qint64>{-2400, 0}));
        EXPECT_TRUE(e.Vazia());
        EXPECT_FALSE(e.Atendida(comoGuardada(a)));
        e.Grava({.Desvios = {0}});
    }
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// A mark tells whether a run before this one made it. A ticket that meets a
// waiting row lets go, for good, the rows that waited from before it on the
// same extension and trunk (their tickets came before it, or never will);
// rows of another extension or trunk, later ones and the row itself stay.
TEST_F(EsperaBilhetes_, MarcasAnterioresAoBilheteDeUmaChamadaSeguinteDispensadas)
{
    const TChamada x = linha(7, 3, 1, agora);                       // its ticket lost
    const TChamada outroRamal = linha(8, 4, 1, agora.addSecs(30));
    const TChamada outroTronco = linha(9, 3, 2, agora.addSecs(60));
    const TChamada y = linha(10, 3, 1, agora.addSecs(200));
    const TChamada depois = linha(11, 3, 1, agora.addSecs(400));
    // Stored after y, though it began before (held across a restart).
    const TChamada retida = linha(12, 3, 1, agora.addSecs(-300));
    {
        TEsperaBilhetes e;
        e.Define(arquivo());
        for (const TChamada& l : {x, outroRamal, outroTronco, y})
            e.Marca(l);
        e.Grava({.Desvios = {0}});
        EXPECT_FALSE(e.DeOutraExecucao(comoGuardada(x)));
    }
    {
        TEsperaBilhetes e;
        e.Define(arquivo());
        EXPECT_TRUE(e.DeOutraExecucao(comoGuardada(x)));
        EXPECT_TRUE(e.DeOutraExecucao(comoGuardada(y)));
        e.Marca(depois);
        e.Marca(retida);
        EXPECT_FALSE(e.DeOutraExecucao(comoGuardada(depois)));
        EXPECT_TRUE(e.Contem(comoGuardada(y)));
        e.DispensaAnteriores(comoGuardada(y));
        e.Atende(comoGuardada(y));
        e.Grava({.Desvios = {0}});
        EXPECT_FALSE(e.Contem(comoGuardada(x)));
        EXPECT_TRUE(e.Dispensada(x.Codigo));
        for (const TChamada& l : {outroRamal, outroTronco, depois, retida}) {
            EXPECT_TRUE(e.Contem(comoGuardada(l))) << l.Codigo;
            EXPECT_FALSE(e.Dispensada(l.Codigo)) << l.Codigo;
        }
    }
    TEsperaBilhetes e;
    e.Define(arquivo());
    EXPECT_FALSE(e.Contem(comoGuardada(x)));
    EXPECT_FALSE(e.Atendida(comoGuardada(x)));
    EXPECT_TRUE(e.Atendida(comoGuardada(y)));
    for (const TChamada& l : {outroRamal, outroTronco, depois, retida})
        EXPECT_TRUE(e.Contem(comoGuardada(l))) << l.Codigo;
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
        e.Grava({.Desvios = {0}});
        e.Marca(linha(12, 6, 1, agora));
        e.Grava({.Desvios = {0}});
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
    EXPECT_TRUE(e.Define(arquivo()).Desvios.isEmpty());
    EXPECT_TRUE(e.Vazia());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("está danificado e foi guardado como"))) << avisos[0].toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("EsperaBilhetes-teste.dat.danificado-*")}).size(), 1);
    // Marked again from here on.
    e.Marca(a);
    e.Grava({.Desvios = {0}});
    TEsperaBilhetes depois;
    depois.Define(arquivo());
    EXPECT_TRUE(depois.Contem(comoGuardada(a)));
}

// The program killed while appending a record, at any byte of it: the
// marks before it stand, the log says a record was cut at the end, and
// nothing is set aside or said to the user.
TEST_F(EsperaBilhetes_, UltimoRegistroCortadoEmCadaByte)
{
    const TChamada a = linha(11, 5, 1, agora);
    const TChamada b = linha(12, 6, 1, agora.addSecs(30));
    const qint64 antes = marcaUmaAUma({a, b})[0];
    const QByteArray inteiro = conteudo();
    ASSERT_GT(inteiro.size(), antes);
    for (qint64 n = antes; n < inteiro.size(); ++n) {
        SCOPED_TRACE(n - antes);
        ASSERT_TRUE(escreve(inteiro.left(n)));
        TEsperaBilhetes e;
        const QStringList log = RastroDe([&] { e.Define(arquivo()); });
        EXPECT_TRUE(e.Contem(comoGuardada(a)));
        EXPECT_FALSE(e.Contem(comoGuardada(b)));
        EXPECT_EQ(e.Quantidade(), 1);
        if (n > antes)
            EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Registro incompleto ao fim"))) << log.join(u'\n').toStdString();
        EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("danificado"))) << log.join(u'\n').toStdString();
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("*.danificado-*")}).isEmpty());
}

// A record damaged in the middle of the file (a byte of its frame or of what
// it holds changed, or bytes lost) costs only itself: the marks after it
// stand, the log names the damage and where, and the file as it was is kept
// aside before it is written again.
TEST_F(EsperaBilhetes_, RegistroDanificadoNoMeioCustaSoASi)
{
    const TChamada a = linha(11, 5, 1, agora);
    const TChamada b = linha(12, 6, 1, agora.addSecs(30));
    const TChamada c = linha(13, 7, 2, agora.addSecs(60));
    struct Dano {
        const char* nome;
        std::function<void(QByteArray&, qint64 inicio, qint64 fim)> aplica;   // b's record is [inicio, fim)
    };
    const Dano danos[] = {
        {"um byte do que guarda", [](QByteArray& d, qint64 i, qint64 f) { d[(i + f) / 2] = char(d[(i + f) / 2] ^ 0x5a); }},
        {"o comprimento", [](QByteArray& d, qint64 i, qint64) { d[i + 5] = char(0x7f); }},
        {"a marca do registro", [](QByteArray& d, qint64 i, qint64) { d[i] = 'x'; }},
        {"bytes perdidos", [](QByteArray& d, qint64 i, qint64 f) { d.remove(i + 3, (f - i) / 2); }},
    };
    for (const Dano& dano : danos) {
        SCOPED_TRACE(dano.nome);
        QFile::remove(arquivo());
        for (const QString& n : QDir(pasta.path()).entryList({QStringLiteral("*.danificado-*")}))
            QFile::remove(pasta.filePath(n));
        avisos.clear();
        const std::vector<qint64> tamanhos = marcaUmaAUma({a, b, c}, {-2400, 0});
        const qint64 inicio = tamanhos[0];
        QByteArray d = conteudo();
        dano.aplica(d, inicio, tamanhos[1]);
        ASSERT_TRUE(escreve(d));
        {
            TEsperaBilhetes e;
            QList<qint64> desvios;
            const QStringList log = RastroDe([&] { desvios = e.Define(arquivo()).Desvios; });
            EXPECT_TRUE(e.Contem(comoGuardada(a)));
            EXPECT_FALSE(e.Contem(comoGuardada(b)));
            EXPECT_TRUE(e.Contem(comoGuardada(c)));
            EXPECT_EQ(desvios, (QList<qint64>{-2400, 0}));
            const QString texto = log.join(u'\n');
            EXPECT_TRUE(texto.contains(QStringLiteral("Registro danificado no byte %1 de").arg(inicio)))
                << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("incompleto"))) << texto.toStdString();
        }
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("está danificado e foi guardado como"))) << avisos[0].toStdString();
        const QStringList guardados = QDir(pasta.path()).entryList({QStringLiteral("*.danificado-*")});
        ASSERT_EQ(guardados.size(), 1);
        EXPECT_EQ(QFileInfo(pasta.filePath(guardados[0])).size(), d.size());
        // Written again with what was read: the next start finds it whole.
        TEsperaBilhetes depois;
        const QStringList log = RastroDe([&] { depois.Define(arquivo()); });
        EXPECT_TRUE(depois.Contem(comoGuardada(c)));
        EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    }
}

// When the program last read or set the PBX's clock goes with the offsets,
// run after run, and keeps the file when nothing else would: a ticket timed
// before it teaches nothing after a restart either. A program killed while
// appending a newer one leaves the one before; a file of a version that kept
// the offsets alone is read whole, with no moment.
TEST_F(EsperaBilhetes_, MomentoDoRelogioDoPabxAtravessaReinicios)
{
    const TLembrancaRelogioPabx sincronizado{{0, -60}, agora.addSecs(-90)};
    {
        TEsperaBilhetes e;
        e.Define(arquivo());
        e.Grava(sincronizado);
    }
    agora = agora.addSecs(3600);
    const TLembrancaRelogioPabx depois{{0, -3600, -60}, agora.addSecs(-5)};
    qint64 antes = 0;
    {
        TEsperaBilhetes e;
        EXPECT_EQ(e.Define(arquivo()), sincronizado);
        antes = QFileInfo(arquivo()).size();
        e.Grava(depois);
    }
    const QByteArray inteiro = conteudo();
    ASSERT_GT(inteiro.size(), antes);
    for (qint64 n = antes; n <= inteiro.size(); ++n) {
        SCOPED_TRACE(n - antes);
        ASSERT_TRUE(escreve(inteiro.left(n)));
        TEsperaBilhetes e;
        const QStringList log = RastroDe([&] { EXPECT_EQ(e.Define(arquivo()), n < inteiro.size() ? sincronizado : depois); });
        EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("danificado"))) << log.join(u'\n').toStdString();
    }

    QByteArray antigo;
    {
        QDataStream s(&antigo, QIODevice::WriteOnly);
        TCabecalhoDiario::Escreve(s, 0x56455342, 2);
    }
    QByteArray desvios;
    {
        QDataStream s(&desvios, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s << quint8(3) << QList<qint64>{-2400, 0};
    }
    ASSERT_TRUE(escreve(antigo + TRegistrosVerificados::Emoldura(desvios)));
    TEsperaBilhetes e;
    const QStringList log = RastroDe([&] { EXPECT_EQ(e.Define(arquivo()), (TLembrancaRelogioPabx{{-2400, 0}, {}})); });
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// A long run where each row meets its ticket soon: the file holds what waits
// and the rows met within HorasMaximas, not every record ever written.
TEST_F(EsperaBilhetes_, ArquivoNaoCresceComAsMarcasJaDesfeitas)
{
    TEsperaBilhetes e;
    e.Define(arquivo());
    const qint32 total = 1500;
    for (qint32 i = 2; i < total; ++i) {
        agora = agora.addSecs(600);
        e.Marca(linha(i, 5, 1, agora));
        e.Grava({.Desvios = {0}});
        e.Atende(comoGuardada(linha(i, 5, 1, agora)));
        e.Grava({.Desvios = {0}});
    }
    e.Marca(linha(total, 5, 1, agora));
    e.Grava({.Desvios = {0}});
    // Rows met within the last HorasMaximas, twice over between two rewrites.
    const qint64 recentes = TEsperaBilhetes::HorasMaximas * 6;
    EXPECT_LT(QFileInfo(arquivo()).size(), 2 * (recentes + 256) * 64);
    TEsperaBilhetes depois;
    depois.Define(arquivo());
    EXPECT_EQ(depois.Quantidade(), 1);
    EXPECT_TRUE(depois.Atendida(comoGuardada(linha(total - 1, 5, 1, agora))));
    EXPECT_FALSE(depois.Atendida(comoGuardada(linha(2, 5, 1, QDateTime(QDate(2024, 5, 3), QTime(18, 9, 0))))));
}

} // namespace
