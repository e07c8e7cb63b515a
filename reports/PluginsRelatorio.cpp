/*
 * Finds, vets, examines and runs report plug-ins: shared libraries with the C entry points of
 * PluginRelatorio.h. Before a library is loaded, its file and every folder up to the root are
 * checked for an owner that is root or the effective user and for write permission by group or
 * others. Each library in a folder is examined either in this process or by a child process that
 * writes its answer as percent-encoded lines. Those that answer as reports join a global
 * TListaRelatorios, numbered in scan order, and stay unloaded except while being examined or run.
 */
#include "reports/PluginsRelatorio.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/VekError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True for root (uid 0) or for the process's effective user.
bool donoConfiavelPlugin(uid_t dono)
{
    return dono == 0 || dono == ::geteuid();
}

// The category and title buffers: 32 and 64 characters and the zero. A text
// that fills a buffer without its zero is read up to the buffer's end.
constexpr int TamanhoCategoria = 32;
constexpr int TamanhoTitulo = 64;

// strnlen stops at N, so a buffer the plug-in filled without a zero is read only up to its end.
template <size_t N>
QString textoDoBuffer(const char (&buffer)[N])
{
    return QString::fromUtf8(buffer, qsizetype(::strnlen(buffer, N)));
}

// The "*.so" files of a folder, by name. VekError when the folder cannot be
// read.
QStringList bibliotecasDaPasta(const QString& Pasta)
{
    const auto naoLida = [&Pasta](int erro) {
        return VekError(QStringLiteral("A pasta \"%1\" não pôde ser lida: %2")
                            .arg(QDir::toNativeSeparators(Pasta), QString::fromLocal8Bit(std::strerror(erro))));
    };
    DIR* d = ::opendir(QFile::encodeName(Pasta).constData());
    if (!d)
        throw naoLida(errno);
    const QDir pasta(Pasta);
    QStringList nomes;
    // readdir returns null both at the end and on an error; clearing errno before each call is
    // what tells the two apart after the loop.
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        const QString nome = QFile::decodeName(e->d_name);
        // size() > 3 leaves out a file named just ".so".
        if (nome.endsWith(QLatin1String(".so")) && nome.size() > 3 && QFileInfo(pasta.filePath(nome)).isFile())
            nomes << nome;
        errno = 0;
    }
    const int erro = errno;
    ::closedir(d);
    if (erro != 0)
        throw naoLida(erro);
    // Sorted so that numbering follows name order rather than directory order.
    nomes.sort();
    return nomes;
}

// Owns the program's list; CarregaRelatoriosDLL replaces it and LiberaRelatoriosDLL frees it, so
// pointers from ListaRelatoriosDLL last only until then.
std::unique_ptr<TListaRelatorios> listaGlobalPlugins;

QString& programaExameGlobal()
{
    static QString programa;
    return programa;
}

} // namespace

QString MotivoPastaInsegura(const QString& Pasta)
{
    // The canonical path resolves links first, so the checks apply to the real folders. For
    // /tmp/rel: rel itself must not be writable by others; /tmp may be, because it has the sticky
    // bit; "/" is checked last, and then the walk ends with an empty reason.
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
        // The path of "/" is "/" again, so the walk has to stop here explicitly.
        if (p == QLatin1String("/"))
            return {};
        p = QFileInfo(p).path();
        propria = false;
    }
}

QString MotivoArquivoInseguro(const QString& Arquivo)
{
    struct stat st {};
    // lstat does not follow a link, so a symbolic link fails the regular-file test.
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
    // The folder chain is checked first; the file is checked only when the folder passes.
    const QString motivo = MotivoPastaInsegura(QFileInfo(Arquivo).absolutePath());
    return motivo.isEmpty() ? MotivoArquivoInseguro(Arquivo) : motivo;
}

bool TRelatorioDLL::CarregaDLL(QString* Erro)
{
    // An already loaded library returns true without the check being run again.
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
    const QString erro = motivoInseguro();
    bool ok = false;
    if (erro.isEmpty() && CarregaDLL())
        if (const auto eum = reinterpret_cast<int (*)()>(lib_.resolve("EumRelatorioDLL")))
            ok = eum() != 0;
    if (Erro)
        *Erro = erro;
    return ok;
}

