#include "reports/PluginsRelatorio.h"
#include "core/util/Util.h"
#include "platform/Paths.h"
#include "platform/VekError.h"
#include "reports/QuarentenaPlugins.h"
#include "reports/RelatoriosChamadas.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool donoConfiavelPlugin(uid_t dono)
{
    return dono == 0 || dono == ::geteuid();
}

// The category and title buffers: the plug-in writes at most Tamanho bytes,
// one more stays zero, so a text that fills the buffer still ends.
constexpr int TamanhoCategoria = 32;
constexpr int TamanhoTitulo = 64;

QString textoDoBuffer(const char* buffer, int tamanho)
{
    return QString::fromUtf8(buffer, qsizetype(::strnlen(buffer, size_t(tamanho))));
}

std::unique_ptr<TListaRelatorios> listaGlobalPlugins;

QString& programaExameGlobal()
{
    static QString programa;
    return programa;
}

struct TContextoHostPlugin {
    const std::function<void(const TRelatorio&)>* Mostra;
    const std::function<void(const QString&)>* Falha;
};

int mostraListaDoPlugin(void* contexto, const char* titulo, const char* colunas, const char* linhas,
                        const char* resumo)
{
    auto* c = static_cast<TContextoHostPlugin*>(contexto);
    try {
        const auto texto = [](const char* t) { return t ? QString::fromUtf8(t) : QString(); };
        (*c->Mostra)(RelatorioDoPlugin(texto(titulo), texto(colunas), texto(linhas), texto(resumo)));
        return 0;
    } catch (const std::exception& e) {
        (*c->Falha)(QString::fromUtf8(e.what()));
    } catch (...) {
        (*c->Falha)(QStringLiteral("Erro desconhecido."));
    }
    return 1;
}

} // namespace

QString MotivoPastaInsegura(const QString& Pasta)
{
    QString p = QFileInfo(Pasta).canonicalFilePath();
    if (p.isEmpty())
        return QStringLiteral("a pasta \"%1\" não existe").arg(Pasta);
    bool propria = true;
    for (;;) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return QStringLiteral("a pasta \"%1\" não pôde ser examinada").arg(p);
        if (!donoConfiavelPlugin(st.st_uid))
            return QStringLiteral("a pasta \"%1\" não pertence a este usuário nem ao administrador").arg(p);
        // Others may write into a shared parent with the sticky bit (/tmp):
        // they cannot rename or remove what is ours inside it.
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) && (propria || !(st.st_mode & S_ISVTX)))
            return QStringLiteral("outros usuários podem gravar na pasta \"%1\"").arg(p);
        if (p == QLatin1String("/"))
            return {};
        p = QFileInfo(p).path();
        propria = false;
    }
}

QString MotivoArquivoInseguro(const QString& Arquivo)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(Arquivo).constData(), &st) != 0)
        return QStringLiteral("o arquivo não pôde ser examinado");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("não é um arquivo comum");
    if (!donoConfiavelPlugin(st.st_uid))
        return QStringLiteral("o arquivo não pertence a este usuário nem ao administrador");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("outros usuários podem alterar o arquivo");
    return {};
}

TRelatorioDLL::~TRelatorioDLL()
{
    DescarregaDLL();
}

QString TRelatorioDLL::motivoInseguro() const
{
    const QString motivo = MotivoPastaInsegura(QFileInfo(Arquivo).absolutePath());
    return motivo.isEmpty() ? MotivoArquivoInseguro(Arquivo) : motivo;
}

bool TRelatorioDLL::CarregaDLL(QString* Erro)
{
    if (lib_.isLoaded())
        return true;
    // Checked at every load: the file may have changed since the last one.
    QString motivo = motivoInseguro();
    if (motivo.isEmpty()) {
        lib_.setFileName(Arquivo);
        if (lib_.load())
            return true;
        motivo = lib_.errorString();
    }
    if (Erro)
        *Erro = motivo;
    return false;
}

bool TRelatorioDLL::EumRelatorio(QString* Erro)
{
    // Only what the guard leaves out is named: a library that does not load,
    // or is no report, is some other program's.
    QString erro = motivoInseguro();
    bool ok = false;
    if (erro.isEmpty() && CarregaDLL()) {
        const auto eum = reinterpret_cast<int (*)()>(lib_.resolve("EumRelatorioDLL"));
        const auto interface = reinterpret_cast<int (*)()>(lib_.resolve("VersaoInterfaceDLL"));
        if (!eum || eum() == 0)
            erro.clear();
        else if (!interface)
            erro = QStringLiteral("não informa a versão da interface de relatórios (VersaoInterfaceDLL)");
        else if (const int v = interface(); v != VEK_RELATORIO_INTERFACE)
            erro = QStringLiteral("foi feito para a versão %1 da interface de relatórios; este VEK usa a versão %2")
                       .arg(v)
                       .arg(VEK_RELATORIO_INTERFACE);
        else
            ok = true;
    }
    if (Erro)
        *Erro = erro;
    return ok;
}

