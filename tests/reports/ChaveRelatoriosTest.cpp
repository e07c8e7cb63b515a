// The key of saved reports belongs to the installation (its database), not to
// a station's settings: a report opens at every station of the installation
// and after a reinstall, never at another installation; the keys earlier
// versions kept in each station's settings keep opening what was saved with
// them.
#include "BancoTeste.h"
#include "core/db/XQuery.h"
#include "platform/Registry.h"
#include "platform/VekError.h"
#include "reports/ArquivoPaginas.h"
#include "reports/ChaveRelatorios.h"
#include "reports/ExportaRelatorio.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

const QString ChaveAntiga = QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\Relatorios");
const QDateTime Impressao(QDate(2025, 3, 4), QTime(10, 20, 30));

TRelatorio relatorio(const QString& titulo)
{
    TRelatorio r;
    r.Layout.Titulo = titulo;
    r.Layout.Colunas = {{"Nome", 20, Qt::AlignLeft}};
    r.AbreFonte = [] {
        return std::unique_ptr<TFonteRelatorio>(new TFonteLista({{TParteRelatorio::Detalhe, {"linha"}}}));
    };
    return r;
}

// A station's settings file; with a key as an earlier version kept it.
QString configuracoes(const QTemporaryDir& d, const char* nome, const QByteArray& chave = {})
{
    const QString arquivo = d.filePath(QString::fromLatin1(nome));
    Registry r(arquivo);
    if (!chave.isEmpty())
        r.writeBinary(ChaveAntiga, QStringLiteral("Chave"), chave);
    r.writeString(QStringLiteral("\\SOFTWARE\\Norlit\\Vek"), QStringLiteral("Nome"), QString::fromLatin1(nome));
    r.sync();
    return arquivo;
}

// What opening the file in the viewer says: empty when it opens and its page reads.
QString abre(const QString& arquivo)
{
    try {
        TLePaginas le(arquivo);
        le.Le(0);
        return {};
    } catch (const VekError& e) {
        return e.message();
    }
}

int linhasDeChaves()
{
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAVESRELATORIOS"));
    q.open();
    return q.field(0).asInteger();
}

const char* const OutraInstalacao = "não foi salvo nesta instalação do VEK";

class ChaveRelatorios : public BancoParam {};

// Station A saves; station B, with settings of its own (or A after its
// settings were lost), opens it on the same database. Another installation
// refuses it, and the report that installation saves is refused here.
TEST_P(ChaveRelatorios, AbreEmTodaEstacaoDaInstalacaoESoNela)
{
    QTemporaryDir d;
    AtualizaChavesRelatorios(configuracoes(d, "a.ini"));
    const QString daqui = d.filePath("daqui.qrp");
    ASSERT_EQ(ExportaRelatorio(relatorio("Daqui"), TFormatoExportacao::Relatorio, daqui, Impressao), 1);

    // The other station: its own connection and settings that hold no key.
    FechaBanco();
    banco->abre(BASEVEK);
    AtualizaChavesRelatorios(configuracoes(d, "b.ini"));
    EXPECT_EQ(abre(daqui), QString());

    // The settings only: the table alone holds the installation's key.
    FechaBanco();
    EXPECT_TRUE(abre(daqui).contains("banco de dados, que não está aberto")) << abre(daqui).toStdString();

    QString deLa;
    {
        BancoDeTeste outra(motor());
        ASSERT_TRUE(outra.ativo()) << outra.motivo.toStdString();
        AtualizaChavesRelatorios(configuracoes(d, "a-outra.ini"));
        EXPECT_TRUE(abre(daqui).contains(OutraInstalacao)) << abre(daqui).toStdString();
        deLa = d.filePath("dela.qrp");
        ExportaRelatorio(relatorio("De lá"), TFormatoExportacao::Relatorio, deLa, Impressao);
        EXPECT_EQ(abre(deLa), QString());
    }
    banco->abre(BASEVEK);
    EXPECT_EQ(abre(daqui), QString());
    EXPECT_TRUE(abre(deLa).contains(OutraInstalacao)) << abre(deLa).toStdString();
}

// Two stations on one database, each with the key an earlier version made
// in its settings: each brings its key in at its start, so both stations'
// old reports open at either; the installation's key, made at the first
// start, is neither and never changes; the settings keep their keys (another
// instance of the station may use another database).
TEST_P(ChaveRelatorios, ChavesAntigasDasEstacoesContinuamAbrindo)
{
    QTemporaryDir d;
    const QByteArray chaveA = NovaChaveRelatorio(), chaveB = NovaChaveRelatorio();
    const QString iniA = configuracoes(d, "a.ini", chaveA), iniB = configuracoes(d, "b.ini", chaveB);
    const QString antigoA = d.filePath("antigo-a.qrp"), antigoB = d.filePath("antigo-b.qrp");
    GravaRelatorioAssinado(relatorio("Antigo A"), antigoA, Impressao, chaveA);
    GravaRelatorioAssinado(relatorio("Antigo B"), antigoB, Impressao, chaveB);

    AtualizaChavesRelatorios(iniA);
    const QByteArray instalacao = ChavesDaInstalacao().Assina;
    EXPECT_EQ(instalacao.size(), 32);
    EXPECT_NE(instalacao, chaveA);
    EXPECT_EQ(abre(antigoA), QString());
    EXPECT_TRUE(abre(antigoB).contains(OutraInstalacao));   // B has not started yet

    AtualizaChavesRelatorios(iniB);
    AtualizaChavesRelatorios(iniA);   // every start: nothing twice
    EXPECT_EQ(abre(antigoA), QString());
    EXPECT_EQ(abre(antigoB), QString());
    EXPECT_EQ(ChavesDaInstalacao().Assina, instalacao);
    EXPECT_EQ(ChavesDaInstalacao().Aceitas, (QList<QByteArray>{instalacao, chaveA, chaveB}));
    EXPECT_EQ(linhasDeChaves(), 3);
    EXPECT_EQ(Registry(iniA).readBinary(ChaveAntiga, QStringLiteral("Chave")), chaveA);

    // What is saved now is signed with the installation's key alone.
    const QString novo = d.filePath("novo.qrp");
    ExportaRelatorio(relatorio("Novo"), TFormatoExportacao::Relatorio, novo, Impressao);
    EXPECT_NO_THROW((TLePaginas(novo, {instalacao})));
    EXPECT_THROW((TLePaginas(novo, {chaveA, chaveB})), VekError);

    // An installation key changed by hand is said, and never replaced.
    TXQuery(QStringLiteral("UPDATE CHAVESRELATORIOS SET CHAVE = 'x' WHERE NUMERO = 0")).exec();
    AtualizaChavesRelatorios(iniA);
    EXPECT_THROW(ChavesDaInstalacao(), VekError);
    EXPECT_EQ(linhasDeChaves(), 3);
}

VEK_NOS_DOIS_MOTORES(ChaveRelatorios);

} // namespace