bool TRelatorioDLL::LeInformacoes(const std::function<void()>& Lido)
{
    if (!CarregaDLL())
        return false;
    const auto lido = [&Lido] {
        if (Lido)
            Lido();
    };
    // Lido runs after each field is stored, in the order version, category, title, so a caller
    // sees each one even if a later call never returns.
    if (const auto versao = reinterpret_cast<int (*)()>(lib_.resolve("PegaVersaoDLL"))) {
        Versao = versao();
        lido();
    }
    if (const auto categoria = reinterpret_cast<int (*)(char*)>(lib_.resolve("PegaCategoriaDLL"))) {
        // One byte more than the plug-in is told about, zeroed, so the text always has room for an
        // end.
        char buffer[TamanhoCategoria + 1] = {};
        if (categoria(buffer) != 0) {
            Categoria = textoDoBuffer(buffer);
            lido();
        }
    }
    if (const auto titulo = reinterpret_cast<int (*)(char*, int)>(lib_.resolve("PegaTituloDLL"))) {
        char buffer[TamanhoTitulo + 1] = {};
        // The plug-in is given 64 while the buffer holds 65.
        if (titulo(buffer, TamanhoTitulo) != 0) {
            Titulo = textoDoBuffer(buffer);
            lido();
        }
    }
    return true;
}

bool TRelatorioDLL::DescarregaDLL()
{
    // False also when nothing was loaded.
    return lib_.isLoaded() && lib_.unload();
}

bool TRelatorioDLL::ExecutaRelatorio(int Usuario)
{
    QString erro;
    // Throws with the guard's or the loader's reason; otherwise it runs ExecutaDLL when exported,
    // unloads, and returns the unload's result.
    if (!CarregaDLL(&erro))
        throw VekError(QStringLiteral("O relatório \"%1\" não pôde ser carregado: %2").arg(Arquivo, erro));
    if (const auto executa = reinterpret_cast<int (*)(int)>(lib_.resolve("ExecutaDLL")))
        executa(Usuario);
    return DescarregaDLL();
}

TRelatorioDLL* TListaRelatorios::PegaRelatorio(int Posicao) const
{
    // Out-of-range positions, negatives included, give nullptr.
    return Posicao >= 0 && Posicao < Quantidade() ? itens_[size_t(Posicao)].get() : nullptr;
}

TRelatorioDLL* TListaRelatorios::LocalizaRelatorio(int Indice) const
{
    // Searches by the number given at scan time, which matches the position only in the list that
    // assigned it.
    for (const auto& r : itens_)
        if (r->Indice == Indice)
            return r.get();
    return nullptr;
}

QByteArray TExameRelatorio::Serializa() const
{
    QByteArray d;
    // Each field becomes one line: key, a space, the UTF-8 value percent-encoded, a newline; the
    // encoding keeps spaces and newlines out of values, so a title "A B" is written as "TITULO
    // A%20B".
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
    // The child writes a whole answer each time it grows, so the same keys repeat and the last
    // value for each one wins. Lines without a space, or starting with one, and unknown keys are
    // skipped.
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
    // Without a RELATORIO line the child never got as far as its first answer.
    if (!temResposta) {
        e.EhRelatorio = false;
        e.Erro = QStringLiteral("o exame do relatório não deu resposta");
    }
    return e;
}

TExameRelatorio ExaminaRelatorio(const QString& Arquivo, const std::function<void(const TExameRelatorio&)>& Parcial)
{
    TRelatorioDLL r;
    r.Arquivo = Arquivo;
    TExameRelatorio e;
    const auto parcial = [&] {
        e.Versao = r.Versao;
        e.Categoria = r.Categoria;
        e.Titulo = r.Titulo;
        if (Parcial)
            Parcial(e);
    };
    // The order is: is it a report, read its fields, unload. parcial copies r's fields into e and
    // reports it after each step, so a partial answer already carries what was learned.
    e.EhRelatorio = r.EumRelatorio(&e.Erro);
    parcial();
    if (e.EhRelatorio)
        r.LeInformacoes(parcial);
    r.DescarregaDLL();
    parcial();
    return e;
}