bool TRelatorioDLL::LeInformacoes()
{
    if (!CarregaDLL())
        return false;
    if (const auto versao = reinterpret_cast<int (*)()>(lib_.resolve("PegaVersaoDLL")))
        Versao = versao();
    if (const auto categoria = reinterpret_cast<int (*)(char*, int)>(lib_.resolve("PegaCategoriaDLL"))) {
        char buffer[TamanhoCategoria + 1] = {};
        if (categoria(buffer, TamanhoCategoria) != 0)
            Categoria = textoDoBuffer(buffer, TamanhoCategoria);
    }
    if (const auto titulo = reinterpret_cast<int (*)(char*, int)>(lib_.resolve("PegaTituloDLL"))) {
        char buffer[TamanhoTitulo + 1] = {};
        if (titulo(buffer, TamanhoTitulo) != 0)
            Titulo = textoDoBuffer(buffer, TamanhoTitulo);
    }
    return true;
}

bool TRelatorioDLL::DescarregaDLL()
{
    return lib_.isLoaded() && lib_.unload();
}

bool TRelatorioDLL::ExecutaRelatorio(int Usuario, const VekRelatorioHost* Host)
{
    QString erro;
    if (!CarregaDLL(&erro))
        throw VekError(QStringLiteral("O relatório \"%1\" não pôde ser carregado: %2").arg(Arquivo, erro));
    if (const auto executa = reinterpret_cast<int (*)(int, const VekRelatorioHost*)>(lib_.resolve("ExecutaDLL")))
        executa(Usuario, Host);
    return DescarregaDLL();
}

TRelatorioDLL* TListaRelatorios::PegaRelatorio(int Posicao) const
{
    return Posicao >= 0 && Posicao < Quantidade() ? itens_[size_t(Posicao)].get() : nullptr;
}

TRelatorioDLL* TListaRelatorios::LocalizaRelatorio(int Indice) const
{
    for (const auto& r : itens_)
        if (r->Indice == Indice)
            return r.get();
    return nullptr;
}

QByteArray TExameRelatorio::Serializa() const
{
    QByteArray d;
    const auto linha = [&d](const char* chave, const QString& valor) {
        d += chave;
        d += ' ';
        d += valor.toUtf8().toPercentEncoding();
        d += '\n';
    };
    linha("RELATORIO", QString::number(EhRelatorio ? 1 : 0));
    linha("ERRO", Erro);
    linha("VERSAO", QString::number(Versao));
    linha("CATEGORIA", Categoria);
    linha("TITULO", Titulo);
    return d;
}

TExameRelatorio TExameRelatorio::Le(const QByteArray& Dados)
{
    TExameRelatorio e;
    bool temResposta = false;
    for (const QByteArray& linha : Dados.split('\n')) {
        const qsizetype espaco = linha.indexOf(' ');
        if (espaco <= 0)
            continue;
        const QByteArray chave = linha.left(espaco);
        const QString valor = QString::fromUtf8(QByteArray::fromPercentEncoding(linha.mid(espaco + 1)));
        if (chave == "RELATORIO") {
            e.EhRelatorio = valor == QLatin1String("1");
            temResposta = true;
        } else if (chave == "ERRO") {
            e.Erro = valor;
        } else if (chave == "VERSAO") {
            e.Versao = valor.toInt();
        } else if (chave == "CATEGORIA") {
            e.Categoria = valor;
        } else if (chave == "TITULO") {
            e.Titulo = valor;
        }
    }
    if (!temResposta) {
        e.EhRelatorio = false;
        e.Erro = QStringLiteral("o exame do relatório não deu resposta");
    }
    return e;
}

TExameRelatorio ExaminaRelatorio(const QString& Arquivo)
{
    TRelatorioDLL r;
    r.Arquivo = Arquivo;
    TExameRelatorio e;
    e.EhRelatorio = r.EumRelatorio(&e.Erro);
    if (e.EhRelatorio)
        r.LeInformacoes();
    r.DescarregaDLL();
    e.Versao = r.Versao;
    e.Categoria = r.Categoria;
    e.Titulo = r.Titulo;
    return e;
}

int ExaminaRelatorioAParte(const QString& Arquivo)
{
    const QByteArray resposta = ExaminaRelatorio(Arquivo).Serializa();
    std::fwrite(resposta.constData(), 1, size_t(resposta.size()), stdout);
    std::fflush(stdout);
    return 0;
}

TExameRelatorio TListaRelatorios::examinaAParte(const QString& Arquivo) const
{
    TExameRelatorio e;
    QProcess processo;
    processo.setProgram(ProgramaExame);
    processo.setArguments({QString::fromLatin1(OpcaoExameRelatorio), Arquivo});
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(QIODevice::ReadOnly);
    if (!processo.waitForStarted(PrazoExameMs)) {
        e.Erro = QStringLiteral("não pôde ser examinado (%1)").arg(processo.errorString());
        return e;
    }
    if (!processo.waitForFinished(PrazoExameMs)) {
        processo.kill();
        processo.waitForFinished(1000);
        e.Erro = QStringLiteral("não respondeu em %1 s ao ser examinado e foi deixado de fora")
                     .arg(qMax(1, PrazoExameMs / 1000));
        return e;
    }
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        e.Erro = QStringLiteral("falhou ao ser examinado e foi deixado de fora");
        return e;
    }
    return TExameRelatorio::Le(processo.readAllStandardOutput());
}

