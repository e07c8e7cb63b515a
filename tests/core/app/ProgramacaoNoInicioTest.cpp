// The start-up with the programming and the contacts in the build, as the
// program registers them: an installation of the version that kept its phone
// book in "Agenda.dat" beside the program gets it into the contacts table at
// its first start, once.
#include "JanelaInicioFalsa.h"

#include "core/app/RegistroProgramacao.h"
#include "core/app/Servicos.h"
#include "core/db/XQuery.h"
#include "core/util/Util.h"
#include "pbx/Codificacao.h"
#include "programming/ConversaoAgenda.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "records/RegistroServicos.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// One 818-byte phone-book record: name and main phone, the code at the end.
QByteArray registroAgenda(quint16 codigo, const QString& nome, const QString& telefone)
{
    QByteArray r(818, '\0');
    const auto texto = [&r](int offset, const QString& t) {
        const QByteArray b = ParaWindows1252(t);
        r[offset] = static_cast<char>(b.size());
        std::memcpy(r.data() + offset + 1, b.constData(), size_t(b.size()));
    };
    texto(0, nome);
    texto(316, telefone);
    qToLittleEndian<quint16>(codigo, r.data() + 816);
    return r;
}

class ProgramacaoNoInicio : public FixtureInicio {
protected:
    void SetUp() override
    {
        FixtureInicio::SetUp();
        RegistraServicosProgramacao();
        RegistraServicosRegistros();
        // The old version's file lives beside the program; a folder of this
        // test's own stands for that one, which other tests share.
        ASSERT_TRUE(pastaPrograma.isValid());
        ASSERT_TRUE(Servicos().Programacao.ConverteBase);
        Servicos().Programacao.ConverteBase = [this](const QString& VersaoAnterior) {
            return ConverteBase(VersaoAnterior, pastaPrograma.path() + QLatin1Char('/'));
        };
        agenda = pastaPrograma.filePath(QStringLiteral("Agenda.dat"));
        copia = pastaPrograma.filePath(QStringLiteral("Agenda.bak"));
    }
    // The settings an earlier run of that version left.
    void instalacaoAnterior(const QString& versao)
    {
        {
            JanelaInicioFalsa janela(ini);
            ASSERT_EQ(inicio_.executa(janela), TInicializacao::Resultado::Concluida);
        }
        Registry r(ini);
        r.writeString(QStringLiteral("\\SOFTWARE\\Norlit\\Vek"), QStringLiteral("Versao"), versao);
        r.sync();
        msgs.clear();
    }
    QStringList contatos()
    {
        QStringList r;
        TXQuery q(QStringLiteral("SELECT CODIGO, NOME, TEL_PRINCIPAL FROM CONTATOS ORDER BY CODIGO"));
        q.open();
        for (; !q.eof(); q.next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(q.field(QStringLiteral("CODIGO")).asInteger())
                     .arg(q.field(QStringLiteral("NOME")).asString().trimmed(),
                          q.field(QStringLiteral("TEL_PRINCIPAL")).asString().trimmed());
        return r;
    }

    QTemporaryDir pastaPrograma;
    QString agenda;
    QString copia;
};

// One story: the old file, its conversion and the next start.
TEST_F(ProgramacaoNoInicio, AgendaDaVersaoSemBancoVaiParaOsContatosUmaVezQuandoHaBanco)
{
    instalacaoAnterior(QStringLiteral("Beta - Sem Banco de Dados"));
    {
        QFile f(agenda);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(registroAgenda(4, QStringLiteral("Portaria"), QStringLiteral("3322-1100"))
                + registroAgenda(9, QStringLiteral("Zé"), QString()));
    }
    // Without the database nothing is imported: the file stays, and so does the old version.
    {
        JanelaInicioFalsa janela(ini);
        janela.abreBanco = false;
        inicio_.executa(janela);
        EXPECT_TRUE(janela.splash.contains(QStringLiteral("conversão de versão")));
        EXPECT_EQ(Vek->Versao, QStringLiteral("Beta - Sem Banco de Dados"));
    }
    EXPECT_TRUE(QFile::exists(agenda));
    msgs.clear();
    // With it, the phone book goes into the contacts.
    {
        JanelaInicioFalsa janela(ini);
        ASSERT_EQ(inicio_.executa(janela), TInicializacao::Resultado::Concluida);
        EXPECT_TRUE(inicio_.inicio->Nomes().contains(QStringLiteral("versao")));
        EXPECT_TRUE(janela.splash.contains(QStringLiteral("conversão de versão")));
        EXPECT_EQ(contatos(), QStringList({"4 Portaria 3322-1100", QString::fromUtf8("9 Zé ")}));
        EXPECT_EQ(Vek->Versao, QStringLiteral("4.3.1-Beta"));
    }
    EXPECT_FALSE(QFile::exists(agenda));
    EXPECT_TRUE(QFile::exists(copia));
    // The next start finds the version it saved: no conversion, even with the file back.
    ASSERT_TRUE(QFile::rename(copia, agenda));
    {
        JanelaInicioFalsa janela(ini);
        ASSERT_EQ(inicio_.executa(janela), TInicializacao::Resultado::Concluida);
        EXPECT_FALSE(janela.splash.contains(QStringLiteral("conversão de versão")));
        EXPECT_EQ(contatos().size(), 2);
    }
    EXPECT_TRUE(QFile::exists(agenda));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// The database away at the start and back in the same run: the conversion it
// held back is made then, once, and the version is the program's again.
TEST_F(ProgramacaoNoInicio, ConversaoRetidaPeloBancoFechadoFeitaQuandoEleAbre)
{
    instalacaoAnterior(QStringLiteral("Beta - Sem Banco de Dados"));
    {
        QFile f(agenda);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(registroAgenda(4, QStringLiteral("Portaria"), QStringLiteral("3322-1100")));
    }
    JanelaInicioFalsa janela(ini);
    janela.abreBanco = false;
    ASSERT_EQ(inicio_.executa(janela), TInicializacao::Resultado::Concluida);
    EXPECT_EQ(Vek->Versao, QStringLiteral("Beta - Sem Banco de Dados"));
    EXPECT_TRUE(QFile::exists(agenda));
    msgs.clear();

    AbreBanco(Vek->BaseDados, ConfigBanco{});
    inicio_.inicio->ExecutaNoBanco();
    EXPECT_EQ(contatos(), QStringList({"4 Portaria 3322-1100"}));
    EXPECT_EQ(Vek->Versao, QStringLiteral("4.3.1-Beta"));
    EXPECT_FALSE(QFile::exists(agenda));
    // Opened again later (a server restarted), nothing is converted twice.
    ASSERT_TRUE(QFile::rename(copia, agenda));
    inicio_.inicio->ExecutaNoBanco();
    EXPECT_EQ(contatos().size(), 1);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