int ExaminaRelatorioAParte(const QString& Arquivo)
{
    // Each answer whole, as far as it went: a library that crashes or hangs
    // while giving its version, category or title stays with what it gave.
    ExaminaRelatorio(Arquivo, [](const TExameRelatorio& e) {
        const QByteArray resposta = e.Serializa();
        std::fwrite(resposta.constData(), 1, size_t(resposta.size()), stdout);
        std::fflush(stdout);
    });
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
    // A child that does not start leaves EhRelatorio false with the reason in Erro.
    if (!processo.waitForStarted(PrazoExameMs)) {
        e.Erro = QStringLiteral("não pôde ser examinado (%1)").arg(processo.errorString());
        return e;
    }
    // A report that fails after saying it is one stays with what it gave;
    // one that fails before is left out.
    const auto falhou = [&processo, &e](const QString& Erro) {
        // An answer that already said RELATORIO 1 is kept with the fields it gave; otherwise the
        // library is left out with Erro.
        const TExameRelatorio dito = TExameRelatorio::Le(processo.readAllStandardOutput());
        if (dito.EhRelatorio)
            return dito;
        e.Erro = Erro;
        return e;
    };
    if (!processo.waitForFinished(PrazoExameMs)) {
        processo.kill();
        processo.waitForFinished(1000);
        // The kill is followed by a short wait so the process can be reaped. With PrazoExameMs
        // 5000 the message says 5 s; qMax keeps it at least 1 when the limit is under a second.
        return falhou(QStringLiteral("não respondeu em %1 s ao ser examinado e foi deixado de fora")
                          .arg(qMax(1, PrazoExameMs / 1000)));
    }
    // A crash, or any exit code but 0, counts as a failure.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return falhou(QStringLiteral("falhou ao ser examinado e foi deixado de fora"));
    return TExameRelatorio::Le(processo.readAllStandardOutput());
}

void TListaRelatorios::CarregaRelatoriosDaPasta(const QString& Pasta)
{
    const QDir pasta(Pasta);
    if (Pasta.isEmpty() || !QFileInfo::exists(Pasta))
        return;
    QStringList bibliotecas;
    try {
        bibliotecas = bibliotecasDaPasta(Pasta);
    } catch (const VekError& e) {
        Mensagens().error(QStringLiteral("Erro ao carregar relatórios.\r\nErro: ") + e.message());
        return;
    }
    if (bibliotecas.isEmpty())
        return;
    // The folder is checked once before any of its libraries is examined; a refusal skips all of
    // them.
    if (const QString motivo = MotivoPastaInsegura(Pasta); !motivo.isEmpty()) {
        recusas_ << QStringLiteral("%1: %2; nenhum relatório dela foi carregado.").arg(QDir::toNativeSeparators(Pasta), motivo);
        return;
    }
    // Numbering continues after the libraries already listed, so the second folder's plug-ins
    // follow the first's.
    int n = Quantidade();
    for (const QString& nome : bibliotecas) {
        auto r = std::make_unique<TRelatorioDLL>();
        r->Arquivo = pasta.absoluteFilePath(nome);
        const TExameRelatorio exame = ProgramaExame.isEmpty() ? ExaminaRelatorio(r->Arquivo) : examinaAParte(r->Arquivo);
        if (!exame.EhRelatorio) {
            // A library that is simply not a report comes back with Erro empty and is skipped
            // without a line in Recusas.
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

TListaRelatorios& CarregaRelatoriosDLL(const QStringList& Pastas)
{
    // The previous list and its TRelatorioDLL objects are destroyed here, and each destructor
    // unloads its library.
    listaGlobalPlugins = std::make_unique<TListaRelatorios>();
    // The examining program must be set before this call; a list takes the value it has at that
    // moment.
    listaGlobalPlugins->ProgramaExame = programaExameGlobal();
    for (const QString& pasta : Pastas)
        listaGlobalPlugins->CarregaRelatoriosDaPasta(pasta);
    return *listaGlobalPlugins;
}

TListaRelatorios& CarregaRelatoriosDoPrograma(const QString& BaseDados)
{
    // The program's folder comes first, so its plug-ins get the lower numbers.
    return CarregaRelatoriosDLL({Paths::programFolder(), BaseDados});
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
