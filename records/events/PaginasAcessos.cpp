/*
 * Keeps the access pages of the web server folder, in HTML and WML, up to date. Each page holds a
 * block between the BEGIN and END marker lines, whose lines are replaced, or prepended to with old
 * ones trimmed. InstantaneoAcessos copies what the pages need from Vek on the caller's thread, and
 * EscrevePaginasAcessos rewrites the pages from that copy alone. TEscritorAcessos runs these
 * writes one at a time on a background thread and keeps the last failure under a mutex. Pages that
 * are missing or lack markers are left untouched.
 */
#include "records/events/PaginasAcessos.h"
#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "records/events/NomesEventos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>

namespace {
const QString MarcaInicio = QStringLiteral("<!--BEGIN-->");
const QString MarcaFim = QStringLiteral("<!--END-->");

QString escapa(const QString& t)
{
    return t.toHtmlEscaped();
}

QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Positions of the markers; nothing when one is missing or out of order.
std::optional<std::pair<int, int>> marcas(const QStringList& pagina)
{
    // indexOf matches whole lines, so a marker sharing its line with other text is not found; only
    // the first of each counts.
    const int inicio = pagina.indexOf(MarcaInicio);
    const int fim = pagina.indexOf(MarcaFim);
    if (inicio < 0 || fim < 0 || fim < inicio)
        return std::nullopt;
    return std::make_pair(inicio, fim);
}

QStringList lePagina(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw VekError(f.errorString());
    const QByteArray bytes = f.readAll();
    // Decoded as UTF-8 and split on LF; the empty item after a final break is dropped and CRs are
    // stripped, so LF and CRLF files read alike.
    QString texto = QString::fromUtf8(bytes);
    QStringList linhas = texto.split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QString& l : linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return linhas;
}

void gravaPagina(const QString& arquivo, const QStringList& linhas)
{
    QSaveFile f(arquivo);
    // Written back with CRLF and a final break. A failure in open, write, flush or commit throws
    // the file's error, and the old page stays.
    const QByteArray bytes = (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || !f.commit())
        throw VekError(f.errorString());
}

// One page step: nothing when the page is not there or has no markers.
template <class Muda>
void passo(const TInstantaneoAcessos& d, const QString& nome, const QString& falha, Muda muda)
{
    // With the web server off or the page absent, nothing happens. When muda returns false (no
    // markers), the page is not rewritten.
    if (!d.Ativo)
        return;
    const QString arquivo = QDir(d.Caminho).filePath(nome);
    if (!QFile::exists(arquivo))
        return;
    try {
        QStringList linhas = lePagina(arquivo);
        if (muda(linhas))
            gravaPagina(arquivo, linhas);
    } catch (...) {
        rethrowWith(falha);
    }
}
} // namespace

QString PastaPaginasAcessos()
{
    // The configured path is resolved against the program's data folder; an absolute path stays as
    // it is.
    return QDir(PastaDadosPrograma()).absoluteFilePath(Vek ? Vek->ConfWebServer.Caminho : QString());
}

TInstantaneoAcessos InstantaneoAcessos(const std::optional<TEvento>& Evento)
{
    TInstantaneoAcessos d;
    if (!Vek)
        return d;
    d.Ativo = Vek->ConfWebServer.Ativo;
    d.Caminho = PastaPaginasAcessos();
    d.Acessos = Vek->Acessos;
    d.Evento = Evento;
    if (Evento) {
        // Resolved here so the snapshot carries the name. Interface 255 resolves to empty and
        // shows "Senha".
        d.Autorizador = NomeRamalEvento(Evento->RAMALA, QStringLiteral("Interface"), QString());
        if (d.Autorizador.isEmpty())
            d.Autorizador = QStringLiteral("Senha");
    }
    return d;
}