void TListaRelatorios::CarregaRelatoriosDaPasta(const QString& Pasta)
{
    const QDir pasta(Pasta);
    if (Pasta.isEmpty() || !pasta.exists())
        return;
    const QStringList bibliotecas = pasta.entryList({QStringLiteral("*.so")}, QDir::Files | QDir::System, QDir::Name);
    if (bibliotecas.isEmpty())
        return;
    if (const QString motivo = MotivoPastaInsegura(Pasta); !motivo.isEmpty()) {
        recusas_ << QStringLiteral("%1: %2; nenhum relatório dela foi carregado.").arg(QDir::toNativeSeparators(Pasta), motivo);
        return;
    }
    TQuarentenaPlugins quarentena(PastaExame);
    quarentena.RecolheQueda();
    int n = Quantidade();
    for (const QString& nome : bibliotecas) {
        auto r = std::make_unique<TRelatorioDLL>();
        r->Arquivo = pasta.absoluteFilePath(nome);
        if (quarentena.Recusado(r->Arquivo)) {
            recusas_ << QStringLiteral("%1: o programa foi encerrado por uma falha deste relatório ao examiná-lo; "
                                       "ele não será carregado até que o arquivo seja substituído.")
                            .arg(nome);
            continue;
        }
        TExameRelatorio exame;
        if (ProgramaExame.isEmpty()) {
            quarentena.MarcaExame(r->Arquivo);
            exame = ExaminaRelatorio(r->Arquivo);
            quarentena.FimExame();
        } else {
            exame = examinaAParte(r->Arquivo);
        }
        if (!exame.EhRelatorio) {
            if (!exame.Erro.isEmpty())
                recusas_ << QStringLiteral("%1: %2.").arg(nome, exame.Erro);
            continue;
        }
        r->Versao = exame.Versao;
        r->Categoria = exame.Categoria;
        r->Titulo = exame.Titulo;
        r->Indice = n++;
        itens_.push_back(std::move(r));
    }
}

QString PastaRelatoriosDLL()
{
    return QDir(PastaPrograma()).filePath(QStringLiteral("Relatorios"));
}

TListaRelatorios& CarregaRelatoriosDLL(const QStringList& Pastas)
{
    listaGlobalPlugins = std::make_unique<TListaRelatorios>();
    listaGlobalPlugins->PastaExame = Paths::dataFolder();
    listaGlobalPlugins->ProgramaExame = programaExameGlobal();
    for (const QString& pasta : Pastas)
        listaGlobalPlugins->CarregaRelatoriosDaPasta(pasta);
    return *listaGlobalPlugins;
}

void DefineProgramaExameRelatorios(const QString& Programa)
{
    programaExameGlobal() = Programa;
}

TListaRelatorios* ListaRelatoriosDLL()
{
    return listaGlobalPlugins.get();
}

void LiberaRelatoriosDLL()
{
    listaGlobalPlugins.reset();
}

TRelatorio RelatorioDoPlugin(const QString& Titulo, const QString& Colunas, const QString& Linhas,
                             const QString& Resumo)
{
    TRelatorio r;
    r.Layout.Titulo = Titulo;
    r.Layout.ArquivoLogo = ArquivoLogoRelatorios();
    const QStringList titulos = Colunas.split(QLatin1Char('\t'));
    QList<TParteRelatorio> itens;
    QList<int> larguras;
    for (const QString& t : titulos)
        larguras << int(t.size());
    for (const QString& linha : Linhas.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList celulas = linha.split(QLatin1Char('\t'));
        celulas.resize(titulos.size());
        for (int i = 0; i < celulas.size(); ++i)
            larguras[i] = qMax(larguras[i], int(celulas[i].size()));
        itens << TParteRelatorio{TParteRelatorio::Detalhe, celulas};
    }
    // The columns share the page by their widest text, none wider than 40.
    for (int i = 0; i < titulos.size(); ++i)
        r.Layout.Colunas << TColunaRelatorio{titulos[i], qBound(2, larguras[i], 40)};
    if (const QStringList resumo = Resumo.split(QLatin1Char('\n'), Qt::SkipEmptyParts); !resumo.isEmpty())
        itens << TParteRelatorio{TParteRelatorio::Resumo, resumo};
    r.AbreFonte = [itens] { return std::unique_ptr<TFonteRelatorio>(new TFonteLista(itens)); };
    return r;
}

bool ExecutaRelatorioDLL(TRelatorioDLL& Relatorio, int Usuario, const std::function<void(const TRelatorio&)>& Mostra,
                         const std::function<void(const QString&)>& Falha)
{
    TContextoHostPlugin contexto{&Mostra, &Falha};
    const VekRelatorioHost host{VEK_RELATORIO_INTERFACE, &contexto, &mostraListaDoPlugin};
    return Relatorio.ExecutaRelatorio(Usuario, &host);
}
