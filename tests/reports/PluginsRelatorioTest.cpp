#include "platform/Messages.h"
#include "platform/VekError.h"
#include "reports/PluginsRelatorio.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// A plug-in folder of the test's own, only its owner may write (0700).
struct PastaPlugins {
    QTemporaryDir base;
    QString pasta = base.filePath(QStringLiteral("Relatorios"));
    PastaPlugins() { QDir().mkpath(pasta); QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    QString copia(const char* origem, const QString& nome)
    {
        const QString destino = QDir(pasta).filePath(nome);
        EXPECT_TRUE(QFile::copy(QString::fromUtf8(origem), destino)) << origem;
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        return destino;
    }
};

QByteArray pluginCarregado()
{
    return qgetenv("VEK_PLUGIN_TESTE_CARREGADO");
}

QByteArray pluginExecutado()
{
    return qgetenv("VEK_PLUGIN_TESTE_EXECUTADO");
}

} // namespace

// A library that exports the plug-in functions and nothing else is a report:
// listed with what it gives, held open only while examined and while it
// runs, run once with the user's code.
TEST(PluginsRelatorio, SoAsFuncoesDoPluginBastamParaEntrarERodar)
{
    PastaPlugins p;
    p.copia(VEK_PLUGIN_CHEIO, QStringLiteral("a_cheio.so"));
    p.copia(VEK_PLUGIN_EXEMPLO, QStringLiteral("calendario_mes.so"));
    TListaRelatorios lista;
    lista.CarregaRelatoriosDaPasta(p.pasta);
    EXPECT_TRUE(lista.Recusas().isEmpty()) << lista.Recusas().join('\n').toStdString();
    ASSERT_EQ(lista.Quantidade(), 2);
    TRelatorioDLL& r = *lista.PegaRelatorio(0);
    EXPECT_EQ(r.Indice, 0);
    EXPECT_FALSE(r.Carregado());
    EXPECT_EQ(lista.LocalizaRelatorio(0), &r);
    EXPECT_EQ(lista.LocalizaRelatorio(2), nullptr);
    const TRelatorioDLL& exemplo = *lista.PegaRelatorio(1);
    EXPECT_EQ(exemplo.Titulo, QStringLiteral("Calendário do Mês"));
    EXPECT_EQ(exemplo.Categoria, QStringLiteral("Agenda"));
    EXPECT_EQ(exemplo.Versao, 101);

    for (const int usuario : {7, -1}) {
        qunsetenv("VEK_PLUGIN_TESTE_EXECUTADO");
        EXPECT_TRUE(r.ExecutaRelatorio(usuario));
        EXPECT_EQ(pluginExecutado(), QByteArray::number(usuario));
        EXPECT_FALSE(r.Carregado());
    }
}