QString LinhaEventoAcesso(const TInstantaneoAcessos& d, bool Wml)
{
    if (!d.Evento)
        return {};
    const TEvento& e = *d.Evento;
    const QString a = escapa(d.Autorizador);
    const QString data = e.DATA.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = e.HORA.toString(QStringLiteral("hh:mm:ss"));
    if (Wml)
        return QStringLiteral("<br>") + a + QStringLiteral(" - ") + data + QStringLiteral(" - ") + hora;
    // NUMERO "1" shows Correto, "0" shows Erro, and anything else an empty cell.
    const QString s = e.NUMERO == u'1' ? QStringLiteral("Correto")
        : e.NUMERO == u'0'             ? QStringLiteral("Erro")
                                       : QStringLiteral("&nbsp;");
    // RAMAL follows the label unpadded, e.g. 12 gives "Acionamento012".
    return QStringLiteral("<tr><td>Acionamento0%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
        .arg(QString::number(e.RAMAL), a, s, data, hora);
}

QStringList LinhasProgAcessos(const TRAcessos& x, bool Wml)
{
    // Passwords are always shown masked; numeric settings are shown as two digits.
    const std::pair<QString, QString> itens[] = {
        {QStringLiteral("Senha Prog:"), QStringLiteral("****")},
        {QStringLiteral("Senha Acion01:"), QStringLiteral("****")},
        {QStringLiteral("Senha Acion02:"), QStringLiteral("****")},
        {QStringLiteral("Senha Acion03:"), QStringLiteral("****")},
        {QStringLiteral("Senha Acion04:"), QStringLiteral("****")},
        {QStringLiteral("Senha Acion05:"), QStringLiteral("****")},
        {QStringLiteral("Bloqueio Erros:"), doisDigitos(x.BloqueioErros)},
        {QStringLiteral("Modo Rele:"), doisDigitos(x.ModoRele)},
        {QStringLiteral("Tempo Acio.:"), doisDigitos(x.TempoAcionamento)},
        {QStringLiteral("Sensor:"), doisDigitos(x.Sensor)},
        {QStringLiteral("Fech. Padrao:"), doisDigitos(x.TravaPadrao)},
    };
    QStringList r;
    for (const auto& [rotulo, valor] : itens)
        r << (Wml ? QStringLiteral("<br>") + rotulo + valor
                  : QStringLiteral("<tr><td>") + rotulo + QStringLiteral("</td><td>") + valor
                        + QStringLiteral("</td></tr>"));
    return r;
}

QStringList LinhasUsuAcessos(const TRAcessos& x, bool Wml)
{
    QStringList r;
    for (int i = 0; i < int(x.Usuarios.size()); ++i) {
        const TRUsuarioAcesso& u = x.Usuarios[size_t(i)];
        // Inactive users are skipped; names are cut to 15 characters before escaping.
        if (u.Ativo == 0)
            continue;
        const QString nome = escapa(u.Nome.left(15));
        if (Wml) {
            r << QStringLiteral("<br>") + doisDigitos(i + 1) + QStringLiteral(" - ")
                    + (nome.isEmpty() ? QStringLiteral("Nome") + doisDigitos(i) : nome) + QStringLiteral(" - Sim");
            continue;
        }
        QString l = QStringLiteral("<tr><td>") + doisDigitos(i + 1) + QStringLiteral("</td><td>")
            + (nome.isEmpty() ? QStringLiteral("&nbsp;") : nome) + QStringLiteral("</td><td>Sim");
        // One Sim/Não cell per permission.
        for (bool p : u.Permissoes)
            l += QStringLiteral("</td><td>") + (p ? QStringLiteral("Sim") : QStringLiteral("Não"));
        r << l + QStringLiteral("</td></tr>");
    }
    // With no active user, the block gets a single message line.
    if (r.isEmpty())
        r << (Wml ? QStringLiteral("<br>Nenhum usuário ativo!")
                  : QStringLiteral("<tr><td colspan=\"3\">Nenhum usuário ativo!</td></tr>"));
    return r;
}

bool InsereAcesso(QStringList& p, const QString& Linha, int Maximo)
{
    const auto m = marcas(p);
    if (!m)
        return false;
    const int inicio = m->first;
    // The new line goes right after BEGIN, so the newest is first. fim is END's old index plus one
    // because the insert shifted it. With Maximo 3 and three lines already there, the block holds
    // 4 and the last one is removed.
    p.insert(inicio + 1, Linha);
    const int fim = m->second + 1;
    const int linhas = fim - inicio - 1;
    if (linhas > Maximo)
        p.remove(inicio + 1 + Maximo, linhas - Maximo);
    return true;
}

bool SubstituiEntreMarcas(QStringList& p, const QStringList& Linhas)
{
    const auto m = marcas(p);
    if (!m)
        return false;
    // Everything between the markers is removed, then Linhas are inserted in order right after
    // BEGIN.
    p.remove(m->first + 1, m->second - m->first - 1);
    for (int i = 0; i < Linhas.size(); ++i)
        p.insert(m->first + 1 + i, Linhas[i]);
    return true;
}

void EscrevePaginasAcessos(const TInstantaneoAcessos& d)
{
    // Each page is done as HTML, then WML. The event pages change only when the snapshot has an
    // event; the programming and user pages are rewritten every time.
    for (const bool wml : {false, true}) {
        const QString ext = wml ? QStringLiteral(".wml") : QStringLiteral(".htm");
        if (d.Evento) {
            const QString linha = LinhaEventoAcesso(d, wml);
            passo(d, QStringLiteral("acessos") + ext, QStringLiteral("Erro ao carregar html acessos.Erro: "),
                  [&](QStringList& p) { return InsereAcesso(p, linha); });
            passo(d, QStringLiteral("fotoacessos") + ext, QStringLiteral("Erro ao carregar html acessos.Erro: "),
                  [&](QStringList& p) { return SubstituiEntreMarcas(p, {linha}); });
        }
        passo(d, QStringLiteral("progacessos") + ext, QStringLiteral("Erro ao carregar html prog. acessos.Erro: "),
              [&](QStringList& p) { return SubstituiEntreMarcas(p, LinhasProgAcessos(d.Acessos, wml)); });
        passo(d, QStringLiteral("usuacessos") + ext, QStringLiteral("Erro ao carregar html usuários acessos.Erro: "),
              [&](QStringList& p) { return SubstituiEntreMarcas(p, LinhasUsuAcessos(d.Acessos, wml)); });
    }
}

TEscritorAcessos::TEscritorAcessos()
{
    // One worker: the pages are written one snapshot after the other.
    pool_.setMaxThreadCount(1);
    // Runs at idle priority so page writing yields to the rest of the program.
    pool_.setThreadPriority(QThread::IdlePriority);
}

TEscritorAcessos::~TEscritorAcessos()
{
    // Pending writes finish before the writer is destroyed.
    pool_.waitForDone();
}

void TEscritorAcessos::Publica(TInstantaneoAcessos Dados)
{
    if (!Dados.Ativo)
        return;
    // The snapshot is moved into the task, so the worker reads only that copy.
    pool_.start([this, d = std::move(Dados)] {
        QString falha;
        try {
            EscrevePaginasAcessos(d);
        } catch (...) {
            falha = exceptionMessage(std::current_exception());
        }
        QMutexLocker l(&mutex_);
        // Each finished write overwrites falha_ and clears it on success, so UltimaFalha reports
        // only the last write.
        falha_ = falha;
    });
}

void TEscritorAcessos::Espera()
{
    pool_.waitForDone();
}

QString TEscritorAcessos::UltimaFalha() const
{
    QMutexLocker l(&mutex_);
    return falha_;
}

TEscritorAcessos& EscritorAcessos()
{
    // A single writer for the program; as a function-local static it is destroyed at exit, after
    // its pending writes finish.
    static TEscritorAcessos e;
    return e;
}