// A library that does not load, or says it is no report, is some other
// program's: left out without a word.
TEST(PluginsRelatorio, BibliotecasQueNaoSaoRelatoriosFicamDeForaSemPalavra)
{
    PastaPlugins p;
    p.copia(VEK_PLUGIN_CHEIO, QStringLiteral("a_cheio.so"));
    p.copia(VEK_PLUGIN_SEM_EUM, QStringLiteral("b_sem_eum.so"));
    p.copia(VEK_PLUGIN_NAO_EH, QStringLiteral("d_nao_eh.so"));
    p.copia(VEK_PLUGIN_EXEMPLO, QStringLiteral("e_exemplo.so"));
    QFile lixo(QDir(p.pasta).filePath(QStringLiteral("f_lixo.so")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é uma biblioteca");
    lixo.close();
    QFile::setPermissions(lixo.fileName(), QFile::ReadOwner | QFile::WriteOwner);

    TListaRelatorios lista;
    lista.CarregaRelatoriosDaPasta(p.pasta);
    // Scan order, numbered from 0.
    ASSERT_EQ(lista.Quantidade(), 2);
    EXPECT_EQ(lista.PegaRelatorio(0)->Indice, 0);
    EXPECT_EQ(lista.PegaRelatorio(1)->Indice, 1);
    EXPECT_EQ(lista.PegaRelatorio(1)->Titulo, QStringLiteral("Calendário do Mês"));
    // A plug-in that fills its buffers whole (32 characters of category, 64
    // of title, no zero): the text ends at the buffer's end; no version given
    // keeps 100.
    const TRelatorioDLL& cheio = *lista.PegaRelatorio(0);
    EXPECT_EQ(cheio.Categoria, QString(32, 'C'));
    EXPECT_EQ(cheio.Titulo, QString(64, 'T'));
    EXPECT_EQ(cheio.Versao, 100);

    EXPECT_TRUE(lista.Recusas().isEmpty()) << lista.Recusas().join('\n').toStdString();
    for (int i = 0; i < lista.Quantidade(); ++i) {
        EXPECT_FALSE(lista.PegaRelatorio(i)->Carregado());
    }

    // No folder, no plug-ins and nothing to say.
    TListaRelatorios vazia;
    vazia.CarregaRelatoriosDaPasta(p.base.filePath(QStringLiteral("nao-existe")));
    EXPECT_EQ(vazia.Quantidade(), 0);
    EXPECT_TRUE(vazia.Recusas().isEmpty());
}

// The program's plug-in folder first, then the database folder, numbered on;
// the database folder under the same guard: a library others could change is
// refused and named, a folder others could write into is named only when it
// holds a library.
TEST(PluginsRelatorio, PastaDoProgramaEDepoisADoBanco)
{
    PastaPlugins programa;
    programa.copia(VEK_PLUGIN_CHEIO, QStringLiteral("cheio.so"));
    PastaPlugins dados;
    dados.copia(VEK_PLUGIN_EXEMPLO, QStringLiteral("calendario_mes.so"));
    dados.copia(VEK_PLUGIN_SEM_EUM, QStringLiteral("libqualquer.so"));
    const QString aberto = dados.copia(VEK_PLUGIN_CHEIO, QStringLiteral("aberto.so"));
    QFile::setPermissions(aberto, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ExeGroup);

    const TListaRelatorios& lista = CarregaRelatoriosDLL({programa.pasta, dados.pasta});
    ASSERT_EQ(lista.Quantidade(), 2);
    EXPECT_EQ(lista.PegaRelatorio(0)->Arquivo, QDir(programa.pasta).filePath(QStringLiteral("cheio.so")));
    EXPECT_EQ(lista.PegaRelatorio(1)->Titulo, QStringLiteral("Calendário do Mês"));
    EXPECT_EQ(lista.PegaRelatorio(1)->Indice, 1);
    EXPECT_EQ(ListaRelatoriosDLL()->LocalizaRelatorio(1), lista.PegaRelatorio(1));
    EXPECT_EQ(lista.Recusas(), QStringList{"aberto.so: outros usuários podem alterar o arquivo."});

    // A database folder others may write into: nothing of it is loaded; said
    // only when a library lies there.
    using P = QFileDevice::Permission;
    QFile::remove(aberto);
    QFile::setPermissions(dados.pasta, P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup);
    const TListaRelatorios& aberta = CarregaRelatoriosDLL({programa.pasta, dados.pasta});
    EXPECT_EQ(aberta.Quantidade(), 1);
    ASSERT_EQ(aberta.Recusas().size(), 1);
    EXPECT_TRUE(aberta.Recusas()[0].startsWith(QDir::toNativeSeparators(dados.pasta) + QStringLiteral(": outros usuários podem gravar")))
        << aberta.Recusas()[0].toStdString();
    for (const QString& n : QDir(dados.pasta).entryList({QStringLiteral("*.so")}))
        QFile::remove(QDir(dados.pasta).filePath(n));
    const TListaRelatorios& vazia = CarregaRelatoriosDLL({programa.pasta, dados.pasta});
    EXPECT_EQ(vazia.Quantidade(), 1);
    EXPECT_TRUE(vazia.Recusas().isEmpty()) << vazia.Recusas().join('\n').toStdString();

    // The same folder twice: each plug-in listed twice, with two numbers.
    const TListaRelatorios& dobrada = CarregaRelatoriosDLL({programa.pasta, programa.pasta});
    ASSERT_EQ(dobrada.Quantidade(), 2);
    EXPECT_EQ(dobrada.PegaRelatorio(1)->Arquivo, dobrada.PegaRelatorio(0)->Arquivo);
    EXPECT_EQ(dobrada.PegaRelatorio(1)->Indice, 1);
    LiberaRelatoriosDLL();
}

TEST(PluginsRelatorio, NadaSeCarregaDeOndeOutrosUsuariosPodemGravar)
{
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions dono = P::ReadOwner | P::WriteOwner | P::ExeOwner;
    const QFileDevice::Permissions leitura = P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    struct Caso {
        const char* nome;
        QFileDevice::Permissions pasta, pai, arquivo;
        bool simbolico;
        const char* motivo;
    };
    const Caso casos[] = {
        {"pasta de todos", dono | leitura | P::WriteOther, dono, dono, false, "outros usuários podem gravar na pasta"},
        {"pasta do grupo", dono | leitura | P::WriteGroup, dono, dono, false, "outros usuários podem gravar na pasta"},
        {"pasta acima aberta", dono, dono | leitura | P::WriteOther, dono, false, "outros usuários podem gravar na pasta"},
        {"arquivo de todos", dono, dono, dono | P::WriteOther, false, "outros usuários podem alterar o arquivo"},
        {"arquivo do grupo", dono, dono, dono | P::WriteGroup, false, "outros usuários podem alterar o arquivo"},
        {"ligação simbólica", dono, dono, dono, true, "não é um arquivo comum"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir base;
        const QString pai = base.filePath(QStringLiteral("pai"));
        const QString pasta = pai + QStringLiteral("/Relatorios");
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString alvo = c.simbolico ? base.filePath(QStringLiteral("real.so")) : pasta + QStringLiteral("/p.so");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VEK_PLUGIN_CHEIO), alvo));
        if (c.simbolico) {
            ASSERT_TRUE(QFile::link(alvo, pasta + QStringLiteral("/p.so")));
        }
        QFile::setPermissions(alvo, c.arquivo);
        QFile::setPermissions(pasta, c.pasta);
        QFile::setPermissions(pai, c.pai);
        qunsetenv("VEK_PLUGIN_TESTE_CARREGADO");

        TListaRelatorios lista;
        lista.CarregaRelatoriosDaPasta(pasta);
        EXPECT_EQ(lista.Quantidade(), 0);
        ASSERT_EQ(lista.Recusas().size(), 1);
        EXPECT_TRUE(lista.Recusas()[0].contains(QString::fromUtf8(c.motivo))) << lista.Recusas()[0].toStdString();
        // Refused before loading: its start-up code never ran.
        EXPECT_TRUE(pluginCarregado().isEmpty());
        QFile::setPermissions(pai, dono);
        QFile::setPermissions(pasta, dono);
    }

    // A library another user owns, where the test may hand one over.
    PastaPlugins p;
    const QString alheio = p.copia(VEK_PLUGIN_CHEIO, QStringLiteral("alheio.so"));
    if (::chown(QFile::encodeName(alheio).constData(), 4242, 4242) == 0) {
        qunsetenv("VEK_PLUGIN_TESTE_CARREGADO");
        TListaRelatorios lista;
        lista.CarregaRelatoriosDaPasta(p.pasta);
        EXPECT_EQ(lista.Quantidade(), 0);
        ASSERT_EQ(lista.Recusas().size(), 1);
        EXPECT_TRUE(lista.Recusas()[0].contains("não pertence a este usuário nem ao administrador"));
        EXPECT_TRUE(pluginCarregado().isEmpty());
    }

    // A plug-in whose file was opened to others after the scan is not run.
    PastaPlugins q;
    const QString depois = q.copia(VEK_PLUGIN_CHEIO, QStringLiteral("depois.so"));
    TListaRelatorios lista;
    lista.CarregaRelatoriosDaPasta(q.pasta);
    ASSERT_EQ(lista.Quantidade(), 1);
    QFile::setPermissions(depois, dono | P::WriteOther);
    qunsetenv("VEK_PLUGIN_TESTE_CARREGADO");
    EXPECT_THROW(lista.PegaRelatorio(0)->ExecutaRelatorio(-1), VekError);
    EXPECT_TRUE(pluginCarregado().isEmpty());
}

// Examined apart, as the program examines them at its start: a plug-in that
// never answers or crashes before saying it is a report is left out and
// named, within the deadline; one that crashes while giving its title stays
// with what it gave; the others load with their titles. The deadline leaves a
// loaded machine room to start the examining program and to report a crash.
TEST(PluginsRelatorio, ExameAParteDeixaDeForaOQueTravaOuQuebra)
{
    PastaPlugins p;
    p.copia(VEK_PLUGIN_EXEMPLO, QStringLiteral("a_calendario.so"));
    p.copia(VEK_PLUGIN_TRAVA, QStringLiteral("b_trava.so"));
    p.copia(VEK_PLUGIN_QUEBRA, QStringLiteral("c_quebra.so"));
    p.copia(VEK_PLUGIN_QUEBRA_TITULO, QStringLiteral("d_quebra_titulo.so"));
    p.copia(VEK_PLUGIN_NAO_EH, QStringLiteral("e_nao_eh.so"));
    qunsetenv("VEK_PLUGIN_TESTE_CARREGADO");
    TListaRelatorios lista;
    lista.ProgramaExame = QStringLiteral(VEK_EXAMINA_RELATORIO);
    lista.PrazoExameMs = 15000;
    lista.CarregaRelatoriosDaPasta(p.pasta);
    // Nothing of theirs ran in this process.
    EXPECT_TRUE(pluginCarregado().isEmpty()) << pluginCarregado().constData();
    ASSERT_EQ(lista.Quantidade(), 2);
    EXPECT_EQ(lista.PegaRelatorio(0)->Titulo, QStringLiteral("Calendário do Mês"));
    EXPECT_FALSE(lista.PegaRelatorio(0)->Carregado());
    const TRelatorioDLL& semTitulo = *lista.PegaRelatorio(1);
    EXPECT_TRUE(semTitulo.Arquivo.endsWith(QStringLiteral("d_quebra_titulo.so")));
    EXPECT_EQ(semTitulo.Indice, 1);
    EXPECT_EQ(semTitulo.Categoria, QString(32, 'C'));
    EXPECT_TRUE(semTitulo.Titulo.isEmpty());
    const QStringList recusas = lista.Recusas();
    ASSERT_EQ(recusas.size(), 2) << recusas.join('\n').toStdString();
    EXPECT_TRUE(recusas[0].startsWith(QStringLiteral("b_trava.so: não respondeu em 15 s"))) << recusas[0].toStdString();
    EXPECT_TRUE(recusas[1].startsWith(QStringLiteral("c_quebra.so: falhou"))) << recusas[1].toStdString();
}

// The program looks in its own folder, not in a folder "Relatorios" beside
// it, and then in the database folder.
TEST(PluginsRelatorio, ProcuraNaPastaDoProgramaEDepoisNaDoBanco)
{
    PastaPlugins programa;
    const QString executavel = QDir(programa.pasta).filePath(QStringLiteral("vek"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEK_EXAMINA_RELATORIO), executavel));
    QFile::setPermissions(executavel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    programa.copia(VEK_PLUGIN_CHEIO, QStringLiteral("cheio.so"));
    const QString sub = QDir(programa.pasta).filePath(QStringLiteral("Relatorios"));
    QDir().mkpath(sub);
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEK_PLUGIN_CHEIO), QDir(sub).filePath(QStringLiteral("abaixo.so"))));
    PastaPlugins dados;
    dados.copia(VEK_PLUGIN_EXEMPLO, QStringLiteral("calendario_mes.so"));

    QProcess p;
    p.start(executavel, {QStringLiteral("--lista-relatorios"), dados.pasta});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("0|%1|%2").arg(QString(64, 'T'), QDir(programa.pasta).filePath("cheio.so")),
                                   QStringLiteral("1|Calendário do Mês|%1").arg(QDir(dados.pasta).filePath("calendario_mes.so"))}));
}

// A folder that cannot be read says so, and what the folders before it gave
// stays in the list.
TEST(PluginsRelatorio, PastaQueNaoSeLeDizOErroEOQueVeioAntesFica)
{
    PastaPlugins programa;
    programa.copia(VEK_PLUGIN_CHEIO, QStringLiteral("cheio.so"));
    // A database folder set to a file.
    const QString arquivo = programa.base.filePath(QStringLiteral("DADOS"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ScriptedMessages mensagens;
    const TListaRelatorios& lista = CarregaRelatoriosDLL({programa.pasta, arquivo});
    EXPECT_EQ(lista.Quantidade(), 1);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Erro ao carregar relatórios.\r\nErro: A pasta \"%1\" não pôde ser lida: ")
                                                .arg(arquivo)))
        << mensagens.last().toStdString();
    // A missing folder holds no plug-ins and is no error.
    CarregaRelatoriosDLL({programa.pasta, programa.base.filePath(QStringLiteral("nao-existe"))});
    EXPECT_EQ(mensagens.texts().size(), 1);
    LiberaRelatoriosDLL();
}
